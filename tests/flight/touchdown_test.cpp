/*
 * Checks how checkApproachEnd ends or continues an approach, one pass at a time. It returns true
 * when the approach is over and then leaves a code in outcome; otherwise it returns false and the
 * flags in FlightState carry the stage to the next pass. In the air it starts or cancels the flare
 * and sets the descent rate, at ground contact it grades the landing, and with onGround already
 * set it follows the roll-out. Most tests are tables whose cases sit exactly on a limit and just
 * beyond it, since which side the limit belongs to is part of the rule.
 */
#include "flight/Touchdown.h"

#include <gtest/gtest.h>

namespace flightsim {
namespace {

struct Touchdown : ::testing::Test {
  FlightState fs;

  // The table tests overwrite fs with a fresh FlightState, which clears this flag again, so it
  // holds just for the tests that use fs as constructed.
  Touchdown() { fs.flag(Flag::approachMode) = 1; }

  // A sound contact: flared at 50 ft, pitch 1, gear down, on the glide-path
  // origin and the centre line.
  void soundContact() {
    // Zero altitude is what makes the next call a contact; the remaining fields are values that
    // pass each grading check, so a case needs to spoil only what it is about.
    fs.altitude = 0;
    fs.pitch = 1;
    fs.flag(Flag::flareStarted) = 1;
    fs.flareAltitude = 50;
    fs.gearRow = 12;
    fs.thrustLever = 6;
    fs.airspeed = 130;
    fs.rwyAlong = 0;
    fs.rwyCross = 0;
  }
};

// Stands for "not over yet". The tables preset outcome to -1, so expecting this code means the
// call left outcome alone.
constexpr int rolls = -1;

TEST_F(Touchdown, GradingOfTheFirstContact) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(FlightState&);
    int code;
  };
  // Cases with two faults fix the order of the checks: pitch comes before the flare height, the
  // flare height before the gear, and the gear before the position. With pitch 3 and a flare at
  // 150 ft the code is 2, not 4.
  const Case cases[] = {
      {"sound contact rolls", [](FlightState&) {}, rolls},
      {"pitch exactly 1 passes", [](FlightState& f) { f.pitch = 1; }, rolls},
      {"pitch 0 with the flare begun passes", [](FlightState& f) { f.pitch = 0; }, rolls},
      {"pitch exactly 2 is a stall", [](FlightState& f) { f.pitch = 2; }, 2},
      {"pitch 1.01 is a stall", [](FlightState& f) { f.pitch = 1.01f; }, 2},
      {"nose down flies into the ground", [](FlightState& f) { f.pitch = -0.5f; }, 3},
      {"stall comes before a high flare",
       [](FlightState& f) {
         f.pitch = 3;
         f.flareAltitude = 150;
       },
       2},
      {"nose down comes before no flare",
       [](FlightState& f) {
         f.pitch = -1;
         f.flag(Flag::flareStarted) = 0;
       },
       3},
      {"level, no flare, gear down, inside: no flare",
       [](FlightState& f) {
         f.pitch = 0;
         f.flag(Flag::flareStarted) = 0;
       },
       8},
      {"flare above 100 ft", [](FlightState& f) { f.flareAltitude = 100.5f; }, 4},
      {"flare at exactly 100 ft", [](FlightState& f) { f.flareAltitude = 100; }, 5},
      {"flare at 80.5 ft", [](FlightState& f) { f.flareAltitude = 80.5f; }, 5},
      {"flare at exactly 80 ft passes", [](FlightState& f) { f.flareAltitude = 80; }, rolls},
      {"gear up", [](FlightState& f) { f.gearRow = 10; }, 6},
      {"high flare comes before gear up",
       [](FlightState& f) {
         f.gearRow = 10;
         f.flareAltitude = 90;
       },
       5},
      {"gear up comes before outside",
       [](FlightState& f) {
         f.gearRow = 10;
         f.rwyAlong = 900;
       },
       6},
      {"on the threshold (touchdownAlong 0) passes", [](FlightState& f) { f.rwyAlong = 750; },
       rolls},
      {"0.5 ft short of the threshold", [](FlightState& f) { f.rwyAlong = 750.5f; }, 7},
      {"50 ft short of the threshold", [](FlightState& f) { f.rwyAlong = 800; }, 7},
      {"at the far end (touchdownAlong -10500) passes", [](FlightState& f) { f.rwyAlong = -9750; },
       rolls},
      {"beyond the far end", [](FlightState& f) { f.rwyAlong = -9750.5f; }, 7},
      {"offset exactly 100 right passes", [](FlightState& f) { f.rwyCross = 100; }, rolls},
      {"offset exactly 100 left passes", [](FlightState& f) { f.rwyCross = -100; }, rolls},
      {"offset 100.5 right", [](FlightState& f) { f.rwyCross = 100.5f; }, 7},
      {"offset 100.5 left", [](FlightState& f) { f.rwyCross = -100.5f; }, 7},
      {"contact below the ground level counts too", [](FlightState& f) { f.altitude = -12; },
       rolls},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs = FlightState{};
    fs.outcome = -1;
    soundContact();
    c.change(fs);
    // Kept from before the call, so the touchdown point is compared with the position at contact
    // even if the call were to move fs.
    const float along = fs.rwyAlong;
    const float cross = fs.rwyCross;
    const bool ended = checkApproachEnd(fs);
    EXPECT_EQ(ended, c.code != rolls);
    EXPECT_EQ(fs.outcome, c.code);
    // Contact sets the flag whatever the grade, also when the approach ends here.
    EXPECT_EQ(fs.flag(Flag::onGround), 1);
    // The threshold lies 750 ft before the glide-path origin and along falls down the runway, so
    // touchdownAlong runs from 0 at the threshold to -10500 at the far end, or from 750 to -9750
    // in rwyAlong.
    EXPECT_EQ(fs.touchdownAlong, along - 750);
    EXPECT_EQ(fs.touchdownCross, cross);
  }
}

