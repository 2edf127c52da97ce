/*
 * Flies a recorded flight again from its start, either unseen to gather its marks or on a console
 * to be watched. The game's console calls go down through a chain of wrappers, so each wrapper is
 * built before the one that calls it and torn down after it. Going to another pass is not a jump:
 * the run ends with a pass to seek, and the loop in fly() builds a new round that stays unseen up
 * to there. findPass() turns typed text into such a pass with the help of a list of marks.
 */
#include "seek/ReplaySession.h"

#include <charconv>

#include "card/Card.h"
#include "program/Program.h"
#include "replay/QuietConsole.h"

namespace flightsim::seek {

namespace {

// Without events the parts use the keys kept in the flight; with them they read from the object
// passed, which must outlive them.
std::unique_ptr<FlightParts> partsOf(const Flight& flight, FlightEvents* events) {
  return events != nullptr ? std::make_unique<FlightParts>(flight, *events)
                           : std::make_unique<FlightParts>(flight);
}

// Why --from or --until cannot go to mark, said as the event reads.
std::string neverReached(debrief::FlightMark mark) {
  using debrief::FlightMark;
  switch (mark) {
    case FlightMark::brakesReleased:
      return "this flight never released its brakes";
    case FlightMark::liftOff:
      return "this flight never reached the lift-off";
    case FlightMark::climbOutDone:
      return "this flight never finished its climb-out";
    case FlightMark::enRoute:
      return "this flight was never en route";
    case FlightMark::vorTuned:
      return "this flight never tuned the VOR";
    case FlightMark::gate:
      return "this flight never reached the gate";
    case FlightMark::capture:
      return "this flight never reached the capture";
    case FlightMark::thousandFeet:
      return "this flight never came down to 1000 ft";
    case FlightMark::fiveHundredFeet:
      return "this flight never came down to 500 ft";
    case FlightMark::flare:
      return "this flight never reached the flare";
    case FlightMark::touchdown:
      return "this flight never reached the touchdown";
    case FlightMark::stopped:
      return "this flight never stopped";
  }
  return "this flight never reached it";
}

}  // namespace

std::vector<debrief::MarkedPass> flightMarks(const Flight& flight, const FlightEventsFrom& from) {
  // Locals are destroyed in reverse order at the return, so the events, declared first, outlive
  // the parts that read them.
  const std::unique_ptr<FlightEvents> events = from ? from() : nullptr;
  const std::unique_ptr<FlightParts> parts = partsOf(flight, events.get());
  QuietConsole quiet;
  ReplayConsole replay(quiet, quiet.screen(), ReplayConsole::After::stop);
  parts->addTo(replay);
  debrief::MarkCollector marks(replay);
  SeededRandom random(flight.header.seed);
  auto sim = std::make_unique<Sim>(marks, random);
  marks.attach(*sim);
  runProgram(*sim);
  return marks.finish();
}

std::optional<std::uint64_t> findPass(std::string_view text,
                                      const std::vector<debrief::MarkedPass>& marks,
                                      std::uint64_t lastPass, std::string& error) {
  std::uint64_t pass = 0;
  const char* end = text.data() + text.size();
  // The whole text must be the number: 1000-ft stops at the hyphen after 1000 and goes on to the
  // names, as does a number too large for 64 bits.
  if (const auto res = std::from_chars(text.data(), end, pass);
      !text.empty() && res.ec == std::errc{} && res.ptr == end) {
    if (pass >= 1 && pass <= lastPass) return pass;
    error = "the flight has passes 1 to " + std::to_string(lastPass) + ", not " + std::string(text);
    return std::nullopt;
  }
  // A mark's name as the replay's row shows it, in any case, "-" or "_"
  // for the blanks: "gate", "lift-off", "1000-ft", "brakes_released".
  for (int m = 0; m <= static_cast<int>(debrief::FlightMark::stopped); ++m) {
    const auto mark = static_cast<debrief::FlightMark>(m);
    const std::string_view name = debrief::markName(mark);
    if (name.size() != text.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      char c = text[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      // An underscore always stands for a blank, a hyphen only where the name has a blank, so a
      // hyphen that belongs to the name still matches itself.
      if (c == '_' || (c == '-' && name[i] == ' ')) c = ' ';
      same = c == name[i];
    }
    if (!same) continue;
    // The first entry with the mark wins; a known mark that is not in the list gets its own
    // message instead of the general one below.
    for (const debrief::MarkedPass& p : marks)
      if (p.mark == mark) return static_cast<std::uint64_t>(p.pass);
    error = neverReached(mark);
    return std::nullopt;
  }
  error.assign(1, '"');
  error.append(text).append(
      "\" is neither a pass nor an event (brakes-released, lift-off, climb-out-done, "
      "en-route, vor-tuned, gate, capture, 1000-ft, 500-ft, flare, touchdown, stopped)");
  return std::nullopt;
}

ReplaySession::ReplaySession(const Flight& flight, FlightEventsFrom events, Console& below,
                             const ScreenModel& screen, ReplayConsole::After after)
    : flight_(flight),
      eventsFrom_(std::move(events)),
      below_(below),
      screen_(screen),
      after_mode_(after) {}

std::optional<int> ReplaySession::score(const Ending& ending) {
  if (const std::optional<card::Card> c = card::gradeFlight(collector_->finish(ending)))
    return c->score;
  return std::nullopt;
}

Ending ReplaySession::fly(std::uint64_t from) {
  const Flight& flight = flight_;
  for (;;) {
    ++rounds_;
    // The round before goes first: its parts read the file still.
    sim_.reset();
    collector_.reset();
    rec_.reset();
    replay_.reset();
    parts_.reset();
    events_ = eventsFrom_ ? eventsFrom_() : nullptr;
    parts_ = partsOf(flight, events_.get());
    replay_ = std::make_unique<ReplayConsole>(below_, screen_, after_mode_);
    parts_->addTo(*replay_);
    // A first round from pass 1 sets no watch pass, so it is shown from the briefing; a later
    // round sets it even for pass 1.
    if (rounds_ > 1 || from > 1) replay_->watchFrom(from);
    // The hooks are not moved from, since a later round registers the same ones again.
    replay_->onWatchedPass(before_, after_);
    rec_ = std::make_unique<RecordingConsole>(*replay_);
    replay_->onHandOver([this](const HandOver& h) {
      if (tell_) tell_(h, *rec_);
    });
    random_ = std::make_unique<SeededRandom>(flight.header.seed);
    // The card's samples, for the score line of a take-over's file.
    collector_ = std::make_unique<debrief::PassCollector>(*rec_);
    sim_ = std::make_unique<Sim>(*collector_, *random_);
    collector_->attach(*sim_);
    rec_->watch(sim_->fs);
    const Ending ending = runProgram(*sim_);
    // With no pass to go to, the round's objects are kept, which lets score() and finish() use
    // them after the return.
    if (!replay_->seekTo()) return ending;
    from = *replay_->seekTo();
  }
}

}  // namespace flightsim::seek
