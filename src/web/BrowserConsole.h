#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "hostkeys/HostCards.h"
#include "hostkeys/HostKeys.h"
#include "hostkeys/KeyInput.h"
#include "hostkeys/ReplayHost.h"
#include "terminal/ScreenModel.h"

namespace flightsim {

// The console of the page: the emulated screen, drawn by the page at each
// wait, the pacing of passes at the key read, and the host's own keys (the
// key card, the pause, the quit question, the time compression, a replay's
// keys and slow motion), the terminal host's own (hostkeys/HostKeys.h). Waiting is the platform's
// (an awaited promise in the browser): nothing here spins or reads a clock of its own.
class BrowserConsole : public Console, public ReplayHost, private CardHost {
 public:
  // pace: seconds per pass, 0 for back to back passes and no pauses.
  explicit BrowserConsole(double pace);

  void write(std::string_view bytes) override;
  std::string readKey() override;
  std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) override;
  // The briefing's pauses keep their length whatever the time compression.
  void pause(int count) override;
  void discardTypeAhead() override;
  int interruption() const override { return interruption_; }

  const ScreenModel& screen() const { return screen_; }

  // A key typed in the page, decoded as the terminal host decodes keys (the
  // arrows the digits they act as); kept in order until a pass or a prompt
  // takes it. The keyboard's repeats join the press still waiting, so that
  // a held key acts at most once a pass.
  void press(KeyEvent key);
  // Ends the run at its next key read (the page closing, a new flight).
  void stop(int status) {
    if (interruption_ == 0) interruption_ = status;
  }

  // Text for the row under the picture (the demo's keys, a practice
  // start's task), before the host's keys; shown from the next frame on.
  void setCaption(std::string_view text) override;
  // The row under the picture: the caption, the host's keys and the time
  // compression; 80 columns.
  const std::string& hint() const { return keys_.hint(); }
  // Changes with each new row.
  std::uint64_t hintVersion() const { return hintVersion_; }
  int timeCompression() const { return keys_.compression(); }
  // The approaches the flight's key card lists.
  void setApproaches(std::span<const NavStation> approaches) { keys_.setApproaches(approaches); }

  // A replay's own keys (, . < > [ ]), as the terminal host has them: on,
  // they are kept for takeReplayKey() in the order typed and never reach
  // the game; a pass waiting for its period ends at once when one comes;
  // the time compression goes down to x1/4 (slow motion), and the row under
  // the picture is the caption, the time compression and the key card's
  // key.
  void useReplayKeys(bool on) override;
  std::optional<char> takeReplayKey() override { return keys_.takeReplayKey(); }
  bool replayKeys() const { return keys_.replayKeys(); }
  // The next key read pauses first (the pause card up), as P does; a
  // replay key typed in that pause ends it and the one after pauses again.
  void pauseAtNextPass() override { keys_.pauseAtNextPass(); }
  // The slow motion of a replay: a pass lasts the pace times this (1, 2, 4).
  int slowdown() const { return keys_.slowdown(); }

  // A typed-number prompt is waiting for its answer.
  bool inPrompt() const { return inPrompt_; }
  // A card of the host's is over the picture.
  bool cardUp() const { return card_.has_value(); }

  // The game's key reads so far: the pass the screen is waiting for.
  std::uint64_t keyReads() const { return keyReads_; }
  // The length and FNV-1a 64 hash of every byte the game wrote, so that a
  // flight can be told the same as another of the same keys elsewhere.
  std::uint64_t streamLength() const { return streamLength_; }
  std::uint64_t streamHash() const { return streamHash_; }

  // Draws the screen as the run left it (its report), after the run.
  void finish() { present(); }

  // The cells as the page draws them, a card over the picture: the
  // character's code point, with 0x8000 set for reverse video.
  static constexpr std::uint16_t reverseBit = 0x8000;
  using Frame = std::array<std::uint16_t, ScreenModel::rows * ScreenModel::columns>;
  const Frame& frame();

 protected:
  // Milliseconds on a steady clock.
  virtual double now() = 0;
  // Returns once deadline (in now()'s milliseconds; infinity: none) has
  // passed or a key has come in, whichever is first.
  virtual void waitUntil(double deadline) = 0;
  // The screen is ready to be drawn (frame(), the cursor, hint()).
  virtual void present() = 0;

 private:
  void show();
  double period() const { return keys_.period(pace_); }
  // The host's keys waiting; the time a card was up, which is no pass's.
  double serveHostKeys();
  KeyInput::Clock::time_point clockAt(double ms) const;

  // CardHost.
  void showCard(const Card* card) override;
  std::optional<KeyEvent> awaitPress() override;
  void stopRun(int status) override { stop(status); }
  bool runStopped() const override { return interruption_ != 0; }
  void compressionChanged() override;

  ScreenModel screen_;
  ScreenModel carded_;
  Frame frame_{};
  double pace_;
  double lastPass_ = 0;
  bool started_ = false;
  KeyInput input_;
  HostKeys keys_;
  std::optional<Card> card_;
  std::uint64_t hintVersion_ = 0;
  int interruption_ = 0;
  std::uint64_t keyReads_ = 0;
  bool inPrompt_ = false;
  std::uint64_t streamLength_ = 0;
  std::uint64_t streamHash_ = 14695981039346656037ULL;
};

}  // namespace flightsim
