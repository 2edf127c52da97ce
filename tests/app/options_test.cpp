// The binary's options and what it does without a terminal.
#include <gtest/gtest.h>

#include <string>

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
      "--bogus",    "--seed",     "--seed abc",  "--seed -1",     "--seed 18446744073709551616",
      "--seed 12x", "--pace",     "--pace -0.5", "--pace nan",    "--pace inf",
      "--pace 1e3", "--pace 0,5", "--pace ''",   "--pace 3600.5", "--vt52=1",
      "extra",      "-x",         "-help",       "-h=1",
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
