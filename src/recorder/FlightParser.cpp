#include "recorder/FlightParser.h"

#include "console/LineInput.h"

namespace flightsim {

namespace {

// The order of the events within one pass.
enum Rank { takeoverRank, keyRank, answerRank, captureRank, touchdownRank, clockRank, endRank };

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
  return {text.substr(0, blank), text.substr(blank + 1)};
}

bool isHeaderWord(std::string_view w) {
  return w == "program" || w == "seed" || w == "pace" || w == "start" || w == "date" ||
         w == flightMagic;
}

std::string describePass(std::string_view text) {
  return "bad pass " + quoted(text) + " (a whole number from 1)";
}

}  // namespace

bool FlightParser::refuse(std::string why) {
  error_ = std::move(why);
  return false;
}

bool FlightParser::line(std::string_view text) {
  if (failed()) return false;
  ++lines_;
  if (text.size() > maxLineLength) return refuse("line longer than 256 characters");
  if (!text.empty() && text.back() == '\r')
    return refuse("the line ends in a carriage return (line ends converted?)");
  if (stage_ == Stage::ended) return refuse("a line after the end of the flight");
  if (stage_ < Stage::date) return header(text);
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
    if (!version) return refuse("not a flight file (its first line is not \"flightsim-flight 1\")");
    if (*version != flightFormatVersion) {
      return refuse("flight file format version " + printable(rest) +
                    ", which this program cannot read (it reads version 1)");
    }
    h.format = flightFormatVersion;
    stage_ = Stage::program;
    return true;
  }
  static constexpr std::string_view expected[] = {"", "program", "seed", "pace", "start"};
  const auto at = static_cast<int>(stage_);
  if (word != expected[at]) {
    return refuse("expected the header line " + std::string("\"") + std::string(expected[at]) +
                  " ...\", found " + quoted(text));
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
      if (!pace || *pace < 0) return refuse("bad pace " + quoted(rest) + " (seconds, 0 or more)");
      h.pace = *pace;
      stage_ = Stage::start;
      return true;
    }
    case Stage::start: {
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
      stage_ = Stage::date;
      return true;
    }
    default:
      return refuse("bad header");
  }
}

bool FlightParser::order(std::string_view name, std::uint64_t pass, int rank) {
  if (rank <= closedRank_) {
    std::string why = quoted(name);
    why += " after ";
    why += quoted(closedName_);
    return refuse(why + ": only the clock and the end come after the run is over");
  }
  if (anyEvent_) {
    if (pass < lastPass_) {
      std::string why = "pass ";
      appendUnsigned(why, pass);
      why += " after pass ";
      appendUnsigned(why, lastPass_);
      return refuse(why + ": the passes go backwards");
    }
    if (pass == lastPass_ && rank <= lastRank_) {
      std::string why;
      if (rank == lastRank_) {
        why = "a second ";
        why += quoted(name);
      } else {
        why = quoted(name);
        why += " after ";
        why += quoted(lastName_);
      }
      why += " in pass ";
      appendUnsigned(why, pass);
      return refuse(why + " (out of order)");
    }
  }
  anyEvent_ = true;
  lastPass_ = pass;
  lastRank_ = rank;
  lastName_ = name;
  if (rank == touchdownRank || rank == clockRank) {
    closedRank_ = rank;
    closedName_ = name;
  }
  if (pass > flight_.lastPass) flight_.lastPass = pass;
  return true;
}

