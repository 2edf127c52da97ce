#pragma once

#include <cstdint>

namespace flightsim {

// One key as the hosts understand it. An arrow key carries the digit it acts
// as ('8' up, '2' down, '4' left, '6' right, '5' the keypad centre); a
// function key its number (only F1 is told apart, the others are dropped).
struct KeyEvent {
  enum class Kind : std::uint8_t { none, character, arrow, enter, backspace, escape, function };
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
// several one-character keys, also when a slow link delivers their bytes
// apart. F1 comes as SS3 P (xterm), CSI 11 ~ (VT220, rxvt), CSI [ A (the
// Linux console) or ESC P (VT52).
class KeyDecoder {
 public:
  DecodedKeys feed(std::uint8_t byte);

  // Inside an escape sequence or a multi-byte character, waiting for the
  // rest in time.
  bool pending() const { return state_ != State::ground && !tail_; }

  // The rest did not come in time. A lone ESC is the Escape key; if a "["
  // or "O" comes right after it, that begins the rest of a sequence, which
  // is dropped whole. A sequence cut short is dropped, and so is its rest
  // when it comes. A multi-byte character is dropped.
  KeyEvent expire();

  void reset();

 private:
  enum class State : std::uint8_t { ground, escape, csi, ss3, vt52Keypad, linuxFunction, utf8 };

  DecodedKeys ground(std::uint8_t byte);
  DecodedKeys sequenceByte(std::uint8_t byte);
  KeyEvent finish(std::uint8_t final);

  State state_ = State::ground;
  bool parameters_ = false;   // the sequence carries parameters or intermediates
  bool modified_ = false;     // ... other than one plain number
  int number_ = 0;            // that number, kept below 1000
  bool tail_ = false;         // the rest of a sequence that timed out: dropped
  bool afterEscape_ = false;  // the last key was a lone ESC that timed out
  int length_ = 0;
  int continuation_ = 0;
};

}  // namespace flightsim
