/*
 * Turns a recorded flight into one line of text and back, and flies it again to see whether the
 * same bytes come out. formatRun writes six space-separated fields and parseRun reads them with
 * decoders that mirror the encoders, so a change to one side needs the same change on the other.
 * replayRun feeds the inputs through a StreamConsole, which hashes what the program writes and can
 * note where each key read fell in the stream. Those positions let firstDifference name the pass
 * in which two streams part and rebuild both screens from the bytes up to there.
 */
#include "support/RecordedRun.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "program/Program.h"
#include "sim/Sim.h"
#include "state/RandomSource.h"

namespace flightsim::testing {
namespace {

constexpr int interruptStatus = 130;
constexpr char hexDigits[] = "0123456789abcdef";

// Indexed by the value of Ending::Kind in formatRun and cast back from the index in parseRun, so
// the order must follow the enum, and the loop bound of 4 in parseRun must follow the length.
constexpr std::string_view kindNames[] = {"takeoff-failure", "trim-abort", "outcome",
                                          "interrupted"};

// Keys: one token a pass. "." is no key; a printable character other than
// ". % * ," stands for itself; %hh is any other byte. A token followed by
// *n; stands n times.
void appendKeyToken(std::string& out, std::string_view key) {
  if (key.empty()) {
    out += '.';
    return;
  }
  const auto b = static_cast<unsigned char>(key.front());
  // Space is left out because it separates the fields of the line, and the four marks because they
  // are part of the notation. Only the first byte of the key is looked at, so a key must be at
  // most one byte long to survive the round trip.
  if (b > ' ' && b < 127 && b != '.' && b != '%' && b != '*' && b != ',') {
    out += static_cast<char>(b);
    return;
  }
  out += '%';
  out += hexDigits[b >> 4];
  out += hexDigits[b & 15];
}

// Answers: each byte outside 0-9 A-Z a-z + - . as %hh.
std::string encodeAnswer(std::string_view typed) {
  std::string out;
  for (char c : typed) {
    const auto b = static_cast<unsigned char>(c);
    // A comma separates answers and a space separates fields, so both have to be escaped here. The
    // answer "12\r" becomes "12%0d".
    const bool plain = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                       b == '+' || b == '-' || b == '.';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += hexDigits[b >> 4];
      out += hexDigits[b & 15];
    }
  }
  return out;
}

int hexValue(char c) {
  // Lower case only, the same digits that hexDigits writes.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The byte of "%hh" at text[i], advancing i past it.
std::optional<char> escapedByte(std::string_view text, std::size_t& i) {
  // Both digits must be there: "%4" at the start of a two-byte text is refused, since 0 + 2
  // reaches the size. On failure i stays where it was.
  if (i + 2 >= text.size()) return std::nullopt;
  const int hi = hexValue(text[i + 1]);
  const int lo = hexValue(text[i + 2]);
  if (hi < 0 || lo < 0) return std::nullopt;
  i += 3;
  return static_cast<char>(hi * 16 + lo);
}

std::optional<std::vector<std::string>> decodeKeys(std::string_view text) {
  std::vector<std::string> keys;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '*') {
      const std::size_t end = text.find(';', i);
      unsigned n = 0;
      // A count needs a key before it to repeat and a ';' to end it.
      if (keys.empty() || end == std::string_view::npos) return std::nullopt;
      auto [p, ec] = std::from_chars(text.data() + i + 1, text.data() + end, n);
      // The digits must fill the whole space between '*' and ';', and the upper bound keeps one
      // short token from asking for an enormous list.
      if (ec != std::errc() || p != text.data() + end || n < 1 || n > 1000000) return std::nullopt;
      const std::string last = keys.back();
      // The token before the '*' has already put one copy in the list, so "f*3;" adds two more.
      keys.insert(keys.end(), n - 1, last);
      i = end + 1;
    } else if (c == '.') {
      keys.emplace_back();
      ++i;
    } else if (c == '%') {
      const auto b = escapedByte(text, i);
      if (!b) return std::nullopt;
      keys.emplace_back(1, *b);
    } else {
      keys.emplace_back(1, c);
      ++i;
    }
  }
  return keys;
}

std::optional<std::string> decodeAnswer(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '%') {
      const auto b = escapedByte(text, i);
      if (!b) return std::nullopt;
      out += *b;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string hex64(std::uint64_t v) {
  // Filled from the right, four bits a turn, with leading zeros kept: 255 gives fourteen zeros and
  // then "ff". parseRun insists on these 16 digits.
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = hexDigits[v & 15];
  return s;
}

template <typename T>
bool parseNumber(std::string_view text, T& v, int base = 10) {
  // The number must take up all of the text, so "12x" and an empty field both fail, as does a
  // value too large for T.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
  return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  // The bound is inclusive so that a trailing space yields an empty last field, and "a " counts as
  // two fields. The views point into the line, which must outlive them.
  while (i <= line.size()) {
    const std::size_t end = std::min(line.find(' ', i), line.size());
    fields.push_back(line.substr(i, end - i));
    i = end + 1;
  }
  return fields;
}

}  // namespace

