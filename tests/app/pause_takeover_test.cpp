// Taking over a replay from its pause in a real terminal: the game key
// typed while the pause card is up is the take-over key of the pass on
// screen, so the player flies from the very next pass.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/TakeOverPane.h"
#include "app/TmuxPane.h"
#include "recorder/FlightFixtures.h"
#include "recorder/FlightReader.h"
#include "support/DebriefFlight.h"
#include "support/FlightFile.h"

namespace flightsim::apptest {
namespace {

using namespace std::chrono_literals;
using flightsim::testing::TempDir;

bool paused(TmuxPane& pane) {
  return pane.text().find("PAUSED") != std::string::npos;
}

// Paused at --until, one pass back (still paused), then a game key: the
// new file's take-over is at the pass on screen plus one, and up to there
// it holds the original's keys.
TEST(PauseTakeOver, AGameKeyInThePauseTakesOverAtThePassOnScreen) {
  TempDir dir;
  const std::string d = dir.path().string();
  recordLanding(dir);

  TmuxPane pane(80, 25);
  startKeepingIn(pane, d, "--replay landing.flight --from en-route --until gate --pace 0.02");
  ASSERT_TRUE(waitFor([&] { return paused(pane) && rowPass(pane) > 0; }, 60s)) << pane.text();
  const std::uint64_t until = rowPass(pane);
  pane.type(",");
  ASSERT_TRUE(waitFor([&] { return rowPass(pane) == until - 1 && paused(pane); })) << pane.text();
  const std::uint64_t onScreen = rowPass(pane);
  pane.type("4");
  ASSERT_TRUE(waitFor([&] { return pane.at(24, 0, 21) == "YOU HAVE THE CONTROLS"; }))
      << pane.text();
  EXPECT_FALSE(paused(pane)) << pane.text();
  const std::optional<Flight> taken = quitAndReadTheFlightMade(pane, d);
  ASSERT_TRUE(taken);
  const Flight original = flightsim::testing::readBack(dir / "landing.flight");
  ASSERT_EQ(taken->takeovers.size(), 1u);
  EXPECT_EQ(taken->takeovers[0], onScreen + 1);
  expectTheOriginalsKeysBefore(original, *taken, onScreen + 1);
  // The take-over key is not the player's first: it was not acted on.
  std::size_t before = 0;
  for (const RecordedKey& k : original.keys)
    if (k.pass <= onScreen) ++before;
  for (std::size_t i = before; i < taken->keys.size(); ++i)
    EXPECT_GT(taken->keys[i].pass, onScreen) << taken->keys[i].key;
}

}  // namespace
}  // namespace flightsim::apptest
