// The README's "How to fly", flown literally: a newcomer who looks only at the
// screen and acts only on the guide's rules, for several seeds.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "autopilot/Approaches.h"
#include "autopilot/KeyCaption.h"
#include "program/Program.h"
#include "protocol/Protocol.h"
#include "support/FakeConsole.h"
#include "support/PilotedRun.h"

namespace flightsim {
namespace {

using testing::FakeConsole;

// What the player reads off the screen.
class Panel {
 public:
  explicit Panel(const ScreenModel& s) : s_(s) {}

  std::string text(int row, int col, int n) const { return s_.text(row, col, n); }

  // A whole-number field (commas and a sign allowed), or kNone.
  int number(int row, int col, int width) const { return digitsOf(row, col, width, " ,+"); }
  // A field with one decimal, in tenths, or kNone.
  int tenths(int row, int col, int width) const { return digitsOf(row, col, width, " ."); }
  // The first column from..to of a row that holds ch, or -1.
  int columnOf(int row, int from, int to, char ch) const {
    for (int c = from; c <= to; ++c)
      if (s_.cell(row, c).ch == static_cast<std::uint8_t>(ch)) return c;
    return -1;
  }
  // The row from..to of a column that holds ch, or -1.
  int rowOf(int col, int from, int to, char ch) const {
    for (int r = from; r <= to; ++r)
      if (s_.cell(r, col).ch == static_cast<std::uint8_t>(ch)) return r;
    return -1;
  }
  bool reverse(int row, int col) const { return s_.reverseAt(row, col); }
  bool crossAt(int row, int col) const {
    return s_.cell(row, col).ch == static_cast<std::uint8_t>(boxCross);
  }

  static constexpr int kNone = std::numeric_limits<int>::min();

 private:
  int digitsOf(int row, int col, int width, std::string_view skip) const {
    std::string digits;
    for (char c : text(row, col, width))
      if (skip.find(c) == std::string_view::npos) digits += c;
    int v = 0;
    const char* end = digits.data() + digits.size();
    auto [p, ec] = std::from_chars(digits.data(), end, v);
    if (digits.empty() || ec != std::errc{} || p != end) return kNone;
    return v;
  }

  const ScreenModel& s_;
};

// The README's rules that the player below follows, word for word; the
// README must still say each of them (see RulesTheFollowerFliesStandInTheReadme).
const char* const kReadmeRules[] = {
    // The departure.
    "Press L, B and F",
    "Above 50 knots, hold the compass at 075 while the `*` is within 3 columns of column 40, at "
    "074 while it is further right and at 076 while it is further left",
    "press 8 once on the first pass the airspeed reads 151 or more",
    "The climb-out keys act only from the pass on which the FLAPS, WHEELS and BRAKE block is back "
    "at the right of the screen",
    "press W, L and S, one a pass, each once the one before has shown on the panel",
    // Turning.
    "To turn, press 6 (right) or 4 (left) twice, so that the compass moves 10 degrees a pass; once "
    "it is less than 10 degrees from the heading you want, press the other key once (one degree a "
    "pass), and press 5 on the pass the compass shows the heading.",
    // The route to the gate of 112.8.
    "Press 0 at once",
    "press S twice (thrust marker to IDLE), L (flaps marker to DWN) and W (wheels marker to DWN)",
    "Tune 112.8 (V, type 112.8, Enter) and select radial 161 (R, 161, Enter).",
    "Turn left to 270 (through north) and fly west.",
    "When the needle reaches the centre, you are on radial 341: turn left to 161",
    "while it stands right of the centre, steer 171; while it stands left, steer 151; back in the "
    "centre, 161 again.",
    "At DME 12.0 the lamp lights: turn left onto 075 at once.",
    "when the compass shows 075 and you press 5 the ILS takes over: the radar altimeter shows your "
    "height",
    // The gate practice start.
    "The row says `PRACTICE: TURN ONTO 075 ACROSS THE GATE`",
    "when the lamp under MARKER lights, turn onto the final course and centre the rudder",
    // The ILS.
    "press 8 three times, to a pitch of −3",
    "While the horizontal needle is below the `O`, hold −4; while it is above, −2; on the `O`, −3.",
    "Each pass, see how many columns the needle (once the runway is in sight, the mark) stands off "
    "the centre and how many it moved since the last pass, and reckon where it will stand three "
    "passes on if it keeps moving so. If the centre line will then lie to your right, press 6 (one "
    "degree right); to your left, press 4; on the centre, press nothing.",
    "under it the mark `│` shows you: column 64 is the centre line",
    "when both the pitch and the heading want a key, take turns.",
    "press 0 on the first pass the radar altimeter reads 70 or less.",
    "leave the pitch alone now.",
    "When the radar altimeter reads 0 you are on the runway, which now keeps you on its heading: "
    "press Q.",
};

// The player. Each pass it reads the screen as it stands at the key read and
// presses at most one key, by the rules above and nothing else. It may react
// to the route's cues (the needle in the centre, the lamp) some passes late.
class GuideFollower {
 public:
  GuideFollower(FakeConsole& con, int latePasses)
      : con_(con), panel_(con.screen), late_(latePasses) {}

