#include <gtest/gtest.h>

#include <string>

#include "terminal/ScreenModel.h"

namespace flightsim {
namespace {

std::string at(int row, int column) {
  return std::string{27, 'Y', static_cast<char>(32 + row), static_cast<char>(32 + column)};
}

const std::string revOn{27, 'p'};
const std::string revOff{27, 'q'};
const std::string clearScreen{27, 'E'};
const std::string cursorOff{27, 'x', '5'};
const std::string cursorOn{27, 'y', '5'};

TEST(ScreenModel, TextGoesToTheCursorAndAdvancesIt) {
  ScreenModel s;
  s.feed(at(5, 10) + "ABC");
  EXPECT_EQ(s.text(5, 10, 3), "ABC");
  EXPECT_EQ(s.cursorRow(), 5);
  EXPECT_EQ(s.cursorColumn(), 13);
  EXPECT_EQ(s.text(5), std::string(10, ' ') + "ABC");
  // Bytes of code page 437 above 127 are cells like any other.
  s.feed(std::string(1, static_cast<char>(196)));
  EXPECT_EQ(s.cell(5, 13).ch, 196);
}

TEST(ScreenModel, LineEndOnTheLastRowScrollsTheWholeScreen) {
  ScreenModel s;
  s.feed(at(0, 0) + "TOP" + at(1, 0) + "SECOND" + at(23, 5) + "BOTTOM\r\n");
  EXPECT_EQ(s.text(0), "SECOND");
  EXPECT_EQ(s.text(22), "     BOTTOM");
  EXPECT_EQ(s.text(23), "");
  EXPECT_EQ(s.cursorRow(), 23);
  EXPECT_EQ(s.cursorColumn(), 0);
  // A line end above the last row only moves the cursor.
  s.feed(at(3, 7) + "\r\n");
  EXPECT_EQ(s.text(0), "SECOND");
  EXPECT_EQ(s.cursorRow(), 4);
  EXPECT_EQ(s.cursorColumn(), 0);
}

TEST(ScreenModel, WrapsOnlyWhenTheNextPrintableByteComes) {
  ScreenModel s;
  // 80 characters fill row 2 exactly; the line end after them adds no empty row.
  s.feed(at(2, 0) + std::string(80, 'x') + "\r\n" + "NEXT");
  EXPECT_EQ(s.text(2), std::string(80, 'x'));
  EXPECT_EQ(s.text(3), "NEXT");

  // The 81st byte goes to column 0 of the next row.
  ScreenModel w;
  w.feed(at(2, 78) + "ab");
  EXPECT_EQ(w.cursorRow(), 2);
  EXPECT_EQ(w.cursorColumn(), 79);
  w.feed("c");
  EXPECT_EQ(w.text(2, 78, 2), "ab");
  EXPECT_EQ(w.text(3), "c");

  // A cursor address cancels the pending wrap.
  ScreenModel m;
  m.feed(at(4, 79) + "z" + at(4, 0) + "q");
  EXPECT_EQ(m.text(4, 0, 1), "q");
  EXPECT_EQ(m.text(5), "");

  // Writing past column 79 of row 23 scrolls.
  ScreenModel b;
  b.feed(at(0, 0) + "GONE" + at(23, 79) + "yz");
  EXPECT_EQ(b.text(0), "");
  EXPECT_EQ(b.cell(22, 79).ch, 'y');
  EXPECT_EQ(b.text(23), "z");
}

TEST(ScreenModel, ReverseVideoLastsAcrossMovesAndLineEndsUntilSwitchedOff) {
  ScreenModel s;
  s.feed(at(1, 1) + revOn + "A" + at(10, 10) + "B\r\nC" + revOff + "D");
  EXPECT_TRUE(s.reverseAt(1, 1));
  EXPECT_TRUE(s.reverseAt(10, 10));
  EXPECT_TRUE(s.reverseAt(11, 0));
  EXPECT_FALSE(s.reverseAt(11, 1));
  EXPECT_EQ(s.text(11), "CD");
  // Moving and line ends write no cell, reversed or not.
  EXPECT_FALSE(s.reverseAt(10, 11));
  EXPECT_FALSE(s.reverseAt(1, 2));
  // Clearing the screen keeps the mode.
  s.feed(revOn + clearScreen + "E");
  EXPECT_TRUE(s.reverseMode());
  EXPECT_TRUE(s.reverseAt(0, 0));
}

TEST(ScreenModel, CursorOffAndOn) {
  ScreenModel s;
  EXPECT_TRUE(s.cursorVisible());
  s.feed(cursorOff);
  EXPECT_FALSE(s.cursorVisible());
  s.feed(cursorOn);
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_EQ(s.text(0), "");
}

TEST(ScreenModel, ClearScreenBlanksEveryCellAndHomesTheCursor) {
  ScreenModel s;
  s.feed(revOn + at(7, 7) + "XYZ" + revOff + at(23, 79) + "W" + clearScreen);
  for (int r = 0; r < ScreenModel::rows; ++r)
    for (int c = 0; c < ScreenModel::columns; ++c) ASSERT_EQ(s.cell(r, c), ScreenModel::Cell{});
  EXPECT_EQ(s.cursorRow(), 0);
  EXPECT_EQ(s.cursorColumn(), 0);
  // The pending wrap is gone too: the next byte lands at (0, 0).
  s.feed("H");
  EXPECT_EQ(s.text(0), "H");
}

// Bad input is dropped whole; what follows it is shown as if it had not come.
TEST(ScreenModel, MalformedSequencesAndControlBytesAreDropped) {
  struct Case {
    const char* what;
    std::string bytes;
    int row;
    std::string text;  // row's text afterwards
    bool reversedAtStart;
  };
  const std::string esc(1, 27);
  const Case cases[] = {
      {"row beyond 23", at(3, 0) + esc + "Y" + std::string(1, 32 + 24) + "!" + "OK", 3, "OK",
       false},
      {"column beyond 79", at(3, 0) + esc + "Y" + "#" + std::string(1, 32 + 80) + "OK", 3, "OK",
       false},
      {"row far beyond", at(3, 0) + esc + "Y" + std::string(1, static_cast<char>(200)) + "!OK", 3,
       "OK", false},
      {"a control byte as row", at(3, 0) + esc + "Y" + "\x1f" + "OK", 3, "OK", false},
      {"ESC x with another digit", at(3, 0) + esc + "x4OK", 3, "OK", false},
      {"unknown ESC letter", at(3, 0) + esc + "ZOK", 3, "OK", false},
      {"ESC x cut short by ESC p", at(3, 0) + esc + "x" + revOn + "OK", 3, "OK", true},
      {"ESC Y cut short by ESC p", at(3, 0) + esc + "Y" + revOn + "OK", 3, "OK", true},
      {"ESC Y row cut short by ESC q", at(3, 0) + revOn + esc + "Y#" + revOff + "OK", 3, "OK",
       false},
      {"ESC cut short by a line end", at(3, 5) + esc + "\r\nOK", 4, "OK", false},
      {"other control bytes", at(3, 0) + "O\a\b\t\x7f" + "K", 3, "OK", false},
  };
  for (const Case& c : cases) {
    ScreenModel s;
    s.feed(c.bytes);
    EXPECT_EQ(s.text(c.row), c.text) << c.what;
    EXPECT_EQ(s.reverseAt(c.row, 0), c.reversedAtStart) << c.what;
    EXPECT_TRUE(s.cursorVisible()) << c.what;
    for (int r = 0; r < ScreenModel::rows; ++r) {
      if (r != c.row) {
        EXPECT_EQ(s.text(r), "") << c.what << " row " << r;
      }
    }
  }
}

TEST(ScreenModel, SequencesSplitAcrossFeedsActAsOne) {
  const std::string whole = at(12, 40) + revOn + "AB" + revOff + cursorOff;
  for (std::size_t cut = 1; cut < whole.size(); ++cut) {
    ScreenModel s;
    s.feed(whole.substr(0, cut));
    s.feed(whole.substr(cut));
    EXPECT_EQ(s.text(12, 40, 2), "AB") << "cut at " << cut;
    EXPECT_TRUE(s.reverseAt(12, 41)) << "cut at " << cut;
    EXPECT_FALSE(s.reverseMode()) << "cut at " << cut;
    EXPECT_FALSE(s.cursorVisible()) << "cut at " << cut;
    EXPECT_EQ(s.text(0), "") << "cut at " << cut;
  }
}

TEST(ScreenModel, DirtyRowsNameWhatChanged) {
  ScreenModel s;
  s.takeDirty();
  s.feed(at(4, 0) + "x" + at(9, 3) + "y");
  auto d = s.takeDirty();
  EXPECT_EQ(d.count(), 2u);
  EXPECT_TRUE(d.test(4));
  EXPECT_TRUE(d.test(9));
  EXPECT_TRUE(s.takeDirty().none());
  s.feed(at(23, 0) + "\r\n");
  EXPECT_TRUE(s.takeDirty().all());
}

}  // namespace
}  // namespace flightsim
