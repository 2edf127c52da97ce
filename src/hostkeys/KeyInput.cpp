/*
 * Decodes typed bytes into a queue of presses, each a key with its repeat count. A pass takes a
 * whole press, a prompt one repeat at a time. A lone ESC with nothing after it comes out only
 * through expire().
 */
#include "hostkeys/KeyInput.h"

#include <limits>

namespace flightsim {

void KeyInput::push(KeyEvent key, Clock::time_point at) {
  if (key.kind == KeyEvent::Kind::none) return;
  if (!runs_.empty()) {
    Press& newest = runs_.back();
    // The gap runs from the latest repeat, not the first: a key at 0, 90 and 180 ms is one press
    // of count 3. A full count starts a new press instead of wrapping to 0.
    if (newest.key == key && !newest.putBack && at - newest.last <= repeatGap &&
        newest.count < std::numeric_limits<std::uint16_t>::max()) {
      ++newest.count;
      newest.last = at;
      return;
    }
  }
  runs_.push({key, 1, at});
}

void KeyInput::putBack(KeyEvent key) {
  if (key.kind == KeyEvent::Kind::none) return;
  runs_.pushFront({key, 1, Clock::time_point{}, true});
}

void KeyInput::feed(const std::uint8_t* bytes, std::size_t count, Clock::time_point at, bool keep) {
  lastByte_ = at;
  for (std::size_t i = 0; i < count; ++i) {
    const DecodedKeys keys = decoder_.feed(bytes[i]);
    if (!keep) continue;
    for (int k = 0; k < keys.count; ++k) push(keys.keys[k], at);
  }
}

KeyInput::Clock::time_point KeyInput::expiry() const {
  return decoder_.pending() ? lastByte_ + escapeWait : Clock::time_point::max();
}

void KeyInput::expire(Clock::time_point now, bool keep) {
  if (!decoder_.pending() || now < lastByte_ + escapeWait) return;
  const KeyEvent key = decoder_.expire();
  // Timed by its byte, so the wait adds nothing to the gap.
  if (keep) push(key, lastByte_);
}

std::optional<KeyEvent> KeyInput::next() const {
  if (runs_.empty()) return std::nullopt;
  return runs_.front().key;
}

std::optional<KeyEvent> KeyInput::takePress() {
  if (runs_.empty()) return std::nullopt;
  return runs_.pop().key;
}

std::optional<KeyEvent> KeyInput::takeAnswerKey() {
  if (runs_.empty()) return std::nullopt;
  Press& oldest = runs_.front();
  const KeyEvent key = oldest.key;
  if (--oldest.count == 0) runs_.pop();
  return key;
}

void KeyInput::discard() {
  runs_.clear();
  // Unlike reset(), this remembers the cut: after ESC [ a late A is dropped, not typed as a
  // letter.
  if (decoder_.pending()) decoder_.expire();
}

}  // namespace flightsim
