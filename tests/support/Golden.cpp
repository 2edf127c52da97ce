/*
 * Turns a screen into text and compares it with a stored file, so that a difference shows up as
 * readable rows. The dump holds the characters first and the reverse-video map second; the
 * comparison is exact, byte for byte, which is why files are read and written in binary mode.
 */
#include "support/Golden.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "terminal/CellText.h"

namespace flightsim::testing {
namespace {

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Keeps a missing file apart from an empty one, which gives an empty string.
  if (!in.good()) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string screenDump(const ScreenModel& screen) {
  std::string out;
  for (int r = 0; r < ScreenModel::rows; ++r) {
    // A row of "AB" and 78 blanks ends with last at 1; a blank row ends at -1 and gives an empty
    // line. Only the character counts here, so a trailing reversed blank is dropped from the text
    // but still shows as '#' in the map.
    int last = ScreenModel::columns - 1;
    while (last >= 0 && screen.cell(r, last).ch == ' ') --last;
    for (int c = 0; c <= last; ++c) appendCellText(out, screen.cell(r, c).ch, true);
    out += '\n';
  }
  out += "--\n";
  for (int r = 0; r < ScreenModel::rows; ++r) {
    std::string map;
    for (int c = 0; c < ScreenModel::columns; ++c) map += screen.reverseAt(r, c) ? '#' : '.';
    while (!map.empty() && map.back() == '.') map.pop_back();
    out += map + '\n';
  }
  return out;
}

::testing::AssertionResult matchesGolden(const ScreenModel& screen, const std::string& path,
                                         bool update) {
  const std::string actual = screenDump(screen);
  const std::optional<std::string> expected = readFile(path);
  // An empty optional never equals a string, so a missing file goes on to the cases below.
  if (expected == actual) return ::testing::AssertionSuccess();
  if (update) {
    std::ofstream out(path, std::ios::binary);
    out << actual;
    // Closing flushes the buffer, so a late write error is seen by the check that follows.
    out.close();
    if (!out) return ::testing::AssertionFailure() << "could not write golden screen " << path;
    return ::testing::AssertionFailure()
           << "wrote golden screen " << path
           << "; check it, then run the tests again without FLIGHTSIM_UPDATE_GOLDEN";
  }
  if (!expected)
    return ::testing::AssertionFailure()
           << "missing golden screen " << path << " (FLIGHTSIM_UPDATE_GOLDEN=1 writes it)";
  return ::testing::AssertionFailure() << "screen differs from " << path << "\nexpected:\n"
                                       << *expected << "actual:\n"
                                       << actual;
}

void expectGolden(const ScreenModel& screen, const std::string& name) {
  const char* update = std::getenv("FLIGHTSIM_UPDATE_GOLDEN");
  EXPECT_TRUE(matchesGolden(screen, std::string(FLIGHTSIM_GOLDEN_DIR) + "/" + name + ".txt",
                            update && std::string(update) == "1"));
}

}  // namespace flightsim::testing
