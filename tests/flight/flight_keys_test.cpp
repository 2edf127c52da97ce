/*
 * Drives the flight's key handling through a fake console, from single lever keys to typed VOR
 * numbers and interruptions. Most tests restore the starting state, hand a key to the decoder and
 * compare the flight state; the number-entry tests also script the typed answers and look at the
 * prompt on screen. The interruption tests run a whole flight pass instead, because there the
 * order counts: the key is read and acted upon, then the pass ends before the clock moves. Many
 * expected values count from the starting state of thrust lever 4, pitch 10, wheels and flaps up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/Screen.h"
#include "flight/FlightLoop.h"
#include "flight/FlightStart.h"
#include "state/Levers.h"
#include "support/FakeConsole.h"

namespace flightsim {
namespace {

// The fields the flight's keys set, for a failure to show what they hold.
std::string keyFields(const FlightState& s) {
  return "thrustLever " + std::to_string(s.thrustLever) + ", rudder " + std::to_string(s.rudder) +
         ", pitch " + std::to_string(s.pitch) + ", pitchRow " + std::to_string(s.pitchRow) +
         ", gearRow " + std::to_string(s.gearRow) + ", flapsRow " + std::to_string(s.flapsRow) +
         ", autoRadial " + std::to_string(s.is(Flag::autoRadial)) + ", missedApproach " +
         std::to_string(s.is(Flag::missedApproach));
}

struct FlightKeysTest : ::testing::Test {
  testing::FakeConsole con;
  SeededRandom rnd{11};
  Sim sim{con, rnd};
  void SetUp() override { flightStartUp(sim); }
};

TEST_F(FlightKeysTest, EveryKeyWithItsLimitsAndClamps) {
  // A row adjusts the fresh starting state with given, sends the key, and judges the outcome with
  // then, which gets the state as const and so cannot alter it.
  struct Case {
    const char* what;
    std::function<void(FlightState&)> given;
    const char* key;
    std::function<bool(const FlightState&)> then;
  };
  auto none = [](FlightState&) {};
  // A lower lever number means more thrust: 1 is MAX, 6 IDLE and 7 REV, so F counts down and S
  // counts up. Row 10 is up and row 12 down for both wheels and flaps. Pitch moves by 5 degrees,
  // or by 1 with the flaps down, and a step past the limit is cut: -38 - 5 becomes -40. pitchRow
  // follows the sign of the pitch: 1 nose up, 2 level, 3 nose down.
  const Case cases[] = {
      {"F toward MAX", none, "F", [](auto& s) { return s.thrustLever == 3; }},
      {"f at MAX stays", [](auto& s) { s.thrustLever = 1; }, "f",
       [](auto& s) { return s.thrustLever == 1; }},
      {"S from IDLE to REV in flight", [](auto& s) { s.thrustLever = 6; }, "S",
       [](auto& s) { return s.thrustLever == 7; }},
      {"s at REV stays", [](auto& s) { s.thrustLever = 7; }, "s",
       [](auto& s) { return s.thrustLever == 7; }},
      {"6 rudder right", none, "6", [](auto& s) { return s.rudder == 1; }},
      {"6 clamps at 4", [](auto& s) { s.rudder = 4; }, "6", [](auto& s) { return s.rudder == 4; }},
      {"4 clamps at -4", [](auto& s) { s.rudder = -4; }, "4",
       [](auto& s) { return s.rudder == -4; }},
      {"5 centres the rudder only", [](auto& s) { s.rudder = 3; }, "5",
       [](auto& s) { return s.rudder == 0 && s.pitch == 10 && s.thrustLever == 4; }},
      {"2 nose up by 5", none, "2", [](auto& s) { return s.pitch == 15 && s.pitchRow == 1; }},
      {"8 to level", [](auto& s) { s.pitch = 5; }, "8",
       [](auto& s) { return s.pitch == 0 && s.pitchRow == 2; }},
      {"8 nose down", [](auto& s) { s.pitch = 0; }, "8",
       [](auto& s) { return s.pitch == -5 && s.pitchRow == 3; }},
      {"8 clamps at -40", [](auto& s) { s.pitch = -38; }, "8",
       [](auto& s) { return s.pitch == -40; }},
      {"2 clamps at 40", [](auto& s) { s.pitch = 38; }, "2", [](auto& s) { return s.pitch == 40; }},
      {"2 by one degree with the flaps down",
       [](auto& s) {
         s.pitch = 0;
         s.flapsRow = 12;
       },
       "2", [](auto& s) { return s.pitch == 1 && s.pitchRow == 1; }},
      {"W lowers the wheels", none, "W", [](auto& s) { return s.gearRow == 12; }},
      {"w raises them again", [](auto& s) { s.gearRow = 12; }, "w",
       [](auto& s) { return s.gearRow == 10; }},
      {"L lowers the flaps", none, "L", [](auto& s) { return s.flapsRow == 12; }},
      {"l raises them again", [](auto& s) { s.flapsRow = 12; }, "l",
       [](auto& s) { return s.flapsRow == 10; }},
      {"A asks for the radial", none, "a", [](auto& s) { return s.is(Flag::autoRadial); }},
      {"Q refused in flight", none, "Q", [](auto& s) { return s.thrustLever == 4; }},
      {"q on the ground", [](auto& s) { s.flag(Flag::onGround) = 1; }, "q",
       [](auto& s) { return s.thrustLever == 7; }},
      {"M refused en route", none, "M", [](auto& s) { return !s.is(Flag::missedApproach); }},
      {"m on the approach", [](auto& s) { s.flag(Flag::approachMode) = 1; }, "m",
       [](auto& s) { return s.is(Flag::missedApproach); }},
      {"0 levels en route", none, "0", [](auto& s) { return s.pitch == 0 && s.pitchRow == 2; }},
      {"0 on final sets pitch 1", [](auto& s) { s.flag(Flag::approachMode) = 1; }, "0",
       [](auto& s) { return s.pitch == 1 && s.pitchRow == 1; }},
  };
  for (const Case& c : cases) {
    // Has to come before given: it undoes what the previous row changed, and run afterwards it
    // would wipe the row's own setup.
    flightStartUp(sim);
    c.given(sim.fs);
    decodeFlightKey(sim, c.key);
    EXPECT_TRUE(c.then(sim.fs)) << c.what << ": " << keyFields(sim.fs);
  }
}

TEST_F(FlightKeysTest, KeysOutsideTheTableChangeNothing) {
  // FF shows that the whole string has to match: judged by its first character it would move the
  // thrust lever.
  for (const char* key : {"x", "FF", "7", "\x1b", " ", "B", "b"}) {
    flightStartUp(sim);
    // A copy, not a reference, since the decoder writes into sim.fs and a reference would be
    // compared with itself.
    const FlightState before = sim.fs;
    decodeFlightKey(sim, key);
    EXPECT_EQ(sim.fs.thrustLever, before.thrustLever) << key;
    EXPECT_EQ(sim.fs.pitch, before.pitch) << key;
    EXPECT_EQ(sim.fs.rudder, before.rudder) << key;
    EXPECT_EQ(sim.fs.flags, before.flags) << key;
    EXPECT_EQ(sim.fs.gearRow, before.gearRow) << key;
    EXPECT_EQ(sim.fs.flapsRow, before.flapsRow) << key;
  }
}

TEST_F(FlightKeysTest, RepeatedPitchKeysStopAtTheLimits) {
  sim.fs.flapsRow = 12;
  sim.fs.pitch = 0;
  // Flaps down, each press adds one degree, so 40 is reached on the 40th press and the last five
  // must hold it. Flaps up, ten presses of 5 lead from 10 to exactly -40, and two more test the
  // limit.
  for (int i = 0; i < 45; ++i) decodeFlightKey(sim, "2");
  EXPECT_EQ(sim.fs.pitch, 40);
  sim.fs.flapsRow = 10;
  sim.fs.pitch = 10;
  for (int i = 0; i < 10; ++i) decodeFlightKey(sim, "8");
  EXPECT_EQ(sim.fs.pitch, -40);
  decodeFlightKey(sim, "8");
  decodeFlightKey(sim, "8");
  EXPECT_EQ(sim.fs.pitch, -40);
}

struct NumberEntryTest : FlightKeysTest {
  // Runs the entry of a key with the given keystrokes typed at the prompt.
  void enter(const char* key, std::initializer_list<const char*> typed) {
    // The answers are queued first because the decoder reads the number before it returns.
    con.answers.assign(typed.begin(), typed.end());
    decodeFlightKey(sim, key);
  }
  std::string promptArea(int width) { return con.screen.text(14, 55, width); }
};

TEST_F(NumberEntryTest, AnswersGoodBadEmptyOverlongAndCancelled) {
  struct Case {
    const char* what;
    const char* key;
    std::vector<const char*> typed;
    float freq;
    float radial;
  };
  // Rejected characters are dropped and the rest is kept, so 1a1b2.c7 reads as 112.7, and a second
  // decimal point vanishes from 1.2.3 to leave 1.23. An answer without digits prompts again and
  // takes the next string of the list. The backspace literal is split in two because a 9 directly
  // after \x7f would be read as part of the hex escape.
  const Case cases[] = {
      {"a frequency", "V", {"115.9\r"}, 115.9f, 0},
      {"a float frequency matches the table", "v", {"112.80\r"}, 112.8f, 0},
      {"letters are not taken", "V", {"1a1b2.c7\r"}, 112.7f, 0},
      {"empty asks again", "V", {"\r", "113.8\r"}, 113.8f, 0},
      {"a lone sign asks again", "V", {"-\r", "117\r"}, 117, 0},
      {"overlong is cut at 7 characters", "V", {"123456789\r"}, 1234567, 0},
      {"one decimal point", "V", {"1.2.3\r"}, 1.23f, 0},
      {"backspace edits",
       "V",
       {"116.5\x7f"
        "9\r"},
       116.9f,
       0},
      {"escape cancels", "V", {"115\x1b"}, 0, 0},
      {"a radial", "R", {"238\r"}, 0, 238},
      {"a negative radial", "r", {"-45\r"}, 0, -45},
      {"radial cut at 3 characters", "R", {"3599\r"}, 0, 359},
      {"radial cancelled", "R", {"\x1b"}, 0, 0},
  };
  for (const Case& c : cases) {
    flightStartUp(sim);
    con.answers.assign(c.typed.begin(), c.typed.end());
    decodeFlightKey(sim, c.key);
    // Each key writes its own field only, so the other one is expected to keep its starting 0; a
    // cancelled entry leaves both at 0.
    EXPECT_EQ(sim.fs.vorFreq, c.freq) << c.what;
    EXPECT_EQ(sim.fs.vorRadial, c.radial) << c.what;
    // The prompt and the answer are wiped, the cursor hidden again.
    EXPECT_EQ(promptArea(25), std::string(25, ' ')) << c.what;
    EXPECT_FALSE(con.screen.cursorVisible()) << c.what;
  }
}

TEST_F(NumberEntryTest, PromptsAtRow14Column55WithTheCursorShown) {
  con.answers = {"115.9"};  // typed, not yet entered
  decodeFlightKey(sim, "V");
  ASSERT_EQ(con.prompts.size(), 1u);
  EXPECT_EQ(con.prompts[0], "VOR FREQ ");
  EXPECT_EQ(con.promptMaxChars[0], 7);
  // Before the clear the stream held the prompt at (14, 55) with cursor on.
  const std::string at =
      std::string("\x1bY") + static_cast<char>(14 + 32) + static_cast<char>(55 + 32);
  // The cursor address sends row and column with 32 added, so (14, 55) goes out as the characters
  // . and W. The match also fixes the order of the control codes, which differs between the two
  // prompts.
  const auto pos = con.bytes.find(at + "\x1by5\x1bqVOR FREQ 115.9");
  EXPECT_NE(pos, std::string::npos);
  // Emptied so that a match at position 0 below means the radial prompt opens this key's output.
  // The list of prompts is not emptied, hence index 1 there.
  con.bytes.clear();
  con.answers = {"90\r"};
  decodeFlightKey(sim, "R");
  EXPECT_EQ(con.prompts[1], "VOR RADIAL ");
  EXPECT_EQ(con.promptMaxChars[1], 3);
  EXPECT_EQ(con.bytes.find(at + "\x1bq\x1by5VOR RADIAL 90"), 0u);
}

TEST_F(NumberEntryTest, RunwayLightsComeBackAfterThePrompt) {
  sim.fs.runwayInSight = 1;
  // The picture covers rows 13 to 16 from column 49. The prompt starts at row 14, column 55, and
  // with a five-character answer reaches column 68, over both dots at 62 and 66; the row has to
  // come back from the table.
  for (int k = 0; k < 4; ++k) writeLineAt(sim.console, 13 + k, 49, sim.tables.runwayPic[k]);
  enter("V", {"115.9\r"});
  EXPECT_EQ(con.screen.text(14, 49, 31), sim.tables.runwayPic[1]);
  EXPECT_EQ(con.screen.cell(14, 62).ch, '.');
  EXPECT_EQ(con.screen.cell(14, 66).ch, '.');
}

// A key read together with an interruption acts, as in the departure, and the
// pass ends before its clock step.
TEST_F(FlightKeysTest, TheKeyReadWithAnInterruptionActsAndThePassEnds) {
  struct KeyCase {
    const char* key;
    std::function<void(FlightState&)> change;
  };
  const KeyCase keyCases[] = {
      {"W", [](FlightState& fs) { fs.gearRow = 12; }},
      {"L", [](FlightState& fs) { fs.flapsRow = 12; }},
      {"2", [](FlightState& fs) { fs.pitch = fs.pitch + 5, fs.pitchRow = pitchRowUp; }},
  };
  for (const KeyCase& k : keyCases) {
    flightStartUp(sim);
    // The expected state is built from a copy of the starting state plus the key's own change, so
    // the clock in it is still the one before the pass.
    FlightState after = sim.fs;
    k.change(after);
    // The row before left this at 143, which would interrupt the new pass before its key is read.
    con.interruptWith = 0;
    con.reads = 0;
    // Raising the interruption inside the read makes the key and the interruption reach the pass
    // together.
    con.keySource = [&]() -> std::string {
      con.interruptWith = 143;
      return k.key;
    };
    const std::optional<Ending> ending = runFlightPass(sim);
    ASSERT_TRUE(ending.has_value()) << k.key;
    EXPECT_EQ(*ending, Ending::interrupted(143)) << k.key;
    EXPECT_EQ(sim.fs.gearRow, after.gearRow) << k.key;
    EXPECT_EQ(sim.fs.flapsRow, after.flapsRow) << k.key;
    EXPECT_EQ(sim.fs.pitch, after.pitch) << k.key;
    EXPECT_EQ(sim.fs.pitchRow, after.pitchRow) << k.key;
    EXPECT_EQ(sim.fs.clockSec, after.clockSec) << k.key;
    EXPECT_EQ(con.reads, 1) << k.key;
  }
}

// An interruption that cuts a prompt short ends the run on that pass, before
// its clock step: no further pass and no further key read.
TEST(FlightInterruption, APromptCutShortEndsThePass) {
  // Raises the interruption before handing on to the base class, so it is already pending while
  // the number is being read.
  struct CutConsole : testing::FakeConsole {
    std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) override {
      interruptWith = 130;
      return FakeConsole::readNumber(prompt, maxChars);
    }
  };
  for (const char* key : {"V", "R"}) {
    // A new console for each key starts without a pending interruption, so nothing has to be reset
    // between rounds.
    CutConsole con;
    SeededRandom rnd{11};
    Sim sim{con, rnd};
    flightStartUp(sim);
    const float clock = sim.fs.clockSec;
    con.keys = {key};
    const std::optional<Ending> ending = runFlightPass(sim);
    ASSERT_TRUE(ending.has_value()) << key;
    EXPECT_EQ(*ending, Ending::interrupted(130)) << key;
    // One prompt only: an entry cut short is not asked again, unlike an empty answer.
    EXPECT_EQ(con.prompts.size(), 1u) << key;
    EXPECT_EQ(sim.fs.clockSec, clock) << key;
    EXPECT_EQ(con.reads, 1) << key;
  }
}

}  // namespace
}  // namespace flightsim