  // Handed the controls at the gate practice start, with the row under the
  // picture (which the in-process console does not draw) as given.
  static GuideFollower fromGate(FakeConsole& con, int latePasses, const std::string& row) {
    GuideFollower f(con, latePasses);
    f.fromGate_ = true;
    f.leg_ = Leg::gate;
    const std::string_view words = "PRACTICE: TURN ONTO ";
    if (row.compare(0, words.size(), words) == 0)
      f.finalCourse_ = std::stoi(row.substr(words.size(), 3));
    return f;
  }

  std::string nextKey() {
    ++pass_;
    if (panel_.text(0, 11, 6) == "THRUST") return departure();
    if (panel_.text(10, 39, 3) == "VOR") {
      if (panel_.number(10, 6, 5) != Panel::kNone) return approach();
      return enRoute();
    }
    return {};  // a report
  }

  // The DME, in tenths, on the pass the lamp was acted on.
  int lampDme() const { return lampDme_; }

 private:
  enum class Leg { west, inbound, final, gate };

  int compass() const { return panel_.number(1, 39, 3); }
  int thrustRow() const { return panel_.rowOf(11, 1, 7, '>'); }

  std::string departure() {
    const int speed = panel_.number(4, 39, 3);
    const bool blockShown = panel_.text(10, 59, 5) == "FLAPS";
    if (!blockShown) blockGone_ = true;
    if (panel_.number(4, 55, 6) == 0) {
      if (blockShown && panel_.rowOf(59, 11, 13, '>') != 13) return "L";
      if (blockShown && panel_.rowOf(75, 11, 13, '>') != 13) return "B";
      if (thrustRow() != 1) return "F";
      if (speed <= 50) return {};
      if (speed >= 151 && panel_.text(5, 20, 4) == "  +0") return "8";
      const int star = panel_.columnOf(23, 0, 79, '*');
      int want = 75;
      if (star > 43) want = 74;
      if (star >= 0 && star < 37) want = 76;
      if (compass() > want) return "4";
      if (compass() < want) return "6";
      return {};
    }
    if (!blockShown || !blockGone_) return {};
    if (panel_.rowOf(67, 11, 13, '>') != 11) return "W";
    if (panel_.rowOf(59, 11, 13, '>') != 11) return "L";
    if (thrustRow() != 4) return "S";
    return {};
  }

  std::string turnTo(int heading) {
    int error = heading - compass();
    if (error > 180) error -= 360;
    if (error <= -180) error += 360;
    const int rudder = (panel_.columnOf(7, 32, 48, boxVertical) - 40) / 2;
    int want = 0;
    if (error >= 10) want = 2;
    if (error <= -10) want = -2;
    if (error > 0 && error < 10) want = 1;
    if (error < 0 && error > -10) want = -1;
    if (rudder == want) return {};
    if (want == 0) return "5";
    return want > rudder ? "6" : "4";
  }

  // A cue of the route, acted on late_ passes after it is first seen.
  bool cue(bool seen) {
    if (!seen && waited_ == 0) return false;
    if (waited_++ < late_) return false;
    waited_ = 0;
    return true;
  }

