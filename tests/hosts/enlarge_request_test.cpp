/*
 * Checks how CursesConsole::enlargeRequest breaks its one sentence into rows: only between words
 * when the columns allow it, inside words when they do not, and with no character but spaces lost.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/CursesConsole.h"

namespace flightsim {
namespace {

// One space goes between rows, standing for the space at which the sentence was broken.
std::string joined(const std::vector<std::string>& rows) {
  std::string s;
  for (const std::string& r : rows) s += (s.empty() ? "" : " ") + r;
  return s;
}

TEST(EnlargeRequest, ReadsWholeAtEveryWidthDownTo20Columns) {
  for (int columns = 20; columns <= 120; ++columns) {
    for (int lines : {1, 5, 20, 23, 40}) {
      const std::string size = std::to_string(columns) + "x" + std::to_string(lines);
      const std::vector<std::string> rows = CursesConsole::enlargeRequest(columns, lines);
      // Broken only between words: the rows put back together are the
      // sentence, and every number in it stands whole on one row.
      EXPECT_EQ(joined(rows),
                "Please enlarge the terminal to at least 80x24 (it is now " + size + ").")
          << size;
      bool sizeWhole = false;
      for (const std::string& r : rows) {
        EXPECT_LE(static_cast<int>(r.size()), columns) << size << ": " << r;
        EXPECT_FALSE(r.empty() || r.front() == ' ' || r.back() == ' ') << size << ": " << r;
        if (r.find(size) != std::string::npos) sizeWhole = true;
      }
      EXPECT_TRUE(sizeWhole) << size;
      // The longest sentence here, with 120x40 in it, has 65 characters, so from 70 columns on it
      // must not be broken.
      if (columns >= 70) {
        EXPECT_EQ(rows.size(), 1u) << size;
      }
    }
  }
}

TEST(EnlargeRequest, NarrowerThanAWordIsCutButNothingIsLost) {
  const std::vector<std::string> rows = CursesConsole::enlargeRequest(6, 3);
  std::string all;
  for (const std::string& r : rows) {
    EXPECT_LE(r.size(), 6u) << r;
    // Spaces are left out of the comparison: at 6 columns "enlarge" has to be cut, so a row's end
    // no longer tells whether a space stood there.
    for (char ch : r)
      if (ch != ' ') all += ch;
  }
  EXPECT_EQ(all, "Pleaseenlargetheterminaltoatleast80x24(itisnow6x3).");
}

}  // namespace
}  // namespace flightsim
