#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/Approaches.h"
#include "autopilot/CaptionedPilot.h"
#include "autopilot/PilotKeys.h"
#include "debrief/FlightMarks.h"
#include "debrief/PassCollector.h"
#include "recorder/Flight.h"
#include "recorder/RecordingConsole.h"
#include "replay/DemoKeys.h"
#include "replay/ReplayConsole.h"
#include "sim/Sim.h"
#include "state/Ending.h"
#include "state/RandomSource.h"

namespace flightsim::seek {

// The demo flight, recorded as it flies, that can go back to any pass it
// has shown and on again. Going to a pass flies the demo again from the
// start, unseen up to that pass, from the keys it recorded (DemoKeys), and
// paints the picture there; past the furthest pass shown the autopilot
// flies on in the state it had there, and the recording goes on. A
// take-over at a pass before the furthest recorded cuts the recording back
// to that pass: the file then holds exactly what a replay of it taken over
// there would write (the demo's part up to the pass, the take-over line,
// the player's keys), written beside it and renamed over it.
class DemoSession {
 public:
  // header: the demo's, as its file begins. below and screen: what the demo
  // is shown on. All must outlive this.
  DemoSession(const autopilot::ApproachChart& chart, const FlightHeader& header, Console& below,
              const ScreenModel& screen);

  // Where the demo is recorded (a writer that is off records nothing).
  void record(FlightWriter writer) { writer_ = std::move(writer); }
  // The autopilot's caption, each time it changes (also while unseen).
  void onCaption(std::function<void(const std::string&)> tell) { caption_ = std::move(tell); }
  // As ReplayConsole::onWatchedPass.
  void onWatchedPass(ReplayConsole::PassHook before, ReplayConsole::PassHook after) {
    before_ = std::move(before);
    after_ = std::move(after);
  }
  // Told at the hand-over, once it is recorded.
  void onHandOver(std::function<void(const HandOver&)> tell) { tell_ = std::move(tell); }

  // Flies from the start until a run ends otherwise than by going to
  // another pass; records its end (with the card's score) and returns it.
  // Stopped (a quit, a signal) on a pass before the furthest recorded, the
  // file is first cut back to that pass as a take-over there cuts it
  // (written beside and renamed over it): it then holds the flight as it
  // stood when stopped, and replays to the same end.
  Ending fly();

  // The furthest pass shown so far: the keys of the passes before it are
  // recorded.
  std::uint64_t front() const { return front_; }
  // The marks of the passes up to front().
  const std::vector<debrief::MarkedPass>& marks() const { return marks_; }
  // The demo's keys, answers and capture of the passes recorded.
  const Flight& recorded() const { return recorded_; }
  // The pass on screen is a watched one (not one flown unseen to a pass).
  bool watching() const { return replay_ && replay_->pass() >= watchFrom_; }
  // The round flying now, or the last one after fly().
  const ReplayConsole& replay() const { return *replay_; }
  RecordingConsole& recording() { return *rec_; }
  // What records the demo's file: after fly(), the one that wrote its end.
  const FlightWriter& writer() const { return cutBack_ ? cut_ : rec_->writer(); }
  // fly() ended by cutting the file back to the pass it stopped on.
  bool cutBack() const { return cutBack_; }
  const Sim* sim() const { return sim_.get(); }
  // How many times the demo was flown from the start.
  int rounds() const { return rounds_; }
  // The first pass at which the autopilot, flying again, would have typed
  // otherwise than the demo recorded (0: it never did).
  std::uint64_t strayedAt() const { return strayedAt_; }

 private:
  void startRound(std::uint64_t from);
  void noteMarks(std::uint64_t pass);
  void handOver(const HandOver& h);
  void finish(const Ending& ending, std::optional<int> score);

  const autopilot::ApproachChart& chart_;
  const FlightHeader& header_;
  Console& below_;
  const ScreenModel& screen_;
  FlightWriter writer_;
  std::function<void(const std::string&)> caption_;
  ReplayConsole::PassHook before_;
  ReplayConsole::PassHook after_;
  std::function<void(const HandOver&)> tell_;
  Flight recorded_;
  std::uint64_t front_ = 0;
  std::vector<debrief::MarkedPass> marks_;
  std::uint64_t strayedAt_ = 0;
  int rounds_ = 0;
  // One round's parts, in the order they are built; the first pass it
  // records and the first it shows.
  std::uint64_t recordFrom_ = 1;
  std::uint64_t watchFrom_ = 1;
  std::optional<autopilot::PilotKeys> pilot_;
  std::optional<autopilot::CaptionedPilot> captioned_;
  std::unique_ptr<DemoKeys> keys_;
  std::unique_ptr<ReplayConsole> replay_;
  std::unique_ptr<RecordingConsole> rec_;
  std::unique_ptr<debrief::MarkCollector> markCollector_;
  std::unique_ptr<debrief::PassCollector> collector_;
  std::unique_ptr<SeededRandom> random_;
  std::unique_ptr<Sim> sim_;
  // The file cut back to the pass a stop came on.
  FlightWriter cut_;
  bool cutBack_ = false;
};

// The autopilot's caption without its last words: the key card says what
// takes over.
std::string pilotWords(const std::string& caption);

// The row under the picture: what the autopilot does (said), then where the
// demo stands, its passes counted to the furthest it has flown.
std::string demoRow(const std::string& said, const DemoSession& session);

}  // namespace flightsim::seek
