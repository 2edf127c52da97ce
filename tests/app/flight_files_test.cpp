// Where the game records, settled before the terminal is taken: refused at
// once when the player named a place that cannot take a flight, played on
// unrecorded (with the reason after the game) when the flights directory is
// not the user's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/FlightFiles.h"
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

  // Made by the program itself, the same place records.
  fs::remove(state / "flightsim");
  const auto own = recordTarget(Options{}, Environment{state.c_str(), nullptr}, error);
  ASSERT_TRUE(own.has_value()) << error;
  EXPECT_EQ(own->kind, RecordTarget::Kind::directory);
  const FlightWriter recording = openWriter(*own, newFlightHeader(7, 0.5));
  EXPECT_TRUE(recording.recording()) << recording.failure();
  EXPECT_EQ(recording.path().parent_path(), state / "flightsim" / "flights");
}

}  // namespace
}  // namespace flightsim::app
