#include "app/ReplaySession.h"

#include <charconv>

#include "program/Program.h"
#include "replay/QuietConsole.h"

namespace flightsim::app {

std::vector<debrief::MarkedPass> flightMarks(const LoadedFlight& loaded) {
  const std::unique_ptr<FlightStream> events = flightEvents(loaded);
  FlightParts parts(loaded.flight, *events);
  QuietConsole quiet;
  ReplayConsole replay(quiet, quiet.screen(), ReplayConsole::After::stop);
  parts.addTo(replay);
  debrief::MarkCollector marks(replay);
  SeededRandom random(loaded.flight.header.seed);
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
      if (c == '_' || (c == '-' && name[i] == ' ')) c = ' ';
      same = c == name[i];
    }
    if (!same) continue;
    for (const debrief::MarkedPass& p : marks)
      if (p.mark == mark) return static_cast<std::uint64_t>(p.pass);
    std::string lower(name);
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    error.assign("this flight never reached ").append(lower);
    return std::nullopt;
  }
  error.assign(1, '"');
  error.append(text).append(
      "\" is neither a pass nor an event (brakes-released, lift-off, climb-out-done, "
      "en-route, vor-tuned, gate, capture, 1000-ft, 500-ft, flare, touchdown, stopped)");
  return std::nullopt;
}

ReplaySession::ReplaySession(const LoadedFlight& loaded, Console& below, const ScreenModel& screen,
                             ReplayConsole::After after)
    : loaded_(loaded), below_(below), screen_(screen), after_mode_(after) {}

Ending ReplaySession::fly(std::uint64_t from) {
  const Flight& flight = loaded_.flight;
  for (;;) {
    ++rounds_;
    // The round before goes first: its parts read the file still.
    sim_.reset();
    rec_.reset();
    replay_.reset();
    parts_.reset();
    events_ = flightEvents(loaded_);
    parts_ = std::make_unique<FlightParts>(flight, *events_);
    replay_ = std::make_unique<ReplayConsole>(below_, screen_, after_mode_);
    parts_->addTo(*replay_);
    if (rounds_ > 1 || from > 1) replay_->watchFrom(from);
    replay_->onWatchedPass(before_, after_);
    rec_ = std::make_unique<RecordingConsole>(*replay_);
    replay_->onHandOver([this](const HandOver& h) {
      if (tell_) tell_(h, *rec_);
    });
    random_ = std::make_unique<SeededRandom>(flight.header.seed);
    sim_ = std::make_unique<Sim>(*rec_, *random_);
    rec_->watch(sim_->fs);
    const Ending ending = runProgram(*sim_);
    if (!replay_->seekTo()) return ending;
    from = *replay_->seekTo();
  }
}

}  // namespace flightsim::app
