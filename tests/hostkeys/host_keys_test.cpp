// The host's own keys as every host has them, against a host that only
// records: which keys are the host's in a replay and out of one, the order
// they act in, the pause with a replay's keys and the take-over from it,
// the time compression and the slow motion, and the row under the picture.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "hostkeys/HostCards.h"
#include "hostkeys/HostKeys.h"
#include "state/ExitStatus.h"
#include "terminal/ScreenModel.h"

namespace flightsim {
namespace {

using namespace std::chrono_literals;

KeyEvent ch(char c) {
  return {KeyEvent::Kind::character, c};
}
KeyEvent kind(KeyEvent::Kind k, char c = 0) {
  return {k, c};
}

// Records what the keys do to it, in order: "show <card>", "hide", "stop
// <status>", "time". The presses at the cards come from replies; a card
// awaiting one beyond them fails the test and stops the run.
class RecordingHost final : public CardHost {
 public:
  explicit RecordingHost(const ScreenModel& screen) : screen_(screen) {}

  std::deque<KeyEvent> replies;
  std::vector<std::string> log;
  std::vector<Card> cards;  // each shown
  int status = 0;

  void showCard(const Card* card) override {
    if (card == nullptr) {
      log.push_back("hide");
      return;
    }
    log.push_back("show " + nameOf(*card));
    cards.push_back(*card);
  }
  std::optional<KeyEvent> awaitPress() override {
    if (status != 0) return std::nullopt;
    if (replies.empty()) {
      ADD_FAILURE() << "a card waits for a press with no reply for it";
      stopRun(99);
      return std::nullopt;
    }
    const KeyEvent key = replies.front();
    replies.pop_front();
    return key;
  }
  void stopRun(int s) override {
    log.push_back("stop " + std::to_string(s));
    if (status == 0) status = s;
  }
  bool runStopped() const override { return status != 0; }
  void compressionChanged() override { log.push_back("time"); }

 private:
  std::string nameOf(const Card& card) const {
    if (card.rows == pauseCard(screen_).rows) return "pause";
    if (card.rows == quitCard().rows) return "quit";
    // The key card of the phase on screen, whatever the time in force.
    for (const std::string& row : card.rows)
      if (row.find("DEPARTURE KEYS") != std::string::npos) return "keys";
    return "unknown card";
  }
  const ScreenModel& screen_;
};

// A host and its keys, in a replay or out of one, with the keys typed a
// second apart (none a repeat of the one before).
struct Rig {
  explicit Rig(bool replay = false, std::deque<KeyEvent> replies = {})
      : host(screen), keys(host, screen) {
    host.replies = std::move(replies);
    keys.useReplayKeys(replay);
  }
  void type(std::initializer_list<KeyEvent> typed) {
    for (const KeyEvent k : typed) {
      at += 1s;
      input.push(k, at);
    }
  }
  bool serve() { return keys.serve(input); }
  std::string log() const;

