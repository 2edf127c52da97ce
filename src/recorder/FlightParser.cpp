/*
 * Turns the text of a flight file, handed over one line at a time, into a Flight, and stops at the
 * first line that breaks the rules. line() picks the handler by stage_: header() walks the stages
 * from magic to start, and event() takes what follows, passing key and answer lines on to
 * keyEvent() and answerEvent(). An event's values are parsed first, then order() accepts its
 * place, then the reused event_ is completed, and last take() enters it in the flight. A refusal
 * fills error_, which bars further lines. The caller ends with finish(), which refuses a header
 * cut short.
 */
#include "recorder/FlightParser.h"

#include <optional>

#include "console/LineInput.h"

namespace flightsim {

namespace {

std::string quoted(std::string_view text) {
  std::string out = printable(text);
  out.insert(out.begin(), '"');
  out += '"';
  return out;
}

// Splits "word rest" at the first blank; rest is empty when there is none.
std::pair<std::string_view, std::string_view> firstWord(std::string_view text) {
  const auto blank = text.find(' ');
  if (blank == std::string_view::npos) return {text, {}};
  // Only one blank is dropped, so "seed  5" gives "seed" and " 5". Both parts are views into text
  // and live no longer than it does.
  return {text.substr(0, blank), text.substr(blank + 1)};
}

// The header lines after the first, in their order.
constexpr std::string_view headerWords[] = {"program", "seed", "pace", "start", "date"};

// Tells a misplaced header line from an unknown word, for a clearer refusal. The magic word is
// compared apart because headerWords leaves it out.
bool isHeaderWord(std::string_view w) {
  for (std::string_view h : headerWords)
    if (w == h) return true;
  return w == flightMagic;
}

// The index in eventWords becomes the enum value, so the table must list its words in the order of
// EventKind.
std::optional<EventKind> eventKind(std::string_view w) {
  for (std::size_t i = 0; i < eventWords.size(); ++i)
    if (w == eventWords[i]) return static_cast<EventKind>(i);
  return std::nullopt;
}

std::string describePass(std::string_view text) {
  return "bad pass " + quoted(text) + " (a whole number from 1)";
}

}  // namespace

// A non-empty error_ is itself the failed state, so why must not be empty. The false returned lets
// a caller refuse and leave in one statement.
bool FlightParser::refuse(std::string why) {
  error_ = std::move(why);
  return false;
}

bool FlightParser::line(std::string_view text) {
  if (failed()) return false;
  // Counted before the checks, so that lines() is the number of the refused line when one of them
  // fails.
  ++lines_;
  hasEvent_ = false;
  if (text.size() > maxLineLength) return refuse(longLineReason());
  if (!text.empty() && text.back() == '\r')
    return refuse("the line ends in a carriage return (line ends converted?)");
  if (stage_ == Stage::ended) return refuse("a line after the end of the flight");
  if (stage_ < Stage::date) return header(text);
  // The date line is optional: any other line here falls through and is taken as the first event.
  // A second date line, or a bare "date" with no blank, also reaches event(), which refuses it as
  // a header line among the events.
  if (stage_ == Stage::date && text.starts_with("date ")) {
    const auto date = parseStartTime(text.substr(5));
    if (!date) return refuse("bad date " + quoted(text.substr(5)));
    flight_.header.date = date;
    stage_ = Stage::events;
    return true;
  }
  stage_ = Stage::events;
  return event(text);
}

bool FlightParser::header(std::string_view text) {
  FlightHeader& h = flight_.header;
  const auto [word, rest] = firstWord(text);
  if (stage_ == Stage::magic) {
    const auto version = word == flightMagic ? parseUnsigned(rest) : std::nullopt;
    if (!version) return refuse(notFlightFileReason());
    if (!readableFormatVersion(*version)) return refuse(unreadableVersionReason(rest));
    // Every version read takes the same lines: version 2 only added the
    // score line, which is optional in it.
    h.format = static_cast<int>(*version);
    stage_ = Stage::program;
    return true;
  }
  // The stages from program to start have the values 1 to 4 and the words begin at index 0, hence
  // the minus one: in Stage::pace, 3, the word is headerWords[2], "pace". Stage and headerWords
  // must keep the same order.
  const std::string_view expected = headerWords[static_cast<int>(stage_) - 1];
  if (word != expected) {
    return refuse("expected the header line \"" + std::string(expected) + " ...\", found " +
                  quoted(text));
  }
  switch (stage_) {
    case Stage::program: {
      if (rest.empty() || rest.size() > maxProgramLength) return refuse("bad program version");
      for (char c : rest)
        if (c <= 0x20 || c > 0x7e) return refuse("bad program version " + quoted(rest));
      h.program = rest;
      stage_ = Stage::seed;
      return true;
    }
    case Stage::seed: {
      const auto seed = parseUnsigned(rest);
      if (!seed) return refuse("bad seed " + quoted(rest));
      h.seed = *seed;
      stage_ = Stage::pace;
      return true;
    }
    case Stage::pace: {
      const auto pace = parseDouble(rest);
      if (!pace || !validPace(*pace)) {
        std::string why = "bad pace " + quoted(rest) + " (seconds, 0 to ";
        appendDouble(why, maxPace);
        return refuse(why + ")");
      }
      h.pace = *pace;
      stage_ = Stage::start;
      return true;
    }
    case Stage::start: {
      // "start gate 110.5" leaves "gate" and "110.5" here. A briefing start must come without a
      // frequency, and the three practice starts must have one.
      const auto [point, freq] = firstWord(rest);
      if (point == "briefing" && freq.empty()) {
        h.start = StartPoint::briefing;
      } else if ((point == "gate" || point == "final" || point == "demo") && !freq.empty()) {
        const auto approach = parseFloat(freq);
        if (!approach) return refuse("bad approach frequency " + quoted(freq));
        h.start = point == "gate"    ? StartPoint::gate
                  : point == "final" ? StartPoint::final
                                     : StartPoint::demo;
        h.approach = *approach;
      } else {
        return refuse("bad start " + quoted(rest) +
                      " (\"briefing\", or \"gate\", \"final\" or \"demo\" and a frequency)");
      }
      // The rule runs once program, seed, pace, start and approach are filled in, but before a
      // date line can be read, so it must not depend on the date.
      if (startRule_ != nullptr) {
        if (std::string why = startRule_(h); !why.empty()) return refuse(std::move(why));
      }
      stage_ = Stage::date;
      return true;
    }
    default:
      return refuse("bad header");
  }
}

// Accepts the event's place in the flight, and then changes order_, lastPass and event_. Callers
// check the line's own values first, so a line refused for those leaves all three as they were.
// They fill in the rest of event_ only after this returns true.
bool FlightParser::order(EventKind kind, std::uint64_t pass) {
  if (std::string why = order_.refusal(kind, pass); !why.empty()) return refuse(std::move(why));
  if (maxPass_ != 0 && pass > maxPass_) {
    std::string why = "a flight of more than ";
    appendUnsigned(why, maxPass_);
    return refuse(why + " passes, too long to " + std::string(tooLongFor_));
  }
  order_.take(kind, pass);
  if (pass > flight_.lastPass) flight_.lastPass = pass;
  event_.kind = kind;
  event_.pass = pass;
  return true;
}

// Enters an accepted event in the flight. Takeovers, keys and answers are counted in any case but
// listed only with keepInputs_, so without it the lists stay empty while the counts still hold.
void FlightParser::take(const FlightEvent& e) {
  hasEvent_ = true;
  Flight& f = flight_;
  switch (e.kind) {
    case EventKind::takeover:
      // The count is tested before it goes up, so only the first takeover sets firstTakeover,
      // while each one moves lastTakeover.
      if (f.takeoverCount++ == 0) f.firstTakeover = e.pass;
      f.lastTakeover = e.pass;
      if (keepInputs_) f.takeovers.push_back(e.pass);
      break;
    case EventKind::key:
      ++f.keyCount;
      if (keepInputs_) f.keys.push_back(RecordedKey{e.pass, e.key});
      break;
    case EventKind::answer:
      ++f.answerCount;
      if (keepInputs_) f.answers.push_back(e.answer);
      break;
    case EventKind::capture:
      f.capture = CaptureEvent{e.pass, e.frequency};
      break;
    case EventKind::touchdown:
      f.touchdown = TouchdownEvent{e.pass, e.along, e.cross};
      break;
    case EventKind::clock:
      f.clock = ClockEvent{e.pass, e.seconds};
      break;
    case EventKind::score:
      f.score = ScoreEvent{e.pass, e.score};
      break;
    case EventKind::end:
      f.end = EndEvent{e.pass, e.ending};
      // From here on line() refuses whatever follows, which is also what rules out a second end.
      stage_ = Stage::ended;
      break;
  }
}

bool FlightParser::event(std::string_view text) {
  if (text.empty()) return refuse("an empty line");
  const auto [word, rest] = firstWord(text);
  // The flag is cleared for each event line, so that one line between a key and its answer breaks
  // the pair. An answer gets the old value back for its check, and it is cleared again afterwards:
  // a second answer to the same key is refused.
  const bool afterKey = keyJustBefore_;
  keyJustBefore_ = false;
  const std::optional<EventKind> kind = eventKind(word);
  if (!kind) {
    if (isHeaderWord(word)) return refuse("header line " + quoted(word) + " among the events");
    return refuse("unknown event " + quoted(word));
  }
  if (*kind == EventKind::key) return keyEvent(rest);
  if (*kind == EventKind::answer) {
    keyJustBefore_ = afterKey;
    const bool ok = answerEvent(rest);
    keyJustBefore_ = false;
    return ok;
  }
  const auto [passText, args] = firstWord(rest);
  const auto pass = parseUnsigned(passText);
  if (!pass) return refuse(describePass(passText));
  // Passes count from 1; only a run that ends before its first pass ends
  // at pass 0.
  const bool mayBeZero = *kind == EventKind::clock || *kind == EventKind::end;
  // The card's score, 0 to 100, written after the clock.
  if (*pass == 0 && !mayBeZero) return refuse(describePass(passText));
  FlightEvent& e = event_;
  switch (*kind) {
    case EventKind::takeover:
      if (!args.empty()) return refuse("takeover takes only a pass");
      if (!order(*kind, *pass)) return false;
      break;
    case EventKind::capture: {
      const auto freq = parseFloat(args);
      if (!freq) return refuse("bad capture frequency " + quoted(args));
      // The first capture stays in flight_, so a second is refused even in a later pass, where the
      // order within a pass would not catch it. Touchdown, clock and score are held to one a
      // flight in the same way.
      if (flight_.capture) return refuse("a second capture");
      if (!order(*kind, *pass)) return false;
      e.frequency = *freq;
      break;
    }
    case EventKind::touchdown: {
      const auto [alongText, crossText] = firstWord(args);
      const auto along = parseFloat(alongText);
      const auto cross = parseFloat(crossText);
      if (!along || !cross) return refuse("bad touchdown point " + quoted(args));
      if (flight_.touchdown) return refuse("a second touchdown");
      if (!order(*kind, *pass)) return false;
      e.along = *along;
      e.cross = *cross;
      break;
    }
    case EventKind::clock: {
      const auto seconds = parseFloat(args);
      if (!seconds) return refuse("bad clock " + quoted(args));
      if (flight_.clock) return refuse("a second clock");
      if (!order(*kind, *pass)) return false;
      e.seconds = *seconds;
      break;
    }
    case EventKind::score: {
      // Taken in a version-1 file too: the 1.2.0 development builds wrote
      // score lines before the version was raised for them. Such a file is
      // whole and its score only a summary (the card is always flown again,
      // and --logbook --verify flags a score that disagrees), so refusing
      // it would lose those flights for nothing.
      const auto score = parseUnsigned(args);
      if (!score || *score > 100) return refuse("bad score " + quoted(args) + " (0 to 100)");
      if (flight_.score) return refuse("a second score");
      if (!order(*kind, *pass)) return false;
      // The range was tested on the unsigned value, so this cast cannot overflow.
      e.score = static_cast<int>(*score);
      break;
    }
    // Only an end gets here: keys and answers have returned above, and the other kinds have their
    // own cases.
    default: {
      const auto ending = parseEndingWords(args);
      if (!ending) {
        return refuse("bad ending " + quoted(args) +
                      " (\"report 0\" to \"report 10\", \"takeoff 1\", \"takeoff 2\", \"abort\", "
                      "\"quit\" or \"interrupted STATUS\")");
      }
      if (!order(*kind, *pass)) return false;
      e.ending = *ending;
      break;
    }
  }
  take(e);
  return true;
}

bool FlightParser::keyEvent(std::string_view rest) {
  // The key is everything after the pass and its blank: it may be a blank.
  const auto blank = rest.find(' ');
  // Without a blank, find gives npos and substr takes the whole text, so the pass is still checked
  // before the missing key is reported.
  const std::string_view passText = rest.substr(0, blank);
  const auto pass = parseUnsigned(passText);
  if (!pass || *pass == 0) return refuse(describePass(passText));
  if (blank == std::string_view::npos || blank + 1 == rest.size())
    return refuse("a key line without its key");
  // For the blank key in pass 12, rest is "12" and two blanks: the first blank is at 2, the size
  // is 4, and the key is the one character from 3 on.
  const std::string_view key = rest.substr(blank + 1);
  if (key.size() != 1) return refuse("key " + quoted(key) + " is more than one character");
  if (!validKey(key[0])) return refuse("key " + quoted(key) + " is not a key the game can read");
  if (!order(EventKind::key, *pass)) return false;
  event_.key = key[0];
  take(event_);
  // Set only once the key is accepted; answerEvent() reads both fields when the next line is an
  // answer.
  keyJustBefore_ = true;
  lastKey_ = key[0];
  return true;
}

// Reads "PASS KIND VALUE": "40 frequency 113.9" splits into "40", "frequency" and "113.9". The
// value is checked before the key it belongs to, so a line wrong in both is refused for its value.
bool FlightParser::answerEvent(std::string_view rest) {
  const auto [passText, args] = firstWord(rest);
  const auto pass = parseUnsigned(passText);
  if (!pass || *pass == 0) return refuse(describePass(passText));
  const auto [kindText, value] = firstWord(args);
  AnswerKind kind;
  if (kindText == answerKindName(AnswerKind::frequency))
    kind = AnswerKind::frequency;
  else if (kindText == answerKindName(AnswerKind::radial))
    kind = AnswerKind::radial;
  else
    return refuse("bad answer " + quoted(args) + " (\"frequency\" or \"radial\" and a value)");
  const bool cancel = value == "cancel";
  if (!cancel && !validAnswerText(kind, value)) {
    std::string why = "bad " + std::string(answerKindName(kind)) + " answer " + quoted(value) +
                      " (a sign, digits and one point, at most ";
    appendUnsigned(why, static_cast<std::uint64_t>(answerWidth(kind)));
    return refuse(why + " characters; or \"cancel\")");
  }
  const char opens = kind == AnswerKind::frequency ? 'V' : 'R';
  // The line before must be the opening key, in either case and in the same pass: 'V' is 86, and
  // adding 32 gives 118, 'v'. After "key 40 v" a frequency answer in pass 40 is taken, one in pass
  // 41 is not.
  const bool follows = keyJustBefore_ && order_.any() && order_.lastPass() == *pass &&
                       (lastKey_ == opens || lastKey_ == opens + ('a' - 'A'));
  if (!follows) {
    std::string why = "a " + std::string(answerKindName(kind)) + " answer in pass ";
    appendUnsigned(why, *pass);
    return refuse(why + " that does not follow the " + std::string(1, opens) + " key of its pass");
  }
  if (!order(EventKind::answer, *pass)) return false;
  RecordedAnswer& a = event_.answer;
  a.pass = *pass;
  a.kind = kind;
  // event_ is reused from line to line, so the text and value of an earlier answer must go; a
  // cancelled answer is left with neither.
  a.text.clear();
  a.value.reset();
  if (!cancel) {
    a.text = value;
    a.value = parseAnswer(value);
  }
  take(event_);
  return true;
}

// A complete header is enough: a flight with no end event, as an interrupted recording leaves, is
// accepted. Otherwise the refusal names the first line missing, so a file that stops after its
// seed line is told of "pace".
bool FlightParser::finish() {
  if (failed()) return false;
  if (headerComplete()) return true;
  const std::string_view missing =
      stage_ == Stage::magic ? flightMagic : headerWords[static_cast<int>(stage_) - 1];
  return refuse("the file ends inside its header (no \"" + std::string(missing) + "\" line)");
}

}  // namespace flightsim
