// Where the game records, settled before the terminal is taken: refused at
// once when the player named a place that cannot take a flight, played on
// unrecorded (with the reason after the game) when the flights directory is
// not the user's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/FlightFiles.h"
#include "app/TmuxPane.h"
#include "recorder/FlightFixtures.h"

namespace flightsim::app {
namespace {

namespace fs = std::filesystem;
using flightsim::testing::TempDir;
using flightsim::testing::writeFile;

TEST(RecordTarget, AFileIsRefusedBeforeTheGameWhenItCannotBeMade) {
  TempDir tmp;
  writeFile(tmp / "taken.flight", "x");
  writeFile(tmp / "plain", "x");
  struct Case {
    fs::path file;
    const char* error;  // empty: taken
  };
  const Case cases[] = {
      {tmp / "new.flight", ""},
      {tmp / "taken.flight", " exists: a flight is never recorded over another file"},
      {tmp / "missing" / "new.flight", ": there is no directory "},
      {tmp / "plain" / "new.flight", "/plain is not a directory"},
      {tmp / "missing" / "deeper" / "new.flight", ": there is no directory "},
  };
  for (const Case& c : cases) {
    Options options;
    options.record = c.file.string();
    std::string error;
    const auto target = recordTarget(options, Environment{nullptr, nullptr}, error);
    EXPECT_EQ(target.has_value(), c.error[0] == '\0') << c.file << ": " << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.file << ": " << error;
    if (target) {
      EXPECT_EQ(target->kind, RecordTarget::Kind::file);
    }
  }
  EXPECT_FALSE(fs::exists(tmp / "missing"));
  EXPECT_FALSE(fs::exists(tmp / "new.flight"));
}

TEST(RecordTarget, AFlightsDirectoryNotTheUsersOwnIsNotRecordedInto) {
  TempDir tmp;
  const fs::path state = tmp / "state";
  fs::create_directory(state);
  fs::create_directory(tmp / "elsewhere");
  ::chmod(state.c_str(), 01777);
  fs::create_symlink(tmp / "elsewhere", state / "flightsim");
  std::string error;
  const auto target = recordTarget(Options{}, Environment{state.c_str(), nullptr}, error);
  ASSERT_TRUE(target.has_value()) << error;
  EXPECT_EQ(target->kind, RecordTarget::Kind::none);
  const FlightWriter writer = openWriter(*target, newFlightHeader(7, 0.5));
  EXPECT_FALSE(writer.recording());
  EXPECT_EQ(recordingProblem(*target, writer),
            "this flight is not recorded: the directory " + (state / "flightsim").string() +
                " is not a directory of its own: a link or a file is in its place");
  EXPECT_TRUE(fs::is_empty(tmp / "elsewhere"));
  // Nor is the last flight taken from there, to be flown or debriefed
  // beside a picture someone else chose.
  writeFile(tmp / "elsewhere" / "planted.flight", "flightsim-flight 1\n");
  EXPECT_FALSE(loadFlight("last", Environment{state.c_str(), nullptr}, error));
  EXPECT_NE(error.find("/flightsim is not a directory of its own"), std::string::npos) << error;

  // Made by the program itself, the same place records.
  fs::remove(state / "flightsim");
  EXPECT_TRUE(flightsDir(Environment{state.c_str(), nullptr}, error) ==
              state / "flightsim" / "flights")
      << error;
  EXPECT_FALSE(fs::exists(state / "flightsim"));
  const auto own = recordTarget(Options{}, Environment{state.c_str(), nullptr}, error);
  ASSERT_TRUE(own.has_value()) << error;
  EXPECT_EQ(own->kind, RecordTarget::Kind::directory);
  const FlightWriter recording = openWriter(*own, newFlightHeader(7, 0.5));
  EXPECT_TRUE(recording.recording()) << recording.failure();
  EXPECT_EQ(recording.path().parent_path(), state / "flightsim" / "flights");
}

// The debrief's output through the real binary: into a pipe with "-o -" or
// /dev/stdout (the picture alone, no line of ours after it), a file-size
// limit a failure with status 1 and nothing left behind, and a path with a
// terminal's control bytes shown escaped.
TEST(DebriefOutput, PipesLimitsAndNamesThroughTheBinary) {
  TempDir tmp;
  const std::string d = tmp.path().string();
  writeFile(tmp / "f.flight", "flightsim-flight 2\nprogram " FLIGHTSIM_VERSION
                              "\nseed 7\npace 0.5\nstart briefing\nkey 12 L\nkey 14 B\n");
  const std::string run =
      "cd " + apptest::shQuote(d) + " && " + apptest::binary() + " --debrief f.flight";
  for (const char* out : {"-", "/dev/stdout"}) {
    const apptest::Run piped = apptest::shell(run + " -o " + out + " 2>/dev/null | cat");
    EXPECT_TRUE(piped.out.starts_with("<?xml")) << out << ": " << piped.out.substr(0, 80);
    EXPECT_TRUE(piped.out.ends_with("</svg>\n")) << out;
    EXPECT_EQ(piped.out.find("debrief written"), std::string::npos) << out;
  }
  EXPECT_FALSE(fs::exists(tmp / "-"));

  const apptest::Run limited = apptest::shell("ulimit -f 10; " + run + " 2>&1; echo \"EXIT=$?\"");
  EXPECT_NE(limited.out.find("cannot write f.svg: the write failed (File too large)"),
            std::string::npos)
      << limited.out;
  EXPECT_NE(limited.out.find("EXIT=1\n"), std::string::npos) << limited.out;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(tmp.path())) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"f.flight"});

  const apptest::Run escaped =
      apptest::shell(run + " -o \"$(printf 'no\\033[31mdir/x.svg')\" 2>&1");
  EXPECT_NE(escaped.out.find("cannot write no\\x1b[31mdir/x.svg"), std::string::npos)
      << escaped.out;
  EXPECT_EQ(escaped.out.find('\x1b'), std::string::npos) << escaped.out;
}

}  // namespace
}  // namespace flightsim::app
