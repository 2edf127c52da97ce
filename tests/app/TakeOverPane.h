#pragma once

// What the tmux tests of a replay's take-over read off the pane and the
// files: the pass the row shows, the flight the take-over made, and its
// keys against the original's.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/TmuxPane.h"
#include "recorder/Flight.h"
#include "recorder/FlightFixtures.h"
#include "support/DebriefFlight.h"
#include "support/FlightFile.h"

namespace flightsim::apptest {

// The pass the replay's row (the pane's last at 80x25) shows, 0 when it
// shows none.
inline std::uint64_t rowPass(TmuxPane& pane) {
  const std::string row = pane.at(24, 0, 20);
  if (!row.starts_with("REPLAY ")) return 0;
  return std::strtoull(row.c_str() + 7, nullptr, 10);
}

// The autopilot's landing at 112.8, seed 3, recorded as dir/landing.flight.
inline void recordLanding(const flightsim::testing::TempDir& dir) {
  flightsim::testing::DebriefPlan plan;
  flightsim::testing::FakeConsole con;
  con.captureBytes = false;
  ASSERT_EQ(flightsim::testing::recordPilotFlight(plan, 3, con, dir / "landing.flight"),
            Ending::outcome(0));
}

// The binary run in home with options, its flights kept under home/state;
// its exit status goes to the pane's file "status".
inline void startKeepingIn(TmuxPane& pane, const std::string& home, const std::string& options) {
  pane.start("cd " + shQuote(home) + "; LC_ALL=C.UTF-8 XDG_STATE_HOME=" + shQuote(home + "/state") +
             " " + binary() + " " + options + "; echo EXIT=$? > " + pane.file("status") +
             "; exec sleep 600");
}

// Escape, then Y: the player quits (status 3). The one flight file the run
// made in home's flights directory, read back; nothing (and a failure)
// when it made none or several.
inline std::optional<Flight> quitAndReadTheFlightMade(TmuxPane& pane, const std::string& home) {
  pane.press("Escape");
  EXPECT_TRUE(waitFor([&] { return pane.text().find("(Y/N)") != std::string::npos; }))
      << pane.text();
  pane.type("y");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=3\n");
  std::vector<std::filesystem::path> made;
  for (const auto& e : std::filesystem::directory_iterator(home + "/state/flightsim/flights"))
    made.push_back(e.path());
  if (made.size() != 1) {
    ADD_FAILURE() << made.size() << " flight files made, not one";
    return std::nullopt;
  }
  return flightsim::testing::readBack(made[0]);
}

// The taken-over flight's keys begin with the original's of the passes
// before `pass`, and there are some.
inline void expectTheOriginalsKeysBefore(const Flight& original, const Flight& taken,
                                         std::uint64_t pass) {
  std::vector<RecordedKey> expected;
  for (const RecordedKey& k : original.keys)
    if (k.pass < pass) expected.push_back(k);
  ASSERT_FALSE(expected.empty());
  ASSERT_GE(taken.keys.size(), expected.size());
  EXPECT_EQ(std::vector<RecordedKey>(taken.keys.begin(), taken.keys.begin() + expected.size()),
            expected);
}

}  // namespace flightsim::apptest
