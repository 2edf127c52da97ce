// The commands that need no terminal, run as a user runs them: the logbook
// and the debrief of a flight file, the picture and the table.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/TmuxPane.h"
#include "autopilot/Plan.h"
#include "debrief/CsvTable.h"
#include "recorder/FlightFixtures.h"
#include "replay/FlightParts.h"
#include "support/DebriefFlight.h"
#include "support/FlightFile.h"

namespace flightsim::apptest {
namespace {

using flightsim::testing::snapshot;
using flightsim::testing::TempDir;
using flightsim::testing::writeFile;

// The binary with no terminal, its state directory under home.
Outcome run(const std::string& home, const std::string& args) {
  // The parameters are swapped on the way to runDetached. The arguments are one shell-style
  // string, so '' in it stands for an empty value. The debrief tests also count on bare file names
  // such as landing.flight being looked up in home.
  return runDetached(args, home);
}

// Returns an empty string for well-formed XML, since --noout prints nothing on success and 2>&1
// brings any complaint into the result. Callers compare with "", so a file that does not exist
// fails as well, and the tool's own message shows in the test output.
std::string xmllint(const std::string& path) {
  // A missing tool gives a non-empty text, which makes the caller's comparison fail and say what
  // to install instead of passing without a look at the XML.
  if (std::system("command -v xmllint > /dev/null 2>&1") != 0)
    return "xmllint is missing (tools/install-deps.sh installs libxml2-utils)";
  return shell("xmllint --noout --nonet " + shQuote(path) + " 2>&1").out;
}

// A landing at 112.8 by the test pilot, recorded in dir as name.
std::filesystem::path landing(const TempDir& dir, const std::string& name) {
  flightsim::testing::DebriefPlan plan;
  plan.approach = 112.8f;
  flightsim::testing::FakeConsole con;
  con.captureBytes = false;
  const auto path = dir / name;
  // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and cannot be
  // used in a function that returns one. After a failure here the path is still returned and the
  // test goes on.
  EXPECT_EQ(flightsim::testing::recordPilotFlight(plan, 3, con, path), Ending::outcome(0));
  return path;
}

// The table of a flight as the replay flies it, in this process.
std::string replayedTable(const std::filesystem::path& file) {
  // Reads the file back and flies it again without starting the binary, so the command's CSV can
  // be compared with it as a whole text.
  const Flight flight = flightsim::testing::readBack(file);
  FlightParts parts(flight);
  return debrief::csvText(flightsim::testing::reflyUnseen(flight, parts).record);
}

TEST(Commands, TheOptionsOfTheNewCommandsThatDoNotGoTogether) {
  TempDir home;
  // Several kinds of bad usage: a value missing or empty, a value given to a flag that takes none,
  // two options that exclude each other, and an option without the one it belongs to, as --csv or
  // -o alone.
  const char* cases[] = {
      "--replay",
      "--record",
      "--debrief",
      "-o",
      "--record ''",
      "--replay=",
      "--logbook --seed 3",
      "--logbook=1",
      "--no-record=1",
      "--csv",
      "-o x.svg",
      "--replay a --debrief b",
      "--replay a --logbook",
      "--record a --no-record",
      "--replay a --seed 1",
      "--debrief a --vt52",
      "--debrief a --pace 0",
      "--debrief a --no-record",
      "--logbook --csv",
      "--demo --start gate",
      "--demo --replay a",
      "--start final --replay a",
      "--start gate --debrief a",
      "--demo --logbook",
      "--demo=1",
      "--start",
      "--approach 112.8",
      "--replay a --approach 112.8",
  };
  for (const char* args : cases) {
    // Every case has the same contract: status 2, the message and the usage on stderr, and nothing
    // on stdout.
    const Outcome o = run(home.path(), args);
    EXPECT_EQ(o.status, 2) << args;
    EXPECT_TRUE(o.err.starts_with("flightsim: ")) << args << ": " << o.err;
    EXPECT_NE(o.err.find("Usage: flightsim"), std::string::npos) << args;
    EXPECT_EQ(o.out, "") << args;
  }
  // One check after the loop covers all the cases, since they share the same home and a directory
  // made by one would still be there.
  EXPECT_FALSE(std::filesystem::exists(home / "state")) << "a bad option made the directory";
  // No terminal to fly on: no flight, so no file for one.
  const Outcome noTerminal = run(home.path(), "--seed 5");
  // These options are good, so the run gets past the parsing that gives status 2 and stops with
  // status 1 for want of a terminal.
  EXPECT_EQ(noTerminal.status, 1);
  EXPECT_FALSE(std::filesystem::exists(home / "state")) << "a flight never flown was recorded";
  const Outcome help = run(home.path(), "--help");
  for (const char* option :
       {"--record FILE", "--no-record", "--replay FILE", "--logbook", "--debrief FILE", "--csv",
        "-o, --output OUT", "--demo", "--start POINT", "--approach FREQ"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// A practice start or a demo that cannot be flown is refused with what is
// wrong, status 2, before any terminal is looked for (there is none here,
// which would give status 1), and nothing is recorded.
TEST(Commands, BadPracticeStartsAndApproachesAreRefused) {
  TempDir home;
  // The order is the one the program prints, which is not sorted. The expected messages are built
  // from this text, so a changed approach is edited here once.
  const std::string approaches = "115.9 112.7 112.2 115.5 116.4 112.8";
  struct Case {
    const char* args;
    std::string says;
  };
  // A frequency fails in one of two ways. 113.8, 115.91 and 0 read as numbers but match no
  // approach; 115.91 must not be taken for 115.9. "abc", "1e2" and the empty value are refused as
  // text, although 1e2 would be 100 to an ordinary number parser. Values of --start are
  // case-sensitive, so "Gate" is refused.
  const Case cases[] = {
      {"--start runway", "bad --start value 'runway' (gate or final)"},
      {"--start Gate", "bad --start value 'Gate' (gate or final)"},
      {"--start ''", "bad --start value '' (gate or final)"},
      {"--start gate --approach 113.8",
       "no approach at --approach 113.8 (the approaches: " + approaches + ")"},
      {"--demo --approach 115.91",
       "no approach at --approach 115.91 (the approaches: " + approaches + ")"},
      {"--demo --approach 0", "no approach at --approach 0 (the approaches: " + approaches + ")"},
      {"--start final --approach abc",
       "bad --approach value 'abc' (the frequency of an approach: " + approaches + ")"},
      {"--start final --approach 1e2",
       "bad --approach value '1e2' (the frequency of an approach: " + approaches + ")"},
      {"--demo --approach=",
       "bad --approach value '' (the frequency of an approach: " + approaches + ")"},
      {"--demo --start final",
       "only one of --demo, --start, --replay, --logbook, --debrief and --card at a time"},
      {"--start gate --replay last",
       "only one of --demo, --start, --replay, --logbook, --debrief and --card at a time"},
      {"--approach 112.8", "--approach goes only with --demo, --start or --logbook"},
  };
  for (const Case& c : cases) {
    const Outcome o = run(home.path(), c.args);
    EXPECT_EQ(o.status, 2) << c.args;
    // The newline closes the expected text, so the first line must match to its end. What follows
    // it is left open.
    EXPECT_TRUE(o.err.starts_with("flightsim: " + c.says + "\n")) << c.args << ": " << o.err;
    EXPECT_EQ(o.out, "") << c.args;
  }
  EXPECT_FALSE(std::filesystem::exists(home / "state"));
  // Good ones get as far as looking for a terminal.
  for (const char* args :
       {"--start gate --approach 112.80", "--demo --approach 116.4 --seed 2", "--start final"}) {
    // 112.80 is accepted for the approach listed as 112.8, so the match does not depend on how the
    // number is spelled. Status 1 shows that the options passed and the missing terminal stopped
    // the run.
    const Outcome o = run(home.path(), args);
    EXPECT_EQ(o.status, 1) << args << ": " << o.err;
  }
  EXPECT_FALSE(std::filesystem::exists(home / "state")) << "a flight never flown was recorded";
}

TEST(Commands, LogbookListsNewestFirstAndSaysWhenThereAreNone) {
  TempDir home;
  // The path as the program prints it, built from home as plain text; the messages below are
  // compared letter by letter.
  const std::string flights = home.path().string() + "/state/flightsim/flights";
  Outcome o = run(home.path(), "--logbook");
  // An empty logbook is an answer and not an error: status 0 and the message on stdout. Compare
  // --debrief last, which gives status 2 when there is no flight.
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "No flights recorded in " + flights + ".\n");
  EXPECT_EQ(o.err, "");
  EXPECT_FALSE(std::filesystem::exists(flights)) << "listing made the directory";

  std::filesystem::create_directories(flights);
  const std::string header =
      "flightsim-flight 2\nprogram " FLIGHTSIM_VERSION "\nseed 7\npace 0.5\nstart briefing\n";
  // The clock is in seconds of the day: 28776 is 07:59:36. The row shows 0:00:36, so the time is
  // counted from 28740, which is 07:59:00.
  writeFile(flights + "/a.flight", header +
                                       "date 2026-12-01T10:00:00+00:00\nkey 1 B\n"
                                       "clock 30 28776\nend 30 takeoff 2\n");
  // A fraction of a second is dropped: 28750.8 less 28740 is 10.8, shown as 0:00:10. The total is
  // 0:00:46 whether the shown times or the exact ones are added, 36 + 10 or 36 + 10.8.
  writeFile(flights + "/b.flight", header +
                                       "date 2026-12-02T10:00:00+00:00\nkey 3 B\n"
                                       "clock 9 28750.8\nend 9 quit\n");
  writeFile(flights + "/c.flight", header + "date 2026-12-03T10:00:00+00:00\nkey 5 B\nkey 4 F\n");
  // Taken once the three files are in place and compared after both listings, so that neither form
  // may change, add or repair a file, the damaged one included.
  const auto before = snapshot(home / "state");
  const std::string rows =
      "Flights recorded in " + flights +
      ", newest first:\n"
      "STARTED           START        OVER    YOURS     AUTO  SCORE  ENDED\n"
      "2026-12-03 10:00  DAMAGED: line 8: pass 4 after pass 5: the passes go backwards\n"
      "2026-12-02 10:00  briefing           0:00:10        -      -  quit by the pla...\n"
      "2026-12-01 10:00  briefing           0:00:36        -      -  TAKEOFF FAILED:...\n"
      "Totals: 2 flights (and 1 damaged), 0 landings, flight time 0:00:46\n";
  o = run(home.path(), "--logbook");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, rows);
  // The long form: each row with the file's name and the rest beneath.
  o = run(home.path(), "--logbook --long");
  EXPECT_EQ(o.status, 0) << o.err;
  // Where the short row cuts the ending to 15 characters and three dots, the line beneath gives it
  // in full. The damaged flight has no ending to show, just its name and seed.
  EXPECT_EQ(o.out,
            "Flights recorded in " + flights +
                ", newest first:\n"
                "STARTED           START        OVER    YOURS     AUTO  SCORE  ENDED\n"
                "2026-12-03 10:00  DAMAGED: line 8: pass 4 after pass 5: the passes go backwards\n"
                "  c.flight  seed 7\n"
                "2026-12-02 10:00  briefing           0:00:10        -      -  quit by the pla...\n"
                "  b.flight  seed 7  quit by the player (status 3)\n"
                "2026-12-01 10:00  briefing           0:00:36        -      -  TAKEOFF FAILED:...\n"
                "  a.flight  seed 7  TAKEOFF FAILED: OFF THE RUNWAY OR PAST ITS END\n"
                "Totals: 2 flights (and 1 damaged), 0 landings, flight time 0:00:46\n");
  // --long belongs to --logbook and is refused as bad usage without it.
  EXPECT_EQ(run(home.path(), "--long").status, 2);
  EXPECT_EQ(snapshot(home / "state"), before);

  // A directory that cannot be read, and no place for one at all.
  TempDir other;
  std::filesystem::create_directories(other / "state/flightsim");
  // A plain file where the directory should be makes the listing fail whoever runs the test.
  // Taking away read permission would not stop root.
  writeFile(other / "state/flightsim/flights", "not a directory\n");
  o = run(other.path(), "--logbook");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "flightsim: cannot list the flights in " + other.path().string() +
                       "/state/flightsim/flights: Not a directory\n");
  // Goes through the shell because run always supplies a home, and here both variables must be
  // unset. Stderr is folded into stdout and echo adds the exit status, which is the final "1" in
  // the expected text.
  const apptest::Run none =
      shell("env -u XDG_STATE_HOME -u HOME " + binary() + " --logbook 2>&1; echo $?");
  EXPECT_EQ(none.out,
            "flightsim: no place for the flight files: neither XDG_STATE_HOME nor HOME is an "
            "absolute path\n1\n");
}

TEST(Commands, DebriefDrawsTheFlightAndTablesItAsTheReplayFliesIt) {
  TempDir home;
  const auto file = landing(home, "landing.flight");
  // Taken after the recording, so the flight file is part of it and the comparison at the end
  // shows that it was left as it was.
  const auto before = snapshot(home.path());

  Outcome o = run(home.path(), "--debrief landing.flight");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  // Without -o the output takes the flight's name with the ending changed, landing.flight to
  // landing.svg.
  EXPECT_EQ(o.out, "debrief written to landing.svg\n");
  const std::string svg = readFile((home / "landing.svg").string());
  EXPECT_EQ(xmllint((home / "landing.svg").string()), "");
  EXPECT_NE(svg.find("YOU MADE IT"), std::string::npos);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  // The card beside the title, its gates on the height chart.
  EXPECT_NE(svg.find("Approach card 100/100: 1000 ft stable, 500 ft stable, touchdown smooth"),
            std::string::npos);
  EXPECT_NE(svg.find(">1000 FT STABLE<"), std::string::npos);
  EXPECT_NE(svg.find(">500 FT STABLE<"), std::string::npos);

  o = run(home.path(), "--debrief landing.flight --csv -o table.csv");
  EXPECT_EQ(o.status, 0) << o.err;
  // With --csv the card goes to a second file named after the first, with .card before the ending:
  // table.csv gives table.card.csv.
  EXPECT_EQ(o.out, "debrief written to table.csv\ncard written to table.card.csv\n");
  // The card's values for a spreadsheet, in a file of their own.
  const std::string cardCsv = readFile((home / "table.card.csv").string());
  EXPECT_TRUE(
      cardCsv.starts_with("section,criterion,value,limit,verdict,points,weight\n"
                          "card,score,100,0 to 100,,100,100\n"))
      << cardCsv;
  // Both configuration values contain a comma, so they must be quoted to stay one field each. The
  // leading newline ties the match to the start of a row.
  EXPECT_NE(cardCsv.find("\n1000 ft,configuration,\"flaps down, wheels down\",\"flaps down, "
                         "wheels down\",ok,4,4\n"),
            std::string::npos)
      << cardCsv;
  const std::string csv = readFile((home / "table.csv").string());
  EXPECT_TRUE(csv.starts_with(std::string(debrief::csvHeader()) + "\n")) << csv.substr(0, 200);
  // The whole text must be equal, so a difference in rounding or in the number of rows between the
  // command and the replay fails here.
  EXPECT_EQ(csv, replayedTable(file));

  // The default name of the table; the flight file itself untouched.
  o = run(home.path(), "--csv --debrief landing.flight");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(readFile((home / "landing.csv").string()), csv);
  // The five files the commands were meant to make are taken out of the new snapshot. What is left
  // must equal the old one, which rules out stray files as well as changes to the flight.
  auto now = snapshot(home.path());
  EXPECT_EQ(readFile((home / "landing.card.csv").string()), cardCsv);
  for (const char* made :
       {"landing.svg", "table.csv", "landing.csv", "table.card.csv", "landing.card.csv"})
    now.erase((home / made).string());
  EXPECT_EQ(now, before);
}

// A practice start's file: the debrief flies the autopilot's way there
// again, then the player's part, as the replay flies it.
TEST(Commands, DebriefOfAPracticeStart) {
  TempDir home;
  flightsim::testing::FakeConsole host;
  host.maxReads = 400;
  const auto recorded = flightsim::testing::recordPracticeFlight(
      2, 112.7f, autopilot::PracticePoint::final, host, home / "final.flight");
  // ASSERT, because everything below reads this flight's file and its hand-over; with another
  // ending the later failures would only mislead.
  ASSERT_EQ(recorded.ending, Ending::outcome(3));

  Outcome o = run(home.path(), "--debrief final.flight --csv");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  const std::string csv = readFile((home / "final.csv").string());
  EXPECT_EQ(csv, replayedTable(home / "final.flight"));
  // A row for every pass from the departure on, the approach from the
  // hand-over.
  const std::string handOver = "\n" + std::to_string(recorded.handOver->pass) + ",approach,";
  EXPECT_NE(csv.find("\n1,departure,"), std::string::npos);
  EXPECT_NE(csv.find(handOver), std::string::npos) << handOver;

  o = run(home.path(), "--debrief final.flight");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(xmllint((home / "final.svg").string()), "");
  const std::string svg = readFile((home / "final.svg").string());
  EXPECT_NE(svg.find("YOU FLEW INTO THE GROUND DURING FINAL"), std::string::npos);
  // Who flew, from the file's own take-over line.
  const std::string file = readFile((home / "final.flight").string());
  const std::size_t at = file.find("\ntakeover ");
  ASSERT_NE(at, std::string::npos);
  // 10 is the length of "\ntakeover ", so the number starts right there, and stoull stops at the
  // first character that is not a digit.
  const std::uint64_t takeover = std::stoull(file.substr(at + 10));
  EXPECT_EQ(takeover, recorded.handOver->pass);
  // The take-over pass already belongs to the pilot, so the autopilot's part ends one earlier: a
  // take-over at 500 reads "TO PASS 499" and "FROM PASS 500". The angle brackets make this the
  // element's whole text.
  EXPECT_NE(svg.find(">THE AUTOPILOT, UNSEEN TO PASS " + std::to_string(takeover - 1) +
                     ", THE PILOT FROM PASS " + std::to_string(takeover) + "<"),
            std::string::npos);
  EXPECT_NE(svg.find("id=\"route-takeover\""), std::string::npos);
  // The title block's figures, against the file's own end and clock lines:
  // the passes up to the one that ended the run, the clock from the
  // departure's first pass (07:59:01) to the end.
  const auto textOf = [&svg](const std::string& id) {
    const std::size_t a = svg.find("id=\"" + id + "\"");
    if (a == std::string::npos) return std::string();
    const std::size_t b = svg.find('>', a) + 1;
    return svg.substr(b, svg.find('<', b) - b);
  };
  const std::size_t endAt = file.find("\nend ");
  const std::size_t clockAt = file.find("\nclock ");
  ASSERT_NE(endAt, std::string::npos);
  ASSERT_NE(clockAt, std::string::npos);
  // 5 is the length of "\nend " and, below, 7 that of "\nclock ". Both searches begin with the
  // newline so that the words match only at the start of a line.
  const std::uint64_t endPass = std::stoull(file.substr(endAt + 5));
  std::istringstream clockLine(file.substr(clockAt + 7));
  std::uint64_t clockPass = 0;
  long seconds = 0;
  // Reading into a long stops at a decimal point, so a clock of 28750.8 gives 28750, whole seconds
  // as the title shows them.
  clockLine >> clockPass >> seconds;
  EXPECT_EQ(clockPass, endPass);
  char hhmmss[16];
  // For 28750 seconds this gives 7 hours, 479 % 60 = 59 minutes and 10 seconds, "07:59:10". The %
  // 24 carries the hour over midnight.
  std::snprintf(hhmmss, sizeof hhmmss, "%02ld:%02ld:%02ld", seconds / 3600 % 24, seconds / 60 % 60,
                seconds % 60);
  EXPECT_EQ(textOf("title-passes"), std::to_string(endPass));
  EXPECT_EQ(textOf("title-clock"), std::string("07:59:01 TO ") + hhmmss);
}

TEST(Commands, DebriefOfTheLastFlightAndWhatItRefuses) {
  TempDir home;
  const std::string flights = home.path().string() + "/state/flightsim/flights";
  std::filesystem::create_directories(flights);
  TempDir made;
  // Recorded in a directory of its own and copied under a dated name, so home holds a single
  // flight for "last" to find.
  std::filesystem::copy_file(landing(made, "x.flight"),
                             flights + "/2026-12-01-100000-seed3.flight");
  Outcome o = run(home.path(), "--debrief last");
  EXPECT_EQ(o.status, 0) << o.err;
  // The picture is written beside the flight in the state directory, not where the command was
  // run.
  EXPECT_EQ(xmllint(flights + "/2026-12-01-100000-seed3.svg"), "");
  // The picture beside its flight is no damaged flight in the logbook.
  o = run(home.path(), "--logbook --long");
  EXPECT_EQ(o.out.find("DAMAGED"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("2026-12-01-100000-seed3.flight"), std::string::npos) << o.out;

  struct Case {
    const char* what;
    std::string args;
    int status;
    std::string err;
  };
  writeFile(home / "bad.flight", "flightsim-flight 2\nprogram " FLIGHTSIM_VERSION
                                 "\nseed 1\npace 0.5\nstart briefing\nkey 3 FF\n");
  writeFile(home / "long.flight", "flightsim-flight 2\nprogram " FLIGHTSIM_VERSION
                                  "\nseed 1\npace 0\nstart briefing\nkey 3 B\n"
                                  "key 123456789 F\n");
  std::filesystem::create_directory(home / "adir");
  const std::string flight = flights + "/2026-12-01-100000-seed3.flight";
  // Status 2 stands for a flight that cannot be used, status 1 for an output that cannot be
  // written. An empty err leaves the exact wording unchecked; the general checks in the loop still
  // hold for it. The last case would lose the recording if the output were opened over its own
  // input.
  const Case cases[] = {
      {"a damaged file", "--debrief bad.flight", 2,
       "flightsim: bad.flight:6: key \"FF\" is more than one character\n"},
      {"a flight too long to draw", "--debrief long.flight", 2,
       "flightsim: long.flight:7: a flight of more than 500000 passes, too long to debrief\n"},
      {"no such file", "--debrief none.flight", 2,
       "flightsim: none.flight: cannot be opened: No such file or directory\n"},
      {"an output that cannot be made", "--debrief " + flight + " -o adir/no/such.svg", 1, ""},
      {"an output that is a directory", "--debrief " + flight + " -o adir", 1, ""},
      {"over the flight file itself", "--debrief " + flight + " --csv -o " + flight, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, so a file left behind is blamed on the command that made it.
    const auto before = snapshot(home.path());
    o = run(home.path(), c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, "");
    if (!c.err.empty()) {
      EXPECT_EQ(o.err, c.err);
    }
    EXPECT_TRUE(o.err.starts_with("flightsim: ")) << o.err;
    // The first newline must be the last character. With an empty text both sides would wrap to
    // the same value and agree, so the prefix check above is what catches a missing message.
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
    EXPECT_EQ(snapshot(home.path()), before) << "something was written";
  }
  // No flights at all.
  TempDir empty;
  o = run(empty.path(), "--debrief last");
  // Asking for the last flight when there is none is refused like a file that does not exist, and
  // the message names the directory that was searched.
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "flightsim: no flights recorded in " + empty.path().string() +
                       "/state/flightsim/flights\n");
}

}  // namespace
}  // namespace flightsim::apptest
