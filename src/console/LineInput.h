#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace flightsim {

// A typed answer: an optional sign, digits and at most one decimal point,
// with at least one digit. Anything else is no number.
std::optional<float> parseAnswer(std::string_view text);

// The editing of a typed answer, shared by every host. The host feeds it the
// player's keys one by one and writes the echo it returns into the byte
// stream; the answer starts at (row, column) and is at most maxChars long.
// It and parseAnswer live with the Console interface, though the game never
// calls them, because they are the rule of Console::readNumber: the hosts,
// the replay and the tests' console edit by it, the flight-file reader reads
// a recorded answer by it, and console is the one module below them all.
class LineInput {
 public:
  enum class Status { editing, done, cancelled };

  static constexpr char enter = '\r';
  static constexpr char escape = 27;
  static constexpr char backspace = 127;

  LineInput(int row, int column, int maxChars);

  // Enter takes a valid answer or clears it and asks again; Escape cancels.
  Status feed(char key, std::string& echo);

  float value() const { return value_; }
  const std::string& text() const { return text_; }

 private:
  void moveTo(std::string& echo, int offset) const;

  int row_;
  int column_;
  int maxChars_;
  std::string text_;
  float value_ = 0;
};

}  // namespace flightsim
