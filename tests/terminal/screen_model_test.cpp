#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/ScreenModel.h"

namespace flightsim {
namespace {

// The transcripts of tests/terminal/screen_model.txt; the file's head
// describes the notation.

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<int> number(std::string_view text) {
  int v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

// The bytes that a transcript's notation stands for, or nothing when it is
// malformed. The cursor address is spelled here from the console's own
// definition, not taken from the game's protocol library.
std::optional<std::string> bytesOf(std::string_view text) {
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
      if (const auto comma = inside.find(','); comma != std::string_view::npos) {
        const auto row = number(inside.substr(0, comma));
        const auto col = number(inside.substr(comma + 1));
        if (!row || !col) return std::nullopt;
        out += {'\x1b', 'Y', static_cast<char>(32 + *row), static_cast<char>(32 + *col)};
      } else if (const auto star = inside.find('*'); star != std::string_view::npos) {
        const auto count = number(inside.substr(0, star));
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

struct Case {
  int line = 0;
  std::string input;
  std::vector<std::string> checks;
};

// Splits the checks at ";" outside quotes.
std::vector<std::string> splitChecks(std::string_view text) {
  std::vector<std::string> checks;
  std::string current;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      current += c;
      current += text[++i];
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (c == ';' && !quoted) {
      checks.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  checks.push_back(current);
  for (std::string& s : checks) {
    const auto first = s.find_first_not_of(' ');
    const auto last = s.find_last_not_of(' ');
    s = first == std::string::npos ? std::string{} : s.substr(first, last - first + 1);
  }
  return checks;
}

std::vector<Case> readCases(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<Case> cases;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    std::size_t arrow = line.find("=>");
    while (arrow != std::string::npos && arrow > 0 && line[arrow - 1] != ' ')
      arrow = line.find("=>", arrow + 1);
    Case c;
    c.line = lineNo;
    if (arrow == std::string::npos) {
      c.checks = {"(no =>)"};
    } else {
      c.input = line.substr(0, arrow == 0 ? 0 : arrow - 1);
      c.checks = splitChecks(std::string_view(line).substr(arrow + 2));
    }
    cases.push_back(c);
  }
  return cases;
}

// "R,C" as two numbers.
bool place(std::string_view text, int& row, int& col) {
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  const auto r = number(text.substr(0, comma));
  const auto c = number(text.substr(comma + 1));
  if (!r || !c || *r < 0 || *r >= ScreenModel::rows || *c < 0 || *c >= ScreenModel::columns)
    return false;
  row = *r;
  col = *c;
  return true;
}

// What is wrong with the screen against one check, or "" when it holds.
std::string failure(const ScreenModel& s, const std::string& check) {
  std::string_view rest = check;
  const auto word = [&rest]() {
    const auto end = std::min(rest.find(' '), rest.size());
    const std::string_view w = rest.substr(0, end);
    rest = end < rest.size() ? rest.substr(end + 1) : std::string_view{};
    return w;
  };
  const auto quotedText = [&rest]() -> std::optional<std::string> {
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return std::nullopt;
    return bytesOf(rest.substr(1, rest.size() - 2));
  };
  const auto shown = [](const std::string& t) { return "\"" + t + "\""; };
  const std::string_view kind = word();
  int row = 0;
  int col = 0;
  if (kind == "row") {
    const auto r = number(word());
    const auto want = quotedText();
    if (!r || *r < 0 || *r >= ScreenModel::rows || !want) return "malformed";
    return s.text(*r) == *want ? "" : "row holds " + shown(s.text(*r));
  }
  if (kind == "text") {
    const auto want = place(word(), row, col) ? quotedText() : std::nullopt;
    if (!want) return "malformed";
    const std::string got = s.text(row, col, static_cast<int>(want->size()));
    return got == *want ? "" : "cells hold " + shown(got);
  }
  if (kind == "byte") {
    const bool at = place(word(), row, col);
    const auto want = number(word());
    if (!at || !want) return "malformed";
    const int got = s.cell(row, col).ch;
    return got == *want ? "" : "cell holds " + std::to_string(got);
  }
  if (kind == "rev" || kind == "plain") {
    if (!place(word(), row, col)) return "malformed";
    return s.reverseAt(row, col) == (kind == "rev") ? "" : "the cell is the other way";
  }
  if (kind == "cursor") {
    const std::string_view what = word();
    if (what == "shown" || what == "hidden")
      return s.cursorVisible() == (what == "shown") ? "" : "the cursor is the other way";
    if (!place(what, row, col)) return "malformed";
    if (s.cursorRow() == row && s.cursorColumn() == col) return "";
    return "cursor at " + std::to_string(s.cursorRow()) + "," + std::to_string(s.cursorColumn());
  }
  if (kind == "reverse") {
    const std::string_view what = word();
    if (what != "on" && what != "off") return "malformed";
    return s.reverseMode() == (what == "on") ? "" : "the mode is the other way";
  }
  if (kind == "blank") {
    for (int r = 0; r < ScreenModel::rows; ++r)
      for (int c = 0; c < ScreenModel::columns; ++c)
        if (!(s.cell(r, c) == ScreenModel::Cell{}))
          return "cell " + std::to_string(r) + "," + std::to_string(c) + " is not blank";
    return "";
  }
  if (kind == "only") {
    const auto keep = number(word());
    if (!keep) return "malformed";
    for (int r = 0; r < ScreenModel::rows; ++r)
      if (r != *keep && !s.text(r).empty()) return "row " + std::to_string(r) + " is not empty";
    return "";
  }
  return "unknown check";
}

TEST(ScreenModel, TranscriptsOfBytesInAndScreenOut) {
  const std::vector<Case> cases = readCases(FLIGHTSIM_SCREEN_TRANSCRIPTS);
  ASSERT_GE(cases.size(), 30u) << FLIGHTSIM_SCREEN_TRANSCRIPTS;
  for (const Case& c : cases) {
    const auto bytes = bytesOf(c.input);
    ASSERT_TRUE(bytes) << "line " << c.line << ": bad bytes " << c.input;
    // Whole, then cut in two at every place: a sequence split across two
    // writes acts as one.
    for (std::size_t cut = 0; cut < std::max<std::size_t>(bytes->size(), 1); ++cut) {
      ScreenModel s;
      s.feed(bytes->substr(0, cut));
      s.feed(bytes->substr(cut));
      for (const std::string& check : c.checks) {
        const std::string wrong = failure(s, check);
        EXPECT_EQ(wrong, "") << "line " << c.line << " (" << c.input << "), cut at " << cut << ": "
                             << check;
      }
    }
  }
}

TEST(ScreenModel, TheTranscriptNotation) {
  EXPECT_EQ(bytesOf("{0,0}{23,79}"), std::string("\x1bY  \x1bY7o"));
  EXPECT_EQ(bytesOf("\\ep\\x7f\\\\\\{{3*-}"), std::string("\x1bp\x7f\\{---"));
  for (const char* bad : {"\\q", "\\x4", "{1,", "{3*}", "{a,b}", "\\"})
    EXPECT_FALSE(bytesOf(bad).has_value()) << bad;
  ScreenModel s;
  for (const char* bad : {"row", "text 1,99 \"x\"", "cursor 1", "reverse maybe", "flash"})
    EXPECT_NE(failure(s, bad), "") << bad;
}

TEST(ScreenModel, DirtyRowsNameWhatChanged) {
  ScreenModel s;
  s.takeDirty();
  s.feed("\x1bY$ x\x1bY)#y");  // (4, 0) and (9, 3)
  auto d = s.takeDirty();
  EXPECT_EQ(d.count(), 2u);
  EXPECT_TRUE(d.test(4));
  EXPECT_TRUE(d.test(9));
  EXPECT_TRUE(s.takeDirty().none());
  s.feed("\x1bY7 \r\n");  // a line end on row 23 scrolls everything
  EXPECT_TRUE(s.takeDirty().all());
}

}  // namespace
}  // namespace flightsim
