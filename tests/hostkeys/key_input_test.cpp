// The keys on their way from the terminal to the passes and the prompts,
// with the times they were typed made up: no test here waits.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "hostkeys/KeyInput.h"

namespace flightsim {
namespace {

using namespace std::chrono_literals;
using Time = KeyInput::Clock::time_point;
using Ms = std::chrono::milliseconds;

const Time t0 = Time{} + 1000s;

void type(KeyInput& in, std::string_view bytes, Time at, bool keep = true) {
  in.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), at, keep);
}

// Keys as text: a character as itself, an arrow as "<digit>", Enter "\r",
// Backspace "\b", Escape "^".
std::string show(const std::optional<KeyEvent>& k) {
  if (!k) return "";
  switch (k->kind) {
    case KeyEvent::Kind::character:
      return std::string(1, k->ch);
    case KeyEvent::Kind::arrow:
      return std::string("<") + k->ch + ">";
    case KeyEvent::Kind::enter:
      return "\\r";
    case KeyEvent::Kind::backspace:
      return "\\b";
    case KeyEvent::Kind::escape:
      return "^";
    case KeyEvent::Kind::function:
      return std::string("<F").append(std::to_string(k->ch)).append(">");
    case KeyEvent::Kind::none:
      break;
  }
  return "?";
}

std::string allAnswerKeys(KeyInput& in) {
  std::string out;
  while (auto k = in.takeAnswerKey()) out += show(k);
  return out;
}

// One key held down: pressed at 0, repeated by the keyboard after its delay
// at its rate, let go at `release`; the passes take a key every `pace`.
struct Hold {
  Ms delay, rate, release, pace;
};

struct Played {
  int acted = 0;       // passes the key acted in
  Ms lastActed{-1};    // the last of them
  int passesHeld = 0;  // passes while the key was down
};

Played hold(const Hold& h) {
  KeyInput in;
  std::vector<Ms> bytes{Ms{0}};
  for (Ms t = h.delay; t <= h.release; t += h.rate) bytes.push_back(t);
  Played p;
  std::size_t next = 0;
  for (Ms pass = h.pace / 2; pass < h.release + 10 * h.pace; pass += h.pace) {
    for (; next < bytes.size() && bytes[next] <= pass; ++next) type(in, "6", t0 + bytes[next]);
    if (pass <= h.release) ++p.passesHeld;
    if (show(in.takePress()) == "6") {
      ++p.acted;
      p.lastActed = pass;
    }
  }
  return p;
}

TEST(KeyInput, HeldKeyActsOnceAPassAndStopsWithinAPassOfItsRelease) {
  const Hold cases[] = {
      // The fault seen: "6" held 0.7 s queued 18 repeats at the default pace.
      {Ms{250}, Ms{33}, Ms{700}, Ms{500}},
      {Ms{500}, Ms{40}, Ms{3000}, Ms{500}},  // X's default rate, held 3 s
      {Ms{250}, Ms{90}, Ms{2000}, Ms{200}},  // a slow rate, a fast pace
      {Ms{660}, Ms{30}, Ms{5000}, Ms{1000}},
  };
  for (const Hold& h : cases) {
    const Played p = hold(h);
    const std::string what = "rate " + std::to_string(h.rate.count()) + " ms, pace " +
                             std::to_string(h.pace.count()) + " ms";
    EXPECT_GE(p.acted, 2) << what;                 // held, it goes on acting
    EXPECT_LE(p.acted, p.passesHeld + 1) << what;  // once a pass at most
    EXPECT_LE(p.lastActed, h.release + h.pace) << what;
  }
}

// Presses further apart than the keyboard repeats each count, one a pass,
// even when they come faster than the passes; other keys between presses
// of one key keep them apart.
TEST(KeyInput, SeparatePressesEachCount) {
  KeyInput in;
  for (int i = 0; i < 4; ++i) type(in, "6", t0 + i * 150ms);
  type(in, "4", t0 + 610ms);
  type(in, "6", t0 + 620ms);
  type(in, "4", t0 + 630ms);
  std::string passes;
  for (int pass = 0; pass < 8; ++pass) passes += show(in.takePress()) + "|";
  EXPECT_EQ(passes, "6|6|6|6|4|6|4||");
}

// Whatever a held key's repeats, a typed answer gets every byte: digits
// typed fast or all at once are never joined.
TEST(KeyInput, AnswersGetEveryByte) {
  KeyInput in;
  type(in, "v111", t0);
  type(in, "1", t0 + 20ms);
  type(in, "\x7f\x7f.5\r", t0 + 40ms);
  EXPECT_EQ(show(in.takePress()), "v");
  EXPECT_EQ(allAnswerKeys(in), "1111\\b\\b.5\\r");
}