  std::string enRoute() {
    if (fromGate_) {
      // Nothing to do until the lamp lights; then onto the row's course.
      if (leg_ == Leg::gate && cue(panel_.reverse(18, 21))) {
        leg_ = Leg::final;
        lampDme_ = panel_.tenths(22, 38, 5);
      }
      return leg_ == Leg::final ? turnTo(finalCourse_) : std::string();
    }
    if (panel_.text(5, 20, 4) != "  +0") return "0";
    if (thrustRow() < 6) return "S";
    if (panel_.rowOf(54, 10, 12, '>') != 12) return "L";
    if (panel_.rowOf(62, 10, 12, '>') != 12) return "W";
    if (panel_.text(11, 38, 5) != "112.8") {
      con_.answers.push_back("112.8\r");
      return "V";
    }
    if (panel_.text(18, 39, 3) != "161") {
      con_.answers.push_back("161\r");
      return "R";
    }
    const int needle = panel_.columnOf(17, 34, 46, boxVertical);
    const int dme = panel_.tenths(22, 38, 5);
    switch (leg_) {
      case Leg::west:
        if (cue(compass() == 270 && needle >= 0 && needle <= 40)) leg_ = Leg::inbound;
        break;
      case Leg::inbound:
        if (cue(panel_.reverse(18, 21))) {
          leg_ = Leg::final;
          lampDme_ = dme;
        }
        break;
      case Leg::final:
      case Leg::gate:
        break;
    }
    switch (leg_) {
      case Leg::west:
        return turnTo(270);
      case Leg::inbound:
        if (needle > 40) return turnTo(171);
        if (needle >= 0 && needle < 40) return turnTo(151);
        return turnTo(161);
      case Leg::final:
        return turnTo(finalCourse_);
      case Leg::gate:
        break;
    }
    return {};
  }

  std::string approach() {
    const int height = panel_.number(10, 6, 5);
    if (height <= 0) return thrustRow() != 7 ? "Q" : "";
    if (!flared_ && height <= 70) {
      flared_ = true;
      return "0";
    }
    const char* vertical = nullptr;
    if (!flared_) {
      const int gs = glideSlope();
      const int want = gs > 0 ? -4 : gs < 0 ? -2 : -3;
      const int pitch = panel_.number(5, 20, 4);
      if (pitch > want) vertical = "8";
      if (pitch < want) vertical = "2";
    }
    const char* lateral = steerAcross();
    if (lateral && vertical) return (pass_ % 2 == 0) ? lateral : vertical;
    if (lateral) return lateral;
    return vertical ? vertical : "";
  }

  // Where the centre line will lie three passes on, at the rate the needle
  // (or, with the runway in sight, the mark) moved since the last pass: one
  // degree toward that side, nothing when it comes out on the centre.
  const char* steerAcross() {
    const int mark = panel_.columnOf(17, 49, 79, boxVertical);
    const bool byMark = mark >= 0;
    // Columns the centre line lies to the right.
    const int now = byMark ? 64 - mark : localizer();
    const int moved = byMark == prevByMark_ ? now - prevOffset_ : 0;
    prevOffset_ = now;
    prevByMark_ = byMark;
    const int ahead = now + 3 * moved;
    if (ahead > 0) return "6";
    if (ahead < 0) return "4";
    return nullptr;
  }

  // Columns of the vertical needle right of the O, rows of the horizontal
  // one below it.
  int localizer() const {
    for (int c = 1; c <= 15; ++c) {
      bool whole = true;
      for (int r = 15; r <= 21; ++r)
        if (!(r == 18 && c == 8) && !panel_.crossAt(r, c)) whole = false;
      if (whole) return c - 8;
    }
    return 0;
  }
  int glideSlope() const {
    for (int r = 15; r <= 21; ++r) {
      bool whole = true;
      for (int c = 1; c <= 15; ++c)
        if (!(r == 18 && c == 8) && !panel_.crossAt(r, c)) whole = false;
      if (whole) return r - 18;
    }
    return 0;
  }

