/*
 * Checks what each departure key changes at each stage of the takeoff, and that it changes nothing
 * else. prepare puts a Sim into a stage, read copies the controls out, and the copy, altered by
 * the expected effect, is compared with the controls after the key. Most cases hand the key
 * straight to decodeDepartureKey; the last two tests run whole passes, to pin where in a pass the
 * key is read and what an interruption arriving with it does.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "departure/DepartureLoop.h"
#include "support/FakeConsole.h"
#include "support/ScriptedRandom.h"

namespace flightsim {
namespace {

using testing::FakeConsole;
using testing::ScriptedRandom;

// What the departure keys can change.
struct Controls {
  // read fills these by position, so the order here must match its list. Since they are all
  // floats, a swapped pair would still compile and compare the wrong controls.
  float thrust, heading, brakesReleased, brakeRow, pitch, pitchRow, flapsLowered, flapsRow, gearRow;
  bool operator==(const Controls&) const = default;
};

Controls read(const Sim& s) {
  return {s.fs.thrustLever, s.fs.heading,       s.dep.brakesReleased, s.dep.brakeRow, s.fs.pitch,
          s.fs.pitchRow,    s.dep.flapsLowered, s.fs.flapsRow,        s.fs.gearRow};
}

// GoogleTest prints a failed comparison through this operator. It finds it by argument lookup, so
// it has to stay in the namespace of Controls. Pairs such as "1/13" are a flag or angle and its
// marker row.
std::ostream& operator<<(std::ostream& o, const Controls& c) {
  return o << "thrust " << c.thrust << " heading " << c.heading << " brakes " << c.brakesReleased
           << "/" << c.brakeRow << " pitch " << c.pitch << "/" << c.pitchRow << " flaps "
           << c.flapsLowered << "/" << c.flapsRow << " gear " << c.gearRow;
}

// The order follows the takeoff, and prepare builds each stage on top of the ones before it; a new
// stage needs its own early return at the right place there.
enum class Stage { brakesSet, rolling, rollingAt50, airborne, climbOut, wheelsUp, cleanClimb };

// Expects a freshly built Sim: it sets flags as the stages advance but clears none, so a second
// call with an earlier stage would leave later flags standing.
void prepare(Sim& s, Stage stage) {
  FlightState& fs = s.fs;
  DepartureState& dep = s.dep;
  fs.thrustLever = 6;
  fs.heading = 75;
  fs.pitchRow = 2;
  fs.flapsRow = 11;
  fs.gearRow = 13;
  dep.brakeRow = 11;
  if (stage == Stage::brakesSet) return;
  dep.brakesReleased = 1;
  dep.brakeRow = 13;
  dep.rollStarted = 1;
  // 50 is the boundary itself, where steering and pitch are still ignored; 120 is clearly above
  // it. The airborne stages overwrite this with 160.
  fs.airspeed = stage == Stage::rollingAt50 ? 50 : 120;
  if (stage == Stage::rolling || stage == Stage::rollingAt50) return;
  // Lifted off with flaps down, full thrust and the nose at 10.
  fs.thrustLever = 1;
  fs.pitch = 10;
  fs.pitchRow = 1;
  dep.flapsLowered = 1;
  fs.flapsRow = 13;
  fs.airspeed = 160;
  fs.altitude = 300;
  dep.airborne = 1;
  if (stage == Stage::airborne) return;
  dep.climbOut = 1;
  if (stage == Stage::climbOut) return;
  fs.gearRow = 11;
  if (stage == Stage::wheelsUp) return;
  // Only the lever row goes back up. flapsLowered stays 1, which is also what the table expects
  // after L retracts the flaps.
  fs.flapsRow = 11;
}

TEST(DepartureKeys, EachKeyInEachStage) {
  struct Case {
    const char* what;
    Stage stage;
    std::string key;
    // Edits the expected controls, which start as a copy of the state before the key. Whatever it
    // leaves alone must therefore stay unchanged: for 8 while airborne it sets pitch from 10 to
    // 20, and the row has to remain 1.
    std::function<void(Controls&)> effect;  // nullptr: nothing changes
  };
  const auto none = nullptr;
  const Case cases[] = {
      // Brakes set, standing still.
      {"F before B does nothing", Stage::brakesSet, "F", none},
      {"B releases the brakes", Stage::brakesSet, "B",
       [](Controls& c) { c.brakesReleased = 1, c.brakeRow = 13; }},
      {"b releases the brakes", Stage::brakesSet, "b",
       [](Controls& c) { c.brakesReleased = 1, c.brakeRow = 13; }},
      {"L lowers the flaps before the roll", Stage::brakesSet, "L",
       [](Controls& c) { c.flapsLowered = 1, c.flapsRow = 13; }},
      {"8 standing still is ignored", Stage::brakesSet, "8", none},
      {"4 standing still is ignored", Stage::brakesSet, "4", none},
      {"W on the runway does nothing", Stage::brakesSet, "W", none},
      {"S on the runway does nothing", Stage::brakesSet, "s", none},
      // Rolling above 50 knots.
      {"F sets full thrust", Stage::rolling, "F", [](Controls& c) { c.thrust = 1; }},
      {"f sets full thrust", Stage::rolling, "f", [](Controls& c) { c.thrust = 1; }},
      {"4 steers left", Stage::rolling, "4", [](Controls& c) { c.heading = 74; }},
      {"6 steers right", Stage::rolling, "6", [](Controls& c) { c.heading = 76; }},
      {"8 raises the nose", Stage::rolling, "8", [](Controls& c) { c.pitch = 10, c.pitchRow = 1; }},
      {"2 raises the nose too", Stage::rolling, "2",
       [](Controls& c) { c.pitch = 10, c.pitchRow = 1; }},
      {"B twice changes nothing", Stage::rolling, "B", none},
      {"l lowers the flaps while rolling", Stage::rolling, "l",
       [](Controls& c) { c.flapsLowered = 1, c.flapsRow = 13; }},
      {"w on the runway does nothing", Stage::rolling, "w", none},
      {"S on the runway does nothing", Stage::rolling, "S", none},
      {"x is no command", Stage::rolling, "x", none},
      {"( is no command", Stage::rolling, "(", none},
      // Exactly 50 knots: steering and pitch still ignored.
      {"4 at 50 knots", Stage::rollingAt50, "4", none},
      {"6 at 50 knots", Stage::rollingAt50, "6", none},
      {"8 at 50 knots", Stage::rollingAt50, "8", none},
      {"2 at 50 knots", Stage::rollingAt50, "2", none},
      {"F at 50 knots acts", Stage::rollingAt50, "F", [](Controls& c) { c.thrust = 1; }},
      // Airborne, before the first climb-out pass has set climbOut.
      {"8 still acts", Stage::airborne, "8", [](Controls& c) { c.pitch = 20; }},
      {"6 still steers", Stage::airborne, "6", [](Controls& c) { c.heading = 76; }},
      {"W not yet", Stage::airborne, "W", none},
      {"L with the wheels down", Stage::airborne, "L", none},
      {"S not yet", Stage::airborne, "S", none},
      // Climb-out, wheels down.
      {"W raises the wheels", Stage::climbOut, "W", [](Controls& c) { c.gearRow = 11; }},
      {"w raises the wheels", Stage::climbOut, "w", [](Controls& c) { c.gearRow = 11; }},
      {"L with the wheels down does nothing", Stage::climbOut, "L", none},
      {"S with the flaps down does nothing", Stage::climbOut, "S", none},
      {"F stops acting", Stage::climbOut, "F", none},
      {"4 stops acting", Stage::climbOut, "4", none},
      {"6 stops acting", Stage::climbOut, "6", none},
      {"8 stops acting", Stage::climbOut, "8", none},
      {"2 stops acting", Stage::climbOut, "2", none},
      {"B changes nothing", Stage::climbOut, "b", none},
      // Climb-out, wheels up.
      {"L retracts the flaps", Stage::wheelsUp, "L", [](Controls& c) { c.flapsRow = 11; }},
      {"l retracts the flaps", Stage::wheelsUp, "l", [](Controls& c) { c.flapsRow = 11; }},
      {"S with the flaps still down", Stage::wheelsUp, "s", none},
      // Climb-out, wheels and flaps up.
      {"S reduces the thrust", Stage::cleanClimb, "S", [](Controls& c) { c.thrust = 4; }},
      {"s reduces the thrust", Stage::cleanClimb, "s", [](Controls& c) { c.thrust = 4; }},
      {"x changes nothing", Stage::cleanClimb, "x", none},
      {"two characters are no key", Stage::cleanClimb, "Ss", none},
  };
  for (const Case& c : cases) {
    // Each case gets its own console and Sim, so no key or flag carries over from the case before.
    FakeConsole fake;
    ScriptedRandom random;
    Sim sim{fake, random};
    prepare(sim, c.stage);
    Controls expected = read(sim);
    // A case given nullptr holds an empty function, which tests false here; calling it would
    // throw.
    if (c.effect) c.effect(expected);
    decodeDepartureKey(sim.fs, sim.dep, c.key);
    EXPECT_EQ(read(sim), expected) << c.what;
    // Decoding a key must write nothing to the console; the changed levers appear at the next
    // refresh.
    EXPECT_EQ(fake.bytes, "") << c.what;
  }
}

TEST(DepartureKeys, PitchClimbsInTensUpTo60AndTheKeyAfterItStartsAfresh) {
  FakeConsole fake;
  ScriptedRandom random;
  Sim sim{fake, random};
  prepare(sim, Stage::rolling);
  // Alternates 8 and 2, as both raise the nose. Six presses take the pitch from 0 to 60 in tens,
  // and the last two must leave it there.
  for (int i = 0; i < 8; ++i) decodeDepartureKey(sim.fs, sim.dep, i % 2 ? "2" : "8");
  EXPECT_EQ(sim.fs.pitch, 60);
  EXPECT_EQ(sim.fs.pitchRow, 1);
  // A key outside the table after a command key: nothing, not a repeat.
  const Controls before = read(sim);
  decodeDepartureKey(sim.fs, sim.dep, "x");
  decodeDepartureKey(sim.fs, sim.dep, "");
  EXPECT_EQ(read(sim), before);
  // The flaps go down once and for good on the runway.
  decodeDepartureKey(sim.fs, sim.dep, "L");
  // With the wheels down a second L must not act as a toggle; retracting needs the wheels up in
  // the climb-out.
  decodeDepartureKey(sim.fs, sim.dep, "L");
  EXPECT_EQ(sim.dep.flapsLowered, 1);
  EXPECT_EQ(sim.fs.flapsRow, 13);
}

TEST(DepartureKeys, ThePassReadsOneKeyAfterTheRefreshAndActsOnIt) {
  FakeConsole fake;
  ScriptedRandom random;
  Sim sim{fake, random};
  prepare(sim, Stage::brakesSet);
  // One key for each pass. The b moves the brake lever to row 13, but only after that pass has
  // refreshed the screen, so its marker appears there on the second pass. The f then acts because
  // the brakes are already released.
  fake.keys = {"b", "f"};
  runDeparturePass(sim, false);
  EXPECT_EQ(sim.dep.brakesReleased, 1);
  EXPECT_EQ(sim.dep.rollStarted, 1);            // the roll starts on the same pass
  EXPECT_EQ(fake.screen.text(13, 75, 1), " ");  // the refresh came before the key
  runDeparturePass(sim, true);
  EXPECT_EQ(sim.fs.thrustLever, 1);
  EXPECT_EQ(fake.screen.text(13, 75, 1), ">");
  EXPECT_EQ(fake.reads, 2);
}

// A key read together with an interruption acts, as it does on replay, where
// the key is in the flight file and the stop is at its pass; nothing of the
// pass runs on after it.
TEST(DepartureInterruption, TheKeyReadWithItActsAndThePassEnds) {
  struct KeyCase {
    const char* key;
    std::function<void(Controls&)> change;
  };
  const KeyCase keyCases[] = {
      {"B", [](Controls& c) { c.brakesReleased = 1, c.brakeRow = 13; }},
      {"F", [](Controls& c) { c.thrust = 1; }},
      {"L", [](Controls& c) { c.flapsLowered = 1, c.flapsRow = 13; }},
  };
  for (const KeyCase& k : keyCases) {
    const char* key = k.key;
    FakeConsole fake;
    ScriptedRandom random{0.75f};
    Sim sim{fake, random};
    prepare(sim, Stage::brakesSet);
    // F does nothing while the brakes are set, so its case starts with them released. The brake
    // row stays at 11, which is harmless here because the expected controls are read after this
    // line.
    sim.dep.brakesReleased = k.key[0] == 'F' ? 1 : 0;
    Controls after = read(sim);
    after.brakesReleased = sim.dep.brakesReleased;
    k.change(after);
    const float clock = sim.fs.clockSec;
    fake.keySource = [&]() -> std::string {
      // Raised inside the read, before the key is returned, so the pass receives the key and the
      // interruption from the same call. Setting it before the pass would not test that pairing.
      fake.interruptWith = 130;
      return key;
    };
    const DeparturePass pass = runDeparturePass(sim, false);
    // Must hold before the ending is compared, since the ending belongs to a pass that ended; a
    // failure here also stops the remaining keys.
    ASSERT_EQ(pass.next, DeparturePass::Next::ended) << key;
    EXPECT_EQ(pass.ending, Ending::interrupted(130)) << key;
    EXPECT_EQ(read(sim), after) << key;
    EXPECT_EQ(sim.fs.clockSec, clock) << key;
    EXPECT_EQ(fake.reads, 1) << key;
  }
}

}  // namespace
}  // namespace flightsim
