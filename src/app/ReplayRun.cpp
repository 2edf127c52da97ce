// A recorded flight flown again on screen, and taken over at any key.
#include <charconv>

#include "app/FlightFiles.h"
#include "app/Runs.h"
#include "posix/Printable.h"
#include "recorder/Logbook.h"
#include "replay/FlightParts.h"
#include "replay/ReplayConsole.h"
#include "state/FloatChars.h"

namespace flightsim::app {

namespace {

std::string passText(std::uint64_t pass) {
  std::string s;
  appendUnsigned(s, pass);
  return s;
}

// What the player is told after the replay about how it went.
std::vector<std::string> replayNotes(const LoadedFlight& loaded, const FlightParts& parts,
                                     const ReplayConsole& replay,
                                     const std::optional<Ending>& ending) {
  std::vector<std::string> notes;
  const Flight& f = loaded.flight;
  const FileKeys& keys = parts.file();
  if (!keys.readError().empty()) {
    notes.push_back(keys.readError() + " (the file changed while it flew)");
    return notes;
  }
  if (const std::string how = parts.wentDifferently(); !how.empty()) {
    notes.push_back(how + ": this replay flew differently");
    return notes;
  }
  if (const auto& h = replay.handOver()) {
    if (h->reason == HandOver::Reason::partsOver) {
      std::string why = keys.cutShort()
                            ? loaded.name + " stops at pass " + passText(keys.lastPass()) +
                                  " without its end (the recording was cut short)"
                            : loaded.name + " ends at pass " + passText(keys.lastPass()) +
                                  ", but this flight flew on";
      notes.push_back(why + ": the controls passed to you from pass " + passText(h->pass) +
                      (h->inPrompt ? ", at its prompt" : ""));
    }
    return notes;
  }
  if (!ending || !f.end) return notes;
  if (*ending == f.end->ending && replay.pass() == f.end->pass) {
    if (ending->kind == Ending::Kind::interrupted)
      notes.push_back("the recorded flight ends here: " + endingText(*ending));
    return notes;
  }
  // Stopped on the way (a signal, the quit question): nothing to compare.
  if (ending->kind == Ending::Kind::interrupted) return notes;
  notes.push_back("this replay ended at pass " + passText(replay.pass()) + " (" +
                  endingText(*ending) + "), the recording at pass " + passText(f.end->pass) + " (" +
                  endingText(f.end->ending) + "): it flew differently");
  return notes;
}

// The row under the picture while the file flies: where it started, as the
// demo's row is laid out.
std::string replayCaption(const FlightHeader& h) {
  std::string caption = "REPLAY";
  if (h.start != StartPoint::briefing) {
    caption += ' ';
    for (const char c : startPointName(h.start))
      caption += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    char freq[16];
    const auto res =
        floatToChars(freq, freq + sizeof freq, h.approach, std::chars_format::fixed, 1);
    caption.append(" ").append(freq, res.ptr);
  }
  caption.resize(20, ' ');
  return caption + "  ANY KEY TAKES OVER";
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
  std::unique_ptr<TerminalHost> host = openTerminal(options.vt52, pace, error);
  if (!host) {
    say(error);
    return exitstatus::failed;
  }
  const std::unique_ptr<FlightStream> events = flightEvents(*loaded);
  FlightParts parts(flight, *events);
  ReplayConsole replay(*host, host->screen());
  parts.addTo(replay);
  RecordingConsole rec(replay);
  // The flight from the hand-over on is a new one: recorded with the
  // replayed part before it, from the same start, so that it too replays.
  // The file read is never written to.
  bool takenOver = false;
  host->setCaption(replayCaption(flight.header));
  replay.onHandOver([&](const HandOver& h) {
    host->setCaption("YOU HAVE THE CONTROLS");
    const FlightHeader& was = flight.header;
    // The replayed part, read again from the start of the file.
    const std::unique_ptr<FlightStream> replayed = flightEvents(*loaded);
    rec.recordTakeover(
        openWriter(*target, newFlightHeader(was.seed, pace, was.start, was.approach)), flight,
        *replayed, h.pass);
    takenOver = true;
  });
  std::optional<Ending> ending;
  const int status = flyOnTerminal(*host, rec, flight.header.seed, &ending);
  for (const std::string& note : replayNotes(*loaded, parts, replay, ending)) say(note);
  if (takenOver) {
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
