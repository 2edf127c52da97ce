/*
 * Feeds transcripts of console bytes to a ScreenModel and holds the resulting screen against short
 * written checks. readCases loads the cases and splitChecks cuts their right-hand sides into
 * single checks; failure then parses one check and returns what is wrong, or an empty string. A
 * check that can't be parsed also counts as a failure, so a slip in the transcripts doesn't pass
 * unnoticed. Dirty rows are taken from the model once per run and handed to the checks, because
 * taking them clears them.
 */
#include <gtest/gtest.h>

#include <bitset>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/Transcript.h"
#include "terminal/ScreenModel.h"

namespace flightsim {
namespace {

// The transcripts of tests/terminal/screen_model.txt; the file's head
// describes the notation.

using testing::transcriptBytes;

// Accepts a decimal integer only when it fills the whole text. For "12x" the parse stops at the x,
// short of the end, and the result is empty; so it is for an empty text, a leading blank or a
// value too large for int. A minus sign passes, so callers test the range themselves.
std::optional<int> number(std::string_view text) {
  int v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

// The input stays in transcript notation, so that a failure message can quote it as written; the
// test decodes it.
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
    // A backslash is copied together with the character after it, so an escaped quote doesn't
    // toggle quoted. The escape itself is left for transcriptBytes to decode.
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
  // The last piece has no ";" after it. It is kept even when empty, so a blank list or a trailing
  // ";" gives an empty check, which failure reports as unknown.
  checks.push_back(current);
  for (std::string& s : checks) {
    const auto first = s.find_first_not_of(' ');
    const auto last = s.find_last_not_of(' ');
    // A piece of blanks alone has no first character to cut from, and substr would throw on npos.
    s = first == std::string::npos ? std::string{} : s.substr(first, last - first + 1);
  }
  return checks;
}

std::vector<Case> readCases(const std::string& path) {
  std::vector<Case> cases;
  for (const testing::TranscriptCase& t : testing::readTranscript(path)) {
    Case c;
    c.line = t.line;
    c.input = t.input;
    // A malformed line gets a check whose first word matches no kind, so the case fails in the
    // test rather than dropping out.
    c.checks = t.malformed ? std::vector<std::string>{"(no =>)"} : splitChecks(t.output);
    cases.push_back(c);
  }
  return cases;
}

// "R,C" as two numbers.
bool place(std::string_view text, int& row, int& col) {
  // row and col are written only on success. The split is at the first comma, so "1,2,3" fails
  // because "2,3" is no number.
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

using Rows = std::bitset<ScreenModel::rows>;

std::string rowList(const Rows& rows) {
  if (rows.none()) return "none";
  if (rows.all()) return "all";
  std::string s;
  for (int r = 0; r < ScreenModel::rows; ++r)
    if (rows.test(r)) {
      if (!s.empty()) s += ' ';
      s += std::to_string(r);
    }
  return s;
}

// What is wrong with the screen against one check, or "" when it holds.
// dirty: the rows the bytes marked changed.
std::string failure(const ScreenModel& s, const Rows& dirty, const std::string& check) {
  std::string_view rest = check;
  const auto word = [&rest]() {
    // Takes one blank along with the word. Once rest is used up, further calls return an empty
    // word, which number and place refuse, so missing operands come out as "malformed".
    const auto end = std::min(rest.find(' '), rest.size());
    const std::string_view w = rest.substr(0, end);
    rest = end < rest.size() ? rest.substr(end + 1) : std::string_view{};
    return w;
  };
  const auto quotedText = [&rest]() -> std::optional<std::string> {
    // The quoted text must be all that is left of the check. The size test keeps a lone quote from
    // serving as both the opening and the closing one.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return std::nullopt;
    return transcriptBytes(rest.substr(1, rest.size() - 2));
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
    // The length is that of the decoded bytes, so an escape such as \x7f covers one cell.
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
    // Compares whole cells with a default one, not just their text.
    for (int r = 0; r < ScreenModel::rows; ++r)
      for (int c = 0; c < ScreenModel::columns; ++c)
        if (!(s.cell(r, c) == ScreenModel::Cell{}))
          return "cell " + std::to_string(r) + "," + std::to_string(c) + " is not blank";
    return "";
  }
  if (kind == "dirty") {
    Rows want;
    if (rest == "all") {
      want.set();
    } else if (rest != "none") {
      // A bare "dirty" is refused, so that it can't pass for "none". The rows go into a set, so
      // their order and repeats don't matter.
      if (rest.empty()) return "malformed";
      while (!rest.empty()) {
        const auto r = number(word());
        if (!r || *r < 0 || *r >= ScreenModel::rows) return "malformed";
        want.set(*r);
      }
    }
    return dirty == want ? "" : "dirty rows " + rowList(dirty);
  }
  if (kind == "only") {
    const auto keep = number(word());
    if (!keep) return "malformed";
    // The kept row itself is not looked at; its content needs a check of its own.
    for (int r = 0; r < ScreenModel::rows; ++r)
      if (r != *keep && !s.text(r).empty()) return "row " + std::to_string(r) + " is not empty";
    return "";
  }
  return "unknown check";
}

TEST(ScreenModel, TranscriptsOfBytesInAndScreenOut) {
  const std::vector<Case> cases = readCases(FLIGHTSIM_SCREEN_TRANSCRIPTS);
  // Guards against a wrong path or a cut-off file, where the loop below would pass with little or
  // nothing tested.
  ASSERT_GE(cases.size(), 30u) << FLIGHTSIM_SCREEN_TRANSCRIPTS;
  for (const Case& c : cases) {
    const auto bytes = transcriptBytes(c.input);
    ASSERT_TRUE(bytes) << "line " << c.line << ": bad bytes " << c.input;
    // Whole, then cut in two at every place: a sequence split across two
    // writes acts as one.
    for (std::size_t cut = 0; cut < std::max<std::size_t>(bytes->size(), 1); ++cut) {
      // Each cut starts from a fresh model, as the state of the run before would hide a sequence
      // that was broken by the split. Cut 0 is the whole input in one write, and the max above
      // gives an empty input one run as well.
      ScreenModel s;
      s.takeDirty();  // a new screen is all dirty; only the bytes' rows count
      s.feed(bytes->substr(0, cut));
      s.feed(bytes->substr(cut));
      const Rows dirty = s.takeDirty();
      for (const std::string& check : c.checks) {
        const std::string wrong = failure(s, dirty, check);
        EXPECT_EQ(wrong, "") << "line " << c.line << " (" << c.input << "), cut at " << cut << ": "
                             << check;
      }
    }
  }
}

TEST(ScreenModel, TheTranscriptNotation) {
  // An address is ESC Y, then row and column each plus 32: 23 gives 55, '7', and 79 gives 111,
  // 'o'.
  EXPECT_EQ(transcriptBytes("{0,0}{23,79}"), std::string("\x1bY  \x1bY7o"));
  EXPECT_EQ(transcriptBytes("\\ep\\x7f\\\\\\{{3*-}"), std::string("\x1bp\x7f\\{---"));
  for (const char* bad : {"\\q", "\\x4", "{1,", "{3*}", "{a,b}", "\\"})
    EXPECT_FALSE(transcriptBytes(bad).has_value()) << bad;
  ScreenModel s;
  for (const char* bad : {"row", "text 1,99 \"x\"", "cursor 1", "reverse maybe", "flash", "dirty",
                          "dirty 24", "dirty 3,4", "dirty some"})
    EXPECT_NE(failure(s, Rows{}, bad), "") << bad;
  // The dirty check tells the rows apart.
  EXPECT_EQ(failure(s, Rows{}.set(4).set(9), "dirty 4 9"), "");
  EXPECT_EQ(failure(s, Rows{}.set(4).set(9), "dirty 9 4"), "");
  // The message names the rows that were dirty, not those asked for.
  EXPECT_EQ(failure(s, Rows{}.set(4), "dirty 4 9"), "dirty rows 4");
  EXPECT_EQ(failure(s, Rows{}, "dirty none"), "");
  EXPECT_EQ(failure(s, Rows{}.set(), "dirty none"), "dirty rows all");
  EXPECT_EQ(failure(s, Rows{}.set(), "dirty all"), "");
}

TEST(ScreenModel, DirtyRowsNameWhatChanged) {
  ScreenModel s;
  s.takeDirty();
  s.feed("\x1bY$ x\x1bY)#y");  // (4, 0) and (9, 3)
  auto d = s.takeDirty();
  EXPECT_EQ(d.count(), 2u);
  EXPECT_TRUE(d.test(4));
  EXPECT_TRUE(d.test(9));
  // The call above cleared the marks, and nothing was fed since.
  EXPECT_TRUE(s.takeDirty().none());
  s.feed("\x1bY7 \r\n");  // a line end on row 23 scrolls everything
  EXPECT_TRUE(s.takeDirty().all());
}

}  // namespace
}  // namespace flightsim
