#include "terminal/Repaint.h"

#include <gtest/gtest.h>

#include <random>

#include "autopilot/PilotKeys.h"
#include "protocol/Protocol.h"
#include "support/PilotedRun.h"

namespace flightsim {
namespace {

void expectSame(const ScreenModel& a, const ScreenModel& b, const std::string& what) {
  for (int r = 0; r < ScreenModel::rows; ++r)
    for (int c = 0; c < ScreenModel::columns; ++c)
      ASSERT_EQ(a.cell(r, c), b.cell(r, c)) << what << " at " << r << "," << c;
  EXPECT_EQ(a.cursorRow(), b.cursorRow()) << what;
  EXPECT_EQ(a.cursorColumn(), b.cursorColumn()) << what;
  EXPECT_EQ(a.cursorVisible(), b.cursorVisible()) << what;
  EXPECT_EQ(a.reverseMode(), b.reverseMode()) << what;
}

// Byte noise of the console's own vocabulary: text, box glyphs, cursor
// addresses, reverse video, cursor modes, line ends and clears.
std::string noise(std::uint32_t seed, int pieces) {
  std::mt19937 gen(seed);
  std::string out;
  for (int i = 0; i < pieces; ++i) {
    switch (gen() % 8) {
      case 0:
        out += {27, 'Y', static_cast<char>(32 + gen() % 24), static_cast<char>(32 + gen() % 80)};
        break;
      case 1:
        out += gen() % 2 ? "\x1bp" : "\x1bq";
        break;
      case 2:
        out += gen() % 2 ? "\x1bx5" : "\x1by5";
        break;
      case 3:
        out += "\r\n";
        break;
      case 4:
        if (gen() % 20 == 0)
          out +=
              "\x1b"
              "E";
        break;
      default:
        for (unsigned n = 1 + gen() % 12; n > 0; --n)
          out += static_cast<char>(gen() % 3 == 0 ? 179 + gen() % 40 : 32 + gen() % 95);
    }
  }
  return out;
}

// The bytes draw the same picture whatever the console showed before and
// whatever mode it was left in.
TEST(Repaint, DrawsThePictureExactlyOnAnyConsole) {
  std::vector<std::pair<std::string, ScreenModel>> sources;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    ScreenModel s;
    s.feed(noise(seed, 400));
    sources.emplace_back("noise " + std::to_string(seed), s);
  }
  {
    // The flight panel at a practice point, as the game drew it unseen.
    testing::PilotedRun run(2, 112.8f, {},
                            autopilot::PilotKeys::practice(autopilot::PracticePoint::final),
                            ReplayConsole::After::player);
    run.con.keySource = [&run]() -> std::string {
      run.con.interruptWith = 124;
      return {};
    };
    run.fly();
    ASSERT_TRUE(run.pilot.reachedAt());
    sources.emplace_back("final", run.con.screen);
  }
  {
    // Box glyphs, reverse video to the last cell of a row, the cursor left
    // hidden in reverse video.
    ScreenModel s;
    std::string box = cursorTo(0, 0);
    box += boxTopLeft;
    box += boxHorizontal;
    box += boxTopRight;
    s.feed(box + cursorTo(0, 67) + "\x1bp 75901\x1bq" + cursorTo(12, 0) + "\x1bp" +
           std::string(80, ' ') + cursorTo(23, 79) + "x" + cursorTo(3, 4) + "\x1bx5\x1bp");
    sources.emplace_back("panel bits", s);
  }
  sources.emplace_back("blank", ScreenModel{});
  // Every cell written, the last one included.
  ScreenModel full;
  full.feed("\x1bp");
  for (int i = 0; i < ScreenModel::rows * ScreenModel::columns; ++i) full.feed("#");
  sources.emplace_back("full", full);

  const std::pair<const char*, std::string> befores[] = {
      {"a blank console", ""},
      {"noise", noise(99, 99)},
      {"noise left in reverse video with the cursor hidden", noise(7, 50) + "\x1bp\x1bx5"},
  };
  for (const auto& [what, source] : sources) {
    for (const auto& [was, before] : befores) {
      ScreenModel target;
      target.feed(before);
      target.feed(repaint(source));
      expectSame(source, target, what + " over " + was);
    }
  }
}

}  // namespace
}  // namespace flightsim
