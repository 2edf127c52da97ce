// `flightsim --card`: the card of a flight file, as a user runs it.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "app/TmuxPane.h"
#include "card/Card.h"
#include "debrief/PassCollector.h"
#include "program/Program.h"
#include "recorder/Challenge.h"
#include "recorder/FlightFixtures.h"
#include "replay/FlightParts.h"
#include "replay/QuietConsole.h"
#include "replay/ReplayConsole.h"
#include "support/DebriefFlight.h"
#include "support/FlightFile.h"

namespace flightsim::apptest {
namespace {

using flightsim::testing::TempDir;

// The binary with no terminal, its state directory under home.
Outcome run(const std::string& home, const std::string& args) {
  return runDetached(args, home);
}

std::filesystem::path flown(const TempDir& dir, const std::string& name,
                            const autopilot::FlightPlan& plan = {}, std::uint64_t seed = 3) {
  flightsim::testing::DebriefPlan p;
  p.flight = plan;
  flightsim::testing::FakeConsole con;
  con.captureBytes = false;
  const auto path = dir / name;
  flightsim::testing::recordPilotFlight(p, seed, con, path);
  return path;
}

// The card of a file flown in this process, the way the replay flies it.
std::string cardInProcess(const std::filesystem::path& file) {
  const Flight flight = flightsim::testing::readBack(file);
  QuietConsole quiet;
  FlightParts parts(flight);
  ReplayConsole replay(quiet, quiet.screen(), ReplayConsole::After::stop);
  parts.addTo(replay);
  debrief::PassCollector collector(replay);
  SeededRandom random(flight.header.seed);
  Sim sim(collector, random);
  collector.attach(sim);
  const auto card = card::gradeFlight(collector.finish(runProgram(sim)));
  return card ? card::cardText(*card) : "no card";
}

TEST(CardCommand, PrintsTheCardOfTheFileTheSameEveryTime) {
  TempDir home;
  flown(home, "landing.flight");
  const Outcome o = run(home.path(), "--card landing.flight");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_TRUE(o.out.starts_with("score ")) << o.out;
  EXPECT_NE(o.out.find("touchdown: smooth\n"), std::string::npos) << o.out;
  EXPECT_EQ(o.out, cardInProcess(home / "landing.flight"));
  EXPECT_EQ(run(home.path(), "--card landing.flight").out, o.out);
}

TEST(CardCommand, AFileWhoseKeysChangedGetsTheCardOfWhatItNowFlies) {
  TempDir home;
  const auto file = flown(home, "landing.flight");
  const std::string before = run(home.path(), "--card landing.flight").out;
  // Without its reverse thrust the roll-out runs off the runway.
  std::ifstream in(file);
  std::string line, edited;
  int dropped = 0;
  while (std::getline(in, line)) {
    if (line.starts_with("key ") && line.ends_with(" Q")) {
      ++dropped;
      continue;
    }
    edited += line + "\n";
  }
  in.close();
  ASSERT_GT(dropped, 0);
  flightsim::testing::writeFile(file, edited);
  const Outcome o = run(home.path(), "--card landing.flight");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out, before);
  EXPECT_NE(o.out.find("reverse thrust: not used"), std::string::npos) << o.out;
  EXPECT_EQ(o.out, cardInProcess(file));
}

TEST(CardCommand, RefusesWhatHasNoCard) {
  TempDir home;
  autopilot::FlightPlan dive;
  dive.diveEnRoute = true;
  flown(home, "dive.flight", dive);
  flightsim::testing::writeFile(home / "bad.flight", "not a flight\n");
  struct Case {
    std::string args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"--card dive.flight", 1,
       "flightsim: dive.flight never reached the approach: it has no card\n"},
      {"--card bad.flight", 2, ""},
      {"--card none.flight", 2, ""},
      {"--card last --csv", 2, ""},
      {"--card a --debrief b", 2, ""},
      {"--challenge --seed 3", 2, ""},
      {"--challenge --demo", 2, ""},
      {"--challenge --logbook", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome o = run(home.path(), c.args);
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_EQ(o.out, "");
    if (!c.err.empty())
      EXPECT_EQ(o.err, c.err);
    else
      EXPECT_FALSE(o.err.empty());
  }
}

}  // namespace
}  // namespace flightsim::apptest