bool FlightParser::event(std::string_view text) {
  if (text.empty()) return refuse("an empty line");
  const auto [word, rest] = firstWord(text);
  const bool afterKey = keyJustBefore_;
  keyJustBefore_ = false;
  if (word == "key") return keyEvent(rest);
  if (word == "answer") {
    keyJustBefore_ = afterKey;
    const bool ok = answerEvent(rest);
    keyJustBefore_ = false;
    return ok;
  }
  if (word != "takeover" && word != "capture" && word != "touchdown" && word != "clock" &&
      word != "end") {
    if (isHeaderWord(word)) return refuse("header line " + quoted(word) + " among the events");
    return refuse("unknown event " + quoted(word));
  }
  const auto [passText, args] = firstWord(rest);
  const auto pass = parseUnsigned(passText);
  if (!pass) return refuse(describePass(passText));
  // Passes count from 1; only a run that ends before its first pass ends
  // at pass 0.
  const bool mayBeZero = word == "clock" || word == "end";
  if (*pass == 0 && !mayBeZero) return refuse(describePass(passText));

  if (word == "takeover") {
    if (!args.empty()) return refuse("takeover takes only a pass");
    if (!order("takeover", *pass, takeoverRank)) return false;
    flight_.takeovers.push_back(*pass);
    return true;
  }
  if (word == "capture") {
    const auto freq = parseFloat(args);
    if (!freq) return refuse("bad capture frequency " + quoted(args));
    if (flight_.capture) return refuse("a second capture");
    if (!order("capture", *pass, captureRank)) return false;
    flight_.capture = CaptureEvent{*pass, *freq};
    return true;
  }
  if (word == "touchdown") {
    const auto [alongText, crossText] = firstWord(args);
    const auto along = parseFloat(alongText);
    const auto cross = parseFloat(crossText);
    if (!along || !cross) return refuse("bad touchdown point " + quoted(args));
    if (flight_.touchdown) return refuse("a second touchdown");
    if (!order("touchdown", *pass, touchdownRank)) return false;
    flight_.touchdown = TouchdownEvent{*pass, *along, *cross};
    return true;
  }
  if (word == "clock") {
    const auto seconds = parseFloat(args);
    if (!seconds) return refuse("bad clock " + quoted(args));
    if (flight_.clock) return refuse("a second clock");
    if (!order("clock", *pass, clockRank)) return false;
    flight_.clock = ClockEvent{*pass, *seconds};
    return true;
  }
  const auto ending = parseEndingWords(args);
  if (!ending) {
    return refuse("bad ending " + quoted(args) +
                  " (\"report 0\" to \"report 10\", \"takeoff 1\", \"takeoff 2\", \"abort\", "
                  "\"quit\" or \"interrupted STATUS\")");
  }
  if (!order("end", *pass, endRank)) return false;
  flight_.end = EndEvent{*pass, *ending};
  stage_ = Stage::ended;
  return true;
}

bool FlightParser::keyEvent(std::string_view rest) {
  // The key is everything after the pass and its blank: it may be a blank.
  const auto blank = rest.find(' ');
  const std::string_view passText = rest.substr(0, blank);
  const auto pass = parseUnsigned(passText);
  if (!pass || *pass == 0) return refuse(describePass(passText));
  if (blank == std::string_view::npos || blank + 1 == rest.size())
    return refuse("a key line without its key");
  const std::string_view key = rest.substr(blank + 1);
  if (key.size() != 1) return refuse("key " + quoted(key) + " is more than one character");
  if (!validKey(key[0])) return refuse("key " + quoted(key) + " is not a key the game can read");
  if (!order("key", *pass, keyRank)) return false;
  ++flight_.keyCount;
  if (keepInputs_) flight_.keys.push_back(RecordedKey{*pass, key[0]});
  keyJustBefore_ = true;
  lastKey_ = key[0];
  return true;
}

bool FlightParser::answerEvent(std::string_view rest) {
  const auto [passText, args] = firstWord(rest);
  const auto pass = parseUnsigned(passText);
  if (!pass || *pass == 0) return refuse(describePass(passText));
  const auto [kindText, value] = firstWord(args);
  AnswerKind kind;
  if (kindText == "frequency")
    kind = AnswerKind::frequency;
  else if (kindText == "radial")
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
  const bool follows = keyJustBefore_ && anyEvent_ && lastPass_ == *pass &&
                       (lastKey_ == opens || lastKey_ == opens + ('a' - 'A'));
  if (!follows) {
    std::string why = "a " + std::string(answerKindName(kind)) + " answer in pass ";
    appendUnsigned(why, *pass);
    return refuse(why + " that does not follow the " + std::string(1, opens) + " key of its pass");
  }
  if (!order("answer", *pass, answerRank)) return false;
  ++flight_.answerCount;
  if (keepInputs_) {
    RecordedAnswer a;
    a.pass = *pass;
    a.kind = kind;
    if (!cancel) {
      a.text = value;
      a.value = parseAnswer(value);
    }
    flight_.answers.push_back(std::move(a));
  }
  return true;
}

bool FlightParser::finish() {
  if (failed()) return false;
  if (headerComplete()) return true;
  static constexpr std::string_view missing[] = {"flightsim-flight", "program", "seed", "pace",
                                                 "start"};
  return refuse("the file ends inside its header (no \"" +
                std::string(missing[static_cast<int>(stage_)]) + "\" line)");
}

}  // namespace flightsim
