#include "hostkeys/KeyDecoder.h"

#include <algorithm>

namespace flightsim {
namespace {

constexpr std::uint8_t esc = 27;

KeyEvent character(char c) {
  return {KeyEvent::Kind::character, c};
}
KeyEvent arrow(char digit) {
  return {KeyEvent::Kind::arrow, digit};
}
constexpr KeyEvent f1{KeyEvent::Kind::function, 1};

// Cursor keys and the keypad centre, as ESC [ x, ESC O x or VT52 ESC x.
KeyEvent cursorKey(std::uint8_t final) {
  switch (final) {
    case 'A':
      return arrow('8');
    case 'B':
      return arrow('2');
    case 'C':
      return arrow('6');
    case 'D':
      return arrow('4');
    case 'E':  // keypad centre (xterm)
    case 'G':  // keypad centre (Linux console)
      return arrow('5');
    default:
      return {};
  }
}

// The numeric keypad in application mode (ESC O x, VT52 ESC ? x) types what
// its keys are labelled with.
KeyEvent keypadKey(std::uint8_t final) {
  if (final >= 'p' && final <= 'y') return character(static_cast<char>('0' + (final - 'p')));
  switch (final) {
    case 'j':
      return character('*');
    case 'k':
      return character('+');
    case 'l':
      return character(',');
    case 'm':
      return character('-');
    case 'n':
      return character('.');
    case 'o':
      return character('/');
    case 'M':
      return {KeyEvent::Kind::enter, '\r'};
    default:
      return {};
  }
}

}  // namespace

void KeyDecoder::reset() {
  state_ = State::ground;
  parameters_ = false;
  modified_ = false;
  number_ = 0;
  tail_ = false;
  afterEscape_ = false;
  length_ = 0;
  continuation_ = 0;
}

KeyEvent KeyDecoder::expire() {
  switch (state_) {
    case State::escape:
      reset();
      afterEscape_ = true;
      return {KeyEvent::Kind::escape, static_cast<char>(esc)};
    case State::csi:
    case State::ss3:
    case State::vt52Keypad:
    case State::linuxFunction:
      // Whatever still comes of it is dropped with it.
      tail_ = true;
      return {};
    case State::ground:
    case State::utf8:
      break;
  }
  reset();
  return {};
}

DecodedKeys KeyDecoder::ground(std::uint8_t b) {
  DecodedKeys out;
  const bool afterEscape = afterEscape_;
  afterEscape_ = false;
  if (afterEscape && (b == '[' || b == 'O')) {
    // An arrow split by lag: its ESC came alone, this is the rest.
    state_ = b == '[' ? State::csi : State::ss3;
    tail_ = true;
    length_ = 2;
  } else if (b == esc) {
    state_ = State::escape;
    length_ = 1;
  } else if (b >= 32 && b < 127) {
    out.add(character(static_cast<char>(b)));
  } else if (b == 13 || b == 10) {
    out.add({KeyEvent::Kind::enter, '\r'});
  } else if (b == 127 || b == 8) {
    out.add({KeyEvent::Kind::backspace, static_cast<char>(127)});
  } else if (b >= 0xC2 && b <= 0xF4) {
    // The lead byte of a multi-byte character: the whole character is dropped.
    state_ = State::utf8;
    continuation_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
  }
  // Other control bytes and stray continuation bytes are dropped.
  return out;
}

KeyEvent KeyDecoder::finish(std::uint8_t final) {
  const State was = state_;
  const bool function1 = was == State::csi && final == '~' && !modified_ && number_ == 11;
  // Modified keys (ESC [ 1 ; 5 A) and the like, and the rest of a sequence
  // that timed out, are dropped whole.
  const bool drop = (parameters_ && !function1) || tail_;
  reset();
  if (drop) return {};
  switch (was) {
    case State::csi:
      return function1 ? f1 : cursorKey(final);
    case State::ss3: {
      if (final == 'P') return f1;
      KeyEvent k = cursorKey(final);
      return k.kind != KeyEvent::Kind::none ? k : keypadKey(final);
    }
    default:
      return {};
  }
}

DecodedKeys KeyDecoder::sequenceByte(std::uint8_t b) {
  DecodedKeys out;
  // Only the first few bytes' places matter; a long sequence is still one.
  if (length_ < 8) ++length_;
  switch (state_) {
    case State::escape:
      if (b == '[') {
        state_ = State::csi;
      } else if (b == 'O') {
        state_ = State::ss3;
      } else if (b == '?') {
        state_ = State::vt52Keypad;
      } else if (b == esc) {
        // ESC ESC: the first was the Escape key on its own.
        out.add({KeyEvent::Kind::escape, static_cast<char>(esc)});
        length_ = 1;
      } else if (b >= 32 && b < 127) {
        // VT52 cursor keys and PF1; any other ESC + character (Alt-key) is
        // dropped whole.
        reset();
        if (b >= 'A' && b <= 'D') out.add(cursorKey(b));
        if (b == 'P') out.add(f1);
      } else {
        // A control or high byte cannot continue a sequence: the ESC stood alone.
        reset();
        out.add({KeyEvent::Kind::escape, static_cast<char>(esc)});
        DecodedKeys rest = ground(b);
        for (int i = 0; i < rest.count; ++i) out.add(rest.keys[i]);
      }
      return out;
    case State::csi:
    case State::ss3:
      if (state_ == State::csi && b == '[' && length_ == 3) {
        state_ = State::linuxFunction;  // ESC [ [ A: Linux console F1..F5
      } else if (b >= '0' && b <= '9') {
        parameters_ = true;
        number_ = std::min(number_ * 10 + (b - '0'), 999);
      } else if (b >= 0x20 && b <= 0x3F) {
        parameters_ = true;  // other parameter and intermediate bytes
        modified_ = true;
      } else if (b >= 0x40 && b <= 0x7E) {
        out.add(finish(b));
      } else {
        // Not a sequence byte: drop what was begun and take the byte afresh.
        reset();
        out = ground(b);
      }
      return out;
    case State::vt52Keypad: {
      const bool drop = tail_;
      reset();
      if (!drop) out.add(keypadKey(b));
      return out;
    }
    case State::linuxFunction: {
      const bool drop = tail_;
      reset();
      if (!drop && b == 'A') out.add(f1);
      return out;
    }
    case State::utf8:
    case State::ground:
      break;
  }
  return out;
}

DecodedKeys KeyDecoder::feed(std::uint8_t b) {
  if (state_ == State::ground) return ground(b);
  if (state_ == State::utf8) {
    if (b >= 0x80 && b <= 0xBF) {
      if (--continuation_ == 0) reset();
      return {};
    }
    // A broken character: drop it and take the byte afresh.
    reset();
    return ground(b);
  }
  return sequenceByte(b);
}

}  // namespace flightsim
