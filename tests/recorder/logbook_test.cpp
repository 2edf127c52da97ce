// The logbook: one line a recorded flight, newest first, the damaged ones
// listed as damaged, and "last".
#include "recorder/Logbook.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include "recorder/FlightFixtures.h"

namespace flightsim {
namespace {

using testing::TempDir;
using testing::writeFile;

std::string flight(const char* date, const char* seed, const char* start, const char* events) {
  std::string t = "flightsim-flight 1\nprogram 1.0.0\nseed ";
  t += seed;
  t += "\npace 0.5\nstart ";
  t += start;
  t += "\n";
  if (date) t += std::string("date ") + date + "\n";
  return t + events;
}

// A directory of flights of every kind of end.
struct Fixture {
  TempDir dir;
  Fixture() {
    writeFile(dir / "landed.flight",
              flight("2026-12-01T16:03:22+01:00", "7", "briefing",
                     "key 12 L\ncapture 900 112.8\ntouchdown 1234 -1234.5 -3.5\n"
                     "clock 1234 30331.2\nend 1234 report 0\n"));
    // Earlier in the day by the clock, yet later in time: its zone is
    // further west.
    writeFile(
        dir / "crashed.flight",
        flight("2026-12-01T15:30:00-02:00", "18446744073709551615", "final 115.9",
               "capture 1 115.9\ntouchdown 40 500 120.25\nclock 40 29000\nend 40 report 2\n"));
    // The demo flight, taken over and flown into the ground.
    writeFile(dir / "demo.flight",
              flight("2026-11-30T09:00:06+01:00", "11", "demo 112.8",
                     "key 2 l\nkey 4 b\ntakeover 300\nkey 300 8\nclock 310 29150\n"
                     "end 310 report 1\n"));
    writeFile(dir / "tailstrike.flight",
              flight("2026-11-30T09:00:05+01:00", "3", "briefing",
                     "key 1 B\nkey 40 2\nkey 41 2\nclock 41 28789.2\nend 41 takeoff 1\n"));
    writeFile(dir / "aborted.flight", flight("2026-11-30T09:00:04+01:00", "4", "briefing",
                                             "clock 90 28848\nend 90 abort\n"));
    writeFile(dir / "ctrl-c.flight", flight("2026-11-30T09:00:03+01:00", "5", "gate 109.15",
                                            "key 3 4\nclock 3 36000\nend 3 interrupted 130\n"));
    // Two of one second: the one made later is listed first, whether the
    // file system tells them apart by their making or only by name.
    writeFile(dir / "killed.flight",
              flight("2026-11-30T09:00:02+01:00", "6", "briefing", "key 3 4\nkey 9 6\nkey 1"));
    writeFile(dir / "quit.flight", flight("2026-11-30T09:00:02+01:00", "10", "briefing",
                                          "key 7 b\nclock 7 28748.4\nend 7 quit\n"));
    writeFile(dir / "briefing-only.flight",
              flight("2026-11-30T09:00:00+01:00", "9", "briefing", ""));
    writeFile(dir / "damaged.flight",
              flight("2026-11-30T09:00:01+01:00", "8", "briefing", "key 3 4\nkey 2 6\n"));
    writeFile(dir / "notes.txt", "my best landings\n");
    std::filesystem::create_directory(dir / "old");
    writeFile(dir / ".hidden", "not listed\n");
    // A debrief's outputs beside their flight: not listed either.
    writeFile(dir / "landed.svg", "<svg/>\n");
    writeFile(dir / "landed.csv", "pass\n");
  }
};

TEST(Logbook, EachKindOfFlightAndDamage) {
  Fixture f;
  const Logbook book = readLogbook(f.dir.path(), "1.0.0");
  EXPECT_TRUE(book.error.empty()) << book.error;
  // clang-format off
  const std::vector<std::string> expected = {
      "2026-12-01 15:30  final 115.9        0:04:20        -      -  YOU ACCIDENTLY ...",
      "2026-12-01 16:03  briefing           0:26:31        -      -  YOU MADE IT",
      "2026-11-30 09:00  demo 112.8   yes   0:00:33  0:06:17      -  YOU FLEW INTO T...",
      "2026-11-30 09:00  briefing           0:00:49        -      -  TAKEOFF FAILED:...",
      "2026-11-30 09:00  briefing           0:01:48        -      -  FLIGHT ABORTED",
      "2026-11-30 09:00  gate 109.15        2:01:00        -      -  interrupted: Ct...",
      "2026-11-30 09:00  briefing           0:00:08        -      -  quit by the pla...",
      "2026-11-30 09:00  briefing                 -        -      -  no end recorded...",
      "2026-11-30 09:00  DAMAGED: line 8: pass 2 after pass 3: the passes go backwards",
      "2026-11-30 09:00  briefing                 -        -      -  no end recorded",
      "(no date)         DAMAGED: line 1: not a flight file (its first line is not \"...",
      "(no date)         DAMAGED: a directory, not a flight file",
  };
  const std::vector<std::string> details = {
      "  crashed.flight  seed 18446744073709551615  approach 115.9  touchdown 500 ft short, 120 ft "
      "right  YOU ACCIDENTLY STALLED THE AIRCRAFT DURING FINAL APPROACH",
      "  landed.flight  seed 7  approach 112.8  touchdown 1235 ft inside, 4 ft left  YOU MADE IT",
      "  demo.flight  seed 11  taken over at pass 300  YOU FLEW INTO THE GROUND",
      "  tailstrike.flight  seed 3  TAKEOFF FAILED: THE TAIL-END OF THE FUSELAGE SCRAPED THE RUNWAY",
      "  aborted.flight  seed 4  FLIGHT ABORTED",
      "  ctrl-c.flight  seed 5  interrupted: Ctrl-C (status 130)",
      "  quit.flight  seed 10  quit by the player (status 3)",
      "  killed.flight  seed 6  no end recorded (the file stops at pass 9)",
      "  damaged.flight  seed 8",
      "  briefing-only.flight  seed 9  no end recorded",
      "  notes.txt",
      "  old",
  };
  // clang-format on
  ASSERT_EQ(book.entries.size(), expected.size());
  std::string text = "Flights recorded in " + f.dir.path().string() + ", newest first:\n" +
                     "STARTED           START        OVER    YOURS     AUTO  SCORE  ENDED\n";
  std::string longText = text;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(logbookLine(book.entries[i]), expected[i]) << "line " << i;
    EXPECT_LE(expected[i].size(), 80u);
    EXPECT_EQ(logbookDetails(book.entries[i]), details[i]) << "line " << i;
    text += expected[i] + "\n";
    longText += expected[i] + "\n" + details[i] + "\n";
  }
  // The totals: the damaged files apart, each approach with its attempts
  // (read without scores here, so none has one).
  const std::string totals =
      "Totals: 9 flights (and 3 damaged), 1 landing, flight time 2:41:26\n"
      "APPROACH  ATTEMPTS   BEST   LAST\n"
      "112.8            1      -      -\n"
      "115.9            1      -      -\n";
  text += totals;
  longText += totals;
  EXPECT_EQ(logbookText(book), text);
  EXPECT_EQ(logbookText(book, true), longText);
}

// The player's own time apart from the autopilot's: a demo, the unseen way
// to a practice start, a replayed part before a take-over.
TEST(Logbook, ThePlayersTimeApartFromTheAutopilots) {
  struct Case {
    const char* what;
    const char* start;
    const char* events;
    std::optional<FlightTimes> times;
  };
  const Case cases[] = {
      {"the player's from the briefing", "briefing", "clock 200 30000\nend 200 report 0\n",
       FlightTimes{1260, 0}},
      {"a demo watched to its end", "demo 112.8", "clock 200 30000\nend 200 report 0\n",
       FlightTimes{0, 1260}},
      {"a demo taken over in the flight phase", "demo 112.8",
       "takeover 300\nkey 300 8\nclock 310 29150\nend 310 report 1\n", FlightTimes{33, 377}},
      // 100 departure passes of 1.2 s, then 100 of 3 s from 08:02:00.
      {"taken over in the departure", "briefing",
       "takeover 51\nkey 51 F\nclock 200 29220\nend 200 report 1\n", FlightTimes{360, 120}},
      {"taken over and ended in the departure", "briefing",
       "takeover 51\nkey 51 F\nclock 80 28836\nend 80 takeoff 1\n", FlightTimes{36, 60}},
      {"a practice start, the last hand-over counts", "gate 115.9",
       "takeover 1000\nkey 1000 F\ntakeover 1100\nclock 1199 32000\nend 1199 report 0\n",
       FlightTimes{300, 2960}},
      {"no clock, no times", "briefing", "key 3 F\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult r = readFlightText(flight(nullptr, "7", c.start, c.events), "t");
    ASSERT_TRUE(r) << r.error;
    const std::optional<FlightTimes> t = flightTimes(*r.flight);
    ASSERT_EQ(t.has_value(), c.times.has_value());
    if (!t) continue;
    EXPECT_EQ(t->player, c.times->player);
    EXPECT_EQ(t->autopilot, c.times->autopilot);
  }
}

// A file this program cannot fly is listed as refused, with why, as the
// replay refuses it.
TEST(Logbook, AStartThatCannotBeFlownIsListedAsRefused) {
  TempDir dir;
  writeFile(dir / "gate.flight", flight("2026-12-01T16:03:22+01:00", "7", "gate 999",
                                        "takeover 9\nkey 9 F\nend 9 quit\n"));
  const Logbook book = readLogbook(dir.path(), {}, [](const FlightHeader& h) -> std::string {
    return h.approach == 999 ? "no approach at 999" : "";
  });
  ASSERT_EQ(book.entries.size(), 1u);
  EXPECT_EQ(logbookLine(book.entries[0]), "(no date)         DAMAGED: line 5: no approach at 999");
  EXPECT_TRUE(readLogbook(dir.path()).entries[0].read);
}

TEST(Logbook, NoFlights) {
  TempDir dir;
  EXPECT_EQ(logbookText(readLogbook(dir.path())),
            "No flights recorded in " + dir.path().string() + ".\n");
  // A directory never made (nothing recorded yet) is the same.
  const Logbook missing = readLogbook(dir / "never");
  EXPECT_TRUE(missing.error.empty());
  EXPECT_EQ(logbookText(missing), "No flights recorded in " + (dir / "never").string() + ".\n");
  std::string error;
  EXPECT_TRUE(lastFlight(dir / "never", error).empty());
  EXPECT_EQ(error, "no flights recorded in " + (dir / "never").string());
}

TEST(Logbook, ListingTouchesNothing) {
  Fixture f;
  const auto before = testing::snapshot(f.dir.path());
  readLogbook(f.dir.path());
  std::string error;
  lastFlight(f.dir.path(), error);
  EXPECT_EQ(testing::snapshot(f.dir.path()), before);
}

TEST(Logbook, LastIsTheMostRecent) {
  Fixture f;
  std::string error;
  EXPECT_EQ(lastFlight(f.dir.path(), error), f.dir / "crashed.flight") << error;
  writeFile(f.dir / "newest.flight",
            flight("2027-01-01T00:00:00+00:00", "1", "briefing", "key 1 Q\n"));
  EXPECT_EQ(lastFlight(f.dir.path(), error), f.dir / "newest.flight");
}

// When the file was made, where the file system keeps it.
std::optional<std::int64_t> bornAt(const std::filesystem::path& p) {
  struct statx st {};
  if (::statx(AT_FDCWD, p.c_str(), 0, STATX_BTIME, &st) != 0 || (st.stx_mask & STATX_BTIME) == 0)
    return std::nullopt;
  return st.stx_btime.tv_sec * 1000000000LL + st.stx_btime.tv_nsec;
}

// Flights begun in one second: their names (by seed, by clash number) say
// nothing of their order, the files' making does.
TEST(Logbook, WithinOneSecondTheFlightBegunLaterIsNewer) {
  TempDir dir;
  const char* second = "2026-12-01T16:03:22+01:00";
  const char* made[] = {"2026-12-01-160322-seed9.flight", "2026-12-01-160322-seed7.flight",
                        "2026-12-01-160322-seed12.flight", "2026-12-01-160322-seed7-2.flight",
                        "2026-12-01-160322-seed5.flight"};
  for (const char* name : made) {
    writeFile(dir / name, flight(second, "7", "briefing", "key 1 Q\n"));
    const std::optional<std::int64_t> born = bornAt(dir / name);
    if (!born) GTEST_SKIP() << "this file system keeps no creation times";
    // The file system's clock moves in ticks of a few milliseconds: the
    // next file is made in a later tick, as the next flight would be.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
      writeFile(dir / ".tick", "");
      const std::optional<std::int64_t> tick = bornAt(dir / ".tick");
      std::filesystem::remove(dir / ".tick");
      if (tick && *tick > *born) break;
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "waiting for the clock to tick";
    }
  }
  const Logbook book = readLogbook(dir.path());
  ASSERT_EQ(book.entries.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(book.entries[i].name, made[4 - i]) << i;
  std::string error;
  EXPECT_EQ(lastFlight(dir.path(), error), dir / made[4]);
}

// Two flights of one seed in one second: the clash gave the later one the
// next name, and "last" is that one, made when it may.
TEST(Logbook, LastAfterAClashOfNames) {
  TempDir dir;
  const std::string text = flight("2026-12-01T16:03:22+01:00", "7", "briefing", "key 1 Q\n");
  writeFile(dir / "2026-12-01-160322-seed7.flight", text);
  writeFile(dir / "2026-12-01-160322-seed7-2.flight", text);
  std::string error;
  EXPECT_EQ(lastFlight(dir.path(), error), dir / "2026-12-01-160322-seed7-2.flight");
  // Without creation times the clash number alone orders them.
  Logbook book = readLogbook(dir.path());
  for (LogbookEntry& e : book.entries) e.created.reset();
  std::sort(book.entries.begin(), book.entries.end(), newerFlight);
  EXPECT_EQ(book.entries[0].name, "2026-12-01-160322-seed7-2.flight");
  EXPECT_EQ(book.entries[1].name, "2026-12-01-160322-seed7.flight");
}

TEST(Logbook, DirectoryThatCannotBeListed) {
  TempDir dir;
  writeFile(dir / "file", "");
  const Logbook book = readLogbook(dir / "file");
  EXPECT_EQ(book.error,
            "cannot list the flights in " + (dir / "file").string() + ": Not a directory");
}

}  // namespace
}  // namespace flightsim
