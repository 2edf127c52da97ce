// The binary's options and what it does without a terminal.
#include "app/Options.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/TmuxPane.h"
#include "state/ExitStatus.h"

namespace flightsim::apptest {
namespace {

// The words of a command line, as the shell splits them (no quoting).
std::optional<app::Options> parsed(const std::string& line, std::string& error) {
  // The program's own name stands first, as in a real argv, so the empty line still gives one word
  // and a count of 1, and the options begin at index 1.
  std::vector<std::string> words{"flightsim"};
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  // The pointers are taken only once every word is in place: a later push_back could move the
  // strings and leave the earlier pointers dangling. They point into words, so both vectors must
  // outlive the call.
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  return app::parseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

// What the options set, for the lines that are taken.
TEST(Options, EachOptionSetsItsFieldInEveryForm) {
  // One command line and the fields it must leave behind. An empty optional stands for an option
  // not given, which is not the same as one given as 0; flight is a plain string, empty when no
  // flight is named.
  struct Case {
    const char* line;
    app::Mode mode;
    std::optional<std::uint64_t> seed;
    std::optional<double> pace;
    std::optional<std::string> record;
    std::string flight;
    std::optional<std::string> output;
    bool logbookLong;
  };
  using app::Mode;
  // Each form of a value appears: apart, after an equals sign, and joined to the short option as
  // in -oout.svg. The large seed is 2^64 - 1, the greatest a 64-bit seed can hold. In --record=-x
  // the equals sign lets a value begin with a dash. A later -h turns the mode to help but keeps
  // the seed already read.
  const Case cases[] = {
      {"", Mode::play, {}, {}, {}, "", {}, false},
      {"--", Mode::play, {}, {}, {}, "", {}, false},
      {"--seed 5 --pace 0.25 --", Mode::play, 5u, 0.25, {}, "", {}, false},
      {"--seed=18446744073709551615 --pace=0",
       Mode::play,
       18446744073709551615u,
       0.0,
       {},
       "",
       {},
       false},
      {"--record f.flight", Mode::play, {}, {}, "f.flight", "", {}, false},
      {"--record=-x", Mode::play, {}, {}, "-x", "", {}, false},
      {"--replay last --pace 2", Mode::replay, {}, 2.0, {}, "last", {}, false},
      {"--debrief a.flight -o out.svg", Mode::debrief, {}, {}, {}, "a.flight", "out.svg", false},
      {"--debrief a.flight -oout.svg", Mode::debrief, {}, {}, {}, "a.flight", "out.svg", false},
      {"--debrief a.flight --output=o.csv --csv",
       Mode::debrief,
       {},
       {},
       {},
       "a.flight",
       "o.csv",
       false},
      {"--debrief=a.flight --output o", Mode::debrief, {}, {}, {}, "a.flight", "o", false},
      {"--logbook", Mode::logbook, {}, {}, {}, "", {}, false},
      {"--logbook --long", Mode::logbook, {}, {}, {}, "", {}, true},
      {"--demo --approach 115.9", Mode::demo, {}, {}, {}, "", {}, false},
      {"--start gate", Mode::practice, {}, {}, {}, "", {}, false},
      {"--seed 3 -h", Mode::help, 3u, {}, {}, "", {}, false},
      {"--version", Mode::version, {}, {}, {}, "", {}, false},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<app::Options> o = parsed(c.line, error);
    // A refused line ends the whole test here, since the checks below read through the optional.
    // They are EXPECTs, so one wrong field does not hide the others.
    ASSERT_TRUE(o) << c.line << ": " << error;
    EXPECT_EQ(o->mode, c.mode) << c.line;
    EXPECT_EQ(o->seed, c.seed) << c.line;
    // Exact comparison of doubles is sound here: 0.25, 0 and 2 all have exact binary forms.
    EXPECT_EQ(o->pace, c.pace) << c.line;
    EXPECT_EQ(o->record, c.record) << c.line;
    EXPECT_EQ(o->flight, c.flight) << c.line;
    EXPECT_EQ(o->output, c.output) << c.line;
    EXPECT_EQ(o->logbookLong, c.logbookLong) << c.line;
  }
}

// The pace of a pass when --pace is not given: half a second for a new
// flight, the recorded pace for a replay; --pace, 0 too, wins over both.
TEST(Options, PaceDefaultsToHalfASecondAndAReplayToItsRecordedPace) {
  std::string error;
  const auto none = parsed("", error);
  ASSERT_TRUE(none) << error;
  EXPECT_EQ(app::flightPace(*none), 0.5);
  // The second argument is the recorded pace. It comes back unchanged when no pace was given,
  // whether it is shorter or longer than the half second of a new flight.
  EXPECT_EQ(app::replayPace(*none, 0.125), 0.125);
  EXPECT_EQ(app::replayPace(*none, 3.0), 3.0);
  // Zero is a pace that was given, so the choice has to rest on whether the optional holds a
  // value, not on the value being nonzero; otherwise 0 would fall back to 0.5 or 0.125.
  const auto zero = parsed("--pace 0", error);
  ASSERT_TRUE(zero) << error;
  EXPECT_EQ(app::flightPace(*zero), 0.0);
  EXPECT_EQ(app::replayPace(*zero, 0.125), 0.0);
  const auto replay = parsed("--replay last", error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(app::replayPace(*replay, 0.75), 0.75);
  // Other options leave the other defaults alone.
  EXPECT_FALSE(replay->vt52);
  EXPECT_FALSE(replay->noRecord);
  EXPECT_FALSE(replay->csv);
  EXPECT_FALSE(replay->logbookLong);
  // The f suffix matters: 112.8 has no exact binary form, so its float and double values differ
  // and an exact comparison with the double would fail.
  EXPECT_EQ(replay->approach, 112.8f);
  EXPECT_EQ(replay->start, autopilot::PracticePoint::final);
}

// The message of each line refused: a repeat of each kind of option, the
// end of the options and the short option's two forms among them.
TEST(Options, RefusedLinesSayWhy) {
  // The error is the whole message, compared for equality, so a change of wording in the parser
  // has to be made here too.
  struct Case {
    const char* line;
    const char* error;
  };
  // A repeat is counted by option, not by spelling or value: -o followed by --output is a repeat,
  // and so is the same seed given twice. Where an option has a short and a long form, the message
  // names both. An option that takes no value is reported as unknown, with its full text, when an
  // equals sign follows it.
  const Case cases[] = {
      {"--seed 5 --seed 6", "--seed given twice"},
      {"--seed 5 --seed=5", "--seed given twice"},
      {"--pace 1 --pace=2", "--pace given twice"},
      {"--vt52 --vt52", "--vt52 given twice"},
      {"--record a --record b", "--record given twice"},
      {"--replay a --replay b", "--replay given twice"},
      {"--demo --demo", "--demo given twice"},
      {"--start gate --start final", "--start given twice"},
      {"--debrief a -o x -oy", "-o (--output) given twice"},
      {"--debrief a -o x --output y", "-o (--output) given twice"},
      {"-h --help", "-h (--help) given twice"},
      {"--logbook --long --long", "--long given twice"},
      {"-- --seed", "unexpected argument --seed after --"},
      {"-- x", "unexpected argument x after --"},
      {"--long", "--long goes only with --logbook"},
      {"--logbook --seed 1", "--logbook takes no other option"},
      {"--debrief a --pace 1", "--debrief takes only --csv and -o"},
      {"-oout.svg", "-o goes only with --debrief"},
      {"--from gate", "--from goes only with --replay"},
      {"--debrief a --until 12", "--until goes only with --replay"},
      {"--replay a --from 1 --from=2", "--from given twice"},
      {"-o", "-o needs a value"},
      {"--record=", "--record needs a file name"},
      {"--seed=", "bad --seed value '' (a whole number 0 or more)"},
      {"--vt52=1", "unknown option --vt52=1"},
      {"-h=1", "unknown option -h=1"},
      {"-help", "unknown option -help"},
      {"extra", "unknown option extra"},
      {"--start middle", "bad --start value 'middle' (gate or final)"},
      {"--demo --approach 113.8",
       "no approach at --approach 113.8 (the approaches: 115.9 112.7 112.2 115.5 116.4 112.8)"},
      {"--replay a --seed 1", "--seed does not go with --replay: the flight file has its seed"},
  };
  for (const Case& c : cases) {
    // A fresh string for each line, so that a message left by the line before cannot pass for this
    // one's.
    std::string error;
    EXPECT_FALSE(parsed(c.line, error)) << c.line;
    EXPECT_EQ(error, c.error) << c.line;
  }
}

TEST(Options, BadOptionsGiveUsageOnStderrAndStatus2) {
  // The long seed is 2^64, one more than the greatest seed taken above. The paces refused include
  // forms a general number reader might accept, such as nan, inf and 1e3, as well as a decimal
  // comma and a value of 3600.5.
  const char* cases[] = {
      "--bogus",    "--seed",     "--seed abc",  "--seed -1",     "--seed 18446744073709551616",
      "--seed 12x", "--pace",     "--pace -0.5", "--pace nan",    "--pace inf",
      "--pace 1e3", "--pace 0,5", "--pace ''",   "--pace 3600.5", "--vt52=1",
      "extra",      "-x",         "-help",       "-h=1",
  };
  for (const char* args : cases) {
    const Outcome o = runDetached(args);
    EXPECT_EQ(o.status, 2) << args;
    EXPECT_NE(o.err.find("Usage: flightsim"), std::string::npos) << args << ": " << o.err;
    // Usage after a mistake goes to stderr alone, so a pipe or a redirected file receives nothing
    // that could pass for output.
    EXPECT_EQ(o.out, "") << args;
  }
}

// Help that was asked for is a success: status 0, the text on stdout and nothing on stderr, the
// reverse of the usage printed after a bad option.
TEST(Options, HelpAndVersionPrintToStdout) {
  for (const char* args : {"--help", "-h", "--seed 3 -h"}) {
    const Outcome help = runDetached(args);
    EXPECT_EQ(help.status, 0) << args;
    EXPECT_NE(help.out.find("Usage: flightsim"), std::string::npos) << args;
    EXPECT_NE(help.out.find("--pace SECONDS"), std::string::npos) << args;
    // The host's keys and the status of a quit.
    EXPECT_NE(help.out.find("QUIT THE FLIGHT? (Y/N)"), std::string::npos) << args;
    EXPECT_NE(help.out.find("3 after quitting with Escape and Y"), std::string::npos) << args;
    // -o -, so that a debrief can be piped.
    EXPECT_NE(help.out.find("write to OUT; - is the standard output"), std::string::npos) << args;
    EXPECT_EQ(help.err, "") << args;
    // Read in an 80-column terminal without a line wrapped.
    std::istringstream lines(help.out);
    // getline drops the newline, so the size is that of the visible line, and a line of exactly 80
    // still passes.
    for (std::string line; std::getline(lines, line);)
      EXPECT_LE(line.size(), 80u) << args << ": " << line;
  }
  const Outcome version = runDetached("--version");
  EXPECT_EQ(version.status, 0);
  // Searching backwards from position 0 can match only at the very start, so this is a test of the
  // prefix.
  EXPECT_EQ(version.out.rfind("flightsim ", 0), 0u) << version.out;
}

// Each status of the one table is in the help text, with its words, in the
// table's order (the help text's line breaks fall anywhere in the words).
TEST(Options, HelpListsEveryExitStatusOfTheTable) {
  const Outcome help = runDetached("--help");
  const std::size_t at = help.out.find("Exit status: ");
  ASSERT_NE(at, std::string::npos) << help.out;
  // The paragraph is taken to the end of the output, so the exit statuses must stay the last thing
  // in the help text; anything printed after them fails the comparison.
  std::string paragraph = help.out.substr(at);
  // Each newline becomes exactly one blank. An indented continuation line would leave extra blanks
  // and no longer match.
  for (char& c : paragraph)
    if (c == '\n') c = ' ';
  std::string expected = "Exit status:";
  for (const exitstatus::Meaning& m : exitstatus::meanings) {
    // The first entry is known by its status, which works as long as no later entry repeats it. A
    // blank goes before the first and a comma and a blank before each other one.
    expected += m.status == exitstatus::meanings[0].status ? " " : ", ";
    expected += std::to_string(m.status) + " " + std::string(m.help);
  }
  // The closing blank is the help text's last newline, turned into a blank above.
  EXPECT_EQ(paragraph, expected + ". ");
  // A signal's status is 128 + its number, as the shell reports it.
  EXPECT_EQ(exitstatus::interrupt, 130);
  // SIGPIPE is signal 13, and 128 + 13 = 141; SIGINT is 2, which gives the 130 above.
  EXPECT_EQ(exitstatus::brokenPipe, 141);
}

// The guide's and the manual's paragraphs of exit statuses name each
// status of the table.
TEST(Options, GuideAndManualNameEveryExitStatus) {
  // The paragraph runs from the first text up to the second, which is looked for only after the
  // first.
  struct Doc {
    const char* file;
    const char* from;
    const char* to;
  };
  for (const Doc& doc : {Doc{"README.md", "Exit status: ", "A replay ends"},
                         Doc{"doc/flightsim.1", ".SH EXIT STATUS", "A replay exits"}}) {
    const std::string text = readFile(std::string(FLIGHTSIM_SOURCE_DIR) + "/" + doc.file);
    const std::size_t from = text.find(doc.from);
    ASSERT_NE(from, std::string::npos) << doc.file;
    // If the end mark is not found, the count is still huge and substr stops at the end of the
    // text, so the search then covers the rest of the document.
    const std::string paragraph = text.substr(from, text.find(doc.to, from) - from);
    for (const exitstatus::Meaning& m : exitstatus::meanings) {
      const std::string number = std::to_string(m.status);
      bool found = false;
      // The number must stand alone, with no digit on either side. The 3 inside 130 is passed over
      // because a 1 comes before it, and the search goes on one character further along.
      for (std::size_t at = paragraph.find(number); at != std::string::npos && !found;
           at = paragraph.find(number, at + 1)) {
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        found = (at == 0 || !isDigit(paragraph[at - 1])) &&
                (at + number.size() == paragraph.size() || !isDigit(paragraph[at + number.size()]));
      }
      EXPECT_TRUE(found) << doc.file << " does not name status " << number << ":\n" << paragraph;
    }
  }
}

// Every option of the help text's usage lines is in the guide's and the
// manual's synopses, and the guide's table of options says what it does.
TEST(Options, GuideAndManualSynopsesHaveEveryOptionOfTheHelp) {
  const Outcome help = runDetached("--help");
  // Only the usage lines are kept, up to the line that begins with Fly, so options mentioned in
  // the explanations below are not collected.
  const std::string usage = help.out.substr(0, help.out.find("\nFly "));
  std::vector<std::string> options;
  // Each word beginning with two dashes is cut where its lower-case letters, digits and dashes
  // end: from "--pace SECONDS" comes --pace. The next search starts at that end, so the dashes of
  // one word are not found twice.
  for (std::size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at)) {
    std::size_t end = at + 2;
    const auto inWord = [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    };
    while (end < usage.size() && inWord(usage[end])) ++end;
    options.push_back(usage.substr(at, end - at));
    at = end;
  }
  // Without a least number, a usage text that yielded no options would let the loop below pass
  // without checking anything.
  ASSERT_GT(options.size(), 15u) << usage;
  // The piece includes its opening mark and leaves out its closing one. A missing opening mark
  // gives an empty string; a missing closing mark gives everything to the end.
  const auto between = [](const std::string& text, const char* from, const char* to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? std::string() : text.substr(at, text.find(to, at) - at);
  };
  const std::string guide = between(readFile(std::string(FLIGHTSIM_SOURCE_DIR) + "/README.md"),
                                    "\n## Running", "\nA long option");
  const std::string synopsis = between(guide, "\n    flightsim", "\n| Option");
  // The guide piece already stops before its closing mark, so that mark is not found again here
  // and the table runs to the end of the piece.
  const std::string table = between(guide, "\n| Option", "\nA long option");
  const std::string manual =
      between(readFile(std::string(FLIGHTSIM_SOURCE_DIR) + "/doc/flightsim.1"), ".SH SYNOPSIS",
              ".SH DESCRIPTION");
  // An empty piece means a heading was renamed or moved; stopping here says so once instead of
  // failing for each option.
  ASSERT_FALSE(synopsis.empty() || table.empty() || manual.empty());
  for (const std::string& option : options) {
    std::string inManual;
    // The manual's source writes each dash as a backslash and a dash, so --pace is looked for as
    // \-\-pace.
    for (const char c : option) inManual += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(synopsis.find(option), std::string::npos) << option << " not in the guide's synopsis";
    // In the table an option stands in backquotes, alone or followed by a blank and its value.
    // Asking for the backquote or the blank keeps a longer option with the same beginning from
    // counting.
    EXPECT_TRUE(table.find("`" + option + "`") != std::string::npos ||
                table.find("`" + option + " ") != std::string::npos)
        << option << " not in the guide's table";
    EXPECT_NE(manual.find(inManual), std::string::npos)
        << option << " not in the manual's synopsis";
  }
}

// make run takes the player's quit and an interrupt of the game for a run
// that went well: the statuses it lists are the header's.
TEST(Options, MakeRunTakesTheQuitStatusesOfTheHeader) {
  const std::string makefile = readFile(std::string(FLIGHTSIM_SOURCE_DIR) + "/Makefile");
  // The leading newline ties the name to the start of a line, so a use of the variable elsewhere
  // in the Makefile is not taken for its definition.
  const std::string key = "\nRUN_ENDS_OK = ";
  const std::size_t at = makefile.find(key);
  ASSERT_NE(at, std::string::npos) << "no RUN_ENDS_OK in the Makefile";
  const std::size_t from = at + key.size();
  // The rest of the line must match exactly: the quit status, one blank, then 130, in that order
  // and with nothing after.
  EXPECT_EQ(makefile.substr(from, makefile.find('\n', from) - from),
            std::to_string(exitstatus::quit) + " " + std::to_string(exitstatus::interrupt));
}

// These lines are all valid, so the status is 1 and not the 2 of a bad option; the reason goes to
// stderr and stdout stays empty, with --vt52 too.
TEST(Options, NoTerminalToPlayOnGivesStatus1) {
  for (const char* args : {"", "--seed 5 --pace 0", "--vt52", "--vt52 --pace=0"}) {
    const Outcome o = runDetached(args);
    EXPECT_EQ(o.status, 1) << args;
    EXPECT_NE(o.err.find("flightsim: "), std::string::npos) << args << ": " << o.err;
    EXPECT_EQ(o.out, "") << args;
  }
}

}  // namespace
}  // namespace flightsim::apptest
