/*
 * Pins the terminal sequences and box glyphs to exact byte values, so a changed constant or a
 * wrong cursor offset shows up at once.
 */
#include "protocol/Protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace flightsim {
namespace {

// Takes ints because values such as 196 do not fit a signed char without the cast.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

TEST(Protocol, CursorAddressIsEscYRowColumnOffsetBy32) {
  EXPECT_EQ(cursorTo(0, 0), bytes({27, 89, 32, 32}));
  // 23 + 32 = 55 and 79 + 32 = 111.
  EXPECT_EQ(cursorTo(23, 79), bytes({27, 89, 55, 111}));
  EXPECT_EQ(cursorTo(0, 67), bytes({27, 89, 32, 99}));
}

TEST(Protocol, SequencesLineEndAndGlyphsAreTheConsolesBytes) {
  EXPECT_EQ(clearScreen, bytes({27, 69}));
  EXPECT_EQ(revOn, bytes({27, 112}));
  EXPECT_EQ(revOff, bytes({27, 113}));
  EXPECT_EQ(cursorOff, bytes({27, 120, 53}));
  EXPECT_EQ(cursorOn, bytes({27, 121, 53}));
  EXPECT_EQ(lineEnd, bytes({13, 10}));
  const std::string glyphs{boxHorizontal, boxVertical,    boxTopLeft, boxTopRight,
                           boxBottomLeft, boxBottomRight, boxCross};
  EXPECT_EQ(glyphs, bytes({196, 179, 218, 191, 192, 217, 197}));
}

}  // namespace
}  // namespace flightsim
