// The golden-screen helper itself: it must compare in every mode, and a run
// that rewrites a file must fail.
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace flightsim::testing {
namespace {

// Runs matchesGolden through the six combinations of a missing, equal or different file with
// updating off or on. For each it checks the verdict, the message and what the file holds
// afterwards. readBack gives an empty string for a file that is not there, so a missing file
// counts as not holding the screen.
std::string readBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Golden, ComparesInBothModesAndNeverPassesAfterWriting) {
  ScreenModel screen;
  // Bytes 0x21 and 0x23 address row 1, column 3. The other screen differs in its last letter and
  // lacks the star.
  screen.feed("\x1bY\x21\x23HELLO\x1bp*\x1bq");
  const std::string dump = screenDump(screen);
  ScreenModel other;
  other.feed("\x1bY\x21\x23HELLP");

  enum class File { missing, same, different };
  struct Case {
    const char* what;
    File file;
    bool update;
    bool passes;
    const char* says;   // in the failure message
    bool fileIsScreen;  // the file holds the screen afterwards
  };
  const Case cases[] = {
      {"compare, file missing", File::missing, false, false, "missing golden screen", false},
      {"compare, file matches", File::same, false, true, "", true},
      {"compare, file differs", File::different, false, false, "screen differs", false},
      {"update, file missing", File::missing, true, false, "wrote golden screen", true},
      {"update, file matches", File::same, true, true, "", true},
      {"update, file differs", File::different, true, false, "wrote golden screen", true},
  };
  const std::string path = ::testing::TempDir() + "flightsim_golden_check.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases share one path, so what an earlier one wrote has to go first.
    std::remove(path.c_str());
    // The temporary stream closes at the end of its statement, so the file is complete before it
    // is compared.
    if (c.file != File::missing)
      std::ofstream(path, std::ios::binary) << (c.file == File::same ? dump : screenDump(other));
    const ::testing::AssertionResult result = matchesGolden(screen, path, c.update);
    EXPECT_EQ(static_cast<bool>(result), c.passes) << result.message();
    // An empty text is found in any message, so passing cases leave the message open.
    EXPECT_NE(std::string(result.message()).find(c.says), std::string::npos) << result.message();
    EXPECT_EQ(readBack(path) == dump, c.fileIsScreen);
  }
  std::remove(path.c_str());
}

}  // namespace
}  // namespace flightsim::testing
