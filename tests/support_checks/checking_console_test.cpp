// The drawing checks of the soak and the fuzzer: each fault is caught however
// the bytes are split into writes, and a clean stream passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CheckingConsole.h"

namespace flightsim::testing {
namespace {

// Feeds short byte streams to a CheckingConsole and compares the fault it reports with the one
// expected. Each stream is played in every way that splits produces, with a new console each time,
// because an escape sequence may be cut anywhere between two writes. The screen and the captured
// bytes are compared as well, so the checking must not alter what passes through. A last test
// makes two faults in a row and expects the report of the first.
std::string at(int row, int column) {
  return std::string{'\x1b', 'Y', static_cast<char>(32 + row), static_cast<char>(32 + column)};
}

// The same bytes as one write, byte by byte, and cut into two writes at
// every place.
std::vector<std::vector<std::string>> splits(const std::string& stream) {
  std::vector<std::vector<std::string>> out;
  out.push_back({stream});
  std::vector<std::string> bytes;
  for (char c : stream) bytes.emplace_back(1, c);
  out.push_back(bytes);
  // A stream of three bytes gives four ways in all: whole, byte by byte, and cut after the first
  // or second byte.
  for (std::size_t cut = 1; cut < stream.size(); ++cut)
    out.push_back({stream.substr(0, cut), stream.substr(cut)});
  return out;
}

TEST(CheckingConsole, CatchesEachFaultHoweverTheBytesAreSplit) {
  const std::string abortHeader = "***** FLIGHT ABORTED ********";
  struct Case {
    const char* what;
    std::string stream;
    const char* fault;  // the start of the fault, empty for none
  };
  // The cases come in near pairs on either side of a limit. Ten characters from column 70 just
  // fill the row, since escape sequences take no column, while eleven run past it. The byte 0x1f
  // is one below 32, the byte for row 0. The last two cases draw the same header and 82 dashes,
  // and only the row of the header, 12 or 11, decides whether the overlong line is allowed.
  const Case cases[] = {
      {"text up to the last cell", at(23, 70) + "\x1bp123456789\x1bq" + at(0, 0) + "\r\n", ""},
      {"a field ending in the last column, then a new address",
       at(5, 75) + "ABCDE" + at(6, 0) + "F\r\n", ""},
      {"a prompt and its echo",
       "\x1by5" + at(14, 55) + "\x1bqVOR FREQ 1" + at(14, 64) + " " + at(14, 64) + "\x1bx5\r\n",
       ""},
      {"a line end into the last row", at(22, 0) + "\r\n", ""},
      {"row 24", "\x1bp" + at(24, 0) + "X", "cursor address outside the screen"},
      {"column 80", at(3, 80), "cursor address outside the screen"},
      {"an address byte below the screen's origin", std::string("\x1bY\x1f\x20"),
       "escape sequence cut short"},
      {"a run past the last column", at(2, 70) + "0123456789A", "text past the last column"},
      {"one byte after the last column", at(9, 79) + "A" + "\x1bqB", "text past the last column"},
      {"a line end on the last row", at(23, 10) + "END\r\n", "line end on the last row"},
      {"a bare line feed on the last row", at(23, 0) + "\n", "line end on the last row"},
      {"an unknown sequence", "\x1bZ", "unknown escape sequence"},
      {"a cursor mode other than 5", "\x1bx4", "unknown cursor mode"},
      {"a sequence cut by a line end", at(4, 4) + "\x1bY\r\n", "escape sequence cut short"},
      {"the abort report wraps and scrolls",
       at(12, 0) + abortHeader + "\r\n" + std::string(82, '-') + "\r\n" + at(23, 0) + "\r\n", ""},
      {"the abort header elsewhere does not exempt",
       at(11, 0) + abortHeader + "\r\n" + std::string(82, '-'), "text past the last column"},
  };
  for (const Case& c : cases) {
    for (const auto& writes : splits(c.stream)) {
      CheckingConsole con;
      for (const std::string& w : writes) con.write(w);
      SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(writes.size()) + " writes");
      if (*c.fault == '\0')
        EXPECT_EQ(con.fault, "");
      else
        EXPECT_EQ(con.fault.rfind(c.fault, 0), 0u) << "fault: " << con.fault;
      // The screen sees the same bytes as without the checks.
      ScreenModel plain;
      plain.feed(c.stream);
      for (int r = 0; r < ScreenModel::rows; ++r) ASSERT_EQ(con.screen.text(r), plain.text(r));
      EXPECT_EQ(con.bytes, c.stream);
    }
  }
}

TEST(CheckingConsole, KeepsTheFirstFault) {
  CheckingConsole con;
  // Row 30 is outside the screen and the line end on row 23 is a second fault, which must not
  // replace the first.
  con.write(at(30, 0) + at(23, 0) + "\r\n");
  EXPECT_EQ(con.fault, "cursor address outside the screen: row 30, column 0");
}

}  // namespace
}  // namespace flightsim::testing
