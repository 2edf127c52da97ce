// A recorded flight flown again on screen, and taken over at any key.
#include <exception>

#include "app/FlightFiles.h"
#include "app/ReplaySession.h"
#include "app/Runs.h"
#include "hosts/Finish.h"
#include "posix/Printable.h"
#include "recorder/Logbook.h"
#include "replay/FlightParts.h"
#include "replay/ReplayConsole.h"
#include "seek/ReplayNotes.h"
#include "seek/Watching.h"

namespace flightsim::app {

namespace {

std::string passText(std::uint64_t pass) {
  std::string s;
  appendUnsigned(s, pass);
  return s;
}

}  // namespace

int runReplay(const Options& options, const Environment& env) {
  std::string error;
  const std::optional<LoadedFlight> loaded = loadFlight(options.flight, env, error);
  if (!loaded) {
    say(error);
    return exitstatus::badOption;
  }
  const std::optional<RecordTarget> target = recordTarget(options, env, error);
  if (!target) {
    say(error);
    return exitstatus::badOption;
  }
  for (const std::string& w : loaded->warnings) say("warning: " + w);
  const Flight& flight = loaded->flight;
  const double pace = replayPace(options, flight.header.pace);
  // The marks, for the keys that go to them and for --from and --until.
  const std::vector<debrief::MarkedPass> marks = flightMarks(*loaded);
  const std::uint64_t last = flight.end ? flight.end->pass : flight.lastPass;
  std::uint64_t from = 1;
  std::optional<std::uint64_t> until;
  if (options.from) {
    const auto pass = findPass(*options.from, marks, last, error);
    if (!pass) {
      say("--from " + *options.from + ": " + error);
      return exitstatus::badOption;
    }
    from = *pass;
  }
  if (options.until) {
    until = findPass(*options.until, marks, last, error);
    if (!until) {
      say("--until " + *options.until + ": " + error);
      return exitstatus::badOption;
    }
    if (*until < from) {
      say("--until " + *options.until + " (pass " + passText(*until) + ") comes before --from " +
          *options.from + " (pass " + passText(from) + ")");
      return exitstatus::badOption;
    }
  }
  std::unique_ptr<TerminalHost> host = openTerminal(options.vt52, pace, error);
  if (!host) {
    say(error);
    return exitstatus::failed;
  }
  ReplaySession session(*loaded, *host, host->screen());
  // The flight from the hand-over on is a new one: recorded with the
  // replayed part before it, from the same start, so that it too replays.
  // The file read is never written to.
  const seek::ReplayWatch watch(
      session, *host, flight.header, marks, last, until,
      [&](const HandOver& h, RecordingConsole& rec) {
        const FlightHeader& was = flight.header;
        // The replayed part, read again from the start of the file.
        const std::unique_ptr<FlightStream> replayed = flightEvents(*loaded);
        rec.recordTakeover(
            openWriter(*target, newFlightHeader(was.seed, pace, was.start, was.approach)), flight,
            *replayed, h.pass);
      });
  std::optional<Ending> ending;
  int status = exitstatus::failed;
  try {
    const Ending ended = session.fly(from);
    session.finish(ended);
    ending = ended;
    status = finishRun(*host, ended.kind != Ending::Kind::interrupted, ended.exitStatus());
  } catch (const std::exception& e) {
    // Out of memory and the like: the terminal is restored all the same,
    // and the recording keeps what it had.
    host->close(false);
    say(e.what());
    return exitstatus::failed;
  }
  RecordingConsole& rec = session.recording();
  const FlightParts& parts = session.parts();
  const ReplayConsole& replay = session.replay();
  for (const std::string& note : seek::replayNotes(loaded->name, flight, parts, replay, ending))
    say(note);
  if (watch.takenOver()) {
    if (const std::string problem = recordingProblem(*target, rec.writer()); !problem.empty())
      say(problem);
    else if (!rec.writer().path().empty()) {
      say("the flight you took over is recorded in " + shown(rec.writer().path()));
      if (!options.vt52) sayCard(rec.writer().path());
    }
  }
  return status;
}

}  // namespace flightsim::app
