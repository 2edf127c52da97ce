#include "support/Golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "terminal/CellText.h"

namespace flightsim::testing {
std::string screenDump(const ScreenModel& screen) {
  std::string out;
  for (int r = 0; r < ScreenModel::rows; ++r) {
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

void expectGolden(const ScreenModel& screen, const std::string& name) {
  const std::string path = std::string(FLIGHTSIM_GOLDEN_DIR) + "/" + name + ".txt";
  const std::string actual = screenDump(screen);
  const char* update = std::getenv("FLIGHTSIM_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing golden screen " << path
                         << " (run with FLIGHTSIM_UPDATE_GOLDEN=1 to write it)";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(expected.str(), actual) << "screen differs from " << path;
}

}  // namespace flightsim::testing
