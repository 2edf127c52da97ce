// The byte-stream fixture's report of a differing run: the first differing
// pass and byte and both screens, and the bytes kept between builds.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "support/RecordedRun.h"

namespace flightsim::testing {
namespace {

// "HELLO" goes out before the first key read, "ab" in pass 1 and "cd" in
// pass 2.
RunBytes threePasses(std::string pass2) {
  // "HELLO" and its line end fill bytes 0 to 6, so pass 1 starts at byte 7 and, two bytes later,
  // pass 2 at byte 9. That makes the 'd' of "cd" byte 10, and byte 11 the first one past the end.
  return RunBytes{"HELLO\r\nab" + pass2, {7, 9}};
}

TEST(RecordedRun, FirstDifferenceNamesThePassTheByteAndBothScreens) {
  struct Case {
    const char* what;
    RunBytes expected, actual;
    std::string report;  // a part of it; "" for none at all
  };
  const Case cases[] = {
      {"the same", threePasses("cd"), threePasses("cd"), ""},
      {"a byte of pass 2", threePasses("cd"), threePasses("cx"),
       "first difference in pass 2, byte 10: expected 0x64 'd', got 0x78 'x'\n"},
      {"a control byte", threePasses("cd"), threePasses("c\x1b"),
       "byte 10: expected 0x64 'd', got 0x1b\n"},
      {"the first byte", threePasses("cd"), RunBytes{"JELLO", {}},
       "first difference in pass 0, byte 0: expected 0x48 'H', got 0x4a 'J'\n"},
      {"a stream that goes on", threePasses("cd"), threePasses("cde"),
       "pass 2, byte 11: expected the end of the stream, got 0x65 'e'\n"},
  };
  for (const Case& c : cases) {
    const std::string report = firstDifference(c.expected, c.actual);
    // Searching for an empty string succeeds in any report, so a case that expects none has to
    // compare the whole report instead.
    if (c.report.empty()) {
      EXPECT_EQ(report, "") << c.what;
      continue;
    }
    EXPECT_NE(report.find(c.report), std::string::npos) << c.what << "\n" << report;
  }
  // Both screens as the pass left them, each framed.
  const std::string report = firstDifference(threePasses("cd"), threePasses("cx"));
  const std::size_t expected = report.find("expected screen after pass 2:\n");
  const std::size_t actual = report.find("actual screen after pass 2:\n");
  ASSERT_NE(expected, std::string::npos) << report;
  ASSERT_NE(actual, std::string::npos) << report;
  const std::string blank = "|" + std::string(ScreenModel::columns, ' ') + "|\n";
  // The line end after "HELLO" moved the cursor to row 1, so passes 1 and 2 join up there as
  // "abcd". The frame stands at the full screen width, hence the padding of columns - 4 blanks.
  const std::string row1 = "|abcd" + std::string(ScreenModel::columns - 4, ' ') + "|\n";
  const std::string row1x = "|abcx" + std::string(ScreenModel::columns - 4, ' ') + "|\n";
  EXPECT_NE(report.find(row1, expected), std::string::npos) << report;
  // The row has to come before the second heading, or the match would belong to the actual screen.
  EXPECT_LT(report.find(row1, expected), actual) << report;
  EXPECT_NE(report.find(row1x, actual), std::string::npos) << report;
  EXPECT_NE(report.find(blank, actual), std::string::npos) << report;
}

TEST(RecordedRun, ScreenAfterAPassLeavesOutTheLaterPasses) {
  const RunBytes run = threePasses("cd");
  EXPECT_NE(screenAfter(run, 0).find("|HELLO "), std::string::npos);
  EXPECT_EQ(screenAfter(run, 0).find("ab"), std::string::npos);
  // The blank after "ab" shows that the "cd" of pass 2 is not yet on the row.
  EXPECT_NE(screenAfter(run, 1).find("|ab "), std::string::npos);
  EXPECT_NE(screenAfter(run, 2).find("|abcd "), std::string::npos);
}

TEST(RecordedRun, BytesSavedAreTheBytesLoaded) {
  char dir[] = "/tmp/flightsim-runbytes-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so dir is a writable array and not a pointer to a
  // literal.
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/line-1.bytes";
  // The explicit length carries the string past its \0, where a plain C string would end. Line
  // ends and 0xff would show a file written or read as text.
  const RunBytes run{std::string("\x1bY((\n\r\0\xff end", 11), {0, 3, 7}};
  ASSERT_TRUE(saveRunBytes(path, run));
  const auto back = loadRunBytes(path);
  // Stops here on a failed load, since the next lines dereference the result.
  ASSERT_TRUE(back);
  EXPECT_EQ(back->stream, run.stream);
  EXPECT_EQ(back->passStarts, run.passStarts);
  EXPECT_FALSE(loadRunBytes(std::string(dir) + "/none.bytes"));
  ::unlink(path.c_str());
  ::rmdir(dir);
}

}  // namespace
}  // namespace flightsim::testing
