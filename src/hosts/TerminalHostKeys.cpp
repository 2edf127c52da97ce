// The host's own keys on the terminal: hostkeys/HostKeys decides what each
// does; here a card goes up or away and the next press is waited for.
#include "hosts/TerminalHost.h"

namespace flightsim {

TerminalHost::Clock::duration TerminalHost::serveHostKeys() {
  const Clock::time_point start = Clock::now();
  return keys_.serve(input_) ? Clock::now() - start : Clock::duration::zero();
}

std::optional<KeyEvent> TerminalHost::awaitPress() {
  for (;;) {
    if (stopped()) return std::nullopt;
    if (const std::optional<KeyEvent> key = input_.takePress()) return key;
    waitOnce(Clock::time_point::max(), Feed::keys);
  }
}

void TerminalHost::showCard(const Card* card) {
  if (card == nullptr && !card_) return;
  if (card != nullptr)
    card_ = *card;
  else
    card_.reset();
  cardChanged();
  show();
}

void TerminalHost::compressionChanged() {
  hint_ = hintRow(caption_, keys_.compression());
  show();
}

}  // namespace flightsim
