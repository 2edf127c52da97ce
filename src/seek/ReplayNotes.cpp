/*
 * Puts into words how a replay went and where it stands. The notes come from a chain of early
 * returns: a read error first, then a departure from the recorded flight, then a hand-over, and
 * last a comparison of the two endings. At most one note comes back, and an empty list means there
 * is nothing to tell.
 */
#include "seek/ReplayNotes.h"

#include "recorder/FlightFormat.h"
#include "recorder/Logbook.h"
#include "seek/SeekKeys.h"

namespace flightsim::seek {

namespace {

std::string passText(std::uint64_t pass) {
  std::string s;
  appendUnsigned(s, pass);
  return s;
}

}  // namespace

std::vector<std::string> replayNotes(std::string_view name, const Flight& f,
                                     const FlightParts& parts, const ReplayConsole& replay,
                                     const std::optional<Ending>& ending) {
  std::vector<std::string> notes;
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
    // A hand-over for another reason gets no note, but still returns below without comparing the
    // endings.
    if (h->reason == HandOver::Reason::partsOver) {
      std::string why = keys.cutShort()
                            ? std::string(name) + " stops at pass " + passText(keys.lastPass()) +
                                  " without its end (the recording was cut short)"
                            : std::string(name) + " ends at pass " + passText(keys.lastPass()) +
                                  ", but this flight flew on";
      notes.push_back(why + ": the controls passed to you from pass " + passText(h->pass) +
                      (h->inPrompt ? ", at its prompt" : ""));
    }
    return notes;
  }
  // Without both endings there is nothing to compare: the run may not have ended, or the flight
  // may hold no end.
  if (!ending || !f.end) return notes;
  // Ending and pass must both agree: the same ending at pass 311 instead of 312 counts as a
  // different flight, unless it is an interruption.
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

std::string replayPosition(const FlightHeader& h, std::uint64_t pass, std::uint64_t last,
                           const Sim* sim, const std::vector<debrief::MarkedPass>& marks) {
  std::string text = "REPLAY ";
  // A briefing start adds nothing here; other starts put their name in capitals and the approach
  // value before the position.
  if (h.start != StartPoint::briefing) {
    for (const char c : startPointName(h.start))
      text += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    text += ' ';
    appendFloat(text, h.approach);
    text += "  ";
  }
  return text + positionText(pass, last, sim, marks);
}

}  // namespace flightsim::seek
