// The host's cards and the hint row as text, and the phase told from the
// picture.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "departure/DepartureStart.h"
#include "flight/FlightStart.h"
#include "flight/NavDatabase.h"
#include "hostkeys/HostCards.h"
#include "protocol/Protocol.h"
#include "sim/Sim.h"
#include "state/RandomSource.h"
#include "support/FakeConsole.h"
#include "support/PilotedRun.h"

namespace flightsim {
namespace {

std::string joined(const Card& card) {
  // Each row ends in a newline, so a text searched for later cannot match across two rows.
  std::string s;
  for (const std::string& row : card.rows) s += row + "\n";
  return s;
}

// Covers the key cards at several time settings, since the time shown is part of the card's text
// and must not break the box.
TEST(HostCards, EveryCardIsABoxInsideThePictureBelowItsTopRow) {
  struct Case {
    const char* what;
    Card card;
  };
  const Case cases[] = {
      {"departure keys", keyCard(Phase::departure, 1, approachStations)},
      {"departure keys at x8", keyCard(Phase::departure, 8, approachStations)},
      {"flight keys", keyCard(Phase::flight, 2, approachStations)},
      {"pause", pauseCard(ScreenModel{})},
      {"question", quitCard()},
  };
  for (const Case& c : cases) {
    const Card& card = c.card;
    // A box needs two borders and at least one row between them. The check stops the test here
    // because front() and back() below need rows to exist.
    ASSERT_GE(card.rows.size(), 3u) << c.what;
    // Row 0 keeps the clock in sight.
    EXPECT_GE(card.top, 1) << c.what;
    EXPECT_LE(card.top + static_cast<int>(card.rows.size()), ScreenModel::rows) << c.what;
    EXPECT_GE(card.left, 0) << c.what;
    EXPECT_LE(card.left + card.width(), ScreenModel::columns) << c.what;
    for (const std::string& row : card.rows)
      EXPECT_EQ(static_cast<int>(row.size()), card.width()) << c.what << ": " << row;
    const std::string& top = card.rows.front();
    const std::string& bottom = card.rows.back();
    EXPECT_EQ(top.front(), boxTopLeft) << c.what;
    EXPECT_EQ(top.back(), boxTopRight) << c.what;
    EXPECT_EQ(bottom.front(), boxBottomLeft) << c.what;
    EXPECT_EQ(bottom.back(), boxBottomRight) << c.what;
    // Searching from column 1 for the first character that is not a border line must end at the
    // last column, which proves the top-right and bottom-right corners are joined by an unbroken
    // line.
    EXPECT_EQ(bottom.find_first_not_of(boxHorizontal, 1), bottom.size() - 1) << c.what;
    for (std::size_t r = 1; r + 1 < card.rows.size(); ++r) {
      EXPECT_EQ(card.rows[r].front(), boxVertical) << c.what << " row " << r;
      EXPECT_EQ(card.rows[r].back(), boxVertical) << c.what << " row " << r;
    }
  }
}

// On every picture of whole flights (the briefing's two screens, each pass
// of the departure, the way there, the approach with the runway in sight and
// the roll-out), the pause card stands inside the picture on cells that are
// all blank: it hides nothing a paused pilot reads, and no pass runs under
// it to draw there.
TEST(HostCards, ThePauseCardHidesNothingOnAnyPicture) {
  // Gathers each distinct position of the card over both flights. A set is used because the same
  // place comes up on a great many passes.
  std::set<std::pair<int, int>> places;
  for (float freq : {112.8f, 115.9f}) {
    testing::PilotedRun run(4, freq);
    run.con.captureBytes = false;
    // Counts nonblank cells under the card and is never reset within a flight. Once it is above
    // zero the per-pass check below stops, so one fault is reported once and not again on every
    // later pass.
    int covered = 0;
    const auto check = [&](const ScreenModel& screen, int pass) {
      const Card card = pauseCard(screen);
      // The bounds are asserted before any cell is read, so the loops below cannot index outside
      // the picture. A failed assertion leaves only this lambda, not the test.
      ASSERT_GE(card.top, 1);
      ASSERT_LE(card.top + static_cast<int>(card.rows.size()), ScreenModel::rows);
      ASSERT_GE(card.left, 0);
      ASSERT_LE(card.left + card.width(), ScreenModel::columns);
      places.insert({card.top, card.left});
      for (int r = 0; r < static_cast<int>(card.rows.size()); ++r)
        for (int c = 0; c < card.width(); ++c)
          if (screen.cell(card.top + r, card.left + c).ch != ' ') ++covered;
      EXPECT_EQ(covered, 0) << freq << " pass " << pass << " the card at row " << card.top
                            << ", column " << card.left << " covers\n"
                            << screen.text(card.top) << "\n"
                            << screen.text(card.top + 1);
    };
    // The briefing screens recorded by the time the run is set up are checked before the flight
    // starts, as pass 0.
    for (const ScreenModel& briefing : run.con.pauseScreens) check(briefing, 0);
    // The console asks this for keys while the flight runs, which makes it a hook for looking at
    // the current picture. The empty string it returns types nothing, so the check does not
    // disturb the flight.
    run.con.keySource = [&]() -> std::string {
      if (covered == 0) check(run.con.screen, run.con.reads);
      return {};
    };
    EXPECT_EQ(run.fly(), Ending::outcome(0)) << freq;
    // Guards against passing for nothing: a flight that ended early would have given the check
    // hardly any pictures to look at.
    EXPECT_GT(run.con.reads, 100) << freq;
    ASSERT_EQ(run.con.pauses.size(), 2u) << freq;
    for (const ScreenModel& briefing : run.con.pauseScreens) check(briefing, 0);
  }
  // The briefing, the departure and the flight panel each have their place.
  EXPECT_EQ(places.size(), 3u);
}

// A card larger than the picture or partly beside it is cut to the picture:
// what is drawn is exactly the card's cells that lie on the 24x80 screen,
// every row of one width inside it, and nothing when none lies on it.
TEST(HostCards, ACardBeyondThePictureIsCutToIt) {
  const auto cardOf = [](int top, int left, int rows, int width) {
    Card card;
    card.top = top;
    card.left = left;
    for (int r = 0; r < rows; ++r) {
      std::string row;
      // The letter moves by 1 per column and by 7 per row, so a card drawn one cell off in either
      // direction shows wrong letters. Row 0 starts with A and row 1 with H, and no cell is blank,
      // which keeps card and background distinct.
      for (int c = 0; c < width; ++c) row += static_cast<char>('A' + (r * 7 + c) % 26);
      card.rows.push_back(row);
    }
    return card;
  };
  // rows and width are what must be left after the cut. A 20-wide card at column -5 keeps 15
  // columns, and a 30-row card at row -3 keeps the 24 rows that cover the screen. A card that
  // starts exactly at column 80 or row 24 keeps nothing.
  struct Case {
    const char* what;
    Card card;
    std::size_t rows;
    int width;
  };
  const Case cases[] = {
      {"wider than the screen", cardOf(3, 0, 4, 100), 4, 80},
      {"wider on both sides", cardOf(3, -10, 4, 100), 4, 80},
      {"from the left of it", cardOf(3, -5, 4, 20), 4, 15},
      {"over the right edge", cardOf(3, 70, 4, 20), 4, 10},
      {"taller than the screen", cardOf(-3, 10, 30, 10), 24, 10},
      {"over the bottom", cardOf(22, 10, 5, 10), 2, 10},
      {"right of it", cardOf(3, 80, 4, 10), 0, 0},
      {"far right of it", cardOf(3, 2000, 4, 10), 0, 0},
      {"left of it", cardOf(3, -10, 4, 10), 0, 0},
      {"below it", cardOf(24, 0, 4, 10), 0, 0},
      {"above it", cardOf(-4, 0, 4, 10), 0, 0},
      {"on it", cardOf(5, 30, 4, 20), 4, 20},
  };
  for (const Case& c : cases) {
    const Card cut = clippedToPicture(c.card);
    EXPECT_EQ(cut.rows.size(), c.rows) << c.what;
    EXPECT_EQ(cut.width(), c.width) << c.what;
    // With no rows left the loop does not run, so rows[0] is read only when it exists.
    for (const std::string& row : cut.rows) EXPECT_EQ(row.size(), cut.rows[0].size()) << c.what;
    // Drawn, the cells are the card's own where it lies on the screen and
    // blank elsewhere.
    ScreenModel screen;
    // The uncut card is passed on purpose: drawing must do its own cutting and not rely on the
    // caller having done it.
    screen.feed(cardBytes(c.card));
    for (int r = 0; r < ScreenModel::rows; ++r)
      for (int col = 0; col < ScreenModel::columns; ++col) {
        // Screen position turned into a position on the card. For a card at column -5, screen
        // column 0 is card column 5, so the letters must start from the sixth one.
        const int cr = r - c.card.top;
        const int cc = col - c.card.left;
        const bool onCard =
            cr >= 0 && cr < static_cast<int>(c.card.rows.size()) && cc >= 0 && cc < c.card.width();
        const char want =
            onCard ? c.card.rows[static_cast<std::size_t>(cr)][static_cast<std::size_t>(cc)] : ' ';
        // Stops at the first wrong cell, since a shifted card would otherwise report a failure for
        // nearly every cell it covers.
        ASSERT_EQ(screen.cell(r, col).ch, static_cast<std::uint8_t>(want))
            << c.what << " at row " << r << ", column " << col;
      }
  }
}

TEST(HostCards, KeyCardsNameTheKeysOfTheirPhaseAndTheHostsOwn) {
  struct Case {
    const char* what;
    Card card;
    std::vector<std::string> texts;
    // Texts that must not appear, so that keys of the other phase, or a replay's keys outside a
    // replay, are not offered where they do nothing.
    std::vector<std::string> absent;
  };
  // The last two arguments of keyCard turn on the replay's keys and give the slow motion:
  // compression 1 with slowdown 4 must read x1/4, and compression 2 with slowdown 1 must read x2.
  const Case cases[] = {
      {"departure",
       keyCard(Phase::departure, 1, approachStations),
       {"DEPARTURE KEYS", "RELEASE THE BRAKES", "FULL THRUST", "WHEELS UP", "1200 FEET",
        "ANY KEY GOES ON", "PAUSE", "ESC", "QUIT", "TIME x1"},
       {"APPROACH", "VOR"}},
      {"flight",
       keyCard(Phase::flight, 4, approachStations),
       {"FLIGHT KEYS", "TUNE THE VOR", "REVERSE THRUST", "MISSED APPROACH", "APPROACH FREQ",
        "GATE RADIAL", "FINAL COURSE", "ANY KEY GOES ON", "PAUSE", "QUIT", "TIME x4"},
       {"BRAKES", "TEN PASSES", "TAKES OVER", "x1/4"}},
      {"a replay's flight",
       keyCard(Phase::flight, 1, approachStations, true, 4),
       {"FLIGHT KEYS", "TIME x1/4 (x1/4 TO x8)", ",  .  ONE PASS BACK, ON", "<  >  TEN PASSES",
        "[  ]  EVENT BEFORE, NEXT", "ANY OTHER KEY TAKES OVER", "ANY KEY GOES ON"},
       {}},
      {"a replay's departure",
       keyCard(Phase::departure, 2, approachStations, true, 1),
       {"DEPARTURE KEYS", "TIME x2 (x1/4 TO x8)", "ONE PASS BACK", "ANY OTHER KEY TAKES OVER"},
       {"APPROACH"}},
      {"pause", pauseCard(ScreenModel{}), {"PAUSED", "PRESS P TO GO ON"}, {}},
      {"question", quitCard(), {"QUIT THE FLIGHT? (Y/N)"}, {}},
  };
  for (const Case& c : cases) {
    const std::string text = joined(c.card);
    for (const std::string& t : c.texts)
      EXPECT_NE(text.find(t), std::string::npos) << c.what << ": " << t << "\n" << text;
    for (const std::string& t : c.absent)
      EXPECT_EQ(text.find(t), std::string::npos) << c.what << ": " << t << "\n" << text;
  }
}

// Drawn with the console's bytes over a picture in reverse video, with the
// console in reverse mode and the cursor shown: the card's cells plain, the
// others as they were.
TEST(HostCards, CardBytesDrawTheCardPlainOverThePicture) {
  ScreenModel screen;
  std::string picture = std::string(revOn) + std::string(cursorOn);
  // Each row gets its own letter, from a to x, so cells moved between rows would show. Only 79
  // columns are filled, which leaves the last one blank.
  for (int r = 0; r < ScreenModel::rows; ++r)
    picture += cursorTo(static_cast<std::int16_t>(r), 0) + std::string(79, 'a' + r % 26);
  screen.feed(picture + cursorTo(3, 4));
  // The copy is taken after the cursor has been moved, and the cells outside the card are compared
  // with it.
  const ScreenModel before = screen;
  const Card card = quitCard();
  screen.feed(cardBytes(card));
  for (int r = 0; r < ScreenModel::rows; ++r) {
    for (int c = 0; c < ScreenModel::columns; ++c) {
      const int cr = r - card.top;
      const int cc = c - card.left;
      if (cr >= 0 && cr < static_cast<int>(card.rows.size()) && cc >= 0 && cc < card.width()) {
        // The whole cell is compared, not just its character, so a card letter still in reverse
        // video fails.
        EXPECT_EQ(screen.cell(r, c),
                  (ScreenModel::Cell{static_cast<std::uint8_t>(card.rows[cr][cc]), false}))
            << r << "," << c;
      } else {
        EXPECT_EQ(screen.cell(r, c), before.cell(r, c)) << r << "," << c;
      }
    }
  }
  // The picture had turned both on, so drawing the card must itself leave reverse mode off and the
  // cursor hidden.
  EXPECT_FALSE(screen.reverseMode());
  EXPECT_FALSE(screen.cursorVisible());
}

TEST(HostCards, ThePhaseIsToldFromThePicture) {
  struct Case {
    const char* what;
    // A plain function pointer takes the real drawing routines as they are, and the lambda without
    // captures for the empty screen converts to it.
    void (*draw)(Sim&);
    Phase phase;
  };
  // An empty screen counts as departure, so the phase has an answer before anything is drawn.
  const Case cases[] = {
      {"nothing drawn yet", [](Sim&) {}, Phase::departure},
      {"the briefing", showClearance, Phase::departure},
      {"the departure screen", departureStartUp, Phase::departure},
      {"the flight panel", flightStartUp, Phase::flight},
  };
  for (const Case& c : cases) {
    // A fresh console for each case, so the phase cannot be read from what the case before left on
    // the screen.
    testing::FakeConsole console;
    SeededRandom random(11);
    Sim sim(console, random);
    c.draw(sim);
    EXPECT_EQ(phaseOnScreen(console.screen), c.phase) << c.what;
  }
}

TEST(HostCards, HintRowShowsTheCaptionThenTheHostsKeys) {
  // The hint is 38 characters long, which leaves 42 of the 80 columns. Two of those stay blank
  // between the texts, so a caption is cut at 40.
  const std::string hint = "? KEYS  P PAUSE  ESC QUIT  + - TIME x2";
  struct Case {
    const char* what;
    std::string caption;
    std::string left;  // the row before the hint, blanks dropped
  };
  // Each byte that cannot be shown becomes a single question mark: the escape, the tab and the
  // 0xc3 in the third case give three, and the row keeps its width.
  const Case cases[] = {
      {"no caption", "", ""},
      {"a caption", "AUTOPILOT: F", "AUTOPILOT: F"},
      {"bytes the terminal cannot show", "A\x1b[2J\tB\xc3", "A?[2J?B?"},
      {"a caption too long for the row is cut before the hint", std::string(90, 'k'),
       std::string(80 - hint.size() - 2, 'k')},
  };
  for (const Case& c : cases) {
    const std::string row = hintRow(c.caption, 2);
    ASSERT_EQ(row.size(), 80u) << c.what;
    EXPECT_EQ(row.substr(80 - hint.size()), hint) << c.what;
    std::string left = row.substr(0, 80 - hint.size());
    // For a row with no caption the search finds nothing and returns npos. Adding 1 wraps that to
    // 0, so the whole string is erased, as the empty expectation needs.
    left.erase(left.find_last_not_of(' ') + 1);
    EXPECT_EQ(left, c.left) << c.what;
  }
  // The time shown follows the argument and is not fixed at the x2 of the cases above.
  EXPECT_TRUE(hintRow("", 8).ends_with("TIME x8"));
}

}  // namespace
}  // namespace flightsim
