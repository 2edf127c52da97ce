// --vt52 watched in an ordinary terminal through the converter that the
// help text, the README and the manual page name.
#include <gtest/gtest.h>

#include <string>

#include "app/TmuxPane.h"

namespace flightsim::apptest {
namespace {

// The converter in the source tree.
std::string viewer() {
  return std::string(FLIGHTSIM_GOLDEN_DIR) + "/../../tools/flightsim-vt52-view";
}

TEST(Vt52View, ShowsTheConsoleStreamInAnAnsiTerminal) {
  TmuxPane pane(80, 24);
  pane.start("env HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i");
  ASSERT_TRUE(waitFor([&] { return pane.text().find('$') != std::string::npos; }));
  pane.type(binary() + " --vt52 --pace 0.05 | " + viewer());
  pane.press("Enter");
  // The briefing where the console shows it, then the departure panel with
  // its line glyphs and the reverse-video fields.
  ASSERT_TRUE(waitFor([&] { return pane.at(8, 17, 31) == "KORVAN 312     CLEARED AS FILED"; }))
      << pane.text();
  ASSERT_TRUE(waitFor([&] { return pane.at(0, 3, 4) == "FUEL"; })) << pane.text();
  EXPECT_EQ(pane.at(1, 12, 4), "\u2500MAX");
  EXPECT_EQ(pane.at(9, 0, 80), std::string(80, '_'));
  EXPECT_EQ(pane.reverseMap()[1].substr(0, 6), "######");  // the fuel field
  ASSERT_TRUE(waitFor([&] { return pane.format("#{cursor_flag}") == "0"; }));

  // The key card in the console's own bytes, then the picture repainted.
  pane.type("?");
  ASSERT_TRUE(waitFor([&] { return pane.text().find("DEPARTURE KEYS") != std::string::npos; }))
      << pane.text();
  EXPECT_NE(pane.text().find("\u250c\u2500"), std::string::npos) << pane.text();
  pane.type("x");
  ASSERT_TRUE(waitFor([&] {
    return pane.text().find("DEPARTURE KEYS") == std::string::npos &&
           pane.at(9, 0, 80) == std::string(80, '_') && pane.at(10, 59, 5) == "FLAPS";
  })) << pane.text();

  pane.press("C-z");
  ASSERT_TRUE(waitFor([&] { return pane.text().find("Stopped") != std::string::npos; }))
      << pane.text();
  EXPECT_EQ(pane.format("#{cursor_flag}"), "1");
  pane.type("fg");
  pane.press("Enter");
  ASSERT_TRUE(waitFor([&] {
    return pane.at(0, 3, 4) == "FUEL" && pane.at(9, 0, 80) == std::string(80, '_') &&
           pane.format("#{cursor_flag}") == "0";
  })) << pane.text();

  pane.press("C-c");
  ASSERT_TRUE(waitFor([&] { return pane.format("#{cursor_flag}") == "1"; })) << pane.text();
  // The converter ends with the stream (after fg the shell has only its
  // status).
  pane.type("echo EXIT=$? > " + pane.file("status") + "; stty -a > " + pane.file("stty"));
  pane.press("Enter");
  ASSERT_TRUE(waitFor([&] {
    const std::string s = readFile(pane.file("status"));
    return !s.empty() && s.back() == '\n' && !readFile(pane.file("stty")).empty();
  }));
  EXPECT_EQ(readFile(pane.file("status")), "EXIT=0\n");
  expectSaneModes(readFile(pane.file("stty")));
}

}  // namespace
}  // namespace flightsim::apptest
