// The host's own keys: the key card, the pause, the question before quitting
// and the time compression.
#include <algorithm>

#include "hosts/TerminalHost.h"

namespace flightsim {
namespace {

enum class HostKey { none, keys, pause, quit, faster, slower };

bool isCharacter(KeyEvent key, char c) {
  return key.kind == KeyEvent::Kind::character && key.ch == c;
}

bool isPause(KeyEvent key) {
  return isCharacter(key, 'P') || isCharacter(key, 'p');
}

// What a key is to the host between passes. Characters and arrows that are
// none of these are the game's; Enter, Backspace and the other keys belong
// to no pass and go.
HostKey hostKeyOf(KeyEvent key) {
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

bool isGameKey(KeyEvent key) {
  if (key.kind == KeyEvent::Kind::arrow) return true;
  return key.kind == KeyEvent::Kind::character && hostKeyOf(key) == HostKey::none;
}

}  // namespace

TerminalHost::Clock::duration TerminalHost::serveHostKeys() {
  const Clock::time_point start = Clock::now();
  bool carded = false;
  while (!stopped()) {
    const std::optional<KeyEvent> key = input_.next();
    if (!key || isGameKey(*key)) break;
    input_.takePress();
    switch (hostKeyOf(*key)) {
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
        setCompression(compression_ * 2);
        break;
      case HostKey::slower:
        setCompression(compression_ / 2);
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
  showCard(keyCard(phaseOnScreen(screen_), compression_, approaches_));
  awaitPress();
  takeCardAway();
}

void TerminalHost::pauseRun() {
  showCard(pauseCard(screen_));
  while (const std::optional<KeyEvent> key = awaitPress()) {
    if (isPause(*key)) break;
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
  hint_ = hintRow(caption_, compression_);
  show();
}

}  // namespace flightsim
