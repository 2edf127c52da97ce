#include "recorder/Flight.h"

#include <algorithm>
#include <cstdint>

#include "state/ExitStatus.h"

namespace flightsim {

namespace {

std::string eventStart(std::string_view name, std::uint64_t pass) {
  std::string out(name);
  out += ' ';
  appendUnsigned(out, pass);
  return out;
}

}  // namespace

std::string Flight::keyAt(std::uint64_t pass) const {
  const auto it =
      std::lower_bound(keys.begin(), keys.end(), pass,
                       [](const RecordedKey& k, std::uint64_t p) { return k.pass < p; });
  if (it == keys.end() || it->pass != pass) return {};
  return std::string(1, it->key);
}

const RecordedAnswer* Flight::answerAt(std::uint64_t pass) const {
  const auto it =
      std::lower_bound(answers.begin(), answers.end(), pass,
                       [](const RecordedAnswer& a, std::uint64_t p) { return a.pass < p; });
  if (it == answers.end() || it->pass != pass) return nullptr;
  return &*it;
}

std::string flightText(const Flight& f) {
  std::string out = headerLines(f.header);
  std::size_t k = 0;
  std::size_t a = 0;
  std::size_t t = 0;
  // Everything of one pass, in the order of the file, pass after pass.
  const auto upTo = [&](std::uint64_t pass, bool inclusive) {
    const auto before = [&](std::uint64_t p) { return inclusive ? p <= pass : p < pass; };
    for (;;) {
      std::uint64_t next = UINT64_MAX;
      if (t < f.takeovers.size()) next = std::min(next, f.takeovers[t]);
      if (k < f.keys.size()) next = std::min(next, f.keys[k].pass);
      if (a < f.answers.size()) next = std::min(next, f.answers[a].pass);
      if (next == UINT64_MAX || !before(next)) return;
      if (t < f.takeovers.size() && f.takeovers[t] == next) out += takeoverLine(f.takeovers[t++]);
      if (k < f.keys.size() && f.keys[k].pass == next) {
        out += keyLine(next, f.keys[k].key);
        ++k;
      }
      if (a < f.answers.size() && f.answers[a].pass == next) {
        const RecordedAnswer& ans = f.answers[a++];
        out += answerLine(next, ans.kind,
                          ans.value ? std::optional<std::string_view>(ans.text) : std::nullopt);
      }
    }
  };
  // The summary events fall after the inputs of their own pass.
  if (f.capture) {
    upTo(f.capture->pass, true);
    out += captureLine(f.capture->pass, f.capture->frequency);
  }
  if (f.touchdown) {
    upTo(f.touchdown->pass, true);
    out += touchdownLine(f.touchdown->pass, f.touchdown->along, f.touchdown->cross);
  }
  if (f.clock) {
    upTo(f.clock->pass, true);
    out += clockLine(f.clock->pass, f.clock->seconds);
  }
  if (f.end) {
    upTo(f.end->pass, true);
    out += endLine(f.end->pass, f.end->ending);
  }
  upTo(UINT64_MAX, true);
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
  std::string out = eventStart("key", pass);
  out += ' ';
  out += key;
  out += '\n';
  return out;
}

std::string answerLine(std::uint64_t pass, AnswerKind kind, std::optional<std::string_view> text) {
  std::string out = eventStart("answer", pass);
  out += ' ';
  out += answerKindName(kind);
  out += ' ';
  if (text)
    out += *text;
  else
    out += "cancel";
  out += '\n';
  return out;
}

std::string takeoverLine(std::uint64_t pass) {
  return eventStart("takeover", pass) + '\n';
}

std::string captureLine(std::uint64_t pass, float frequency) {
  std::string out = eventStart("capture", pass);
  out += ' ';
  appendFloat(out, frequency);
  out += '\n';
  return out;
}

std::string touchdownLine(std::uint64_t pass, float along, float cross) {
  std::string out = eventStart("touchdown", pass);
  out += ' ';
  appendFloat(out, along);
  out += ' ';
  appendFloat(out, cross);
  out += '\n';
  return out;
}

std::string clockLine(std::uint64_t pass, float seconds) {
  std::string out = eventStart("clock", pass);
  out += ' ';
  appendFloat(out, seconds);
  out += '\n';
  return out;
}

std::string endLine(std::uint64_t pass, const Ending& ending) {
  return eventStart("end", pass) + ' ' + endingWords(ending) + '\n';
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
  appendUnsigned(out, static_cast<std::uint64_t>(e.code < 0 ? 0 : e.code));
  return out;
}

std::optional<Ending> parseEndingWords(std::string_view words) {
  if (words == "abort") return Ending::trimAbort();
  if (words == "quit") return Ending::interrupted(exitstatus::quit);
  const auto blank = words.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::string_view word = words.substr(0, blank);
  const auto code = parseUnsigned(words.substr(blank + 1));
  if (!code) return std::nullopt;
  if (word == "report" && *code <= 10) return Ending::outcome(static_cast<int>(*code));
  if (word == "takeoff" && *code >= 1 && *code <= 2)
    return Ending::takeoffFailure(static_cast<int>(*code));
  if (word == "interrupted" && *code >= 1 && *code <= 255)
    return Ending::interrupted(static_cast<int>(*code));
  return std::nullopt;
}

}  // namespace flightsim
