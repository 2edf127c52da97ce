/*
 * Edits a typed number key by key and returns the bytes that keep the console in step with the
 * text held. Keys that do not fit are dropped without an echo, and the whole text is judged only
 * at Enter.
 */
#include "console/LineInput.h"

#include <charconv>
#include <cmath>

#include "protocol/Protocol.h"
#include "state/FloatChars.h"

namespace flightsim {

std::optional<float> parseAnswer(std::string_view text) {
  std::string_view body = text;
  bool negative = false;
  // The sign comes off first, so a second one meets the loop below and is refused.
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  int digits = 0;
  int points = 0;
  for (char c : body) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c == '.')
      ++points;
    else
      return std::nullopt;
  }
  // An empty text, a lone sign and a lone point all stop here for want of a digit.
  if (digits == 0 || points > 1) return std::nullopt;
  float v = 0;
  auto res = floatFromChars(body.data(), body.data() + body.size(), v, std::chars_format::fixed);
  if (res.ec != std::errc() || res.ptr != body.data() + body.size() || !std::isfinite(v))
    return std::nullopt;
  return negative ? -v : v;
}

LineInput::LineInput(int row, int column, int maxChars)
    : row_(row), column_(column), maxChars_(maxChars < 0 ? 0 : maxChars) {}

void LineInput::moveTo(std::string& echo, int offset) const {
  echo += cursorTo(static_cast<std::int16_t>(row_), static_cast<std::int16_t>(column_ + offset));
}

LineInput::Status LineInput::feed(char key, std::string& echo) {
  if (key == escape) return Status::cancelled;
  if (key == '\r' || key == '\n') {
    if (auto v = parseAnswer(text_)) {
      value_ = *v;
      return Status::done;
    }
    // No number: wipe the answer and wait for another.
    moveTo(echo, 0);
    // The blanks are counted from the old answer, so it is cleared only after they are written.
    echo.append(text_.size(), ' ');
    moveTo(echo, 0);
    text_.clear();
    return Status::editing;
  }
  if (key == backspace || key == '\b') {
    if (!text_.empty()) {
      text_.pop_back();
      const int at = static_cast<int>(text_.size());
      moveTo(echo, at);
      echo += ' ';
      moveTo(echo, at);
    }
    return Status::editing;
  }
  // Tested after Enter and Backspace, so that a full answer can still be entered or shortened.
  if (static_cast<int>(text_.size()) >= maxChars_) return Status::editing;
  const bool digit = key >= '0' && key <= '9';
  const bool sign = (key == '+' || key == '-') && text_.empty();
  const bool point = key == '.' && text_.find('.') == std::string::npos;
  if (digit || sign || point) {
    text_ += key;
    echo += key;
  }
  return Status::editing;
}

}  // namespace flightsim