TEST_F(Touchdown, RollOut) {
  struct Case {
    const char* name;
    float along;
    float cross;
    float airspeed;
    bool missed;
    int code;
  };
  // The runway limits are those of the contact, but leaving them now gives 9 instead of 7. Being
  // outside is tested before having stopped, so standing still at -9800 is 9 and not 0.
  const Case cases[] = {
      {"rolling inside goes on", -3000, 20, 60, false, rolls},
      {"at the far end exactly goes on", -9750, 0, 60, false, rolls},
      {"past the far end", -9750.5f, 0, 60, false, 9},
      {"offset exactly 100 goes on", -3000, -100, 60, false, rolls},
      {"off the right side", -3000, 100.5f, 60, false, 9},
      {"off the left side", -3000, -100.5f, 60, false, 9},
      {"stopped inside", -3000, 20, 0, false, 0},
      {"stopped past the far end", -9800, 0, 0, false, 9},
      {"stopped before the glide-path origin", 500, 0, 0, false, 0},
      {"still moving a little", -3000, 0, 0.1f, false, rolls},
      {"missed approach after contact changes nothing", -3000, 0, 60, true, rolls},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs = FlightState{};
    fs.outcome = -1;
    fs.flag(Flag::onGround) = 1;
    fs.flag(Flag::missedApproach) = c.missed ? 1 : 0;
    // Differs from what a new contact would store, -3000 - 750 = -3750 in most cases, so a second
    // recording would show.
    fs.touchdownAlong = -1000;
    fs.altitude = 0;
    fs.rwyAlong = c.along;
    fs.rwyCross = c.cross;
    fs.airspeed = c.airspeed;
    EXPECT_EQ(checkApproachEnd(fs), c.code != rolls);
    EXPECT_EQ(fs.outcome, c.code);
    EXPECT_EQ(fs.touchdownAlong, -1000);  // the touchdown point is kept
  }
}

TEST_F(Touchdown, ContactInsideThenRollPastTheEnd) {
  soundContact();
  fs.rwyAlong = -9000;
  EXPECT_FALSE(checkApproachEnd(fs));
  EXPECT_EQ(fs.touchdownAlong, -9750);
  // One foot past the far end: -9751 - 750 = -10501. The first call has set onGround, so this pass
  // is graded as roll-out, code 9; a first contact here would be code 7.
  fs.rwyAlong = -9751;
  EXPECT_TRUE(checkApproachEnd(fs));
  EXPECT_EQ(fs.outcome, 9);
}