// A press is a press whatever its key: which are the game's is the host's
// to say, so none is skipped here, and a pass's press and a prompt's keys
// come from one queue in the order typed.
TEST(KeyInput, PressesOfEveryKindComeInTypedOrder) {
  KeyInput in;
  type(in,
       "\r\x7f"
       "f\r\x1b[D\x1bOPs?",
       t0);
  EXPECT_EQ(show(in.next()), "\\r");
  std::string presses;
  for (int pass = 0; pass < 5; ++pass) presses += show(in.takePress()) + "|";
  EXPECT_EQ(presses, "\\r|\\b|f|\\r|<4>|");
  EXPECT_EQ(allAnswerKeys(in), "<F1>s?");
  EXPECT_EQ(show(in.next()), "");
}

TEST(KeyInput, EscapeWaitsForTheRestOfASequence) {
  KeyInput in;
  EXPECT_EQ(in.expiry(), Time::max());
  type(in, "\x1b", t0);
  EXPECT_EQ(in.expiry(), t0 + KeyInput::escapeWait);
  // 80 ms later the rest of the arrow: still the arrow.
  in.expire(t0 + 80ms, true);
  type(in, "[B", t0 + 80ms);
  EXPECT_EQ(in.expiry(), Time::max());
  EXPECT_EQ(allAnswerKeys(in), "<2>");

  // Past the wait the ESC is the Escape key, and the rest is dropped.
  type(in, "\x1b", t0 + 1s);
  in.expire(t0 + 1s + KeyInput::escapeWait - 1ms, true);
  EXPECT_EQ(allAnswerKeys(in), "");
  in.expire(t0 + 1s + KeyInput::escapeWait, true);
  EXPECT_EQ(in.expiry(), Time::max());
  type(in, "[B", t0 + 2s);
  type(in, "OAb", t0 + 2s);
  EXPECT_EQ(allAnswerKeys(in), "^OAb");
}

// Keys typed while they are not wanted go, but a sequence is never cut
// into letters; what discard drops takes the rest of its sequence along.
TEST(KeyInput, DroppedKeysAndDiscardTakeWholeSequences) {
  KeyInput in;
  type(in, "ab\x1b[", t0, false);
  type(in, "Bc", t0 + 1ms);
  EXPECT_EQ(allAnswerKeys(in), "<2>c");

  type(in, "xy\x1b[1;", t0 + 1s);
  in.discard();
  EXPECT_EQ(in.expiry(), Time::max());
  type(in, "5Az", t0 + 2s);
  EXPECT_EQ(allAnswerKeys(in), "z");

  type(in, "q\x1b", t0 + 3s);
  in.discard();
  type(in, "[Cw", t0 + 4s);
  EXPECT_EQ(allAnswerKeys(in), "w");
}

// A flood of keys that no pass takes keeps a bounded number waiting.
TEST(KeyInput, FloodKeepsABoundedQueue) {
  KeyInput in;
  for (int i = 0; i < 5000; ++i) type(in, i % 2 ? "a" : "b", t0 + i * 1ms);
  EXPECT_LE(in.waiting(), 64u);
  EXPECT_GT(in.waiting(), 0u);
  EXPECT_EQ(show(in.takePress()), "b");
}

// A press put back is the oldest again, ahead of what was typed after it,
// and says so until it is taken; the same key typed at once after it is a
// press of its own, not a repeat joining it. Into a full queue it still
// goes first, the newest key making room.
TEST(KeyInput, APressPutBackIsNextAndJoinsNoRepeat) {
  KeyInput in;
  type(in, "b", t0);
  EXPECT_FALSE(in.putBackWaiting());
  in.putBack({KeyEvent::Kind::character, 'a'});
  EXPECT_TRUE(in.putBackWaiting());
  EXPECT_EQ(show(in.next()), "a");
  EXPECT_EQ(show(in.takePress()), "a");
  EXPECT_FALSE(in.putBackWaiting());
  EXPECT_EQ(show(in.takePress()), "b");

  in.putBack({KeyEvent::Kind::arrow, '4'});
  type(in, "\x1b[D", t0 + 1ms);
  EXPECT_EQ(in.waiting(), 2u);
  EXPECT_EQ(show(in.takePress()), "<4>");
  EXPECT_FALSE(in.putBackWaiting());
  EXPECT_EQ(show(in.takePress()), "<4>");
  in.putBack({KeyEvent::Kind::none, 0});
  EXPECT_EQ(in.waiting(), 0u);

  for (int i = 0; i < 100; ++i) type(in, i % 2 ? "c" : "d", t0 + i * 1s);
  const std::size_t full = in.waiting();
  in.putBack({KeyEvent::Kind::character, 'x'});
  EXPECT_EQ(in.waiting(), full);
  EXPECT_EQ(show(in.takePress()), "x");
  EXPECT_EQ(show(in.takePress()), "d");
}

}  // namespace
}  // namespace flightsim
