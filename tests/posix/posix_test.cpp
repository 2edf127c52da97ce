/*
 * Checks the descriptor, writing and text helpers against the running system: real descriptors, a
 * pipe, a file-size limit. Descriptors, errno and signal dispositions belong to the whole process,
 * so the tests put back what they change or do the work in a forked child. The text helpers need
 * no such care and are run over tables of input and expected output.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "posix/Descriptor.h"
#include "posix/Printable.h"

namespace flightsim {
namespace {

// Only EBADF means that the number is closed; any other failure still counts as open.
bool isOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

TEST(AboveStdio, MovesOnlyTheLowDescriptors) {
  const int high = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  // The system hands out the lowest free number, so this also shows that 0, 1 and 2 are in use,
  // which the steps below rely on.
  ASSERT_GT(high, STDERR_FILENO);
  EXPECT_EQ(aboveStdio(high), high);
  EXPECT_EQ(aboveStdio(-1), -1);
  ::close(high);
  // Keeps standard input alive under another number while 0 is free.
  const int savedIn = ::dup(STDIN_FILENO);
  ::close(STDIN_FILENO);
  // Lands on 0, just closed, and leaves out O_CLOEXEC, so that the flag seen below can only come
  // from aboveStdio.
  const int low = ::open("/dev/null", O_RDONLY);
  const int moved = aboveStdio(low);
  // Taken at once, because the dup2 below fills 0 again. It must be closed by now: aboveStdio
  // moves the descriptor and leaves no copy behind.
  const bool inTaken = isOpen(STDIN_FILENO);
  const int flags = ::fcntl(moved, F_GETFD);
  // openHigh too, with close-on-exec asked or not.
  Descriptor opened = openHigh(AT_FDCWD, "/dev/null", O_RDONLY);
  const bool inTakenByOpen = isOpen(STDIN_FILENO);
  const int openedFlags = ::fcntl(opened.get(), F_GETFD);
  ::dup2(savedIn, STDIN_FILENO);
  ::close(savedIn);
  // The checks wait until standard input is back, so a failure cannot leave the process without
  // it. This first one confirms that the low case really arose.
  EXPECT_EQ(low, STDIN_FILENO);
  EXPECT_GT(moved, STDERR_FILENO);
  EXPECT_FALSE(inTaken);
  EXPECT_TRUE(flags & FD_CLOEXEC);
  EXPECT_GT(opened.get(), STDERR_FILENO);
  EXPECT_FALSE(inTakenByOpen);
  EXPECT_TRUE(openedFlags & FD_CLOEXEC);
  ::close(moved);
}

TEST(OpenHigh, FailsWithErrnoAndAnInvalidDescriptor) {
  // Cleared first, so that ENOENT must come from this call.
  errno = 0;
  const Descriptor fd = openHigh(AT_FDCWD, "/nonexistent/flightsim", O_RDONLY);
  EXPECT_FALSE(fd);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(errnoText(ENOENT), "No such file or directory");
}

TEST(WriteAll, WritesEveryByteOrSaysWhy) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  Descriptor read(fds[0]);
  Descriptor write(fds[1]);
  EXPECT_EQ(writeAll(write.get(), "line one\nline two\n"), 0);
  char buf[64] = {};
  // Two lines of 9 bytes each. They fit in the pipe's buffer, so one thread can write first and
  // read afterwards without blocking.
  EXPECT_EQ(::read(read.get(), buf, sizeof buf), 18);
  EXPECT_EQ(std::string(buf), "line one\nline two\n");
  // Closes the only reading end, which turns the next write into a broken pipe.
  read.reset();
  // SIGPIPE ignored for the test's own sake: the broken pipe is the errno.
  const auto old = std::signal(SIGPIPE, SIG_IGN);
  EXPECT_EQ(writeAll(write.get(), "x"), EPIPE);
  std::signal(SIGPIPE, old);
  EXPECT_EQ(writeAll(-1, "x"), EBADF);
  // With nothing to write, the bad descriptor goes unnoticed and the result is success.
  EXPECT_EQ(writeAll(-1, ""), 0);
}

// With SIGXFSZ ignored, a file-size limit is a write that fails with EFBIG
// and a process that lives on (in a child, since the signal's disposition
// belongs to the whole process).
TEST(IgnoreFileSizeSignal, ALimitBecomesAFailedWrite) {
  // An array, since mkdtemp writes the name it chose over the X's.
  char dir[] = "/tmp/flightsim-posix-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/big";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves by _exit on each path, so it never returns into the test runner, and each
  // code from 10 to 13 names the step that failed.
  if (child == 0) {
    if (!ignoreFileSizeSignal()) ::_exit(10);
    struct rlimit small {};
    // Of the 10000 bytes the first 4096 fit; the write after them fails with EFBIG, so writeAll
    // has to carry on past a short write to meet the error.
    small.rlim_cur = small.rlim_max = 4096;
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(11);
    const Descriptor fd = openHigh(AT_FDCWD, file.c_str(), O_WRONLY | O_CREAT, 0600);
    if (!fd) ::_exit(12);
    ::_exit(writeAll(fd.get(), std::string(10000, 'x')) == EFBIG ? 0 : 13);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::unlink(file.c_str());
  ::rmdir(dir);
  // Were the signal not ignored, it would kill the child and this would fail.
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The one rule for a UTF-8 character that may be shown: well-formed, no
// control, no noncharacter.
TEST(Utf8CharLength, TakesOnlyWellFormedShowableCharacters) {
  struct Case {
    const char* bytes;
    std::size_t length;
    const char* what;
  };
  // The z after the first entry shows that only the leading character is measured: 2, not 3.
  const Case cases[] = {
      {"\xc2\xa0z", 2, "U+00A0, the first after the C1 controls"},
      {"\xc3\xa9", 2, "e acute"},
      {"\xe2\x82\xac", 3, "euro sign"},
      {"\xef\xbf\xbd", 3, "U+FFFD"},
      {"\xf0\x9f\x9b\xa9", 4, "an aeroplane, beyond the first plane"},
      {"\xf4\x8f\xbf\xbd", 4, "U+10FFFD, the last plane"},
      {"a", 0, "ASCII is not a UTF-8 sequence's business"},
      {"\xc2\x85", 0, "U+0085, a C1 control"},
      {"\xc2\x9f", 0, "U+009F, the last C1 control"},
      {"\xc0\xaf", 0, "an overlong slash"},
      {"\xc1\xbf", 0, "an overlong two-byte form"},
      {"\xe0\x80\xaf", 0, "an overlong three-byte form"},
      {"\xf0\x8f\xbf\xbf", 0, "an overlong four-byte form"},
      {"\xed\xa0\x80", 0, "a surrogate"},
      {"\xf4\x90\x80\x80", 0, "past U+10FFFF"},
      {"\xf5\x80\x80\x80", 0, "a lead byte that never starts anything"},
      {"\xe2\x82", 0, "cut short"},
      {"\xe2\x28\xa1", 0, "a continuation byte missing"},
      {"\x80", 0, "a lone continuation byte"},
      {"\xef\xbf\xbe", 0, "U+FFFE, a noncharacter"},
      {"\xef\xbf\xbf", 0, "U+FFFF, a noncharacter"},
      {"\xef\xb7\x90", 0, "U+FDD0, a noncharacter"},
      {"\xef\xb7\xaf", 0, "U+FDEF, a noncharacter"},
      {"\xef\xb7\xb0", 3, "U+FDF0, a character again"},
      {"\xf0\x9f\xbf\xbe", 0, "U+1FFFE, a noncharacter"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8CharLength(c.bytes), c.length) << c.what;
  EXPECT_EQ(utf8CharLength(""), 0u);
}

TEST(Printable, EscapesWhatATerminalWouldObey) {
  struct Case {
    std::string_view text;
    // Counts characters, not bytes: with 2, three e acutes are cut to two, which are 4 bytes, and
    // the dots come on top.
    std::size_t max;
    bool utf8;
    const char* shown;
  };
  using namespace std::string_literals;
  // The backslash is itself escaped, as \x5c, so an escape in the output cannot be confused with
  // the same text in the input. The length 8 carries the null byte through, and the split literal
  // keeps 31 out of the hex escape.
  const Case cases[] = {
      {"plain name.flight", 40, false, "plain name.flight"},
      {"no\x1b[31mdir", 40, true, "no\\x1b[31mdir"},
      {"back\\slash", 40, false, "back\\x5cslash"},
      {"tab\tnew\nline\x7f", 40, false, "tab\\x09new\\x0aline\\x7f"},
      {std::string_view("nul\0byte", 8), 40, false, "nul\\x00byte"},
      {"caf\xc3\xa9", 40, false, "caf\\xc3\\xa9"},
      {"caf\xc3\xa9", 40, true, "caf\xc3\xa9"},
      {"c1\xc2\x9b"
       "31m",
       40, true, "c1\\xc2\\x9b31m"},
      {"abcdef", 3, false, "abc..."},
      {"\xc3\xa9\xc3\xa9\xc3\xa9", 2, true, "\xc3\xa9\xc3\xa9..."},
  };
  for (const Case& c : cases) EXPECT_EQ(printable(c.text, c.max, c.utf8), c.shown) << c.shown;
  EXPECT_EQ(shown("/tmp/no\x1b[31mdir/x.svg"), "/tmp/no\\x1b[31mdir/x.svg");
  // Longer than the 200 characters after which shown cuts.
  const std::string longName(300, 'n');
  EXPECT_EQ(shown(longName), std::string(200, 'n') + "...");
}

}  // namespace
}  // namespace flightsim