  FakeConsole& con_;
  Panel panel_;
  const int late_;
  int pass_ = 0;
  int waited_ = 0;
  bool blockGone_ = false;
  Leg leg_ = Leg::west;
  bool fromGate_ = false;
  int finalCourse_ = 75;
  int lampDme_ = -1;
  bool flared_ = false;
  int prevOffset_ = 0;
  bool prevByMark_ = false;
};

struct Flight {
  Ending ending;
  int lampDme;  // tenths of a mile
  std::string topRow;
};

Flight flyTheGuide(std::uint64_t seed, int latePasses) {
  FakeConsole con;
  con.captureBytes = false;
  SeededRandom random(seed);
  Sim sim(con, random);
  GuideFollower player(con, latePasses);
  con.keySource = [&]() -> std::string {
    if (con.reads > 3000) {
      con.interruptWith = 124;  // lost: stop rather than fly on for ever
      return {};
    }
    return player.nextKey();
  };
  const Ending ending = runProgram(sim);
  return {ending, player.lampDme(), con.screen.text(0)};
}

TEST(Guide, FollowingTheReadmeLandsAtTheNearestApproach) {
  struct Case {
    int latePasses;
    std::uint64_t seeds;
  };
  // On time for twenty seeds (crosswinds of 5 to 15 knots from either side
  // and different takeoff drifts), and two passes late on each cue of the
  // route.
  for (const Case c : {Case{0, 20}, Case{2, 10}}) {
    for (std::uint64_t seed = 1; seed <= c.seeds; ++seed) {
      const Flight f = flyTheGuide(seed, c.latePasses);
      SCOPED_TRACE(std::string("seed ") + std::to_string(seed) + ", " +
                   std::to_string(c.latePasses) + " passes late");
      EXPECT_EQ(f.ending, Ending::outcome(0)) << "kind " << static_cast<int>(f.ending.kind)
                                              << " code " << f.ending.code << ": " << f.topRow;
      EXPECT_EQ(f.topRow, "------------ YOU MADE IT !------------------------");
      // The lamp lit where the guide says the gate begins.
      EXPECT_GE(f.lampDme, 115);
      EXPECT_LE(f.lampDme, 120);
    }
  }
}

// "112.8": the approach's frequency as typed, for the traces.
std::string approachName(float freq) {
  char text[16];
  const auto res = std::to_chars(text, text + sizeof text, freq, std::chars_format::fixed, 1);
  return std::string(text, res.ptr);
}

// Handed the controls at the gate, a newcomer who knows only the README's
// words for it and the row's course, and then "The ILS, the flare and the
// landing", lands at every approach: on time, and two passes late on the lamp.
TEST(Guide, FromTheGateThePracticeWordsLandAtEveryApproach) {
  for (float freq : autopilot::approachFrequencies()) {
    const autopilot::ApproachChart chart = autopilot::approachFor(freq).value();
    const std::string row = autopilot::practiceCaption(autopilot::PracticePoint::gate, chart);
    for (int late : {0, 2}) {
      const std::uint64_t seeds = late == 0 ? 30 : 10;
      for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
        testing::PilotedRun run(seed, freq, {},
                                autopilot::PilotKeys::practice(autopilot::PracticePoint::gate),
                                ReplayConsole::After::player);
        run.con.captureBytes = false;
        GuideFollower player = GuideFollower::fromGate(run.con, late, row);
        run.con.keySource = [&]() -> std::string {
          if (run.con.reads > 1000) {
            run.con.interruptWith = 124;  // lost: stop rather than fly on for ever
            return {};
          }
          return player.nextKey();
        };
        const Ending ending = run.fly();
        SCOPED_TRACE(approachName(freq) + " seed " + std::to_string(seed) + ", " +
                     std::to_string(late) + " passes late");
        EXPECT_TRUE(run.replay.handOver());
        EXPECT_EQ(ending, Ending::outcome(0))
            << "kind " << static_cast<int>(ending.kind) << " code " << ending.code << ": "
            << run.con.screen.text(0) << " / " << run.con.screen.text(1);
        // The lamp lit inside the gate's 10 to 12 miles.
        EXPECT_GE(player.lampDme(), 100);
        EXPECT_LE(player.lampDme(), 120);
      }
    }
  }
}

std::string collapseBlanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

TEST(Guide, RulesTheFollowerFliesStandInTheReadme) {
  // The golden screens live in tests/golden, two levels below the README.
  std::ifstream in(std::string(FLIGHTSIM_GOLDEN_DIR) + "/../../README.md");
  ASSERT_TRUE(in.good());
  std::stringstream readme;
  readme << in.rdbuf();
  const std::string guide = collapseBlanks(readme.str());
  for (const char* rule : kReadmeRules)
    EXPECT_NE(guide.find(collapseBlanks(rule)), std::string::npos) << rule;
}

}  // namespace
}  // namespace flightsim