  ScreenModel screen;
  RecordingHost host;
  HostKeys keys;
  KeyInput input;
  KeyInput::Clock::time_point at{};
};

std::string Rig::log() const {
  std::string s;
  for (const std::string& e : host.log) s += (s.empty() ? "" : ", ") + e;
  return s;
}

// What one key between passes does, in a replay and out of one: what the
// host saw, and what became of the key ("game": still at the head for the
// pass; "replay": kept for the replay; "gone").
TEST(SharedHostKeys, WhichKeysAreTheHostsInAReplayAndOutOfOne) {
  struct Case {
    const char* what;
    KeyEvent key;
    const char* outOfReplay;
    const char* inReplay;
  };
  const Case cases[] = {
      {"a letter", ch('a'), "game", "game"},
      {"a digit", ch('7'), "game", "game"},
      {"an arrow", kind(KeyEvent::Kind::arrow, '8'), "game", "game"},
      {"?", ch('?'), "show keys, hide; gone", "show keys, hide; gone"},
      {"F1", kind(KeyEvent::Kind::function, 1), "show keys, hide; gone", "show keys, hide; gone"},
      {"F2", kind(KeyEvent::Kind::function, 2), "gone", "gone"},
      {"P", ch('P'), "show pause, hide; gone", "show pause, hide; gone"},
      {"p", ch('p'), "show pause, hide; gone", "show pause, hide; gone"},
      {"Escape", kind(KeyEvent::Kind::escape), "show quit, hide; gone", "show quit, hide; gone"},
      {"+", ch('+'), "time; gone x2", "time; gone x2"},
      {"-", ch('-'), "time; gone", "time; gone x1/2"},
      {",", ch(','), "game", "replay"},
      {".", ch('.'), "game", "replay"},
      {"<", ch('<'), "game", "replay"},
      {">", ch('>'), "game", "replay"},
      {"[", ch('['), "game", "replay"},
      {"]", ch(']'), "game", "replay"},
      {"Enter", kind(KeyEvent::Kind::enter), "gone", "gone"},
      {"Backspace", kind(KeyEvent::Kind::backspace), "gone", "gone"},
  };
  for (const Case& c : cases) {
    for (const bool replay : {false, true}) {
      // P goes on from the pause, takes the key card away and is no Y.
      Rig rig(replay, {ch('P')});
      rig.type({c.key});
      const bool carded = rig.serve();
      std::string seen = rig.log();
      if (!seen.empty()) seen += "; ";
      if (rig.keys.takeReplayKey() == c.key.ch)
        seen += "replay";
      else if (rig.input.next() == c.key)
        seen += "game";
      else
        seen += "gone";
      if (rig.keys.compression() != 1) seen += " x" + std::to_string(rig.keys.compression());
      if (rig.keys.slowdown() != 1) seen += " x1/" + std::to_string(rig.keys.slowdown());
      const char* want = replay ? c.inReplay : c.outOfReplay;
      const char* where = replay ? " in a replay" : " out of a replay";
      EXPECT_EQ(seen, want) << c.what << where;
      EXPECT_EQ(carded, seen.starts_with("show")) << c.what << where;
      EXPECT_EQ(rig.host.status, 0) << c.what << where;
    }
  }
}

// The host's keys act in the order typed and serving stops at the first
// key for a pass; in a replay it stops at a replay key too, and goes no
// further until the replay has taken it.
TEST(SharedHostKeys, ServingStopsAtTheGamesKeyAndAtAReplayKey) {
  Rig rig(false, {ch('x')});
  HostKeys& keys = rig.keys;
  rig.type({ch('+'), ch('?'), ch('a'), ch('+')});
  EXPECT_TRUE(rig.serve());
  EXPECT_EQ(rig.log(), "time, show keys, hide");
  EXPECT_EQ(rig.input.takePress(), ch('a'));
  EXPECT_EQ(keys.compression(), 2);
  EXPECT_FALSE(rig.serve());
  EXPECT_EQ(keys.compression(), 4);

  keys.useReplayKeys(true);
  rig.type({ch(','), ch('+'), ch(']'), ch('-')});
  EXPECT_FALSE(rig.serve());
  EXPECT_TRUE(keys.replayKeyWaiting());
  EXPECT_EQ(keys.compression(), 4);
  // Still waiting for the replay: nothing more acts.
  rig.serve();
  EXPECT_EQ(keys.compression(), 4);
  EXPECT_EQ(keys.takeReplayKey(), ',');
  EXPECT_FALSE(keys.replayKeyWaiting());
  rig.serve();
  EXPECT_EQ(keys.compression(), 8);
  EXPECT_EQ(keys.takeReplayKey(), ']');
  rig.serve();
  EXPECT_EQ(keys.compression(), 4);
  EXPECT_FALSE(keys.takeReplayKey());
  EXPECT_EQ(rig.input.waiting(), 0u);
  // Off, the kept keys go and the replay keys are the game's again.
  rig.type({ch('['), ch('+'), ch('<')});
  rig.serve();
  keys.useReplayKeys(false);
  EXPECT_FALSE(keys.takeReplayKey());
  rig.serve();
  EXPECT_EQ(keys.compression(), 8);
  EXPECT_EQ(rig.input.next(), ch('<'));
}

// A pause asked for comes first. In a replay a replay key typed in it ends
// it for the replay to go elsewhere, and the serve after the replay has
// taken it pauses again; out of a replay the key is the pause's. Escape in
// the pause asks, N goes back to it, Y stops the run with the picture back.
TEST(SharedHostKeys, ThePauseWithAReplaysKeysAndTheQuestionInIt) {
  {
    Rig rig(true, {ch(','), ch('P')});
    rig.type({ch('a')});
    rig.keys.pauseAtNextPass();
    EXPECT_TRUE(rig.serve());
    EXPECT_EQ(rig.log(), "show pause, hide");
    EXPECT_EQ(rig.keys.takeReplayKey(), ',');
    EXPECT_TRUE(rig.serve());
    EXPECT_EQ(rig.log(), "show pause, hide, show pause, hide");
    EXPECT_FALSE(rig.keys.takeReplayKey());
    // Gone on: the game's key is next, and no pause is left.
    EXPECT_FALSE(rig.serve());
    EXPECT_EQ(rig.input.next(), ch('a'));
    EXPECT_EQ(rig.host.log.size(), 4u);
  }
  {
    Rig rig(false, {ch(','), kind(KeyEvent::Kind::escape), ch('n'), ch('p')});
    rig.keys.pauseAtNextPass();
    EXPECT_TRUE(rig.serve());
    EXPECT_EQ(rig.log(), "show pause, show quit, hide, show pause, hide");
    EXPECT_FALSE(rig.keys.takeReplayKey());
    EXPECT_TRUE(rig.host.replies.empty());
    EXPECT_EQ(rig.host.status, 0);
  }
  {
    Rig rig(false, {kind(KeyEvent::Kind::escape), ch('y')});
    rig.type({ch('P'), ch('?')});
    EXPECT_TRUE(rig.serve());
    // The ? after it stays: the run is over.
    EXPECT_EQ(rig.log(), "show pause, show quit, hide, stop 3");
    EXPECT_EQ(rig.host.status, exitstatus::quit);
    EXPECT_EQ(rig.input.next(), ch('?'));
  }
}

// A key typed in the pause, in a replay and out of one. In a replay a game
// key ends the pause and is the pass's own key: at the head of the input,
// ahead of what was typed before, and the pass ends at once for it; no
// pass runs before it and no second pause comes. Out of a replay, and for
// the host's keys that are no pause's, the pause stays until P.
TEST(SharedHostKeys, AGameKeyInAReplaysPauseIsThePassesKey) {
  struct Case {
    const char* what;
    KeyEvent key;
    bool takesOverInReplay;
  };
  const Case cases[] = {
      {"a letter", ch('a'), true},
      {"a digit", ch('7'), true},
      {"an arrow", kind(KeyEvent::Kind::arrow, '8'), true},
      {"?", ch('?'), false},
      {"+", ch('+'), false},
      {"-", ch('-'), false},
      {"F1", kind(KeyEvent::Kind::function, 1), false},
      {"Enter", kind(KeyEvent::Kind::enter), false},
  };
  for (const Case& c : cases) {
    for (const bool replay : {false, true}) {
      const std::string where = std::string(c.what) + (replay ? " in a replay" : " out of one");
      const bool takesOver = replay && c.takesOverInReplay;
      Rig rig(replay, {c.key, ch('P')});
      rig.type({ch('z')});
      rig.keys.pauseAtNextPass();
      EXPECT_TRUE(rig.serve()) << where;
      EXPECT_EQ(rig.log(), "show pause, hide") << where;
      // The key ended the pause, or P did.
      EXPECT_EQ(rig.host.replies.size(), takesOver ? 1u : 0u) << where;
      EXPECT_EQ(rig.keys.passEnds(rig.input), takesOver) << where;
      EXPECT_FALSE(rig.keys.takeReplayKey()) << where;
      if (takesOver) {
        EXPECT_EQ(rig.input.takePress(), c.key) << where;
      }
      EXPECT_FALSE(rig.keys.passEnds(rig.input)) << where;
      EXPECT_EQ(rig.input.takePress(), ch('z')) << where;
      EXPECT_EQ(rig.keys.compression(), 1) << where;
      EXPECT_EQ(rig.keys.slowdown(), 1) << where;
      // Nothing is left of the pause.
      EXPECT_FALSE(rig.serve()) << where;
      EXPECT_EQ(rig.host.log.size(), 2u) << where;
    }
  }
  // P typed for the pause, then the key: the same.
  Rig rig(true, {ch('q')});
  rig.type({ch('P')});
  EXPECT_TRUE(rig.serve());
  EXPECT_EQ(rig.log(), "show pause, hide");
  EXPECT_TRUE(rig.keys.passEnds(rig.input));
  EXPECT_EQ(rig.input.takePress(), ch('q'));
  EXPECT_EQ(rig.input.waiting(), 0u);
}

// + and - step the time compression within x1 and x8; in a replay - goes
// on to x1/2 and x1/4 and + comes back through them. The period and the
// row under the picture follow each step, and the host hears of each.
TEST(SharedHostKeys, TimeCompressionAndSlowMotionStepAndClamp) {
  struct Case {
    const char* what;
    bool replay;
    std::string keys;
    std::vector<std::string> steps;  // the time after each key
  };
  const Case cases[] = {
      {"out of a replay", false, "---++++++-", {"1", "1", "1", "2", "4", "8", "8", "8", "8", "4"}},
      {"in a replay",
       true,
       "---++++++-",
       {"1/2", "1/4", "1/4", "1/2", "1", "2", "4", "8", "8", "4"}},
      {"in a replay, down from x8",
       true,
       "+++-----+",
       {"2", "4", "8", "4", "2", "1", "1/2", "1/4", "1/2"}},
  };
  for (const Case& c : cases) {
    Rig rig(c.replay);
    const HostKeys& keys = rig.keys;
    rig.keys.setCaption("REPLAY 1/9");
    std::vector<std::string> steps;
    for (const char k : c.keys) {
      rig.type({ch(k)});
      rig.host.log.clear();
      EXPECT_FALSE(rig.serve());
      EXPECT_EQ(rig.log(), "time") << c.what;
      const int comp = keys.compression();
      const int slow = keys.slowdown();
      ASSERT_TRUE(comp == 1 || slow == 1) << c.what;
      steps.push_back(slow > 1 ? "1/" + std::to_string(slow) : std::to_string(comp));
      EXPECT_EQ(keys.period(800.0), 800.0 * slow / comp) << c.what;
      EXPECT_EQ(keys.period(std::chrono::milliseconds(800)), 800ms * slow / comp) << c.what;
      EXPECT_EQ(keys.hint(),
                c.replay ? replayRow("REPLAY 1/9", comp, slow) : hintRow("REPLAY 1/9", comp))
          << c.what;
    }
    EXPECT_EQ(steps, c.steps) << c.what;
  }
}

// The row under the picture is the replay's while its keys are on; off,
// the slow motion ends, the time compression stays and the row is the
// flight's again with the caption it had.
TEST(SharedHostKeys, TheRowUnderThePictureFollowsTheReplayKeys) {
  Rig rig;
  HostKeys& keys = rig.keys;
  EXPECT_EQ(keys.hint(), hintRow("", 1));
  keys.setCaption("AUTOPILOT: L");
  EXPECT_EQ(keys.hint(), hintRow("AUTOPILOT: L", 1));
  keys.useReplayKeys(true);
  EXPECT_EQ(keys.hint(), replayRow("AUTOPILOT: L", 1, 1));
  rig.type({ch('-'), ch('-')});
  rig.serve();
  EXPECT_EQ(keys.hint(), replayRow("AUTOPILOT: L", 1, 4));
  EXPECT_EQ(keys.period(1000.0), 4000.0);
  keys.useReplayKeys(false);
  EXPECT_EQ(keys.slowdown(), 1);
  EXPECT_EQ(keys.hint(), hintRow("AUTOPILOT: L", 1));
  rig.type({ch('+')});
  rig.serve();
  keys.useReplayKeys(true);
  keys.useReplayKeys(false);
  EXPECT_EQ(keys.compression(), 2);
  EXPECT_EQ(keys.hint(), hintRow("AUTOPILOT: L", 2));
}

// The key card lists a replay's keys in a replay only, with the slow motion
// in force.
TEST(SharedHostKeys, TheKeyCardIsTheReplaysInAReplay) {
  for (const bool replay : {false, true}) {
    Rig rig(replay, {ch('x')});
    rig.type({ch('-'), ch('?')});
    rig.serve();
    const std::vector<Card>& cards = rig.host.cards;
    ASSERT_EQ(cards.size(), 1u);
    const int slow = rig.keys.slowdown();
    EXPECT_EQ(slow, replay ? 2 : 1);
    const Phase phase = phaseOnScreen(rig.screen);
    EXPECT_EQ(cards[0].rows, keyCard(phase, 1, {}, replay, slow).rows);
    EXPECT_NE(cards[0].rows, keyCard(phase, 1, {}, !replay, 2).rows);
  }
}

}  // namespace
}  // namespace flightsim
