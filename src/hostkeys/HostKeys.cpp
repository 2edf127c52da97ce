#include "hostkeys/HostKeys.h"

#include <algorithm>

#include "console/LineInput.h"
#include "state/ExitStatus.h"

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

bool HostKeys::serve(KeyInput& input) {
  bool carded = false;
  while (!host_.runStopped()) {
    const std::optional<KeyEvent> key = input.next();
    if (!key || isGameKey(*key)) break;
    input.takePress();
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
  return carded;
}

void HostKeys::showKeyCard() {
  const Card card = keyCard(phaseOnScreen(screen_), compression_, approaches_);
  host_.showCard(&card);
  host_.awaitPress();
  host_.showCard(nullptr);
}

void HostKeys::pauseRun() {
  Card card = pauseCard(screen_);
  host_.showCard(&card);
  while (const std::optional<KeyEvent> key = host_.awaitPress()) {
    if (isPause(*key)) break;
    if (key->kind == KeyEvent::Kind::escape) {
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
  const bool quit = key && (isCharacter(*key, 'Y') || isCharacter(*key, 'y'));
  // The picture comes back first, so that the run ends as any other stop
  // leaves it.
  host_.showCard(nullptr);
  if (quit) host_.stopRun(exitstatus::quit);
  return quit;
}

void HostKeys::setCompression(int factor) {
  compression_ = std::clamp(factor, 1, mostCompression);
  host_.compressionChanged();
}

}  // namespace flightsim
