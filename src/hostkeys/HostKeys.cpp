/*
 * Sorts typed keys between the host and the game, and runs the host's cards, pause, quit question
 * and time compression. serve works through the waiting keys, acts on the host's own, and stops at
 * the first one meant for the game. Replay keys are queued in replayTyped_ for takeReplayKey, and
 * serve takes no more input until that queue is empty. A change of rate, caption or replay mode
 * rebuilds the hint row. typeWaitingAnswer stands apart: it feeds keys to a line being typed.
 */
#include "hostkeys/HostKeys.h"

#include <algorithm>

#include "console/LineInput.h"
#include "state/ExitStatus.h"

namespace flightsim {
namespace {

// The value none covers both the game's keys and those that are dropped; isGameKey tells them
// apart.
enum class HostKey { none, keys, pause, quit, faster, slower, replay };

bool isCharacter(KeyEvent key, char c) {
  return key.kind == KeyEvent::Kind::character && key.ch == c;
}

bool isPause(KeyEvent key) {
  return isCharacter(key, 'P') || isCharacter(key, 'p');
}

bool isReplayKey(KeyEvent key) {
  if (key.kind != KeyEvent::Kind::character) return false;
  const char c = key.ch;
  return c == ',' || c == '.' || c == '<' || c == '>' || c == '[' || c == ']';
}

// What a key is to the host between passes. Characters and arrows that are
// none of these are the game's; Enter, Backspace and the other keys belong
// to no pass and go.
HostKey hostKeyOf(KeyEvent key, bool replay) {
  // Tested first, because the switch would give none for these characters; outside a replay they
  // count as game keys.
  if (replay && isReplayKey(key)) return HostKey::replay;
  switch (key.kind) {
    case KeyEvent::Kind::escape:
      return HostKey::quit;
    case KeyEvent::Kind::function:
      return key.ch == 1 ? HostKey::keys : HostKey::none;
    case KeyEvent::Kind::character:
      if (key.ch == '?') return HostKey::keys;
      if (isPause(key)) return HostKey::pause;
      if (key.ch == '+') return HostKey::faster;
      if (key.ch == '-') return HostKey::slower;
      return HostKey::none;
    default:
      return HostKey::none;
  }
}

bool isGameKey(KeyEvent key, bool replay) {
  if (key.kind == KeyEvent::Kind::arrow) return true;
  return key.kind == KeyEvent::Kind::character && hostKeyOf(key, replay) == HostKey::none;
}

}  // namespace

// The byte a key stands for in a typed answer, or 0 for a key that has none, which
// typeWaitingAnswer skips.
char answerByte(KeyEvent key) {
  switch (key.kind) {
    case KeyEvent::Kind::character:
      return key.ch;
    case KeyEvent::Kind::enter:
      return LineInput::enter;
    case KeyEvent::Kind::backspace:
      return LineInput::backspace;
    case KeyEvent::Kind::escape:
      return LineInput::escape;
    case KeyEvent::Kind::arrow:
    case KeyEvent::Kind::function:
    case KeyEvent::Kind::none:
      break;
  }
  return 0;
}

// The hint is made from compression_, so that member must be declared before hint_.
HostKeys::HostKeys(CardHost& host, const ScreenModel& screen)
    : host_(host), screen_(screen), hint_(hintRow({}, compression_)) {}

std::optional<LineInput::Status> typeWaitingAnswer(
    KeyInput& input, LineInput& line, const std::function<void(std::string_view)>& write) {
  std::string echo;
  while (const std::optional<KeyEvent> key = input.takeAnswerKey()) {
    const char c = answerByte(*key);
    if (c == 0) continue;
    echo.clear();
    const LineInput::Status status = line.feed(c, echo);
    write(echo);
    // Keys typed after the one that ends the line stay in the input; running out of keys first
    // gives nullopt, with the line still open.
    if (status != LineInput::Status::editing) return status;
  }
  return std::nullopt;
}

bool HostKeys::serve(KeyInput& input) {
  bool carded = false;
  while (!host_.runStopped() && replayTyped_.empty()) {
    // Left by a replay key pressed during a pause. That key ended the loop; once it has been taken
    // from the queue, the next call pauses again at the new pass.
    if (pauseNext_) {
      pauseNext_ = false;
      pauseRun(input);
      carded = true;
      continue;
    }
    const std::optional<KeyEvent> key = input.next();
    // A game key leaves the loop before takePress, so it is not consumed here.
    if (!key || isGameKey(*key, replay_)) break;
    input.takePress();
    switch (hostKeyOf(*key, replay_)) {
      case HostKey::keys:
        showKeyCard();
        carded = true;
        break;
      case HostKey::pause:
        pauseRun(input);
        carded = true;
        break;
      case HostKey::quit:
        askToQuit();
        carded = true;
        break;
      case HostKey::faster:
        stepCompression(true);
        break;
      case HostKey::slower:
        stepCompression(false);
        break;
      case HostKey::replay:
        replayTyped_.push_back(key->ch);
        break;
      case HostKey::none:
        break;
    }
  }
  return carded;
}

void HostKeys::showKeyCard() {
  const Card card = keyCard(phaseOnScreen(screen_), compression_, approaches_, replay_, slowdown_);
  host_.showCard(&card);
  host_.awaitPress();
  // The host was given a pointer to a local card, so it must be told to drop it before this
  // returns.
  host_.showCard(nullptr);
}

void HostKeys::pauseRun(KeyInput& input) {
  Card card = pauseCard(screen_);
  host_.showCard(&card);
  // A wait that ends without a key ends the pause too, just as P does.
  while (const std::optional<KeyEvent> key = host_.awaitPress()) {
    if (isPause(*key)) break;
    if (replay_ && isReplayKey(*key)) {
      // The replay goes to another pass and stays paused there.
      replayTyped_.push_back(key->ch);
      pauseNext_ = true;
      break;
    }
    if (replay_ && isGameKey(*key, true)) {
      // The player takes over at the pass on screen: the key is that
      // pass's, read at once.
      input.putBack(*key);
      break;
    }
    if (key->kind == KeyEvent::Kind::escape) {
      // askToQuit takes down whatever card is up, so a yes leaves nothing to clear, while a no
      // needs the pause card shown again.
      if (askToQuit()) return;
      card = pauseCard(screen_);
      host_.showCard(&card);
    }
  }
  host_.showCard(nullptr);
}

bool HostKeys::askToQuit() {
  const Card card = quitCard();
  host_.showCard(&card);
  const std::optional<KeyEvent> key = host_.awaitPress();
  // Only Y means yes; any other key, or no key at all, lets the flight go on.
  const bool quit = key && (isCharacter(*key, 'Y') || isCharacter(*key, 'y'));
  // The picture comes back first, so that the run ends as any other stop
  // leaves it.
  host_.showCard(nullptr);
  if (quit) host_.stopRun(exitstatus::quit);
  return quit;
}

// One press changes either the slowdown or the compression. From x1/4, faster takes the slowdown
// from 4 to 2 to 1, and only the next press makes the compression 2. Slower at x1 outside a replay
// halves 1 to 0, which the clamp brings back to 1.
void HostKeys::stepCompression(bool faster) {
  // Out of slow motion first; below x1 only in a replay.
  if (faster && slowdown_ > 1)
    slowdown_ /= 2;
  else if (!faster && compression_ == 1 && replay_)
    slowdown_ = std::min(slowdown_ * 2, mostSlowdown);
  else
    compression_ = std::clamp(faster ? compression_ * 2 : compression_ / 2, 1, mostCompression);
  // Rebuilt before the host is told, so that the row already shows the new rate.
  makeHint();
  host_.compressionChanged();
}

void HostKeys::useReplayKeys(bool on) {
  replay_ = on;
  // Leaving a replay drops the steps still queued and the slow motion, but the compression carries
  // over.
  if (!on) {
    replayTyped_.clear();
    slowdown_ = 1;
  }
  makeHint();
}

std::optional<char> HostKeys::takeReplayKey() {
  if (replayTyped_.empty()) return std::nullopt;
  const char c = replayTyped_.front();
  // Keys leave in the order typed, one a call.
  replayTyped_.erase(replayTyped_.begin());
  return c;
}

void HostKeys::setCaption(std::string_view text) {
  // Kept as well as shown, since makeHint needs it again when the rate or the mode changes.
  caption_.assign(text);
  makeHint();
}

void HostKeys::makeHint() {
  hint_ = replay_ ? replayRow(caption_, compression_, slowdown_) : hintRow(caption_, compression_);
}

}  // namespace flightsim
