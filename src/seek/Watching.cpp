/*
 * Joins a replay or demo session to the host that supplies the seek keys and shows the caption
 * row. Both constructors register callbacks that hold this and references to their arguments, so
 * the watch and those objects must stay in place while the session flies. A hand-over turns the
 * replay keys off and puts up the player's row.
 */
#include "seek/Watching.h"

#include "seek/ReplayNotes.h"
#include "seek/SeekKeys.h"

namespace flightsim::seek {

namespace {

constexpr std::string_view playerRow = "YOU HAVE THE CONTROLS";

}  // namespace

ReplayWatch::ReplayWatch(ReplaySession& session, ReplayHost& host, const FlightHeader& header,
                         std::vector<debrief::MarkedPass> marks, std::uint64_t last,
                         std::optional<std::uint64_t> until, Record record)
    : marks_(std::move(marks)) {
  host.useReplayKeys(true);
  host.setCaption(replayPosition(header, 0, last, nullptr, marks_));
  session.onWatchedPass(
      [this, &session, &host, &header, last, until](std::uint64_t pass) {
        host.setCaption(replayPosition(header, pass, last, session.sim(), marks_));
        // The flag makes this pause happen once, so going back and flying through the same pass
        // again does not ask for it a second time.
        if (until && pass == *until && !untilReached_) {
          untilReached_ = true;
          host.pauseAtNextPass();
        }
        return std::optional<std::uint64_t>{};
      },
      [this, &host, last](std::uint64_t pass) { return takeSeekKeys(host, pass, last, marks_); });
  session.onHandOver(
      [this, &host, record = std::move(record)](const HandOver& h, RecordingConsole& rec) {
        host.useReplayKeys(false);
        host.setCaption(playerRow);
        if (record) record(h, rec);
        takenOver_ = true;
      });
}

DemoWatch::DemoWatch(DemoSession& session, ReplayHost& host, std::function<void()> handedOver) {
  host.useReplayKeys(true);
  session.onCaption([this, &session, &host](const std::string& c) {
    said_ = pilotWords(c);
    // Flying unseen to a pass, the row waits for that pass.
    if (!handedOver_ && session.watching()) host.setCaption(demoRow(said_, session));
  });
  session.onWatchedPass(
      [this, &session, &host](std::uint64_t) {
        host.setCaption(demoRow(said_, session));
        return std::optional<std::uint64_t>{};
      },
      [&session, &host](std::uint64_t pass) {
        // front() is read anew at each watched pass because it grows as the demo flies on.
        return takeSeekKeys(host, pass, session.front(), session.marks());
      });
  session.onHandOver([this, &host, handedOver = std::move(handedOver)](const HandOver&) {
    // Once set, a later caption from the autopilot no longer replaces the player's row.
    handedOver_ = true;
    host.useReplayKeys(false);
    host.setCaption(playerRow);
    if (handedOver) handedOver();
  });
}

}  // namespace flightsim::seek
