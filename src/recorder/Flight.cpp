/*
 * Writes a flight as text, and finds the key or answer recorded at a given pass. eventLine words
 * the events both for flightText, which writes a whole flight, and for the functions that write a
 * single event, so the two routes agree. Those functions start from eventAt and fill in what their
 * kind needs. endingWords and parseEndingWords are the two directions of one wording and must
 * change together.
 */
#include "recorder/Flight.h"

#include <algorithm>
#include <cstdint>

#include "recorder/FlightEvents.h"
#include "state/ExitStatus.h"

namespace flightsim {

std::string Flight::keyAt(std::uint64_t pass) const {
  // The binary search needs keys in ascending order of pass; if several share the pass, the first
  // is returned.
  const auto it =
      std::lower_bound(keys.begin(), keys.end(), pass,
                       [](const RecordedKey& k, std::uint64_t p) { return k.pass < p; });
  if (it == keys.end() || it->pass != pass) return {};
  return std::string(1, it->key);
}

// The pointer leads into answers, so it holds only while the flight lives and answers is left
// unchanged.
const RecordedAnswer* Flight::answerAt(std::uint64_t pass) const {
  const auto it =
      std::lower_bound(answers.begin(), answers.end(), pass,
                       [](const RecordedAnswer& a, std::uint64_t p) { return a.pass < p; });
  if (it == answers.end() || it->pass != pass) return nullptr;
  return &*it;
}

std::string flightText(const Flight& f) {
  std::string out = headerLines(f.header);
  FlightEventsOf events(f);
  while (const FlightEvent* e = events.next()) out += eventLine(*e);
  return out;
}

std::string_view startPointName(StartPoint p) {
  switch (p) {
    case StartPoint::briefing:
      return "briefing";
    case StartPoint::gate:
      return "gate";
    case StartPoint::final:
      return "final";
    case StartPoint::demo:
      return "demo";
  }
  // Reached only by a value that none of the cases names.
  return "briefing";
}

std::string_view answerKindName(AnswerKind k) {
  return k == AnswerKind::frequency ? "frequency" : "radial";
}

std::string headerLines(const FlightHeader& h) {
  std::string out(flightMagic);
  out += ' ';
  appendUnsigned(out, static_cast<std::uint64_t>(h.format));
  out += "\nprogram ";
  out += h.program;
  out += "\nseed ";
  appendUnsigned(out, h.seed);
  out += "\npace ";
  appendDouble(out, h.pace);
  out += "\nstart ";
  out += startPointName(h.start);
  // A briefing start is the name alone; the others carry the approach after a blank, so a reader
  // must look at the name first.
  if (h.start != StartPoint::briefing) {
    out += ' ';
    appendFloat(out, h.approach);
  }
  out += '\n';
  if (h.date) {
    out += "date ";
    out += formatStartTime(*h.date);
    out += '\n';
  }
  return out;
}

std::string keyLine(std::uint64_t pass, char key) {
  FlightEvent e = eventAt(EventKind::key, pass);
  e.key = key;
  return eventLine(e);
}

std::string answerLine(std::uint64_t pass, AnswerKind kind, std::optional<std::string_view> text) {
  FlightEvent e = eventAt(EventKind::answer, pass);
  e.answer.kind = kind;
  // An empty string still counts as text; only nullopt leaves both text and value as eventAt made
  // them.
  if (text) {
    e.answer.text = *text;
    e.answer.value = 0.0F;
  }
  return eventLine(e);
}

std::string takeoverLine(std::uint64_t pass) {
  return eventLine(eventAt(EventKind::takeover, pass));
}

std::string captureLine(std::uint64_t pass, float frequency) {
  FlightEvent e = eventAt(EventKind::capture, pass);
  e.frequency = frequency;
  return eventLine(e);
}

std::string touchdownLine(std::uint64_t pass, float along, float cross) {
  FlightEvent e = eventAt(EventKind::touchdown, pass);
  e.along = along;
  e.cross = cross;
  return eventLine(e);
}

std::string clockLine(std::uint64_t pass, float seconds) {
  FlightEvent e = eventAt(EventKind::clock, pass);
  e.seconds = seconds;
  return eventLine(e);
}

std::string scoreLine(std::uint64_t pass, int score) {
  FlightEvent e = eventAt(EventKind::score, pass);
  e.score = score;
  return eventLine(e);
}

std::string endLine(std::uint64_t pass, const Ending& ending) {
  FlightEvent e = eventAt(EventKind::end, pass);
  e.ending = ending;
  return eventLine(e);
}

std::string endingWords(const Ending& e) {
  std::string out;
  switch (e.kind) {
    case Ending::Kind::outcome:
      out = "report ";
      break;
    case Ending::Kind::takeoffFailure:
      out = "takeoff ";
      break;
    case Ending::Kind::trimAbort:
      return "abort";
    case Ending::Kind::interrupted:
      // The host's quit question ends the run with a status of its own.
      if (e.code == exitstatus::quit) return "quit";
      out = "interrupted ";
      break;
  }
  // A negative code is written as 0, because the cast would wrap it to a huge number.
  appendUnsigned(out, static_cast<std::uint64_t>(e.code < 0 ? 0 : e.code));
  return out;
}

std::optional<Ending> parseEndingWords(std::string_view words) {
  if (words == "abort") return Ending::trimAbort();
  if (words == "quit") return Ending::interrupted(exitstatus::quit);
  // Splits at the first blank: "report 7" gives "report" and "7", and anything further stays in
  // the part handed to parseUnsigned.
  const auto blank = words.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::string_view word = words.substr(0, blank);
  const auto code = parseUnsigned(words.substr(blank + 1));
  if (!code) return std::nullopt;
  // The range is checked before the cast to int, so a huge number is refused, not narrowed. Zero
  // is valid for a report but not for the two kinds below.
  if (word == "report" && *code <= 10) return Ending::outcome(static_cast<int>(*code));
  if (word == "takeoff" && *code >= 1 && *code <= 2)
    return Ending::takeoffFailure(static_cast<int>(*code));
  if (word == "interrupted" && *code >= 1 && *code <= 255)
    return Ending::interrupted(static_cast<int>(*code));
  return std::nullopt;
}

}  // namespace flightsim
