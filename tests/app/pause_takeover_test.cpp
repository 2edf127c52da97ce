// Taking over a replay from its pause in a real terminal: the game key
// typed while the pause card is up is the take-over key of the pass on
// screen, so the player flies from the very next pass.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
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

// The pass the replay's row (the pane's last) shows, 0 when it shows none.
std::uint64_t rowPass(TmuxPane& pane) {
  const std::string row = pane.at(24, 0, 20);
  if (!row.starts_with("REPLAY ")) return 0;
  return std::strtoull(row.c_str() + 7, nullptr, 10);
}

bool paused(TmuxPane& pane) {
  return pane.text().find("PAUSED") != std::string::npos;
}

// Paused at --until, one pass back (still paused), then a game key: the
// new file's take-over is at the pass on screen plus one, and up to there
// it holds the original's keys.
TEST(PauseTakeOver, AGameKeyInThePauseTakesOverAtThePassOnScreen) {
  TempDir dir;
  const std::string d = dir.path().string();
  flightsim::testing::DebriefPlan plan;
  flightsim::testing::FakeConsole con;
  con.captureBytes = false;
  ASSERT_EQ(flightsim::testing::recordPilotFlight(plan, 3, con, dir / "landing.flight"),
            Ending::outcome(0));

  TmuxPane pane(80, 25);
  pane.start("cd " + shQuote(d) + "; LC_ALL=C.UTF-8 XDG_STATE_HOME=" + shQuote(d + "/state") + " " +
             binary() +
             " --replay landing.flight --from en-route --until gate --pace 0.02; echo EXIT=$? > " +
             pane.file("status") + "; exec sleep 600");
  ASSERT_TRUE(waitFor([&] { return paused(pane) && rowPass(pane) > 0; }, 60s)) << pane.text();
  const std::uint64_t until = rowPass(pane);
  pane.type(",");
  ASSERT_TRUE(waitFor([&] { return rowPass(pane) == until - 1 && paused(pane); })) << pane.text();
  const std::uint64_t onScreen = rowPass(pane);
  pane.type("4");
  ASSERT_TRUE(waitFor([&] { return pane.at(24, 0, 21) == "YOU HAVE THE CONTROLS"; }))
      << pane.text();
  EXPECT_FALSE(paused(pane)) << pane.text();
  pane.press("Escape");
  ASSERT_TRUE(waitFor([&] { return pane.text().find("(Y/N)") != std::string::npos; }))
      << pane.text();
  pane.type("y");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=3\n");

  std::vector<std::filesystem::path> made;
  for (const auto& e : std::filesystem::directory_iterator(d + "/state/flightsim/flights"))
    made.push_back(e.path());
  ASSERT_EQ(made.size(), 1u);
  const Flight original = flightsim::testing::readBack(dir / "landing.flight");
  const Flight taken = flightsim::testing::readBack(made[0]);
  ASSERT_EQ(taken.takeovers.size(), 1u);
  EXPECT_EQ(taken.takeovers[0], onScreen + 1);
  std::vector<RecordedKey> expected;
  for (const RecordedKey& k : original.keys)
    if (k.pass <= onScreen) expected.push_back(k);
  ASSERT_FALSE(expected.empty());
  ASSERT_GE(taken.keys.size(), expected.size());
  EXPECT_EQ(std::vector<RecordedKey>(taken.keys.begin(), taken.keys.begin() + expected.size()),
            expected);
  // The take-over key is not the player's first: it was not acted on.
  for (std::size_t i = expected.size(); i < taken.keys.size(); ++i)
    EXPECT_GT(taken.keys[i].pass, onScreen) << taken.keys[i].key;
}

}  // namespace
}  // namespace flightsim::apptest
