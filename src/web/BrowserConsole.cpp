#include "web/BrowserConsole.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "console/LineInput.h"
#include "state/ExitStatus.h"
#include "terminal/CellText.h"

namespace flightsim {
namespace {

// A pass period of a day is as good as for ever.
constexpr double longestPace = 86400.0;

char answerByte(PageKey key) {
  switch (key.kind) {
    case PageKey::Kind::character:
      return key.ch;
    case PageKey::Kind::enter:
      return LineInput::enter;
    case PageKey::Kind::backspace:
      return LineInput::backspace;
    case PageKey::Kind::escape:
      return LineInput::escape;
  }
  return 0;
}

std::uint16_t codePoint(std::uint8_t ch) {
  if (ch >= 32 && ch < 127) return ch;
  const BoxGlyph* g = boxGlyph(ch);
  if (g == nullptr) return '?';
  // The line characters are all three-byte UTF-8 (U+2500 and on).
  const auto b = [&](std::size_t i) { return static_cast<std::uint16_t>(g->utf8[i] & 0x3f); };
  if (g->utf8.size() != 3) return '?';
  return static_cast<std::uint16_t>(((g->utf8[0] & 0x0f) << 12) | (b(1) << 6) | b(2));
}

}  // namespace

BrowserConsole::BrowserConsole(double pace)
    : pace_(std::isfinite(pace) ? std::clamp(pace, 0.0, longestPace) * 1000.0 : 0.0) {}

void BrowserConsole::write(std::string_view bytes) {
  screen_.feed(bytes);
  streamLength_ += bytes.size();
  for (const char b : bytes) {
    streamHash_ ^= static_cast<std::uint8_t>(b);
    streamHash_ *= 1099511628211ULL;
  }
}

const BrowserConsole::Frame& BrowserConsole::frame() {
  for (int r = 0; r < ScreenModel::rows; ++r)
    for (int c = 0; c < ScreenModel::columns; ++c) {
      const ScreenModel::Cell& cell = screen_.cell(r, c);
      frame_[static_cast<std::size_t>(r * ScreenModel::columns + c)] =
          static_cast<std::uint16_t>(codePoint(cell.ch) | (cell.reverse ? reverseBit : 0));
    }
  return frame_;
}

void BrowserConsole::show() {
  if (interruption_ == 0) present();
}

std::string BrowserConsole::readKey() {
  if (interruption_ != 0) return {};
  ++keyReads_;
  show();
  if (!started_) {
    lastPass_ = now();
    started_ = true;
  }
  const double deadline = lastPass_ + pace_;
  // Even back to back passes take the keys typed so far.
  do {
    waitUntil(deadline);
  } while (interruption_ == 0 && now() < deadline);
  lastPass_ = now();
  if (interruption_ != 0) return {};
  const std::optional<PageKey> key = takePress();
  return key && key->kind == PageKey::Kind::character ? std::string(1, key->ch) : std::string();
}

void BrowserConsole::pause(int count) {
  if (interruption_ != 0 || count < 1) return;
  show();
  if (pace_ == 0) return;
  const double deadline = now() + count;
  while (interruption_ == 0 && now() < deadline) waitUntil(deadline);
  lastPass_ = now();
}

std::optional<TypedNumber> BrowserConsole::readNumber(std::string_view prompt, int maxChars) {
  if (interruption_ != 0) return std::nullopt;
  write(prompt);
  LineInput line(screen_.cursorRow(), screen_.cursorColumn(), maxChars);
  std::string echo;
  struct Prompting {
    bool& flag;
    explicit Prompting(bool& f) : flag(f) { flag = true; }
    ~Prompting() { flag = false; }
  } prompting(inPrompt_);
  for (;;) {
    while (const std::optional<PageKey> key = takeAnswerKey()) {
      const char c = answerByte(*key);
      if (c == 0) continue;
      echo.clear();
      const LineInput::Status status = line.feed(c, echo);
      write(echo);
      if (status != LineInput::Status::editing) {
        lastPass_ = now();
        if (status == LineInput::Status::done) return TypedNumber{line.value(), line.text()};
        return std::nullopt;
      }
    }
    show();
    if (interruption_ != 0) return std::nullopt;
    waitUntil(std::numeric_limits<double>::infinity());
    if (interruption_ != 0) return std::nullopt;
  }
}

void BrowserConsole::discardTypeAhead() {
  head_ = count_ = 0;
}

void BrowserConsole::press(PageKey key) {
  if (key.repeat && count_ > 0) {
    Press& newest = waiting_[(head_ + count_ - 1) % mostWaiting];
    if (newest.key.kind == key.kind && newest.key.ch == key.ch) {
      if (newest.count < std::numeric_limits<int>::max()) ++newest.count;
      return;
    }
  }
  // A flood of keys builds no backlog that plays on for many passes.
  if (count_ == mostWaiting) return;
  waiting_[(head_ + count_) % mostWaiting] = {key, 1};
  ++count_;
}

std::optional<PageKey> BrowserConsole::takePress() {
  if (count_ == 0) return std::nullopt;
  const PageKey k = waiting_[head_].key;
  head_ = (head_ + 1) % mostWaiting;
  --count_;
  return k;
}

std::optional<PageKey> BrowserConsole::takeAnswerKey() {
  if (count_ == 0) return std::nullopt;
  Press& oldest = waiting_[head_];
  const PageKey k = oldest.key;
  if (--oldest.count == 0) {
    head_ = (head_ + 1) % mostWaiting;
    --count_;
  }
  return k;
}

}  // namespace flightsim
