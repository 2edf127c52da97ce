#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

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

mode_t kindOf(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & S_IFMT;
}

// Whatever is not a regular file is written into, and stays what it was: a
// pipe, a device (as root too: a copy of /dev/null made here, never the real
// one), a link to either. A link to a regular file replaces that file and
// stays a link.
TEST_F(OutputFile, WritesIntoAPipeADeviceOrThroughALink) {
  const fs::path fifo = dir_ / "pipe.svg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = slurp(fifo); });
  const auto message = debrief::writeOutputFile(fifo, "<svg>through a pipe</svg>", flight_);
  reader.join();
  EXPECT_EQ(message, std::nullopt);
  EXPECT_EQ(received, "<svg>through a pipe</svg>");
  EXPECT_EQ(kindOf(fifo), S_IFIFO);

  const fs::path picture = dir_ / "picture.svg";
  std::ofstream(picture) << "old";
  const fs::path toPicture = dir_ / "to-picture.svg";
  fs::create_symlink(picture, toPicture);
  EXPECT_EQ(debrief::writeOutputFile(toPicture, "new picture", flight_), std::nullopt);
  EXPECT_EQ(kindOf(toPicture), S_IFLNK);
  EXPECT_EQ(kindOf(picture), S_IFREG);
  EXPECT_EQ(slurp(picture), "new picture");

  std::vector<std::string> expected = {"2024-06-01T10-00-00-seed7.flight", "picture.svg",
                                       "pipe.svg", "to-picture.svg"};
  if (::geteuid() == 0) {
    const fs::path null = dir_ / "null";
    ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    const fs::path toNull = dir_ / "to-null.svg";
    fs::create_symlink(null, toNull);
    EXPECT_EQ(debrief::writeOutputFile(null, std::string(77000, 'x'), flight_), std::nullopt);
    EXPECT_EQ(debrief::writeOutputFile(toNull, "<svg/>", flight_), std::nullopt);
    EXPECT_EQ(kindOf(null), S_IFCHR);
    EXPECT_EQ(kindOf(toNull), S_IFLNK);
    expected.insert(expected.begin() + 1, "null");
    expected.push_back("to-null.svg");
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names(), expected);
}

// Written into as it is, a target that fails half way says so; a link to
// nothing is left as it is.
TEST_F(OutputFile, SaysWhenAWriteIntoFails) {
  const fs::path dangling = dir_ / "dangling.svg";
  fs::create_symlink(dir_ / "nowhere", dangling);
  const auto nothing = debrief::writeOutputFile(dangling, "<svg/>", flight_);
  ASSERT_TRUE(nothing.has_value());
  EXPECT_NE(nothing->find("a link to nothing"), std::string::npos) << *nothing;
  EXPECT_EQ(kindOf(dangling), S_IFLNK);
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));

  // A reader that goes after a few bytes.
  const fs::path fifo = dir_ / "pipe.svg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread reader([&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char buf[16];
    [[maybe_unused]] const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
  });
  const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
  const auto broken = debrief::writeOutputFile(fifo, std::string(1 << 20, 'x'), flight_);
  std::signal(SIGPIPE, oldPipe);
  reader.join();
  ASSERT_TRUE(broken.has_value());
  EXPECT_NE(broken->find("the write failed (Broken pipe)"), std::string::npos) << *broken;

  if (::geteuid() == 0) {
    const fs::path full = dir_ / "full";
    ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
    const auto message = debrief::writeOutputFile(full, "<svg/>", flight_);
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find("No space left on device"), std::string::npos) << *message;
    EXPECT_EQ(kindOf(full), S_IFCHR);
  }
}

// "-" is the standard output, and so is whatever names the same file.
TEST_F(OutputFile, DashIsTheStandardOutput) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  ::dup2(fds[1], STDOUT_FILENO);
  ::close(fds[1]);
  const auto dash = debrief::writeOutputFile("-", "to the standard output\n", flight_);
  const auto named = debrief::writeOutputFile("/dev/stdout", "through its name\n", flight_);
  const bool dashIs = debrief::isStandardOutput("-");
  const bool namedIs = debrief::isStandardOutput("/dev/stdout");
  const bool fileIs = debrief::isStandardOutput(flight_);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  char buf[128] = {};
  const ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
  ::close(fds[0]);
  EXPECT_EQ(dash, std::nullopt);
  EXPECT_EQ(named, std::nullopt);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0),
            "to the standard output\nthrough its name\n");
  EXPECT_TRUE(dashIs);
  EXPECT_TRUE(namedIs);
  EXPECT_FALSE(fileIs);
}

// A name is shown in the message as every message shows it: a terminal's
// control bytes never reach the terminal.
TEST_F(OutputFile, ShowsTheNamePrintable) {
  const fs::path out = dir_ / "no\x1b[31mdir" / "x.svg";
  const auto message = debrief::writeOutputFile(out, "<svg/>", flight_);
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->find('\x1b'), std::string::npos) << *message;
  EXPECT_NE(message->find("no\\x1b[31mdir/x.svg"), std::string::npos) << *message;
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