TEST_F(Touchdown, MissedApproachInTheAir) {
  struct Case {
    float altitude;
    float pitch;
    int code;
  };
  // The limit is 20 ft, and 20 itself still counts as a successful go-around. The case at 5 ft has
  // pitch 1, which would begin a flare if the missed approach were not handled first.
  const Case cases[] = {{20, 0, 10}, {19.9f, 0, 9}, {3000, 5, 10}, {5, 1, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.altitude);
    fs = FlightState{};
    fs.flag(Flag::missedApproach) = 1;
    fs.altitude = c.altitude;
    fs.pitch = c.pitch;
    EXPECT_TRUE(checkApproachEnd(fs));
    EXPECT_EQ(fs.outcome, c.code);
    EXPECT_EQ(fs.flag(Flag::onGround), 0);
    EXPECT_EQ(fs.flag(Flag::flareStarted), 0);  // ends before any flare
  }
}

TEST_F(Touchdown, FlareDescentRates) {
  struct Case {
    const char* name;
    float pitch;
    float lever;
    float pitchAfter;
    float vertSpeed;
  };
  // Lever 6 is idle: the pitch becomes 1 and the descent 300. Any other lever tried here descends
  // at 1800 and caps the pitch at 2, so 7 becomes 2 while 1.5 stays.
  const Case cases[] = {
      {"idle at pitch 1", 1, 6, 1, -300},
      {"idle pulls a high pitch to 1", 5, 6, 1, -300},
      {"thrust at pitch 1", 1, 4, 1, -1800},
      {"thrust at pitch 1.5 keeps it", 1.5f, 4, 1.5f, -1800},
      {"thrust at pitch 2", 2, 4, 2, -1800},
      {"thrust caps the pitch at 2", 7, 1, 2, -1800},
      {"reverse counts as thrust", 0.5f, 7, 0.5f, -1800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs = FlightState{};
    fs.altitude = 60;
    fs.pitch = c.pitch;
    fs.pitchRow = 3;
    fs.thrustLever = c.lever;
    // A climb no case expects, so the rate must have been written by the call.
    fs.vertSpeed = 500;
    EXPECT_FALSE(checkApproachEnd(fs));
    EXPECT_EQ(fs.flag(Flag::flareStarted), 1);
    EXPECT_EQ(fs.flareAltitude, 60);
    EXPECT_EQ(fs.pitch, c.pitchAfter);
    EXPECT_EQ(fs.vertSpeed, c.vertSpeed);
    // The pitch marker moves to row 1 only checked where the pitch was changed; elsewhere its row
    // is left open.
    if (c.pitchAfter != c.pitch) {
      EXPECT_EQ(fs.pitchRow, 1);
    }
  }
}

TEST_F(Touchdown, FlareAltitudeIsThatOfTheFirstFlarePass) {
  fs.altitude = 75;
  fs.pitch = 1;
  fs.thrustLever = 6;
  EXPECT_FALSE(checkApproachEnd(fs));
  // Lower, but the flare has already begun, so the recorded 75 must not be replaced.
  fs.altitude = 60;
  EXPECT_FALSE(checkApproachEnd(fs));
  EXPECT_EQ(fs.flareAltitude, 75);

  // A level nose keeps the flare begun; a nose-down pitch cancels it.
  fs.pitch = 0;
  // An arbitrary rate: at pitch 0 the pass must not set the descent, though the flare stays begun.
  fs.vertSpeed = 123;
  EXPECT_FALSE(checkApproachEnd(fs));
  EXPECT_EQ(fs.flag(Flag::flareStarted), 1);
  EXPECT_EQ(fs.vertSpeed, 123);
  fs.pitch = -1;
  EXPECT_FALSE(checkApproachEnd(fs));
  EXPECT_EQ(fs.flag(Flag::flareStarted), 0);

  // A new flare after the cancellation records its own altitude.
  fs.altitude = 40;
  fs.pitch = 1;
  EXPECT_FALSE(checkApproachEnd(fs));
  EXPECT_EQ(fs.flareAltitude, 40);
}

TEST_F(Touchdown, LevelApproachWithoutFlareChangesNothing) {
  fs.altitude = 300;
  fs.pitch = 0;
  // Distinct values in rate and marker row show that a pass without flare, contact or missed
  // approach writes neither.
  fs.vertSpeed = -700;
  fs.pitchRow = 2;
  EXPECT_FALSE(checkApproachEnd(fs));
  EXPECT_EQ(fs.flag(Flag::flareStarted), 0);
  EXPECT_EQ(fs.flareAltitude, 0);
  EXPECT_EQ(fs.vertSpeed, -700);
  EXPECT_EQ(fs.pitchRow, 2);
}

}  // namespace
}  // namespace flightsim
