#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "debrief/OutputFile.h"

namespace flightsim {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A directory of its own for each test, holding a flight file.
class OutputFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "debrief-out-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    flight_ = dir_ / "2024-06-01T10-00-00-seed7.flight";
    std::ofstream(flight_) << "flightsim-flight 1\nseed 7\n";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The names in the directory, so that nothing is left behind unseen.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;
  fs::path flight_;
};

TEST_F(OutputFile, WritesTheWholeTextAndReplacesAnOldOne) {
  const fs::path out = dir_ / "flight.svg";
  EXPECT_EQ(debrief::writeOutputFile(out, "first", flight_), std::nullopt);
  EXPECT_EQ(slurp(out), "first");
  const std::string big(3 << 20, 'x');
  EXPECT_EQ(debrief::writeOutputFile(out, big, flight_), std::nullopt);
  EXPECT_TRUE(slurp(out) == big);
  EXPECT_EQ(names(), (std::vector<std::string>{"2024-06-01T10-00-00-seed7.flight", "flight.svg"}));
  EXPECT_EQ(slurp(flight_), "flightsim-flight 1\nseed 7\n");
}

// A new file is readable as the user's umask allows, like any other.
TEST_F(OutputFile, TakesTheUsersPermissions) {
  const mode_t before = ::umask(022);
  const fs::path out = dir_ / "flight.csv";
  EXPECT_EQ(debrief::writeOutputFile(out, "a,b\n", flight_), std::nullopt);
  ::umask(before);
  struct stat st {};
  ASSERT_EQ(::stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Never over the flight file, however it is named.
TEST_F(OutputFile, RefusesTheFlightFile) {
  const fs::path link = dir_ / "link.svg";
  fs::create_symlink(flight_, link);
  const fs::path hard = dir_ / "hard.svg";
  fs::create_hard_link(flight_, hard);
  const fs::path sub = dir_ / "sub";
  fs::create_directory(sub);
  const fs::path aliases[] = {flight_, link, hard, sub / ".." / flight_.filename()};
  for (const fs::path& out : aliases) {
    const auto message = debrief::writeOutputFile(out, "<svg/>", flight_);
    ASSERT_TRUE(message.has_value()) << out;
    EXPECT_NE(message->find(out.string()), std::string::npos) << *message;
    EXPECT_NE(message->find("flight file"), std::string::npos) << *message;
  }
  EXPECT_EQ(slurp(flight_), "flightsim-flight 1\nseed 7\n");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(names(), (std::vector<std::string>{"2024-06-01T10-00-00-seed7.flight", "hard.svg",
                                               "link.svg", "sub"}));
}

// A place that cannot take the file: a clear message, and nothing written.
TEST_F(OutputFile, SaysWhyItCannotWrite) {
  struct Case {
    fs::path out;
    const char* says;
  };
  fs::create_directory(dir_ / "pictures");
  const Case cases[] = {
      {dir_ / "missing" / "flight.svg", "No such file or directory"},
      {dir_ / "pictures", "is a directory"},
      {dir_ / (std::string(300, 'n') + ".svg"), "File name too long"},
      {fs::path{}, "no file name"},
  };
  for (const Case& c : cases) {
    const auto message = debrief::writeOutputFile(c.out, "<svg/>", flight_);
    ASSERT_TRUE(message.has_value()) << c.out;
    EXPECT_EQ(message->rfind("cannot write ", 0), 0u) << *message;
    EXPECT_NE(message->find(c.says), std::string::npos) << *message;
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"2024-06-01T10-00-00-seed7.flight", "pictures"}));
  EXPECT_TRUE(fs::is_empty(dir_ / "pictures"));
}

// A write that fails half way (here a file size limit, as a full disk would)
// leaves the old file as it was and no part of the new one anywhere.
TEST_F(OutputFile, AFailedWriteLeavesTheOldFile) {
  const fs::path out = dir_ / "flight.svg";
  ASSERT_EQ(debrief::writeOutputFile(out, "old picture", flight_), std::nullopt);
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  small.rlim_cur = 1 << 20;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto message = debrief::writeOutputFile(out, std::string(3 << 20, 'x'), flight_);
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_TRUE(message.has_value());
  EXPECT_NE(message->find("the write failed"), std::string::npos) << *message;
  EXPECT_NE(message->find("File too large"), std::string::npos) << *message;
  EXPECT_EQ(slurp(out), "old picture");
  EXPECT_EQ(names(), (std::vector<std::string>{"2024-06-01T10-00-00-seed7.flight", "flight.svg"}));
}

TEST(DefaultOutputPath, TheFlightFilesNameWithTheExtension) {
  struct Case {
    const char* flight;
    const char* ext;
    const char* out;
  };
  const Case cases[] = {
      {"/f/2024-06-01T10-00-00-seed7.flight", ".svg", "/f/2024-06-01T10-00-00-seed7.svg"},
      {"flight", ".csv", "flight.csv"},
      {"a.b/c.flight", ".svg", "a.b/c.svg"},
  };
  for (const Case& c : cases) EXPECT_EQ(debrief::defaultOutputPath(c.flight, c.ext), c.out);
}

}  // namespace
}  // namespace flightsim