std::string formatRun(const RunInputs& in, const RunOutput& out) {
  // The keys f, f, f and none come out as "f*3;.", and a single answer "12\r" as "1:12%0d".
  std::string s = std::to_string(in.seed);
  s += ' ';
  s += kindNames[static_cast<int>(out.ending.kind)];
  s += '/' + std::to_string(out.ending.code);
  s += ' ' + std::to_string(out.length) + ' ' + hex64(out.hash) + ' ';
  // Runs of the same key as one token with its count.
  for (std::size_t i = 0; i < in.keys.size();) {
    std::size_t j = i + 1;
    while (j < in.keys.size() && in.keys[j] == in.keys[i]) ++j;
    appendKeyToken(s, in.keys[i]);
    // A pair is spelled out because a count would not be shorter: "ff" against "f*2;", or six
    // characters either way for an escaped key.
    if (j - i > 2) {
      s += '*' + std::to_string(j - i) + ';';
    } else if (j - i == 2) {
      appendKeyToken(s, in.keys[i]);
    }
    i = j;
  }
  if (in.keys.empty()) s += '-';
  // The count tells no answers, "0:", from one empty answer, "1:".
  s += ' ' + std::to_string(in.answers.size()) + ':';
  for (std::size_t i = 0; i < in.answers.size(); ++i) {
    if (i > 0) s += ',';
    s += encodeAnswer(in.answers[i]);
  }
  return s;
}

std::optional<std::pair<RunInputs, RunOutput>> parseRun(std::string_view line) {
  const std::vector<std::string_view> f = splitFields(line);
  if (f.size() != 6) return std::nullopt;
  RunInputs in;
  RunOutput out;
  if (!parseNumber(f[0], in.seed)) return std::nullopt;

  const std::size_t slash = f[1].find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  bool known = false;
  for (int k = 0; k < 4; ++k) {
    if (f[1].substr(0, slash) == kindNames[k]) {
      out.ending.kind = static_cast<Ending::Kind>(k);
      known = true;
    }
  }
  if (!known || !parseNumber(f[1].substr(slash + 1), out.ending.code)) return std::nullopt;
  if (!parseNumber(f[2], out.length) || f[3].size() != 16 || !parseNumber(f[3], out.hash, 16))
    return std::nullopt;

  if (f[4] != "-") {
    auto keys = decodeKeys(f[4]);
    if (!keys) return std::nullopt;
    in.keys = std::move(*keys);
  }

  const std::size_t colon = f[5].find(':');
  std::size_t count = 0;
  if (colon == std::string_view::npos || !parseNumber(f[5].substr(0, colon), count))
    return std::nullopt;
  // Each turn takes the text up to the next comma, or all that is left. Decoding comes after the
  // split, so an escaped comma inside an answer does not divide it.
  std::string_view rest = f[5].substr(colon + 1);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t comma = std::min(rest.find(','), rest.size());
    auto answer = decodeAnswer(rest.substr(0, comma));
    if (!answer) return std::nullopt;
    in.answers.push_back(std::move(*answer));
    rest = comma < rest.size() ? rest.substr(comma + 1) : std::string_view{};
  }
  // Text left over means more answers than the count promised: "1:a,b" still holds "b" here.
  if (!rest.empty()) return std::nullopt;
  return std::pair{std::move(in), out};
}

