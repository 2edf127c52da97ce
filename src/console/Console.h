#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace flightsim {

// A number the player typed at a prompt: its value, and the text it was
// read from, as the line input took it (so that a flight file can keep what
// was entered, not a rounding of it).
struct TypedNumber {
  float value = 0;
  std::string text;
  bool operator==(const TypedNumber&) const = default;
};

// What the game needs of a console: the byte stream out, one key without
// waiting, a typed number after a prompt, and a pause.
class Console {
 public:
  virtual ~Console() = default;

  // Bytes of the console protocol, exactly as the console takes them.
  virtual void write(std::string_view bytes) = 0;

  // One key typed since the last read as a one-character text, or "". Hosts
  // pace the passes here.
  virtual std::string readKey() = 0;

  // Shows the prompt at the cursor, echoes the typing and returns the number
  // entered with its text; std::nullopt when the player cancels (or the run
  // is stopped). The answer is at most maxChars characters long.
  virtual std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) = 0;

  // Waits for count pause steps (none when count < 1).
  virtual void pause(int count) = 0;

  // Drops keys typed ahead, so that a new phase starts with none waiting.
  virtual void discardTypeAhead() {}

  // Non-zero when the host must stop the run (the signal number, or the
  // status base of a lost terminal). Checked once per pass.
  virtual int interruption() const { return 0; }
};

}  // namespace flightsim
