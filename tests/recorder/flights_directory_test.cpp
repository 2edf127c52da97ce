// The flights directory the game records into is the user's own, and so is
// every file in it: modes of what is made, links and strangers' directories
// refused, each line in the file as soon as its event comes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "recorder/FlightDirectory.h"
#include "recorder/FlightFixtures.h"
#include "recorder/FlightWriter.h"

namespace flightsim {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::sampleHeader;
using testing::TempDir;
using testing::writeFile;

mode_t modeOf(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// With no umask, so that a mode asked for wrongly shows.
class NoUmask : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = ::umask(0); }
  void TearDown() override { ::umask(saved_); }
  mode_t saved_ = 0;
};

using FlightsDirectory = NoUmask;

TEST_F(FlightsDirectory, MadeForTheUserAlone) {
  TempDir tmp;
  ::chmod(tmp.path().c_str(), 0755);
  const fs::path dir = tmp / "state" / "flightsim" / "flights";
  std::string error;
  const Descriptor fd = openFlightsDirectory(dir, error);
  ASSERT_TRUE(fd) << error;
  EXPECT_EQ(modeOf(tmp / "state"), 0700u);
  EXPECT_EQ(modeOf(tmp / "state" / "flightsim"), 0700u);
  EXPECT_EQ(modeOf(dir), 0700u);
  EXPECT_EQ(modeOf(tmp.path()), 0755u);
  // The descriptor is the directory's.
  struct stat opened {};
  struct stat named {};
  ASSERT_EQ(::fstat(fd.get(), &opened), 0);
  ASSERT_EQ(::stat(dir.c_str(), &named), 0);
  EXPECT_EQ(opened.st_ino, named.st_ino);
  // Opened again as it is now.
  EXPECT_TRUE(openFlightsDirectory(dir, error)) << error;
}

// The state directory is where the user said, even one anybody may write in
// (like /tmp); what the program makes in it must be its own.
TEST_F(FlightsDirectory, RefusesWhatAnotherUserCouldHavePlanted) {
  struct Case {
    const char* name;
    // Sets up the state directory, which is writable by all.
    void (*plant)(const fs::path& state, const fs::path& elsewhere);
    const char* says;
  };
  const Case cases[] = {
      {"flightsim a link elsewhere",
       [](const fs::path& state, const fs::path& elsewhere) {
         fs::create_symlink(elsewhere, state / "flightsim");
       },
       "/flightsim is not a directory of its own: a link or a file is in its place"},
      {"flights a link elsewhere",
       [](const fs::path& state, const fs::path& elsewhere) {
         fs::create_directory(state / "flightsim");
         ::chmod((state / "flightsim").c_str(), 0700);
         fs::create_symlink(elsewhere, state / "flightsim" / "flights");
       },
       "/flights is not a directory of its own"},
      {"flightsim a file",
       [](const fs::path& state, const fs::path&) { writeFile(state / "flightsim", ""); },
       "/flightsim is not a directory of its own"},
      {"flightsim writable by all",
       [](const fs::path& state, const fs::path&) {
         fs::create_directory(state / "flightsim");
         ::chmod((state / "flightsim").c_str(), 0777);
       },
       "/flightsim may be written by other users"},
      {"flights writable by the group",
       [](const fs::path& state, const fs::path&) {
         fs::create_directories(state / "flightsim" / "flights");
         ::chmod((state / "flightsim").c_str(), 0700);
         ::chmod((state / "flightsim" / "flights").c_str(), 0770);
       },
       "/flights may be written by other users"},
  };
  for (const Case& c : cases) {
    TempDir tmp;
    const fs::path state = tmp / "state";
    const fs::path elsewhere = tmp / "elsewhere";
    fs::create_directory(state);
    fs::create_directory(elsewhere);
    ::chmod(state.c_str(), 01777);
    c.plant(state, elsewhere);
    std::string error;
    const fs::path dir = state / "flightsim" / "flights";
    const Descriptor fd = openFlightsDirectory(dir, error);
    EXPECT_FALSE(fd) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    // The writer given what was refused records nothing, and says why.
    FlightWriter w = FlightWriter::inDirectory(fd, dir, error, sampleHeader());
    EXPECT_FALSE(w.recording()) << c.name;
    EXPECT_EQ(w.failure(), "this flight is not recorded: " + error) << c.name;
    EXPECT_TRUE(fs::is_empty(elsewhere)) << c.name;
  }
  // The same directories, made by the program in that state directory, are
  // taken.
  TempDir tmp;
  fs::create_directory(tmp / "state");
  ::chmod((tmp / "state").c_str(), 01777);
  std::string error;
  EXPECT_TRUE(openFlightsDirectory(tmp / "state" / "flightsim" / "flights", error)) << error;
}

TEST_F(FlightsDirectory, RefusesADirectoryOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a directory away";
  TempDir tmp;
  const fs::path own = tmp / "state" / "flightsim";
  fs::create_directories(own);
  ::chmod(own.c_str(), 0700);
  ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
  std::string error;
  EXPECT_FALSE(openFlightsDirectory(own / "flights", error));
  EXPECT_NE(error.find("/flightsim belongs to another user"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(own / "flights"));
}

// Every line is in the file as soon as its event is given, before the
// writer closes: a kill at any moment loses nothing that came before it.
// And the file is the user's alone, whatever the umask.
TEST_F(NoUmask, EachLineReachesTheFileAtOnceAndTheFileIsPrivate) {
  TempDir tmp;
  std::string error;
  const fs::path dir = tmp / "state" / "flightsim" / "flights";
  const Descriptor fd = openFlightsDirectory(dir, error);
  ASSERT_TRUE(fd) << error;
  FlightWriter writers[2] = {FlightWriter::inDirectory(fd, dir, error, sampleHeader()),
                             FlightWriter::toFile(tmp / "given.flight", sampleHeader())};
  for (FlightWriter& w : writers) {
    ASSERT_TRUE(w.recording()) << w.failure();
    EXPECT_EQ(modeOf(w.path()), 0600u) << w.path();
    std::string expected = headerLines(sampleHeader());
    EXPECT_EQ(readFile(w.path()), expected);
    w.key(12, "L");
    expected += "key 12 L\n";
    EXPECT_EQ(readFile(w.path()), expected);
    w.key(340, "V");
    expected += "key 340 V\n";
    EXPECT_EQ(readFile(w.path()), expected);
    w.answer(340, AnswerKind::frequency, "112.8");
    expected += "answer 340 frequency 112.8\n";
    EXPECT_EQ(readFile(w.path()), expected);
    w.takeover(500);
    expected += "takeover 500\n";
    EXPECT_EQ(readFile(w.path()), expected);
    EXPECT_TRUE(w.recording());
  }
  EXPECT_EQ(writers[0].path().parent_path(), dir);
}

}  // namespace
}  // namespace flightsim
