// The binary's options and what it does without a terminal.
#include <gtest/gtest.h>

#include <string>

#include "state/ExitStatus.h"

#include "app/TmuxPane.h"

namespace flightsim::apptest {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs the binary with no terminal at all: a new session, no controlling
// tty, input from /dev/null, output to files.
Outcome runDetached(const std::string& args) {
  char dir[] = "/tmp/flightsim-opt-XXXXXX";
  const std::string d = ::mkdtemp(dir);
  const Run r = shell("setsid -w " + binary() + " " + args + " </dev/null >" + d + "/out 2>" + d +
                      "/err; echo $?");
  Outcome o{std::atoi(r.out.c_str()), readFile(d + "/out"), readFile(d + "/err")};
  shell("rm -rf " + d);
  return o;
}

TEST(Options, BadOptionsGiveUsageOnStderrAndStatus2) {
  const char* cases[] = {
      "--bogus",    "--seed",     "--seed abc",  "--seed -1",  "--seed 18446744073709551616",
      "--seed 12x", "--pace",     "--pace -0.5", "--pace nan", "--pace inf",
      "--pace 1e3", "--pace 0,5", "--pace ''",   "--vt52=1",   "extra",
      "-x",         "-help",      "-h=1",
  };
  for (const char* args : cases) {
    const Outcome o = runDetached(args);
    EXPECT_EQ(o.status, 2) << args;
    EXPECT_NE(o.err.find("Usage: flightsim"), std::string::npos) << args << ": " << o.err;
    EXPECT_EQ(o.out, "") << args;
  }
}

TEST(Options, HelpAndVersionPrintToStdout) {
  for (const char* args : {"--help", "-h", "--seed 3 -h"}) {
    const Outcome help = runDetached(args);
    EXPECT_EQ(help.status, 0) << args;
    EXPECT_NE(help.out.find("Usage: flightsim"), std::string::npos) << args;
    EXPECT_NE(help.out.find("--pace SECONDS"), std::string::npos) << args;
    // The host's keys and the status of a quit.
    EXPECT_NE(help.out.find("QUIT THE FLIGHT? (Y/N)"), std::string::npos) << args;
    EXPECT_NE(help.out.find("3 after quitting with Escape and Y"), std::string::npos) << args;
    EXPECT_EQ(help.err, "") << args;
  }
  const Outcome version = runDetached("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("flightsim ", 0), 0u) << version.out;
}

// Each status of the one table is in the help text, with its words, in the
// table's order (the help text's line breaks fall anywhere in the words).
TEST(Options, HelpListsEveryExitStatusOfTheTable) {
  const Outcome help = runDetached("--help");
  const std::size_t at = help.out.find("Exit status: ");
  ASSERT_NE(at, std::string::npos) << help.out;
  std::string paragraph = help.out.substr(at);
  for (char& c : paragraph)
    if (c == '\n') c = ' ';
  std::string expected = "Exit status:";
  for (const exitstatus::Meaning& m : exitstatus::meanings) {
    expected += m.status == exitstatus::meanings[0].status ? " " : ", ";
    expected += std::to_string(m.status) + " " + std::string(m.help);
  }
  EXPECT_EQ(paragraph, expected + ". ");
  // A signal's status is 128 + its number, as the shell reports it.
  EXPECT_EQ(exitstatus::interrupt, 130);
  EXPECT_EQ(exitstatus::brokenPipe, 141);
}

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
