#include "web/BrowserConsole.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "console/LineInput.h"
#include "terminal/CellText.h"

namespace flightsim {
namespace {

// A pass period of a day is as good as for ever.
constexpr double longestPace = 86400.0;
// A wake-up this late (in milliseconds) still keeps the passes' rhythm, as
// the terminal host's does.
constexpr double catchUp = 20.0;

std::uint16_t codePoint(std::uint8_t ch) {
  if (ch >= 32 && ch < 127) return ch;
  const BoxGlyph* g = boxGlyph(ch);
  // The line characters are all three-byte UTF-8 (U+2500 and on).
  if (g == nullptr || g->utf8.size() != 3) return '?';
  const auto b = [&](std::size_t i) { return static_cast<std::uint16_t>(g->utf8[i] & 0x3f); };
  return static_cast<std::uint16_t>(((g->utf8[0] & 0x0f) << 12) | (b(1) << 6) | b(2));
}

}  // namespace

BrowserConsole::BrowserConsole(double pace)
    : pace_(std::isfinite(pace) ? std::clamp(pace, 0.0, longestPace) * 1000.0 : 0.0),
      keys_(*this, screen_) {}

void BrowserConsole::write(std::string_view bytes) {
  screen_.feed(bytes);
  streamLength_ += bytes.size();
  for (const char b : bytes) {
    streamHash_ ^= static_cast<std::uint8_t>(b);
    streamHash_ *= 1099511628211ULL;
  }
}

const BrowserConsole::Frame& BrowserConsole::frame() {
  const ScreenModel* shown = &screen_;
  if (card_) {
    // Drawn over a copy, so that taking it away shows the picture as it was.
    carded_ = screen_;
    carded_.feed(cardBytes(*card_));
    shown = &carded_;
  }
  for (int r = 0; r < ScreenModel::rows; ++r)
    for (int c = 0; c < ScreenModel::columns; ++c) {
      const ScreenModel::Cell& cell = shown->cell(r, c);
      frame_[static_cast<std::size_t>(r * ScreenModel::columns + c)] =
          static_cast<std::uint16_t>(codePoint(cell.ch) | (cell.reverse ? reverseBit : 0));
    }
  return frame_;
}

void BrowserConsole::show() {
  if (interruption_ == 0) present();
}

KeyInput::Clock::time_point BrowserConsole::clockAt(double ms) const {
  return KeyInput::Clock::time_point(std::chrono::duration_cast<KeyInput::Clock::duration>(
      std::chrono::duration<double, std::milli>(ms)));
}

void BrowserConsole::press(KeyEvent key) {
  input_.push(key, clockAt(now()));
}

double BrowserConsole::serveHostKeys() {
  const double start = now();
  return keys_.serve(input_) ? now() - start : 0.0;
}

std::string BrowserConsole::readKey() {
  if (interruption_ != 0) return {};
  ++keyReads_;
  show();
  if (!started_) {
    lastPass_ = now();
    started_ = true;
  }
  // The host's keys typed before this pass act first; a card's time is not
  // the pass's.
  lastPass_ += serveHostKeys();
  // Even back to back passes take the keys typed so far.
  do {
    if (keys_.passEnds(input_)) break;
    waitUntil(lastPass_ + period());
    lastPass_ += serveHostKeys();
  } while (interruption_ == 0 && !keys_.passEnds(input_) && now() < lastPass_ + period());
  // The next pass is due a period after this one was due, so that neither
  // the time a pass takes nor a late wake-up lengthens the period; a pass
  // later than that starts the count afresh (no burst of passes follows).
  // A key that took over from a pause ended this pass early: the next one
  // gets a whole period from now.
  const double at = now();
  const double due = lastPass_ + period();
  const bool onTime = at - due < std::max(period(), catchUp);
  lastPass_ = onTime && !input_.putBackWaiting() ? due : at;
  // A replay key ends the pass with no key: the game's next key stays.
  if (interruption_ != 0 || keys_.replayKeyWaiting()) return {};
  // What serveHostKeys left at the head is the game's key, if any.
  const std::optional<KeyEvent> key = input_.takePress();
  return key ? std::string(1, key->ch) : std::string();
}

void BrowserConsole::pause(int count) {
  if (interruption_ != 0 || count < 1) return;
  show();
  if (pace_ == 0) return;
  double deadline = now() + count;
  deadline += serveHostKeys();
  while (interruption_ == 0 && now() < deadline) {
    waitUntil(deadline);
    deadline += serveHostKeys();
  }
  // The next pass gets its whole period on the screen.
  lastPass_ = now();
}

std::optional<TypedNumber> BrowserConsole::readNumber(std::string_view prompt, int maxChars) {
  if (interruption_ != 0) return std::nullopt;
  write(prompt);
  LineInput line(screen_.cursorRow(), screen_.cursorColumn(), maxChars);
  struct Prompting {
    bool& flag;
    explicit Prompting(bool& f) : flag(f) { flag = true; }
    ~Prompting() { flag = false; }
  } prompting(inPrompt_);
  // Keys typed after the command key, in the same pass, belong to the
  // answer; those after its Enter stay for the passes that follow.
  const auto echo = [this](std::string_view bytes) { write(bytes); };
  for (;;) {
    if (const auto status = typeWaitingAnswer(input_, line, echo)) {
      lastPass_ = now();
      if (*status == LineInput::Status::done) return TypedNumber{line.value(), line.text()};
      return std::nullopt;
    }
    show();
    if (interruption_ != 0) return std::nullopt;
    waitUntil(std::numeric_limits<double>::infinity());
    if (interruption_ != 0) return std::nullopt;
  }
}

void BrowserConsole::discardTypeAhead() {
  input_.discard();
}

void BrowserConsole::setCaption(std::string_view text) {
  keys_.setCaption(text);
  ++hintVersion_;
}

void BrowserConsole::useReplayKeys(bool on) {
  keys_.useReplayKeys(on);
  ++hintVersion_;
}

void BrowserConsole::showCard(const Card* card) {
  if (card == nullptr && !card_) return;
  if (card != nullptr)
    card_ = *card;
  else
    card_.reset();
  show();
}

std::optional<KeyEvent> BrowserConsole::awaitPress() {
  for (;;) {
    if (interruption_ != 0) return std::nullopt;
    if (const std::optional<KeyEvent> key = input_.takePress()) return key;
    waitUntil(std::numeric_limits<double>::infinity());
  }
}

void BrowserConsole::compressionChanged() {
  ++hintVersion_;
  show();
}

}  // namespace flightsim
