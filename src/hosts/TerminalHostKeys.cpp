// The host's own keys: the key card, the pause, the question before quitting,
// the time compression and a replay's keys.
#include <algorithm>

#include "hosts/TerminalHost.h"

namespace flightsim {
namespace {

enum class HostKey { none, keys, pause, quit, faster, slower, replay };

bool isCharacter(KeyEvent key, char c) {
  return key.kind == KeyEvent::Kind::character && key.ch == c;
}

bool isPause(KeyEvent key) {
  return isCharacter(key, 'P') || isCharacter(key, 'p');
}

// What a key is to the host between passes. Characters and arrows that are
// none of these are the game's; Enter, Backspace and the other keys belong
// to no pass and go.
bool isReplayKey(KeyEvent key) {
  if (key.kind != KeyEvent::Kind::character) return false;
  const char c = key.ch;
  return c == ',' || c == '.' || c == '<' || c == '>' || c == '[' || c == ']';
}

HostKey hostKeyOf(KeyEvent key, bool replay) {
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

TerminalHost::Clock::duration TerminalHost::serveHostKeys() {
  const Clock::time_point start = Clock::now();
  bool carded = false;
  while (!stopped() && replayTyped_.empty()) {
    if (pauseNext_) {
      pauseNext_ = false;
      pauseRun();
      carded = true;
      continue;
    }
    const std::optional<KeyEvent> key = input_.next();
    if (!key || isGameKey(*key, replayKeys_)) break;
    input_.takePress();
    switch (hostKeyOf(*key, replayKeys_)) {
      case HostKey::keys:
        showKeyCard();
        carded = true;
        break;
      case HostKey::pause:
        pauseRun();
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
  return carded ? Clock::now() - start : Clock::duration::zero();
}

std::optional<KeyEvent> TerminalHost::awaitPress() {
  for (;;) {
    if (stopped()) return std::nullopt;
    if (const std::optional<KeyEvent> key = input_.takePress()) return key;
    waitOnce(Clock::time_point::max(), Feed::keys);
  }
}

void TerminalHost::showCard(Card card) {
  card_ = std::move(card);
  cardChanged();
  show();
}

void TerminalHost::takeCardAway() {
  if (!card_) return;
  card_.reset();
  cardChanged();
  show();
}

void TerminalHost::showKeyCard() {
  showCard(keyCard(phaseOnScreen(screen_), compression_, approaches_, replayKeys_, slowdown_));
  awaitPress();
  takeCardAway();
}

void TerminalHost::pauseRun() {
  showCard(pauseCard(screen_));
  while (const std::optional<KeyEvent> key = awaitPress()) {
    if (isPause(*key)) break;
    if (replayKeys_ && isReplayKey(*key)) {
      // The replay goes to another pass and stays paused there.
      replayTyped_.push_back(key->ch);
      pauseNext_ = true;
      break;
    }
    if (key->kind == KeyEvent::Kind::escape) {
      if (askToQuit()) return;
      showCard(pauseCard(screen_));
    }
  }
  takeCardAway();
}

bool TerminalHost::askToQuit() {
  showCard(quitCard());
  const std::optional<KeyEvent> key = awaitPress();
  const bool quit = key && (isCharacter(*key, 'Y') || isCharacter(*key, 'y'));
  // The picture comes back first, so that the run ends as any other stop
  // leaves it.
  takeCardAway();
  if (quit) stop(exitstatus::quit);
  return quit;
}

void TerminalHost::setCompression(int factor) {
  compression_ = std::clamp(factor, 1, mostCompression);
  makeHint();
  show();
}

void TerminalHost::stepCompression(bool faster) {
  if (faster && slowdown_ > 1) {
    slowdown_ /= 2;
  } else if (!faster && compression_ == 1 && replayKeys_) {
    slowdown_ = std::min(slowdown_ * 2, mostSlowdown);
  } else {
    setCompression(faster ? compression_ * 2 : compression_ / 2);
    return;
  }
  makeHint();
  show();
}

void TerminalHost::makeHint() {
  hint_ =
      replayKeys_ ? replayRow(caption_, compression_, slowdown_) : hintRow(caption_, compression_);
}

void TerminalHost::useReplayKeys(bool on) {
  replayKeys_ = on;
  if (!on) {
    replayTyped_.clear();
    slowdown_ = 1;
  }
  makeHint();
}

std::optional<char> TerminalHost::takeReplayKey() {
  if (replayTyped_.empty()) return std::nullopt;
  const char c = replayTyped_.front();
  replayTyped_.erase(replayTyped_.begin());
  return c;
}

}  // namespace flightsim