namespace flightsim::apptest {
namespace {

TEST(CardLogbook, ScoresTotalsTheBestOfEachApproachAndOneApproachAlone) {
  TempDir home, made;
  // A flare with thrust: a hard touchdown, but a landing.
  autopilot::FlightPlan late;
  late.flareLever = 5;
  autopilot::FlightPlan dive;
  dive.diveEnRoute = true;
  const auto clean = flown(made, "clean.flight");
  const auto lateFile = flown(made, "late.flight", late);
  const auto diveFile = flown(made, "dive.flight", dive);
  const std::string cleanScore = run(made.path(), "--card clean.flight").out.substr(6, 3);
  ASSERT_EQ(cleanScore, "100");
  std::string lateScore = run(made.path(), "--card late.flight").out.substr(6, 2);
  // Oldest first: a hard landing, the clean one, a dive, the hard one again.
  const auto dated = [](const std::filesystem::path& f, const std::string& date) {
    std::ifstream in(f);
    std::string line, out;
    while (std::getline(in, line)) {
      out += line + "\n";
      if (line.starts_with("start ")) out += "date " + date + "\n";
    }
    return out;
  };
  const auto flights = home / "state/flightsim/flights";
  std::filesystem::create_directories(flights);
  flightsim::testing::writeFile(flights / "a.flight", dated(lateFile, "2026-12-01T10:00:00+00:00"));
  flightsim::testing::writeFile(flights / "b.flight", dated(clean, "2026-12-02T10:00:00+00:00"));
  flightsim::testing::writeFile(flights / "c.flight", dated(diveFile, "2026-12-03T10:00:00+00:00"));
  flightsim::testing::writeFile(flights / "d.flight", dated(lateFile, "2026-12-04T10:00:00+00:00"));
  flightsim::testing::writeFile(flights / "e.flight", "damaged\n");

  Outcome o = run(home.path(), "--logbook");
  EXPECT_EQ(o.status, 0) << o.err;
  std::istringstream lines(o.out);
  std::vector<std::string> rows;
  for (std::string l; std::getline(lines, l);) {
    EXPECT_LE(l.size(), 80u) << l;
    rows.push_back(l);
  }
  ASSERT_EQ(rows.size(), 10u) << o.out;
  EXPECT_NE(rows[1].find("SCORE"), std::string::npos);
  EXPECT_NE(rows[2].find("     " + lateScore + "  YOU MADE IT"), std::string::npos) << rows[2];
  EXPECT_NE(rows[3].find("      -  YOU FLEW INTO T"), std::string::npos) << rows[3];
  EXPECT_NE(rows[4].find("   100*  YOU MADE IT"), std::string::npos) << rows[4];
  EXPECT_NE(rows[5].find("     " + lateScore + "  YOU MADE IT"), std::string::npos) << rows[5];
  EXPECT_NE(rows[6].find("DAMAGED"), std::string::npos) << rows[6];
  EXPECT_TRUE(rows[7].starts_with("Totals: 4 flights (and 1 damaged), 3 landings, flight time "))
      << rows[7];
  EXPECT_EQ(rows[8], "APPROACH  ATTEMPTS   BEST   LAST");
  EXPECT_EQ(rows[9], "112.8            3    100     " + lateScore);

  o = run(home.path(), "--logbook --approach 112.8");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out.find("INTO THE GROUND"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("DAMAGED"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("Totals: 3 flights, 3 landings"), std::string::npos) << o.out;
  o = run(home.path(), "--logbook --approach 115.9");
  EXPECT_EQ(o.out, "No flights at the approach 115.9 recorded in " + flights.string() + ".\n");
  EXPECT_EQ(run(home.path(), "--logbook --approach 1").status, 2);
}

// A challenge flight is an ordinary flight file: the logbook knows it by
// its seed, that of the day it began, and lists it apart with its score.
TEST(CardLogbook, TheDaysChallengeFlightsAreListedApart) {
  TempDir home, made;
  StartTime day;
  day.year = 2026;
  day.month = 12;
  day.day = 5;
  day.hour = 10;
  const auto challenge = flown(made, "c.flight", {}, challengeSeedAt(day.epochSeconds()));
  const auto other = flown(made, "o.flight");
  const auto flights = home / "state/flightsim/flights";
  std::filesystem::create_directories(flights);
  const auto dated = [](const std::filesystem::path& f) {
    std::ifstream in(f);
    std::string line, out;
    while (std::getline(in, line)) {
      out += line + "\n";
      if (line.starts_with("start ")) out += "date 2026-12-05T10:00:00+00:00\n";
    }
    return out;
  };
  flightsim::testing::writeFile(flights / "c.flight", dated(challenge));
  flightsim::testing::writeFile(flights / "o.flight", dated(other));
  const std::string card = run(made.path(), "--card c.flight").out;
  ASSERT_TRUE(card.starts_with("score ")) << card;
  const std::string score = card.substr(6, card.find('/') - 6);

  const Outcome o = run(home.path(), "--logbook");
  EXPECT_EQ(o.status, 0) << o.err;
  std::string seed = std::to_string(challengeSeedAt(day.epochSeconds()));
  seed.insert(0, 20 - seed.size(), ' ');
  std::string scoreColumn = score;
  scoreColumn.insert(0, 5 - score.size(), ' ');
  EXPECT_NE(o.out.find("\nCHALLENGE                   SEED  SCORE\n"
                       "2026-12-05  " +
                       seed + "  " + scoreColumn + "\n"),
            std::string::npos)
      << o.out;
  // In the rows its start says so; the other flight of that day is no
  // challenge.
  EXPECT_NE(o.out.find("2026-12-05 10:00  challenge"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("2026-12-05 10:00  briefing"), std::string::npos) << o.out;
}

// Earlier attempts drawn faintly on the approach charts: named, or the best
// of the logbook; a flight at no approach is not drawn.
TEST(CardCompare, TheDebriefDrawsEarlierAttemptsUnderThisOne) {
  TempDir home;
  autopilot::FlightPlan hard;
  hard.flareLever = 5;
  autopilot::FlightPlan dive;
  dive.diveEnRoute = true;
  flown(home, "clean.flight");
  flown(home, "hard.flight", hard);
  flown(home, "dive.flight", dive);
  Outcome o = run(home.path(), "--debrief hard.flight -o a.svg --compare clean.flight dive.flight");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err,
            "flightsim: warning: dive.flight is not a flight at the same approach: not "
            "compared\n");
  std::string svg = readFile((home / "a.svg").string());
  EXPECT_NE(svg.find("id=\"compare-height-0\""), std::string::npos);
  EXPECT_NE(svg.find("id=\"compare-offset-0\""), std::string::npos);
  EXPECT_EQ(svg.find("compare-height-1"), std::string::npos);

  const auto flights = home / "state/flightsim/flights";
  std::filesystem::create_directories(flights);
  std::filesystem::copy_file(home / "clean.flight", flights / "clean.flight");
  o = run(home.path(), "--debrief hard.flight -o b.svg --compare best");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  svg = readFile((home / "b.svg").string());
  EXPECT_NE(svg.find("id=\"compare-height-0\""), std::string::npos);
  // Without it, nothing faint.
  o = run(home.path(), "--debrief hard.flight -o c.svg");
  EXPECT_EQ(readFile((home / "c.svg").string()).find("compare-height"), std::string::npos);
  EXPECT_EQ(run(home.path(), "--debrief hard.flight --csv --compare best").status, 2);
  EXPECT_EQ(run(home.path(), "--card hard.flight --compare best").status, 2);
}

// The file with a score line put before its end, as the program writes it
// after a flight on the terminal.
std::string withScoreLine(const std::filesystem::path& f, int score) {
  std::ifstream in(f);
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.starts_with("end ")) {
      const std::string pass = line.substr(4, line.find(' ', 4) - 4);
      out += "score " + pass + " " + std::to_string(score) + "\n";
    }
    out += line + "\n";
  }
  return out;
}

// The logbook takes the score line as it is; --verify flies every file
// and flags the line that disagrees; a score line out of range is damage.
// A version-1 file with a score line (a 1.2.0 development build's) is
// listed and verified like any other.
TEST(CardVerify, TheScoreLineIsListedAndVerifyFlagsAnEditedOne) {
  TempDir home, made;
  const auto file = flown(made, "landing.flight");
  const auto flights = home / "state/flightsim/flights";
  std::filesystem::create_directories(flights);
  flightsim::testing::writeFile(flights / "true.flight", withScoreLine(file, 100));
  flightsim::testing::writeFile(flights / "edited.flight", withScoreLine(file, 77));
  flightsim::testing::writeFile(flights / "bad.flight", withScoreLine(file, 101));
  std::string old = withScoreLine(file, 66);
  ASSERT_TRUE(old.starts_with("flightsim-flight 2\n"));
  old.replace(0, 18, "flightsim-flight 1");
  flightsim::testing::writeFile(flights / "old.flight", old);
  Outcome o = run(home.path(), "--logbook");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("     66  YOU MADE IT"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("     77  YOU MADE IT"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("   100*  YOU MADE IT"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("DAMAGED: line "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("bad score \"101\" (0 to 100)"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("DISAGREES"), std::string::npos) << o.out;

  o = run(home.path(), "--logbook --verify");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find(" 100!"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\nDISAGREES: edited.flight: its score line says 77, it flies 100\n"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("\nDISAGREES: old.flight: its score line says 66, it flies 100\n"),
            std::string::npos)
      << o.out;
  EXPECT_EQ(o.out.find("DISAGREES: true.flight"), std::string::npos) << o.out;
  // --card flies the file whatever its line says.
  EXPECT_TRUE(run(flights.string(), "--card edited.flight").out.starts_with("score 100/100\n"));
  EXPECT_EQ(run(home.path(), "--verify").status, 2);
}

// The bound a player notices: a thousand flights with their score lines
// listed in under a second.
TEST(CardVerify, AThousandFlightsAreListedWithTheirScoresInUnderASecond) {
  TempDir home, made;
  const std::string text = withScoreLine(flown(made, "landing.flight"), 100);
  const auto flights = home / "state/flightsim/flights";
  std::filesystem::create_directories(flights);
  for (int i = 0; i < 1000; ++i) {
    // Appended, not "f" + ...: GCC 12 warns falsely of an overlap at -O3.
    std::string name = "f";
    name += std::to_string(i);
    name += ".flight";
    flightsim::testing::writeFile(flights / name, text);
  }
  const auto start = std::chrono::steady_clock::now();
  const Outcome o = run(home.path(), "--logbook");
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("\n112.8         1000    100    100\n"), std::string::npos)
      << o.out.substr(o.out.size() > 300 ? o.out.size() - 300 : 0);
#ifndef FLIGHTSIM_SANITIZED
  // The sanitizers slow the program several times over: the bound is the
  // player's build's.
  EXPECT_LT(took, 1.0);
#else
  (void)took;
#endif
}

}  // namespace
}  // namespace flightsim::apptest
