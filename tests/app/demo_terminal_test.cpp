// The demo flight and the practice starts of the real binary in a real
// terminal: the demo lands, a key takes it over, the practice starts hand
// over with the whole picture, and what they record replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/TmuxPane.h"
#include "recorder/FlightFixtures.h"
#include "recorder/FlightReader.h"
#include "support/DebriefFlight.h"
#include "support/FlightFile.h"

namespace flightsim::apptest {
namespace {

using namespace std::chrono_literals;
using flightsim::testing::TempDir;

// Starts the binary in dir with args, recording into the pane's own state
// directory unless args say where; its exit status goes to the file status.
void startIn(TmuxPane& pane, const std::string& dir, const std::string& args) {
  pane.start("cd " + shQuote(dir) + "; LC_ALL=C.UTF-8 " + binary() + " " + args +
             "; echo EXIT=$? > " + pane.file("status") + "; exec sleep 600");
}

// Presses a key once a pass or so, far enough apart that no press is taken
// for a repeat of the one before.
void pressApart(TmuxPane& pane, const std::string& key, int times) {
  for (int i = 0; i < times; ++i) {
    pane.type(key);
    std::this_thread::sleep_for(150ms);
  }
}

// The keys and answers the program's autopilot gives on seed's flight to
// the approach at freq, flown in this process.
Flight autopilotFlight(std::uint64_t seed, float freq) {
  TempDir dir;
  flightsim::testing::DebriefPlan plan;
  plan.approach = freq;
  flightsim::testing::FakeConsole con;
  con.captureBytes = false;
  flightsim::testing::recordPilotFlight(plan, seed, con, dir / "pilot.flight");
  return flightsim::testing::readBack(dir / "pilot.flight");
}

std::vector<RecordedKey> keysBefore(const Flight& f, std::uint64_t pass) {
  std::vector<RecordedKey> out;
  for (const RecordedKey& k : f.keys)
    if (k.pass < pass) out.push_back(k);
  return out;
}

// At 80x24 there is no row to spare: the demo flies the autopilot's own
// flight to its report, status 0, the terminal restored; its file says it
// was the demo and holds the autopilot's keys and answers.
TEST(DemoTerminal, TheDemoLandsAndGivesTheTerminalBack) {
  TempDir dir;
  const std::string d = dir.path().string();
  TmuxPane pane(80, 24);
  startIn(pane, d, "--demo --pace 0 --seed 3 --record d.flight");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=0\n");
  const std::string text = pane.text();
  EXPECT_NE(text.find("YOU MADE IT"), std::string::npos) << text;
  EXPECT_EQ(text.find("DEMO"), std::string::npos) << text;
  // Below the report, once the terminal is given back: the card's summary.
  const std::size_t card = text.find(
      "Approach card 100/100: 1000 ft stable, 500 ft stable, "
      "touchdown smooth\n");
  EXPECT_NE(card, std::string::npos) << text;
  EXPECT_GT(card, text.find("YOU MADE IT")) << text;
  expectTerminalRestored(pane);

  const Flight demo = flightsim::testing::readBack(dir / "d.flight");
  EXPECT_EQ(demo.header.start, StartPoint::demo);
  EXPECT_EQ(demo.header.approach, 112.8f);
  EXPECT_TRUE(demo.takeovers.empty());
  ASSERT_TRUE(demo.end);
  EXPECT_EQ(demo.end->ending, Ending::outcome(0));
  // The card's score, graded as it flew, before the end.
  ASSERT_TRUE(demo.score);
  EXPECT_EQ(*demo.score, (ScoreEvent{demo.end->pass, 100}));
  const Flight pilot = autopilotFlight(3, 112.8f);
  EXPECT_EQ(demo.keys, pilot.keys);
  EXPECT_EQ(demo.answers, pilot.answers);
  EXPECT_EQ(demo.end, pilot.end);
}

// With --vt52 the demo adds nothing to the console's stream: its replay
// sends exactly the same bytes.
TEST(DemoTerminal, Vt52DemoSendsOnlyTheGamesBytesAndReplays) {
  TempDir dir;
  const std::string d = dir.path().string();
  TmuxPane pane(80, 24);
  startIn(pane, d, "--demo --approach 115.9 --vt52 --pace 0 --seed 4 --record d.flight > out1");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=0\n");
  std::remove(pane.file("status").c_str());
  startIn(pane, d, "--replay d.flight --vt52 --pace 0 --no-record > out2");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=0\n");
  const std::string out1 = readFile(d + "/out1");
  const std::string out2 = readFile(d + "/out2");
  EXPECT_GT(out1.size(), 10000u);
  EXPECT_TRUE(out1 == out2)
      << "the streams differ from byte "
      << std::mismatch(out1.begin(), out1.end(), out2.begin(), out2.end()).first - out1.begin();
  EXPECT_EQ(out1.find("DEMO"), std::string::npos);
  EXPECT_EQ(out1.find("Approach card"), std::string::npos);
  EXPECT_EQ(out2.find("REPLAY"), std::string::npos);
  EXPECT_NE(out1.find("YOU MADE IT"), std::string::npos);
}

// The pass the demo's row says it is at (after the autopilot's caption),
// and the furthest it has flown; 0 when the row shows none.
std::uint64_t demoRowPass(TmuxPane& pane) {
  const std::string row = pane.at(24, 0, 40);
  if (!row.starts_with("DEMO ")) return 0;
  return std::strtoull(row.c_str() + 22, nullptr, 10);
}
std::uint64_t demoRowFront(TmuxPane& pane) {
  const std::string row = pane.at(24, 22, 20);
  const std::size_t slash = row.find('/');
  return slash == std::string::npos ? 0 : std::strtoull(row.c_str() + slash + 1, nullptr, 10);
}

int radial(TmuxPane& pane) {
  return std::atoi(pane.at(18, 39, 3).c_str());
}

// A key during the demo takes the controls and is not acted on (here A,
// which would set the radial to the one the aircraft is on); from then on
// only the player's keys fly, and the file says where they begin.
TEST(DemoTerminal, AKeyTakesTheDemoOverAndOnlyThePlayersKeysFlyAfter) {
  TempDir dir;
  const std::string d = dir.path().string();
  TmuxPane pane(80, 25);
  startIn(pane, d, "--demo --pace 0.05 --seed 3 --record d.flight");
  // The caption under the picture says what the autopilot does.
  ASSERT_TRUE(waitFor([&] { return pane.at(24, 0, 5) == "DEMO "; })) << pane.text();
  // Then where the demo stands, and the key card's key.
  ASSERT_TRUE(waitFor([&] { return demoRowPass(pane) > 0; })) << pane.text();
  EXPECT_EQ(pane.at(24, 74, 6), "? KEYS") << pane.text();
  // En route, the station tuned and the gate radial selected.
  ASSERT_TRUE(waitFor([&] { return pane.at(3, 68, 9) == "VLF OMEGA" && radial(pane) == 341; }, 40s))
      << pane.text();
  pane.type("a");
  ASSERT_TRUE(waitFor([&] { return pane.at(24, 0, 21) == "YOU HAVE THE CONTROLS"; }))
      << pane.text();
  // A few passes on: the A did nothing, and nothing else flies.
  const std::string clock = pane.at(0, 66, 6);
  ASSERT_TRUE(waitFor([&] { return pane.at(0, 66, 6) != clock; })) << pane.text();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(radial(pane), 341) << "the take-over key acted\n" << pane.text();
  // The player puts the nose down into the ground.
  pressApart(pane, "8", 20);
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=0\n");
  EXPECT_NE(pane.text().find("YOU FLEW INTO THE GROUND"), std::string::npos) << pane.text();
  expectTerminalRestored(pane);

  const Flight demo = flightsim::testing::readBack(dir / "d.flight");
  EXPECT_EQ(demo.header.start, StartPoint::demo);
  ASSERT_EQ(demo.takeovers.size(), 1u);
  const std::uint64_t from = demo.takeovers[0];
  // Before the take-over the autopilot's keys, the pass of the A included;
  // from it on the player's 8s alone.
  EXPECT_EQ(keysBefore(demo, from), keysBefore(autopilotFlight(3, 112.8f), from));
  std::size_t players = 0;
  for (const RecordedKey& k : demo.keys) {
    if (k.pass < from) continue;
    EXPECT_EQ(k.key, '8') << "pass " << k.pass;
    ++players;
  }
  EXPECT_GT(players, 0u);
  for (const RecordedAnswer& a : demo.answers) EXPECT_LT(a.pass, from);
  ASSERT_TRUE(demo.end);
  EXPECT_EQ(demo.end->ending, Ending::outcome(1));
  // The flight taken over replays to its end.
  flightsim::testing::FakeConsole again;
  const flightsim::testing::Replayed r = flightsim::testing::replayOn(demo, again);
  EXPECT_EQ(r.ending, Ending::outcome(1));
  EXPECT_EQ(r.passes, demo.end->pass);
}

// Paused en route, ten passes back twice and one more: the row follows
// while the furthest pass stays, the keys take no controls and nothing of
// them is recorded; a key then takes over there, and the demo's file is cut
// back to it: the autopilot's keys before it, the take-over, the player's.
TEST(DemoTerminal, TakeOverAfterGoingBackCutsTheDemosFileBackThere) {
  TempDir dir;
  const std::string d = dir.path().string();
  TmuxPane pane(80, 25);
  startIn(pane, d, "--demo --pace 0.05 --seed 3 --record d.flight");
  ASSERT_TRUE(waitFor([&] { return pane.at(3, 68, 9) == "VLF OMEGA"; }, 40s)) << pane.text();
  const std::uint64_t start = demoRowPass(pane);
  ASSERT_TRUE(waitFor([&] { return demoRowPass(pane) >= start + 30; }, 40s)) << pane.text();
  pane.type("P");
  ASSERT_TRUE(waitFor([&] { return pane.text().find("PAUSED") != std::string::npos; }))
      << pane.text();
  const std::uint64_t paused = demoRowPass(pane);
  EXPECT_EQ(demoRowFront(pane), paused) << pane.text();
  pane.type("<");
  ASSERT_TRUE(waitFor([&] { return demoRowPass(pane) == paused - 10; })) << pane.text();
  pane.type("<");
  ASSERT_TRUE(waitFor([&] { return demoRowPass(pane) == paused - 20; })) << pane.text();
  pane.type(",");
  ASSERT_TRUE(waitFor([&] { return demoRowPass(pane) == paused - 21; })) << pane.text();
  EXPECT_EQ(demoRowFront(pane), paused) << pane.text();
  EXPECT_NE(pane.text().find("PAUSED"), std::string::npos) << "still paused\n" << pane.text();
  EXPECT_EQ(pane.at(24, 0, 5), "DEMO ") << pane.text();
  const std::uint64_t back = demoRowPass(pane);
  pane.type("P");
  pane.type("4");
  ASSERT_TRUE(waitFor([&] { return pane.at(24, 0, 21) == "YOU HAVE THE CONTROLS"; }))
      << pane.text();
  pane.press("Escape");
  ASSERT_TRUE(waitFor([&] { return pane.text().find("(Y/N)") != std::string::npos; }))
      << pane.text();
  pane.type("y");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=3\n");
  expectTerminalRestored(pane);

  const Flight demo = flightsim::testing::readBack(dir / "d.flight");
  EXPECT_EQ(demo.header.start, StartPoint::demo);
  ASSERT_EQ(demo.takeovers.size(), 1u);
  const std::uint64_t t = demo.takeovers[0];
  EXPECT_GT(t, back);
  EXPECT_LT(t, paused);
  // The autopilot's keys before the take-over, nothing of theirs after it,
  // and none of the replay keys.
  EXPECT_EQ(keysBefore(demo, t), keysBefore(autopilotFlight(3, 112.8f), t));
  for (const RecordedKey& k : demo.keys) {
    EXPECT_EQ(std::string(",.<>[]").find(k.key), std::string::npos) << "pass " << k.pass;
    if (k.pass >= t) {
      EXPECT_EQ(k.key, '4') << "pass " << k.pass;
    }
  }
  for (const RecordedAnswer& a : demo.answers) EXPECT_LT(a.pass, t);
  ASSERT_TRUE(demo.end);
  EXPECT_EQ(demo.end->ending.kind, Ending::Kind::interrupted);
  flightsim::testing::expectReplaysToItsEnd(demo);
  // The file written anew took the old one's place: nothing else is left.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"d.flight"}));
}

// Stopped by a signal after going back on the approach, the demo's file is
// cut back to the pass on screen; where no file can be made beside it (every
// hidden name taken), it is written again in place. The program says so,
// and then, as after any flight, the card of what the file holds.
TEST(DemoTerminal, StoppedAfterGoingBackTheFileEndsThereAndTheNoteComesBeforeTheCard) {
  TempDir dir;
  const std::string d = dir.path().string();
  std::FILE* taken = std::fopen((dir / ".d.flight.new").c_str(), "w");
  ASSERT_NE(taken, nullptr);
  std::fclose(taken);
  for (int n = 2; n <= 100; ++n) {
    taken = std::fopen((dir / (".d.flight.new" + std::to_string(n))).c_str(), "w");
    ASSERT_NE(taken, nullptr);
    std::fclose(taken);
  }
  TmuxPane pane(80, 25);
  startIn(pane, d, "--demo --pace 0.05 --seed 3 --record d.flight");
  // On the approach, captured: the flight has a card.
  ASSERT_TRUE(
      waitFor([&] { return pane.at(24, 0, 80).find("  APPROACH  ") != std::string::npos; }, 60s))
      << pane.text();
  const std::uint64_t onFinal = demoRowPass(pane);
  ASSERT_TRUE(waitFor([&] { return demoRowPass(pane) >= onFinal + 20; }, 40s)) << pane.text();
  pane.type("P");
  ASSERT_TRUE(waitFor([&] { return pane.text().find("PAUSED") != std::string::npos; }))
      << pane.text();
  const std::uint64_t paused = demoRowPass(pane);
  pane.type("<");
  ASSERT_TRUE(waitFor([&] { return demoRowPass(pane) == paused - 10; })) << pane.text();
  pane.press("C-c");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=130\n");
  expectTerminalRestored(pane);
  const std::string text = pane.text();
  // (The terminal wraps the note.)
  const std::size_t note =
      text.find("flightsim: d.flight holds this flight, written again in its place");
  const std::size_t card = text.find("Approach card ");
  EXPECT_NE(note, std::string::npos) << text;
  EXPECT_NE(card, std::string::npos) << text;
  EXPECT_LT(note, card) << text;

  const Flight demo = flightsim::testing::readBack(dir / "d.flight");
  ASSERT_TRUE(demo.end);
  EXPECT_EQ(demo.end->pass, paused - 10);
  EXPECT_EQ(demo.end->ending, Ending::interrupted(130));
  EXPECT_TRUE(demo.takeovers.empty());
  EXPECT_EQ(keysBefore(demo, paused), keysBefore(autopilotFlight(3, 112.8f), paused - 10));
  flightsim::testing::expectReplaysToItsEnd(demo);
}

// A replay says it is one on the spare row, as the demo does, and who has
// the controls once a key took them; at 80x24 the picture gets nothing.
TEST(ReplayTerminal, TheRowSaysReplayThenYouHaveTheControls) {
  TempDir dir;
  const std::string d = dir.path().string();
  TmuxPane pane(80, 25);
  startIn(pane, d, "--demo --approach 115.9 --pace 0 --seed 3 --record d.flight");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=0\n");
  std::remove(pane.file("status").c_str());
  startIn(pane, d, "--replay d.flight --pace 0.05 --no-record");
  // Before the first pass: where the flight started, the passes of all and
  // the first event.
  ASSERT_TRUE(waitFor([&] { return pane.at(24, 0, 21) == "REPLAY DEMO 115.9  0/"; }))
      << "the replay's row\n"
      << pane.text();
  EXPECT_NE(pane.at(24, 0, 74).find("  NEXT: BRAKES RELEASED  x1"), std::string::npos)
      << pane.text();
  // The key card's key stays on the right of the row.
  EXPECT_EQ(pane.at(24, 74, 6), "? KEYS") << pane.text();
  // Past the briefing, whose pauses drop what is typed: the pass, the phase
  // and the next event.
  ASSERT_TRUE(waitFor([&] { return pane.at(3, 68, 9) == "VLF OMEGA"; }, 40s))
      << "the flight panel\n"
      << pane.text();
  ASSERT_TRUE(waitFor([&] {
    const std::string row = pane.at(24, 0, 74);
    return row.starts_with("REPLAY DEMO 115.9  ") &&
           (row.find("  EN ROUTE  NEXT: ") != std::string::npos ||
            row.find("  APPROACH  NEXT: ") != std::string::npos);
  })) << pane.text();
  pane.type("a");
  ASSERT_TRUE(waitFor([&] {
    return pane.at(24, 0, 40) == "YOU HAVE THE CONTROLS                   ";
  })) << "the row after the take-over\n"
      << pane.text();
  pane.press("Escape");
  ASSERT_TRUE(waitFor([&] {
    return pane.text().find("QUIT THE FLIGHT? (Y/N)") != std::string::npos;
  })) << pane.text();
  pane.type("y");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=3\n");
  expectTerminalRestored(pane);

  // A flight flown from the briefing, replayed at 80x24 to its end: no row
  // to spare, nothing added.
  TmuxPane small(80, 24);
  startIn(small, d, "--replay d.flight --pace 0 --no-record");
  EXPECT_EQ(statusOf(small, "status"), "EXIT=0\n");
  EXPECT_NE(small.text().find("YOU MADE IT"), std::string::npos) << small.text();
  EXPECT_EQ(small.text().find("REPLAY"), std::string::npos) << small.text();
}

// From final: the approach's picture at the hand-over (the radar altimeter
// reads), told what to do; with no keys the aircraft flies into the
// ground, an ordinary report. The file starts at final with no keys.
TEST(PracticeTerminal, FromFinalThePictureIsTheApproachAndNoKeysCrash) {
  TempDir dir;
  const std::string d = dir.path().string();
  TmuxPane pane(80, 25);
  startIn(pane, d, "--start final --seed 3 --pace 0.08 --record f.flight");
  ASSERT_TRUE(waitFor([&] {
    return pane.at(24, 0, 38) == "PRACTICE: HOLD THE ILS, FLARE AT 70 FT";
  })) << pane.text();
  const int radarAltitude = std::atoi(pane.at(10, 6, 5).c_str());
  EXPECT_GT(radarAltitude, 100) << pane.text();
  EXPECT_LT(radarAltitude, 2000) << pane.text();
  EXPECT_EQ(pane.at(11, 38, 5), "112.8") << pane.text();
  EXPECT_EQ(pane.at(3, 68, 9), "VLF OMEGA") << pane.text();
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=0\n");
  EXPECT_NE(pane.text().find("YOU FLEW INTO THE GROUND DURING FINAL APPROACH."), std::string::npos)
      << pane.text();
  expectTerminalRestored(pane);

  const Flight f = flightsim::testing::readBack(dir / "f.flight");
  EXPECT_EQ(f.header.start, StartPoint::final);
  EXPECT_EQ(f.header.approach, 112.8f);
  EXPECT_TRUE(f.keys.empty());
  ASSERT_EQ(f.takeovers.size(), 1u);
  ASSERT_TRUE(f.capture);
  EXPECT_EQ(f.capture->pass + 1, f.takeovers[0]);
  ASSERT_TRUE(f.end);
  EXPECT_EQ(f.end->ending, Ending::outcome(3));
}

// From the gate: the en-route picture with the DME and the VOR tuned to the
// approach, told where to turn; the player's keys fly from the hand-over.
TEST(PracticeTerminal, FromTheGateThePlayersKeysFly) {
  TempDir dir;
  const std::string d = dir.path().string();
  TmuxPane pane(80, 25);
  startIn(pane, d, "--start gate --approach 115.9 --seed 5 --pace 0.05 --record g.flight");
  ASSERT_TRUE(waitFor([&] {
    return pane.at(24, 0, 39) == "PRACTICE: TURN ONTO 028 ACROSS THE GATE";
  })) << pane.text();
  EXPECT_EQ(pane.at(11, 38, 5), "115.9") << pane.text();
  const double dme = std::atof(pane.at(22, 38, 5).c_str());
  EXPECT_GT(dme, 12) << pane.text();
  EXPECT_LT(dme, 20) << pane.text();
  EXPECT_EQ(pane.at(10, 6, 5), "     ") << "no radar altimeter before the capture\n" << pane.text();
  pressApart(pane, "8", 20);
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=0\n");
  EXPECT_NE(pane.text().find("YOU FLEW INTO THE GROUND"), std::string::npos) << pane.text();
  expectTerminalRestored(pane);

  const Flight f = flightsim::testing::readBack(dir / "g.flight");
  EXPECT_EQ(f.header.start, StartPoint::gate);
  EXPECT_EQ(f.header.approach, 115.9f);
  ASSERT_EQ(f.takeovers.size(), 1u);
  ASSERT_FALSE(f.keys.empty());
  for (const RecordedKey& k : f.keys) {
    EXPECT_EQ(k.key, '8');
    EXPECT_GE(k.pass, f.takeovers[0]);
  }
  ASSERT_TRUE(f.end);
  EXPECT_EQ(f.end->ending, Ending::outcome(1));
}

// count cells of a row of the pane's screen from column, blanks past its end.
std::string cellsOf(const std::vector<std::vector<std::string>>& rows, int row, int column,
                    int count) {
  std::string s;
  for (int c = column; c < column + count; ++c)
    s += row < static_cast<int>(rows.size()) && c < static_cast<int>(rows[row].size())
             ? rows[row][c]
             : " ";
  return s;
}

// From the gate the row tells the gate's task until the ILS has the
// aircraft, then the final's, with the radar altimeter reading on the same
// picture. Flown by the row's words, reading the pane: nothing until the lamp
// under MARKER lights, then onto the row's course with the rudder centred.
TEST(PracticeTerminal, FromTheGateTheRowTurnsToTheFinalsAtTheCapture) {
  TempDir dir;
  const std::string d = dir.path().string();
  TmuxPane pane(80, 25);
  startIn(pane, d, "--start gate --approach 115.9 --seed 5 --pace 0.2 --record g.flight");
  const std::string gateRow = "PRACTICE: TURN ONTO 028 ACROSS THE GATE";
  const std::string finalRow = "PRACTICE: HOLD THE ILS, FLARE AT 70 FT";
  ASSERT_TRUE(waitFor([&] { return pane.at(24, 0, 39) == gateRow; })) << pane.text();
  EXPECT_EQ(pane.at(10, 6, 5), "     ") << pane.text();

  bool lamp = false;
  std::string lastPicture;
  std::vector<std::vector<std::string>> captured;
  const bool rowChanged = waitFor(
      [&] {
        const auto rows = pane.screen();
        const std::string row = cellsOf(rows, 24, 0, 39);
        if (row.starts_with(finalRow)) {
          captured = rows;
          return true;
        }
        EXPECT_EQ(row, gateRow);
        // One key a picture, acted on as a player would.
        std::string picture;
        for (int r = 0; r < 24; ++r) picture += cellsOf(rows, r, 0, 80);
        if (picture == lastPicture) return false;
        lastPicture = picture;
        const std::vector<std::string> reverse = pane.reverseMap();
        lamp = lamp || (reverse.size() > 18 && reverse[18].size() > 21 && reverse[18][21] == '#');
        if (!lamp) return false;
        int error = 28 - std::atoi(cellsOf(rows, 1, 39, 3).c_str());
        if (error > 180) error -= 360;
        if (error <= -180) error += 360;
        int needle = -1;
        for (int c = 32; c <= 48 && needle < 0; ++c)
          if (cellsOf(rows, 7, c, 1) == "\u2502") needle = c;
        const int rudder = (needle - 40) / 2;
        const int want = error >= 10 ? 2 : error <= -10 ? -2 : error > 0 ? 1 : error < 0 ? -1 : 0;
        if (needle >= 0 && rudder != want) pane.type(want == 0 ? "5" : want > rudder ? "6" : "4");
        return false;
      },
      60s);
  ASSERT_TRUE(rowChanged) << (lamp ? "lamp seen\n" : "no lamp\n") << pane.text();
  // The row changed with the picture that shows the capture.
  EXPECT_GT(std::atoi(cellsOf(captured, 10, 6, 5).c_str()), 100) << pane.text();
  EXPECT_EQ(cellsOf(captured, 1, 39, 3), " 28") << pane.text();
  // And it stays so, pass after pass, the player's keys flying on.
  pressApart(pane, "8", 3);
  EXPECT_EQ(pane.at(24, 0, 38), finalRow) << pane.text();
  pressApart(pane, "8", 17);
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=0\n");
  expectTerminalRestored(pane);

  const Flight f = flightsim::testing::readBack(dir / "g.flight");
  ASSERT_EQ(f.takeovers.size(), 1u);
  ASSERT_TRUE(f.capture);
  EXPECT_GE(f.capture->pass, f.takeovers[0]);
  ASSERT_TRUE(f.end);
  EXPECT_EQ(f.end->ending, Ending::outcome(3));
}

// With --vt52 nothing of the way there goes out but its last picture,
// painted whole; the practice file replays byte for byte, and in this
// process to the same end on the same screen.
TEST(PracticeTerminal, Vt52PracticeStartReplaysByteForByte) {
  TempDir dir;
  const std::string d = dir.path().string();
  TmuxPane pane(80, 24);
  startIn(pane, d,
          "--start final --approach 112.2 --vt52 --pace 0 --seed 9 --record f.flight > out1");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=0\n");
  std::remove(pane.file("status").c_str());
  startIn(pane, d, "--replay f.flight --vt52 --pace 0 --no-record > out2");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=0\n");
  const std::string out1 = readFile(d + "/out1");
  const std::string out2 = readFile(d + "/out2");
  EXPECT_TRUE(out1 == out2)
      << "the streams differ from byte "
      << std::mismatch(out1.begin(), out1.end(), out2.begin(), out2.end()).first - out1.begin();

  const Flight f = flightsim::testing::readBack(dir / "f.flight");
  flightsim::testing::FakeConsole again;
  const flightsim::testing::Replayed r = flightsim::testing::replayOn(f, again);
  ASSERT_TRUE(f.end);
  EXPECT_EQ(r.ending, f.end->ending);
  EXPECT_EQ(r.ending, Ending::outcome(3));
  // The stream is the game's from the hand-over on, nothing before it: the
  // briefing's clearance never went out.
  EXPECT_NE(out1.find(again.bytes), std::string::npos);
  EXPECT_LT(out1.find(again.bytes), 16u);
  EXPECT_EQ(out1.find("KORVAN"), std::string::npos);
}

}  // namespace
}  // namespace flightsim::apptest
