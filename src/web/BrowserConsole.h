#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "terminal/ScreenModel.h"

namespace flightsim {

// A key as the page takes it from the browser: the arrows already the
// digits they act as, the keyboard's own repeats marked.
struct PageKey {
  enum class Kind : std::uint8_t { character, enter, backspace, escape };
  Kind kind = Kind::character;
  char ch = 0;
  bool repeat = false;
};

// The console of the page: the emulated screen, drawn by the page at each
// wait, and the pacing of passes at the key read, as the terminal host
// paces them. Waiting is the platform's (an awaited promise in the
// browser): nothing here spins or reads a clock of its own.
class BrowserConsole : public Console {
 public:
  // pace: seconds per pass, 0 for back to back passes and no pauses.
  explicit BrowserConsole(double pace);

  void write(std::string_view bytes) override;
  std::string readKey() override;
  std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) override;
  void pause(int count) override;
  void discardTypeAhead() override;
  int interruption() const override { return interruption_; }

  const ScreenModel& screen() const { return screen_; }

  // A key typed in the page; kept in order until a pass or a prompt takes
  // it. A repeat joins the press still waiting, so that a held key acts at
  // most once a pass and stops within a pass of its release.
  void press(PageKey key);
  // Ends the run at its next key read (the page closing, a new flight).
  void stop(int status) {
    if (interruption_ == 0) interruption_ = status;
  }

  // A typed-number prompt is waiting for its answer.
  bool inPrompt() const { return inPrompt_; }

  // The game's key reads so far: the pass the screen is waiting for.
  std::uint64_t keyReads() const { return keyReads_; }
  // The length and FNV-1a 64 hash of every byte the game wrote, so that a
  // flight can be told the same as another of the same keys elsewhere.
  std::uint64_t streamLength() const { return streamLength_; }
  std::uint64_t streamHash() const { return streamHash_; }

  // Text for the row under the picture (the demo's keys, a practice
  // start's task); shown from the next frame on.
  void setCaption(std::string_view text) {
    caption_.assign(text);
    ++captionVersion_;
  }
  const std::string& caption() const { return caption_; }
  // Changes with each new caption.
  std::uint64_t captionVersion() const { return captionVersion_; }

  // Draws the screen as the run left it (its report), after the run.
  void finish() { present(); }

  // The cells as the page draws them: the character's code point, with
  // 0x8000 set for reverse video.
  static constexpr std::uint16_t reverseBit = 0x8000;
  using Frame = std::array<std::uint16_t, ScreenModel::rows * ScreenModel::columns>;
  const Frame& frame();

 protected:
  // Milliseconds on a steady clock.
  virtual double now() = 0;
  // Returns once deadline (in now()'s milliseconds; infinity: none) has
  // passed or a key has come in, whichever is first.
  virtual void waitUntil(double deadline) = 0;
  // The screen is ready to be drawn (frame() and the cursor).
  virtual void present() = 0;

 private:
  struct Press {
    PageKey key;
    int count = 0;
  };
  static constexpr std::size_t mostWaiting = 64;

  std::optional<PageKey> takePress();
  std::optional<PageKey> takeAnswerKey();
  void show();

  ScreenModel screen_;
  Frame frame_{};
  double pace_;
  double lastPass_ = 0;
  bool started_ = false;
  Press waiting_[mostWaiting];
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  int interruption_ = 0;
  std::uint64_t keyReads_ = 0;
  bool inPrompt_ = false;
  std::string caption_;
  std::uint64_t captionVersion_ = 0;
  std::uint64_t streamLength_ = 0;
  std::uint64_t streamHash_ = 14695981039346656037ULL;
};

}  // namespace flightsim
