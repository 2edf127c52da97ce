#include <gtest/gtest.h>

#include "hosts/ScreenText.h"
#include "protocol/Protocol.h"

namespace flightsim {
namespace {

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

TEST(ScreenText, FinalScreenEndsAtItsLastNonBlankRow) {
  ScreenModel screen;
  screen.feed(box() + cursorTo(5, 29) + "\x1bp***  TAKEOFF FAILED  ***   \x1bq");
  EXPECT_EQ(plainText(screen, true),
            "\u250c\u2500\u2510\n\u2502\u253c\u2502\n\u2514\u2500\u2518\n\n\n"
            "                             ***  TAKEOFF FAILED  ***\n");
  EXPECT_EQ(plainText(screen, false),
            "+-+\n|+|\n+-+\n\n\n                             ***  TAKEOFF FAILED  ***\n");
  EXPECT_EQ(plainText(ScreenModel{}, true), "");
}

TEST(ScreenText, RepaintRebuildsTheSameScreen) {
  ScreenModel screen;
  screen.feed(box() + cursorTo(0, 67) + "\x1bp 75901\x1bq" + cursorTo(12, 0) + "\x1bp" +
              std::string(80, ' ') + cursorTo(23, 79) + "x" + cursorTo(3, 4) + "\x1bx5\x1bp");
  ScreenModel copy;
  copy.feed("garbage that the repaint must wipe\r\n\x1by5");
  copy.feed(repaint(screen));
  for (int r = 0; r < ScreenModel::rows; ++r)
    for (int c = 0; c < ScreenModel::columns; ++c)
      ASSERT_EQ(copy.cell(r, c), screen.cell(r, c)) << r << "," << c;
  EXPECT_EQ(copy.cursorRow(), 3);
  EXPECT_EQ(copy.cursorColumn(), 4);
  EXPECT_FALSE(copy.cursorVisible());
  EXPECT_TRUE(copy.reverseMode());
}

}  // namespace
}  // namespace flightsim
