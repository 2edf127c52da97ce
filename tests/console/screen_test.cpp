/*
 * Checks the output helpers that draw the panels: number pictures, cursor addressing, reverse
 * video, pauses, blank runs and the rounding of floats to indexes. A fake console keeps the raw
 * bytes and also plays them into a screen model, so a test can check the exact sequence sent, the
 * resulting cells, or both. Tests of pure functions do without the console.
 */
#include "console/Screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "console/Picture.h"
#include "protocol/Protocol.h"
#include "support/FakeConsole.h"

namespace flightsim {
namespace {

using testing::FakeConsole;

// Takes ints so that escape codes and offset coordinates can be written as numbers next to
// characters.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

struct ConsoleFixture : ::testing::Test {
  FakeConsole fake;
};

TEST_F(ConsoleFixture, PrintFieldWritesAddressReverseValueAndNothingMore) {
  printField(fake, 0, 67, "######", 80200);
  // Row 0 and column 67 are sent plus 32, as 32 and 99. Escape p and escape q switch reverse video
  // on and off around the value, which is padded to the six places of its picture.
  EXPECT_EQ(fake.bytes, bytes({27, 'Y', 32, 99, 27, 'p'}) + " 80200" + bytes({27, 'q'}));
  EXPECT_EQ(fake.screen.text(0, 67, 6), " 80200");
  for (int c = 67; c < 73; ++c) EXPECT_TRUE(fake.screen.reverseAt(0, c)) << c;
  EXPECT_FALSE(fake.screen.reverseMode());
  EXPECT_EQ(fake.screen.cursorColumn(), 73);
}

TEST_F(ConsoleFixture, PrintFieldRoundsItsPositionToTheNearestCell) {
  printField(fake, 1.6f, 4.4f, "###", 7);
  EXPECT_EQ(fake.screen.text(2, 4, 3), "  7");
}

TEST(Screen, PicturesRenderTheirValues) {
  struct Case {
    const char* picture;
    float value;
    const char* shown;
  };
  // A value that needs more places than its picture is shown whole after a percent sign: -12 fits
  // three places, -123 does not. A leading plus puts a sign on positive values and zero, and it
  // counts as a place.
  const Case cases[] = {
      {"######", 195480, "195480"}, {"######", -1800, " -1800"}, {"######", 80200, " 80200"},
      {"###", 63, " 63"},           {"###", 1000, "%1000"},      {"###", -12, "-12"},
      {"###", -123, "%-123"},       {"###", 0, "  0"},           {"##,###", 1900, " 1,900"},
      {"##,###", 12000, "12,000"},  {"##,###", 500, "   500"},   {"##,###", 100000, "%100,000"},
      {"##,###", 0, "     0"},      {"#####", 2500, " 2500"},    {"+###", 10, " +10"},
      {"+###", -3, "  -3"},         {"+###", 0, "  +0"},         {"+###", 1000, "%+1000"},
      {"##.#", 52, "52.0"},         {"##.#", 0.36f, " 0.4"},     {"###.#", 115.9f, "115.9"},
      {"###.#", 999.9f, "999.9"},   {"###.#", 1000, "%1000.0"},  {"###", 74.6f, " 75"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(renderPicture(c.picture, c.value).view(), c.shown)
        << c.picture << " with " << c.value;
}

TEST(Screen, HugeAndNonFiniteValuesStayWithinTheFieldBuffer) {
  // The largest float is about 3.4 times 10 to the 38th, so only the first digits are compared
  // here.
  EXPECT_EQ(renderPicture("##,###", std::numeric_limits<float>::max()).view().substr(0, 5),
            "%340,");
  EXPECT_EQ(renderPicture("###", -std::numeric_limits<float>::max()).view().substr(0, 3), "%-3");
  EXPECT_EQ(renderPicture("###", std::numeric_limits<float>::infinity()).view(), "INF");
}

// A picture wider than the field's own buffer is padded in full, whatever its
// width, and a value too wide for it still shows whole after the "%".
TEST(Screen, PicturesOfAnyWidthRenderWhole) {
  // The widths lie on both sides of 64 and well above it. The value -42 takes three places, so the
  // rest must be blanks.
  for (const std::size_t width : {63u, 64u, 65u, 80u, 200u}) {
    const std::string picture(width, '#');
    const std::string shown(renderPicture(picture, -42).view());
    EXPECT_EQ(shown, std::string(width - 3, ' ') + "-42") << width;
    // The comma stands two places from the end, yet digits are still grouped in thousands: 1234
    // gives 1,234.
    const std::string commas = std::string(width - 3, '#') + ",##";
    EXPECT_EQ(renderPicture(commas, 1234).view(), std::string(width - 5, ' ') + "1,234") << width;
  }
  const std::string maxDigits = "340,282,346,638,528,859,811,704,183,484,516,925,440.0";
  EXPECT_EQ(renderPicture("+#,###.#", -std::numeric_limits<float>::max()).view(), "%-" + maxDigits);
  // The picture is 70 + 6 = 76 places wide and the number takes 53, so 23 blanks come before it.
  EXPECT_EQ(
      renderPicture(std::string(70, '#') + ",###.#", std::numeric_limits<float>::max()).view(),
      std::string(76 - maxDigits.size(), ' ') + maxDigits);
}

TEST_F(ConsoleFixture, PrintNumberHasABlankOrMinusBeforeAndABlankAfter) {
  struct Case {
    float value;
    const char* written;
  };
  const Case cases[] = {{85, " 85 "}, {-3, "-3 "}, {0, " 0 "}, {37, " 37 "}, {12345, " 12345 "}};
  for (const Case& c : cases) {
    // The fake console collects bytes across calls, so each case starts from an empty record.
    fake.bytes.clear();
    printNumber(fake, c.value);
    EXPECT_EQ(fake.bytes, c.written) << c.value;
  }
}

TEST_F(ConsoleFixture, ReverseVideoSurvivesACursorMoveAndALineEnd) {
  // Reverse video is switched on once and never off. A lands on row 5, column 10, B follows at
  // column 11, and the line end moves C to the start of row 6, still reversed.
  writeText(fake, revOn);
  writeTextAt(fake, 5, 10, "A");
  writeLine(fake, "B");
  writeText(fake, "C");
  EXPECT_TRUE(fake.screen.reverseAt(5, 10));
  EXPECT_TRUE(fake.screen.reverseAt(5, 11));
  EXPECT_TRUE(fake.screen.reverseAt(6, 0));
  EXPECT_EQ(fake.screen.text(6), "C");
  EXPECT_EQ(fake.bytes.find(revOff), std::string::npos);
}

TEST_F(ConsoleFixture, PauseHandsItsCountToTheHostAndSkipsCountsBelowOne) {
  pause(fake, 0);
  pause(fake, -5);
  pause(fake, 7000);
  pause(fake, 3000);
  // The counts 0 and -5 never reach the host; the other two arrive unchanged and in order, and a
  // pause writes no bytes.
  ASSERT_EQ(fake.pauses, (std::vector<int>{7000, 3000}));
  EXPECT_EQ(fake.bytes, "");
}

TEST(Screen, BlankRunsAndSpacePad) {
  EXPECT_EQ(blankRun(0), "");
  EXPECT_EQ(blankRun(21), std::string(21, ' '));
  EXPECT_EQ(blankRun(80), std::string(80, ' '));
  // A run is cut at 80 blanks, and a negative length gives none.
  EXPECT_EQ(blankRun(200), std::string(80, ' '));
  EXPECT_EQ(blankRun(-4), "");
  Tables tables;
  fillSpacePad(tables);
  for (int i = 0; i < 26; ++i) EXPECT_EQ(tables.spacePad[i], std::string(i, ' '));
}

TEST(Screen, ToIndexRoundsToNearestAndNeverOverflows) {
  EXPECT_EQ(toIndex(4.4f), 4);
  EXPECT_EQ(toIndex(4.6f), 5);
  // Rounds to the nearest whole number where a plain cast would cut -0.6 to 0.
  EXPECT_EQ(toIndex(-0.6f), -1);
  // Converting NaN or a float beyond the int range is undefined in C++, so NaN becomes 0 and huge
  // values stop at a million either way.
  EXPECT_EQ(toIndex(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(toIndex(3e30f), 1000000);
  EXPECT_EQ(toIndex(-3e30f), -1000000);
}

}  // namespace
}  // namespace flightsim
