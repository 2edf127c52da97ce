// The terminal's side of the host's own keys: how long they held the pass,
// the wait for a press while a card is up, and the card shown.
#include "hosts/TerminalHost.h"

namespace flightsim {

TerminalHost::Clock::duration TerminalHost::serveHostKeys() {
  const Clock::time_point start = Clock::now();
  const bool carded = keys_.serve(input_);
  return carded ? Clock::now() - start : Clock::duration::zero();
}

std::optional<KeyEvent> TerminalHost::awaitPress() {
  for (;;) {
    if (stopped()) return std::nullopt;
    if (const std::optional<KeyEvent> key = input_.takePress()) return key;
    waitOnce(Clock::time_point::max(), Feed::keys);
  }
}

void TerminalHost::showCard(const Card* card) {
  if (card == nullptr) {
    if (!card_) return;
    card_.reset();
  } else {
    card_ = *card;
  }
  cardChanged();
  show();
}

}  // namespace flightsim
