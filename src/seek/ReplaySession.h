#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "debrief/FlightMarks.h"
#include "debrief/PassCollector.h"
#include "recorder/Flight.h"
#include "recorder/FlightEvents.h"
#include "recorder/RecordingConsole.h"
#include "replay/FlightParts.h"
#include "replay/ReplayConsole.h"
#include "sim/Sim.h"
#include "state/Ending.h"
#include "state/RandomSource.h"

namespace flightsim::seek {

// A recorded flight's keys and answers from the start of its file, read
// afresh each time the flight is flown; nullptr: those kept in the Flight
// (read with its inputs).
using FlightEventsFrom = std::function<std::unique_ptr<FlightEvents>()>;

// The marks of a recorded flight, re-flown unseen; nothing, with a note,
// when the file cannot be flown to its end as recorded.
std::vector<debrief::MarkedPass> flightMarks(const Flight& flight, const FlightEventsFrom& events);

// A pass or a mark named on the command line ("312", "gate"), found in the
// marks; nothing, with the reason, when the flight has no such pass.
std::optional<std::uint64_t> findPass(std::string_view text,
                                      const std::vector<debrief::MarkedPass>& marks,
                                      std::uint64_t lastPass, std::string& error);

// A recorded flight flown again on a console, from any pass: going to
// another pass flies the file again from the start, unseen up to that pass,
// and paints the picture there; a flight re-flown from its file is the same
// flight to the byte, so the picture is the one it showed then. Each round
// (each flying from the start) has its parts, its replay console and its
// recording console afresh; the game is flown through the recording one.
class ReplaySession {
 public:
  // screen: what below shows. All must outlive this.
  ReplaySession(const Flight& flight, FlightEventsFrom events, Console& below,
                const ScreenModel& screen,
                ReplayConsole::After after = ReplayConsole::After::player);

  // Asked at each watched pass, before its key is read below and after: a
  // pass to go to, or nothing (see ReplayConsole::onWatchedPass).
  void onWatchedPass(ReplayConsole::PassHook before, ReplayConsole::PassHook after) {
    before_ = std::move(before);
    after_ = std::move(after);
  }
  // Told at the hand-over, with the round's recording console.
  void onHandOver(std::function<void(const HandOver&, RecordingConsole&)> tell) {
    tell_ = std::move(tell);
  }

  // Flies from the start, watched from pass `from` on (from the briefing
  // for 1), until a run ends
  // otherwise than by going to another pass; its ending.
  Ending fly(std::uint64_t from = 1);

  // The round flying now, or the last one after fly().
  const ReplayConsole& replay() const { return *replay_; }
  RecordingConsole& recording() { return *rec_; }
  const FlightParts& parts() const { return *parts_; }
  // The game's state in the round flying now (nullptr before the first).
  const Sim* sim() const { return sim_.get(); }
  // How many times the flight was flown from the start.
  int rounds() const { return rounds_; }
  // The card's score of the round flown last, which ended so (nothing when
  // it never reached the approach): the score line of a take-over's file.
  std::optional<int> score(const Ending& ending);
  // Records the round's end with its score (the recording of a take-over).
  void finish(const Ending& ending) { rec_->finish(ending, score(ending)); }

 private:
  const Flight& flight_;
  FlightEventsFrom eventsFrom_;
  Console& below_;
  const ScreenModel& screen_;
  ReplayConsole::After after_mode_;
  ReplayConsole::PassHook before_;
  ReplayConsole::PassHook after_;
  std::function<void(const HandOver&, RecordingConsole&)> tell_;
  // One round's parts, in the order they are built.
  std::unique_ptr<FlightEvents> events_;
  std::unique_ptr<FlightParts> parts_;
  std::unique_ptr<ReplayConsole> replay_;
  std::unique_ptr<RecordingConsole> rec_;
  std::unique_ptr<debrief::PassCollector> collector_;
  std::unique_ptr<SeededRandom> random_;
  std::unique_ptr<Sim> sim_;
  int rounds_ = 0;
};

}  // namespace flightsim::seek
