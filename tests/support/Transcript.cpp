/*
 * Reads test cases from a text file and expands the notation they are written in. readTranscript
 * only splits lines at the arrow and leaves both halves in notation; transcriptBytes turns such a
 * half into bytes. Malformed lines are kept as cases with their line number, while malformed
 * notation yields no value at all.
 */
#include "support/Transcript.h"

#include <charconv>
#include <fstream>

namespace flightsim::testing {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<int> number(std::string_view text) {
  int v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be the number, so "5 " is refused.
  if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

std::vector<TranscriptCase> readTranscript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<TranscriptCase> cases;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    // The arrow stands alone: "=>" inside the input does not count.
    std::size_t arrow = line.find("=>");
    // In "a=>b => c" the first arrow follows an 'a' and is passed over; the second follows a space
    // and is taken. An arrow at the very start of the line also counts.
    while (arrow != std::string::npos && arrow > 0 && line[arrow - 1] != ' ')
      arrow = line.find("=>", arrow + 1);
    TranscriptCase c;
    c.line = lineNo;
    if (arrow == std::string::npos) {
      c.malformed = true;
      c.input = line;
    } else {
      // Leaves out the one space that belongs to the arrow.
      c.input = line.substr(0, arrow == 0 ? 0 : arrow - 1);
      std::string_view out = std::string_view(line).substr(arrow + 2);
      // Only one space is dropped, so output that begins with spaces keeps the rest of them.
      if (out.starts_with(' ')) out.remove_prefix(1);
      c.output = out;
    }
    cases.push_back(c);
  }
  return cases;
}

std::optional<std::string> transcriptBytes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\\') {
      if (i + 1 >= text.size()) return std::nullopt;
      const char e = text[i + 1];
      i += 2;
      switch (e) {
        case 'e':
          out += '\x1b';
          break;
        case 'r':
          out += '\r';
          break;
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'x': {
          // i already stands on the first digit here, past the backslash and the x.
          if (i + 2 > text.size()) return std::nullopt;
          const int hi = hexDigit(text[i]);
          const int lo = hexDigit(text[i + 1]);
          if (hi < 0 || lo < 0) return std::nullopt;
          out += static_cast<char>(hi * 16 + lo);
          i += 2;
          break;
        }
        case '\\':
        case '{':
        case '"':
          out += e;
          break;
        default:
          return std::nullopt;
      }
    } else if (c == '{') {
      const std::size_t end = text.find('}', i);
      if (end == std::string_view::npos) return std::nullopt;
      const std::string_view inside = text.substr(i + 1, end - i - 1);
      // The comma is looked for first, so braces holding both a comma and a star are read as an
      // address.
      if (const auto comma = inside.find(','); comma != std::string_view::npos) {
        const auto row = number(inside.substr(0, comma));
        const auto col = number(inside.substr(comma + 1));
        if (!row || !col) return std::nullopt;
        // {5,10} gives ESC, Y and then bytes 37 and 42.
        out += {'\x1b', 'Y', static_cast<char>(32 + *row), static_cast<char>(32 + *col)};
      } else if (const auto star = inside.find('*'); star != std::string_view::npos) {
        const auto count = number(inside.substr(0, star));
        // Exactly one character may follow the star: {3*-} is three dashes, {3*ab} is malformed.
        if (!count || inside.size() != star + 2) return std::nullopt;
        out.append(static_cast<std::size_t>(*count), inside[star + 1]);
      } else {
        return std::nullopt;
      }
      i = end + 1;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace flightsim::testing
