#include "seek/DemoSession.h"

#include <algorithm>

#include "card/Card.h"
#include "program/Program.h"
#include "seek/SeekKeys.h"

namespace flightsim::seek {

DemoSession::DemoSession(const autopilot::ApproachChart& chart, const FlightHeader& header,
                         Console& below, const ScreenModel& screen)
    : chart_(chart), header_(header), below_(below), screen_(screen) {
  recorded_.header = header;
}

void DemoSession::startRound(std::uint64_t from) {
  ++rounds_;
  // The round before goes first, the game before the consoles it calls.
  sim_.reset();
  random_.reset();
  collector_.reset();
  markCollector_.reset();
  rec_.reset();
  replay_.reset();
  keys_.reset();
  captioned_.reset();
  pilot_.reset();
  // What the rounds before recorded stays; this one records on after it.
  recordFrom_ = std::max<std::uint64_t>(front_, 1);
  watchFrom_ = rounds_ > 1 ? from : 0;
  pilot_.emplace(chart_, autopilot::FlightPlan{}, autopilot::PilotKeys::Options{});
  captioned_.emplace(*pilot_, [this](const std::string& c) {
    if (caption_) caption_(c);
  });
  keys_ = std::make_unique<DemoKeys>(recorded_, recordFrom_, *captioned_);
  replay_ = std::make_unique<ReplayConsole>(below_, screen_);
  replay_->addPart(*keys_);
  if (rounds_ > 1) replay_->watchFrom(from);
  // Told once the round can say whether it is watched: the briefing of the
  // first shows the caption.
  captioned_->begin();
  replay_->onWatchedPass(
      [this](std::uint64_t pass) -> std::optional<std::uint64_t> {
        noteMarks(pass);
        return before_ ? before_(pass) : std::nullopt;
      },
      after_);
  rec_ = std::make_unique<RecordingConsole>(*replay_);
  rec_->record(std::move(writer_), recordFrom_);
  rec_->keepIn(&recorded_);
  replay_->onHandOver([this](const HandOver& h) { handOver(h); });
  markCollector_ = std::make_unique<debrief::MarkCollector>(*rec_);
  collector_ = std::make_unique<debrief::PassCollector>(*markCollector_);
  random_ = std::make_unique<SeededRandom>(header_.seed);
  sim_ = std::make_unique<Sim>(*collector_, *random_);
  collector_->attach(*sim_);
  markCollector_->attach(*sim_);
  rec_->watch(sim_->fs);
}

void DemoSession::noteMarks(std::uint64_t pass) {
  if (pass <= front_) return;
  // The marks of the passes up to here are this round's, the same as the
  // rounds' before for the passes they showed.
  for (const debrief::MarkedPass& m : markCollector_->marks())
    if (static_cast<std::uint64_t>(m.pass) > front_) marks_.push_back(m);
  front_ = pass;
}

void DemoSession::handOver(const HandOver& h) {
  rec_->keepIn(nullptr);
  if (h.pass < recordFrom_ && rec_->writer().recording()) {
    // The file holds passes from h.pass on that the player now flies
    // otherwise: it is written again up to h.pass, as a replay taken over
    // there writes it, and takes the place of the old.
    rec_->recordTakeover(FlightWriter::replacing(rec_->writer(), header_), recorded_, h.pass);
    rec_->writer().takePlace();
  } else {
    rec_->takeover(h.pass);
  }
  if (tell_) tell_(h);
}

Ending DemoSession::fly() {
  std::uint64_t from = 1;
  for (;;) {
    startRound(from);
    const Ending ending = runProgram(*sim_);
    if (strayedAt_ == 0) strayedAt_ = keys_->strayedAt();
    if (const std::optional<std::uint64_t> to = replay_->seekTo()) {
      from = *to;
      // The recording goes on in the next round where this one left it.
      writer_ = std::move(rec_->writer());
      continue;
    }
    std::optional<int> score;
    if (const std::optional<card::Card> c = card::gradeFlight(collector_->finish(ending)))
      score = c->score;
    finish(ending, score);
    return ending;
  }
}

void DemoSession::finish(const Ending& ending, std::optional<int> score) {
  const std::uint64_t at = rec_->pass();
  // Taken over, the file is the player's flight already.
  if (replay_->handOver() || at >= recordFrom_ || !rec_->writer().recording()) {
    rec_->finish(ending, score);
    return;
  }
  // Only a stop ends the demo's own run before the furthest pass recorded
  // (the keys up to there are the demo's, which flew on). The file holds
  // keys past it, which an end here would not follow: it is written again
  // up to this pass, as a take-over here writes it, and ends here. The
  // capture, if any, came before this pass and is in the part copied; a
  // stop has no touchdown to tell.
  cut_ = FlightWriter::replacing(rec_->writer(), header_);
  cut_.copyReplayed(recorded_, at);
  cut_.takePlace();
  cut_.end(at, ending, sim_->fs.clockSec, score);
  cutBack_ = true;
}

std::string pilotWords(const std::string& caption) {
  constexpr std::string_view takes = "  ANY KEY TAKES OVER";
  if (!caption.ends_with(takes)) return caption;
  return caption.substr(0, caption.size() - takes.size());
}

std::string demoRow(const std::string& said, const DemoSession& session) {
  if (session.replay().pass() == 0) return said;
  return said + "  " +
         positionText(session.replay().pass(), session.front(), session.sim(), session.marks());
}

}  // namespace flightsim::seek
