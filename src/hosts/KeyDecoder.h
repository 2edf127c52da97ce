#pragma once

#include <cstdint>

namespace flightsim {

// One key as the hosts understand it. An arrow key carries the digit it acts
// as ('8' up, '2' down, '4' left, '6' right, '5' the keypad centre).
struct KeyEvent {
  enum class Kind : std::uint8_t { none, character, arrow, enter, backspace, escape };
  Kind kind = Kind::none;
  char ch = 0;
  bool operator==(const KeyEvent&) const = default;
};

// At most two keys come out of one byte (a lone ESC cut short by the next
// key, then that key).
struct DecodedKeys {
  KeyEvent keys[2];
  int count = 0;
  void add(KeyEvent k) {
    if (k.kind != KeyEvent::Kind::none && count < 2) keys[count++] = k;
  }
};

// Turns the bytes typed at a terminal into keys. Escape sequences (ANSI, SS3,
// VT52) and multi-byte characters come out as one key or none, never as
// several one-character keys.
class KeyDecoder {
 public:
  DecodedKeys feed(std::uint8_t byte);

  // Inside an escape sequence or a multi-byte character.
  bool pending() const { return state_ != State::ground; }

  // No further byte came in time: a lone ESC is the Escape key, anything
  // else begun is dropped.
  KeyEvent expire();

  void reset();

 private:
  enum class State : std::uint8_t { ground, escape, csi, ss3, vt52Keypad, linuxFunction, utf8 };

  DecodedKeys ground(std::uint8_t byte);
  DecodedKeys sequenceByte(std::uint8_t byte);
  KeyEvent finish(std::uint8_t final);

  State state_ = State::ground;
  bool parameters_ = false;  // the sequence carries parameters or intermediates
  int length_ = 0;
  int continuation_ = 0;
};

}  // namespace flightsim