void StreamConsole::write(std::string_view data) {
  for (char c : data) {
    // FNV-1a takes the exclusive or first and the product second, wrapping at 64 bits. Without the
    // cast, a byte above 127 could be sign-extended and disturb the high bits too. The state
    // carries over between calls, so the hash does not depend on how the output is cut into
    // writes.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  length += data.size();
  FakeConsole::write(data);
}

std::optional<TypedNumber> StreamConsole::readNumber(std::string_view prompt, int maxChars) {
  std::deque<std::string> later;
  // All answers but the first are set aside, so that the base class can read keystrokes from this
  // prompt's answer only. Putting them back afterwards replaces whatever the prompt left unread,
  // which keeps later prompts in step with their own answers.
  if (!answers.empty()) {
    later.assign(answers.begin() + 1, answers.end());
    answers.resize(1);
  }
  answersTaken.push_back(answers.empty() ? std::string{} : answers.front());
  const auto value = FakeConsole::readNumber(prompt, maxChars);
  answers = std::move(later);
  return value;
}

void StreamConsole::play(const RunInputs& in, std::vector<std::size_t>* passStarts) {
  answers.assign(in.answers.begin(), in.answers.end());
  // The position is noted before the key is handed over, so bytes written in response belong to
  // the new pass. The read that interrupts is noted too: two keys give three starts if the run
  // gets that far. The counter lives inside the lambda, hence mutable.
  keySource = [this, &in, passStarts, next = std::size_t{0}]() mutable -> std::string {
    if (passStarts) passStarts->push_back(bytes.size());
    if (next < in.keys.size()) return in.keys[next++];
    interruptWith = interruptStatus;
    return {};
  };
}

RunOutput replayRun(const RunInputs& in, RunBytes* keep) {
  StreamConsole con;
  // The pass starts are sizes of the captured bytes, so capturing has to be on whenever they are
  // asked for. They are appended to keep->passStarts, which should therefore be empty on entry.
  con.captureBytes = keep != nullptr;
  con.play(in, keep ? &keep->passStarts : nullptr);
  SeededRandom random(in.seed);
  Sim sim(con, random);
  RunOutput out;
  out.ending = runProgram(sim);
  out.length = con.length;
  out.hash = con.hash;
  if (keep) keep->stream = std::move(con.bytes);
  return out;
}

std::string screenAfter(const RunBytes& run, std::size_t pass) {
  // Pass k ends where the next key read begins, at index k of the starts. With starts 100 and 250,
  // pass 0 ends at 100, pass 1 at 250 and pass 2 at the end of the stream. The feed begins at byte
  // 0 because a screen is the sum of all that was drawn before.
  const std::size_t end = pass < run.passStarts.size() ? run.passStarts[pass] : run.stream.size();
  ScreenModel screen;
  screen.feed(std::string_view(run.stream).substr(0, end));
  // Appended piece by piece: GCC 12 at -O3 warns wrongly (-Wrestrict) of
  // "|" + text.
  std::string edge(ScreenModel::columns + 3, '-');
  // The three extra characters are the two corners and the line end.
  edge.front() = edge[ScreenModel::columns + 1] = '+';
  edge.back() = '\n';
  std::string s = edge;
  for (int r = 0; r < ScreenModel::rows; ++r) {
    s += '|';
    s += screen.text(r, 0, ScreenModel::columns);
    s += "|\n";
  }
  return s + edge;
}

namespace {

// The pass a byte went out in: 0 before the first key read, k after the
// k-th.
std::size_t passOf(const RunBytes& run, std::size_t at) {
  // Counts the starts at or before the byte. With starts 100 and 250, byte 99 is in pass 0, byte
  // 100 in pass 1 and byte 250 in pass 2. The starts must be in ascending order for the search.
  return static_cast<std::size_t>(
      std::upper_bound(run.passStarts.begin(), run.passStarts.end(), at) - run.passStarts.begin());
}

std::string byteText(const std::string& stream, std::size_t at) {
  if (at >= stream.size()) return "the end of the stream";
  const auto b = static_cast<unsigned char>(stream[at]);
  char buf[16];
  // The short format leaves the second argument unused, which printf allows.
  std::snprintf(buf, sizeof buf, b >= ' ' && b < 127 ? "0x%02x '%c'" : "0x%02x", b, b);
  return buf;
}

}  // namespace

std::string firstDifference(const RunBytes& expected, const RunBytes& actual) {
  // Given both ends, mismatch stops at the shorter stream, so a stream that is merely a beginning
  // of the other differs at its own end. Only the bytes are compared, not the pass starts.
  const auto [e, a] = std::mismatch(expected.stream.begin(), expected.stream.end(),
                                    actual.stream.begin(), actual.stream.end());
  if (e == expected.stream.end() && a == actual.stream.end()) return {};
  const auto at = static_cast<std::size_t>(e - expected.stream.begin());
  // The pass is counted by the starts of the actual run, and the same number then picks the screen
  // of both runs.
  const std::size_t pass = passOf(actual, at);
  return "first difference in pass " + std::to_string(pass) + ", byte " + std::to_string(at) +
         ": expected " + byteText(expected.stream, at) + ", got " + byteText(actual.stream, at) +
         "\nexpected screen after pass " + std::to_string(pass) + ":\n" +
         screenAfter(expected, pass) + "actual screen after pass " + std::to_string(pass) + ":\n" +
         screenAfter(actual, pass);
}

bool saveRunBytes(const std::string& path, const RunBytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  // The line end closes the list of starts and the raw stream follows. Binary mode keeps its
  // carriage returns and line feeds as they are.
  for (std::size_t start : bytes.passStarts) out << start << ' ';
  out << '\n' << bytes.stream;
  // Flushed before the test, so that a failure to write out buffered bytes is reported as well.
  return static_cast<bool>(out.flush());
}

std::optional<RunBytes> loadRunBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string starts;
  if (!std::getline(in, starts)) return std::nullopt;
  RunBytes run;
  std::istringstream words(starts);
  for (std::size_t start; words >> start;) run.passStarts.push_back(start);
  // getline has already taken the line end after the starts, and stream buffer iterators skip no
  // white space, so the stream comes back byte for byte.
  run.stream.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

}  // namespace flightsim::testing
