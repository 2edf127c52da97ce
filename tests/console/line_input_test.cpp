/*
 * Checks how a typed number is read, first as a finished text given to parseAnswer, then key by
 * key through LineInput. The key tests play each echo into a screen model, so the edited text and
 * what the player sees are checked against each other. An answer ends only with a valid number or
 * with escape; a bad one is wiped and the editing goes on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/LineInput.h"
#include "terminal/ScreenModel.h"

namespace flightsim {
namespace {

TEST(ParseAnswer, TakesOnlySignDigitsAndOnePoint) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  const Case cases[] = {
      {"115.9", true, 115.9f}, {"238", true, 238},
      {"-12", true, -12},      {"+7", true, 7},
      {".5", true, 0.5f},      {"5.", true, 5},
      {"0", true, 0},          {"", false, 0},
      {"-", false, 0},         {"+", false, 0},
      {".", false, 0},         {"1.2.3", false, 0},
      {"1..2", false, 0},      {"--1", false, 0},
      {"+-1", false, 0},       {"1-", false, 0},
      {"1e5", false, 0},       {"inf", false, 0},
      {"nan", false, 0},       {" 12", false, 0},
      {"12 ", false, 0},       {"0x1A", false, 0},
      {"1,5", false, 0},       {"999999999999999999999999999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    const auto v = parseAnswer(c.text);
    // Stops at the first wrong outcome, because the value is dereferenced below.
    ASSERT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(*v, c.value) << '"' << c.text << '"';
    }
  }
  // The frequency table is float: the answer must be the same float.
  EXPECT_EQ(*parseAnswer("115.9"), 115.9f);
}

struct Typing {
  ScreenModel screen;
  LineInput input{5, 10, 5};
  // Feeds the keys one at a time and shows each echo at once. It stops when the input is done or
  // cancelled, leaving later keys unread, and returns the last status; no keys at all give
  // editing.
  LineInput::Status type(const std::string& keys) {
    LineInput::Status st = LineInput::Status::editing;
    for (char k : keys) {
      std::string echo;
      st = input.feed(k, echo);
      screen.feed(echo);
      if (st != LineInput::Status::editing) break;
    }
    return st;
  }
};

TEST(LineInput, EchoesAndTakesAGoodAnswer) {
  Typing t;
  // Escape, Y, then row and column each plus 32 put the cursor on row 5, column 10, the place
  // given to the input. The echo is drawn from the cursor, so it must stand there first.
  t.screen.feed(std::string{27, 'Y', 32 + 5, 32 + 10});
  EXPECT_EQ(t.type("-12.5\r"), LineInput::Status::done);
  EXPECT_EQ(t.input.value(), -12.5f);
  EXPECT_EQ(t.screen.text(5, 10, 5), "-12.5");
}

TEST(LineInput, DropsWhatCannotBeANumberAndStopsAtTheLimit) {
  Typing t;
  t.screen.feed(std::string{27, 'Y', 32 + 5, 32 + 10});
  // Letters, a second sign, a second point, control bytes: not taken.
  EXPECT_EQ(t.type("1a-.2.x\t34567"), LineInput::Status::editing);
  // The 1, the first point and the 2 are taken, then 3 and 4 fill the limit of five characters; 5,
  // 6 and 7 are dropped.
  EXPECT_EQ(t.input.text(), "1.234");
  EXPECT_EQ(t.screen.text(5), std::string(10, ' ') + "1.234");
  EXPECT_EQ(t.type("\r"), LineInput::Status::done);
  EXPECT_EQ(t.input.value(), 1.234f);
}

TEST(LineInput, BackspaceEditsTheAnswer) {
  Typing t;
  t.screen.feed(std::string{27, 'Y', 32 + 5, 32 + 10});
  t.type("123");
  // The named constant and the plain \b each remove one character: 123 becomes 12, then 1.
  t.type(std::string(1, LineInput::backspace));
  t.type("\b");
  EXPECT_EQ(t.input.text(), "1");
  EXPECT_EQ(t.screen.text(5), std::string(10, ' ') + "1");
  // Backspace on an empty answer changes nothing.
  t.type("\b\b\b");
  EXPECT_EQ(t.input.text(), "");
  EXPECT_EQ(t.type("9\r"), LineInput::Status::done);
  EXPECT_EQ(t.input.value(), 9.0f);
}

TEST(LineInput, EmptyOrMalformedAnswerIsWipedAndAskedAgain) {
  Typing t;
  t.screen.feed(std::string{27, 'Y', 32 + 5, 32 + 10});
  EXPECT_EQ(t.type("\r"), LineInput::Status::editing);
  // Both keys are allowed while typing, but together they make no number, so return wipes them and
  // puts the cursor back at column 10.
  EXPECT_EQ(t.type("-.\r"), LineInput::Status::editing);
  EXPECT_EQ(t.input.text(), "");
  EXPECT_EQ(t.screen.text(5), "");
  EXPECT_EQ(t.screen.cursorColumn(), 10);
  EXPECT_EQ(t.type("7\r"), LineInput::Status::done);
  EXPECT_EQ(t.input.value(), 7.0f);
}

TEST(LineInput, EscapeCancels) {
  Typing t;
  EXPECT_EQ(t.type("12"), LineInput::Status::editing);
  EXPECT_EQ(t.type(std::string(1, LineInput::escape)), LineInput::Status::cancelled);
}

TEST(LineInput, ANegativeLimitTakesNothing) {
  // A limit below zero acts as zero: the digit is neither stored nor echoed.
  LineInput input(0, 0, -3);
  std::string echo;
  EXPECT_EQ(input.feed('5', echo), LineInput::Status::editing);
  EXPECT_EQ(input.text(), "");
  EXPECT_EQ(echo, "");
}

}  // namespace
}  // namespace flightsim
