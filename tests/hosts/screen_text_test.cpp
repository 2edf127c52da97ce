/*
 * Checks what is left for the user when a run ends: the last screen as plain text, the strings
 * that switch reverse video in it, and the bytes that return the console to the shell. Screens are
 * made by feeding console bytes to a ScreenModel, either written out here or rebuilt from golden
 * dumps. The expected text is then spelled out or derived cell by cell from the same model, and
 * the hand-back bytes are judged by feeding them to a copy of the screen.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/ScreenText.h"
#include "protocol/Protocol.h"
#include "terminal/CellText.h"

namespace flightsim {
namespace {

// A box of three by three cells that uses each of the seven line characters at least once, so one
// screen covers the whole translation to UTF-8 or ASCII.
std::string box() {
  std::string s = cursorTo(0, 0);
  s += boxTopLeft;
  s += boxHorizontal;
  s += boxTopRight;
  s += cursorTo(1, 0);
  s += boxVertical;
  s += boxCross;
  s += boxVertical;
  s += cursorTo(2, 0);
  s += boxBottomLeft;
  s += boxHorizontal;
  s += boxBottomRight;
  return s;
}

// Empty lines in the middle are kept, but the newline at the end adds no further element, so the
// size is the number of rows printed: "a\n\nb\n" gives three.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Markers instead of a terminal's strings, so that the text shows where
// reverse video goes on and off.
const ReverseVideo marked{"<R>", "<N>"};

TEST(ScreenText, FinalScreenEndsAtItsLastRowInUse) {
  ScreenModel screen;
  screen.feed(box() + cursorTo(5, 29) + "\x1bp***  TAKEOFF FAILED  ***   \x1bq");
  // Without reverse video the reversed blanks are still cells in use.
  EXPECT_EQ(finalText(screen, true, {}),
            "\u250c\u2500\u2510\n\u2502\u253c\u2502\n\u2514\u2500\u2518\n\n\n"
            "                             ***  TAKEOFF FAILED  ***   \n");
  // The same screen in ASCII: corners and cross all become a plus sign.
  EXPECT_EQ(finalText(screen, false, {}),
            "+-+\n|+|\n+-+\n\n\n                             ***  TAKEOFF FAILED  ***   \n");
  EXPECT_EQ(finalText(ScreenModel{}, true, {}), "");
}

TEST(ScreenText, FinalTextShowsReverseVideoWhereTheConsoleDid) {
  ScreenModel screen;
  // A field in the middle of a row, a reversed block row of blanks only,
  // and reverse video still on at the end, as a report can leave it.
  screen.feed(cursorTo(0, 2) + "AB\x1bp 63\x1bqCD" + cursorTo(2, 0) + "\x1bp" +
              std::string(80, ' ') + cursorTo(3, 0) + "X");
  // Each row must close its own reverse video and the next must open it again. The X in row 3
  // therefore gets both markers, although the mode was switched on in row 2 and never off.
  const std::vector<std::string> rows = lines(finalText(screen, false, marked));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "  AB<R> 63<N>CD");
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2], "<R>" + std::string(80, ' ') + "<N>");
  EXPECT_EQ(rows[3], "<R>X<N>");
}

TEST(ScreenText, ReverseVideoFromTheTerminalsOwnCapabilities) {
  struct Case {
    const char* what;
    const char* rev;
    const char* sgr0;
    const char* smso;
    const char* rmso;
    ReverseVideo expected;
  };
  // A null pointer stands for a capability the terminal lacks. The cases fix the order of choice:
  // rev with sgr0, then smso with rmso, then smso with sgr0, and otherwise no reverse video. A
  // string that consists only of padding, such as "$<5>", counts as missing.
  const Case cases[] = {
      {"reverse and attributes off",
       "\x1b[7m",
       "\x1b(B\x1b[m",
       "\x1b[3m",
       "\x1b[23m",
       {"\x1b[7m", "\x1b(B\x1b[m"}},
      {"padding delays dropped",
       "\x1b[7m$<2>",
       "\x1b[m$<1.5*>",
       nullptr,
       nullptr,
       {"\x1b[7m", "\x1b[m"}},
      {"no reverse: standout", nullptr, "\x1b[m", "\x1b[7m", "\x1b[27m", {"\x1b[7m", "\x1b[27m"}},
      {"reverse without a way back: standout",
       "\x1b[7m",
       nullptr,
       "\x1bs",
       "\x1bt",
       {"\x1bs", "\x1bt"}},
      {"standout ended by attributes off",
       nullptr,
       "\x1b[m",
       "\x1b[7m",
       nullptr,
       {"\x1b[7m", "\x1b[m"}},
      {"reverse that never ends: plain", "\x1b[7m", nullptr, nullptr, nullptr, {}},
      {"nothing at all: plain", nullptr, nullptr, nullptr, nullptr, {}},
      {"only padding is nothing", "$<5>", "$<5>", "", "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(chooseReverseVideo(c.rev, c.sgr0, c.smso, c.rmso), c.expected) << c.what;
}

// A final screen from its golden dump: the rows in UTF-8 line characters,
// then the reverse-video map.
ScreenModel fromGolden(const std::string& name) {
  // A file that can't be opened yields no rows and so a blank screen, which the caller's check for
  // text in the report's first row turns into a failure.
  std::ifstream in(std::string(FLIGHTSIM_GOLDEN_DIR) + "/" + name + ".txt", std::ios::binary);
  std::vector<std::string> text;
  std::vector<std::string> map;
  bool inMap = false;
  for (std::string line; std::getline(in, line);) {
    // Only the first "--" separates the parts; a later one is taken as a row of the map.
    if (line == "--" && !inMap) {
      inMap = true;
      continue;
    }
    (inMap ? map : text).push_back(line);
  }
  const std::pair<const char*, char> glyphs[] = {
      {"\u2500", boxHorizontal}, {"\u2502", boxVertical},   {"\u250c", boxTopLeft},
      {"\u2510", boxTopRight},   {"\u2514", boxBottomLeft}, {"\u2518", boxBottomRight},
      {"\u253c", boxCross}};
  std::string bytes;
  for (int r = 0; r < ScreenModel::rows && r < static_cast<int>(text.size()); ++r) {
    std::string row;
    // Each of these glyphs takes three bytes in UTF-8 but one cell on the screen. Turning it into
    // a single character makes the index into row a column number, which the lookup in the map
    // below relies on.
    for (std::size_t i = 0; i < text[r].size();) {
      bool glyph = false;
      for (auto [utf8, ch] : glyphs) {
        if (text[r].compare(i, 3, utf8) == 0) {
          row += ch;
          i += 3;
          glyph = true;
          break;
        }
      }
      if (!glyph) row += text[r][i++];
    }
    // The conditional yields a string by value, and binding it to a const reference keeps it alive
    // to the end of the loop body.
    const std::string& rev = r < static_cast<int>(map.size()) ? map[r] : std::string();
    // Reversed blanks at the end of a row may be present only in the map. With 3 characters of
    // text and a map row of 10, the row is padded to 10 so that those cells are drawn too.
    row.resize(std::max(row.size(), rev.size()), ' ');
    bytes += cursorTo(static_cast<std::int16_t>(r), 0);
    for (std::size_t c = 0; c < row.size(); ++c) {
      bytes += c < rev.size() && rev[c] == '#' ? "\x1bp" : "\x1bq";
      bytes += row[c];
    }
  }
  ScreenModel screen;
  screen.feed(bytes + "\x1bq");
  return screen;
}

// The row as the final text must show it: cells in use, glyphs in UTF-8.
std::string shown(const ScreenModel& screen, int row) {
  // A reversed blank differs from a default cell, so it stops this loop and counts as in use.
  int end = ScreenModel::columns;
  while (end > 0 && screen.cell(row, end - 1) == ScreenModel::Cell{}) --end;
  std::string out;
  for (int c = 0; c < end; ++c) appendCellText(out, screen.cell(row, c).ch, true);
  return out;
}

TEST(ScreenText, EveryReportRowStaysVisibleWithThePromptBelowIt) {
  // Each kind of end, and the first row of the report itself (the rows
  // above it are the panel, which may scroll away).
  const std::pair<const char*, int> ends[] = {
      {"takeoff_tail_strike", 10},
      {"takeoff_veer_off", 10},
      {"takeoff_runout_flaps", 10},
      {"takeoff_runout_no_flaps", 10},
      {"abort_report", 10},
      {"report_code0", 0},
      {"report_code1", 15},
      {"report_code2", 1},
      {"report_code3", 0},
      {"report_code4", 1},
      {"report_code5_wheels_down", 0},
      {"report_code5_wheels_up", 0},
      {"report_code6", 0},
      {"report_code7", 0},
      {"report_code8", 1},
      {"report_code9_far_end_and_side", 0},
      {"report_code9_missed_approach", 0},
      {"report_code10", 0},
  };
  for (auto [name, top] : ends) {
    const ScreenModel screen = fromGolden(name);
    // Stops here if the dump has nothing where the report should begin, as the comparisons below
    // would then prove little.
    ASSERT_NE(screen.text(top), "") << name << ": no report at row " << top;
    const std::vector<std::string> printed = lines(finalText(screen, true, {}));
    // A 24-row terminal shows the last 23 of them above the prompt.
    ASSERT_LE(printed.size(), static_cast<std::size_t>(ScreenModel::rows - 1)) << name;
    int last = ScreenModel::rows - 1;
    while (last > 0 && shown(screen, last).empty()) --last;
    // The printed lines are matched to the screen from the bottom up. With row 23 in use and 23
    // lines printed, firstShown is 1: row 0 was left out, which is allowed only if the report
    // starts below it.
    const int firstShown = last - static_cast<int>(printed.size()) + 1;
    EXPECT_LE(firstShown, top) << name;
    // Starting at the later of the two rows keeps the index into printed from going negative if
    // the check above has failed.
    for (int r = std::max(top, firstShown); r <= last; ++r)
      EXPECT_EQ(printed[r - firstShown], shown(screen, r)) << name << " row " << r;
  }
}

TEST(ScreenText, HandBackLeavesTheConsoleToTheShellBelowTheReport) {
  struct Case {
    const char* what;
    std::string screen;
    bool afterReport;
    int promptRow;  // where the shell's prompt goes, -1: the cursor stays
    int rowsScrolled;
  };
  const std::string report = cursorTo(10, 0) + "\x1bp" + std::string(80, ' ') + cursorTo(10, 29) +
                             "***  TAKEOFF FAILED  ***" + cursorTo(19, 34) + "\x1bqEND OF PROGRAM";
  // The report ends on row 19, so the prompt goes to row 20. With a mark on row 23 there is no
  // free row below, so the screen scrolls by one and the prompt takes row 23. After a line end the
  // cursor is already on an empty row and stays there.
  const Case cases[] = {
      {"a stop in the middle of a pass", "\x1bx5" + cursorTo(4, 40) + "\x1bp", false, -1, 0},
      {"report ending mid-screen", report, true, 20, 0},
      {"report with the aircraft mark on the bottom row", report + cursorTo(23, 40) + "*", true, 23,
       1},
      {"report that ends on a line end", cursorTo(0, 0) + "YOU MADE IT\r\n", true, -1, 0},
  };
  for (const Case& c : cases) {
    ScreenModel screen;
    // Hides the cursor first, so that finding it visible afterwards shows that the hand-back bytes
    // did it.
    screen.feed("\x1bx5" + c.screen);
    ScreenModel after = screen;
    after.feed(handBack(screen, c.afterReport));
    EXPECT_TRUE(after.cursorVisible()) << c.what;
    EXPECT_FALSE(after.reverseMode()) << c.what;
    if (c.promptRow < 0) {
      EXPECT_EQ(after.cursorRow(), screen.cursorRow()) << c.what;
      EXPECT_EQ(after.cursorColumn(), screen.cursorColumn()) << c.what;
    } else {
      EXPECT_EQ(after.cursorRow(), c.promptRow) << c.what;
      EXPECT_EQ(after.cursorColumn(), 0) << c.what;
    }
    // Nothing of the report is overwritten; a scroll moves it up whole.
    for (int r = c.rowsScrolled; r < ScreenModel::rows; ++r)
      for (int col = 0; col < ScreenModel::columns; ++col)
        ASSERT_EQ(after.cell(r - c.rowsScrolled, col), screen.cell(r, col))
            << c.what << " " << r << "," << col;
    // The prompt needs an empty row, or the shell would write into the report.
    if (c.afterReport) {
      EXPECT_EQ(after.text(after.cursorRow()), "") << c.what;
    }
  }
}

}  // namespace
}  // namespace flightsim
