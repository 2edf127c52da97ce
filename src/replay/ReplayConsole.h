#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "controls/KeySource.h"
#include "terminal/ScreenModel.h"

namespace flightsim {

// How the controls passed to the player.
struct HandOver {
  enum class Reason {
    key,        // a key typed at the console below during a watched part
    partsOver,  // the parts had no more passes (a file cut short, or one
                // that flew differently and did not end where it did)
  };
  std::uint64_t pass = 0;  // the player's first pass
  Reason reason = Reason::key;
  // The parts ran out at a prompt without its answer: the player types it.
  bool inPrompt = false;
};

// A console between the game and another (a terminal host, or a console
// with no terminal) that flies the game from key sources, part after part,
// as if a player typed them: the file of a replay, the autopilot. At each
// pass of a watched part it asks the console below for that pass's key, for
// the pacing, the signals and a take-over, and gives the game the part's key
// instead; the part's answers are typed through the same line input as a
// player's, the echo written below as a host writes it. A key the console
// below hands back hands the controls to the player from the next pass on;
// that key itself is not acted on. After the last part the player flies at
// the console below, or, with nobody there (After::stop), the run stops.
//
// While an unwatched part flies, what the game writes goes to a picture of
// this console's own; the console below gets that picture, painted whole,
// when a watched part or the player takes over, or when show() is called.
class ReplayConsole : public Console {
 public:
  enum class After { player, stop };

  // The status of a run stopped because its parts ran out with nobody to
  // take over.
  static constexpr int statusPartsOver = 1;
  // The status of a run stopped to go to another pass.
  static constexpr int statusSeeking = 1;

  // screen: what the console below shows, for the cursor where a typed
  // answer begins. Both must outlive this.
  ReplayConsole(Console& below, const ScreenModel& screen, After after = After::player)
      : below_(below), screen_(screen), after_(after) {}

  // The parts in the order they fly; each must outlive this.
  void addPart(KeySource& part);

  // Passes before `pass` fly unseen, watched parts and the briefing too: the
  // picture is painted whole at that pass's key read.
  void watchFrom(std::uint64_t pass);
  // Asked at each watched pass, before the console below is asked for its
  // key (before) and after (after): a pass to go to instead, or nothing.
  // Going to a pass stops this run (interruption() says so, and nothing it
  // draws after reaches the console below); whoever runs the game flies the
  // flight again with watchFrom() that pass.
  using PassHook = std::function<std::optional<std::uint64_t>(std::uint64_t pass)>;
  void onWatchedPass(PassHook before, PassHook after) {
    before_ = std::move(before);
    after_hook_ = std::move(after);
  }
  // The pass asked for by a hook; the run stopped for it.
  const std::optional<std::uint64_t>& seekTo() const { return seekTo_; }

  // Told once, at the hand-over, before the player's first key is read (or,
  // in a prompt, before the player types its answer).
  void onHandOver(std::function<void(const HandOver&)> tell) { tell_ = std::move(tell); }

  const std::optional<HandOver>& handOver() const { return handOver_; }
  // The parts ran out with nobody to take over: the run was stopped there.
  bool ranOut() const { return stopped_ != 0; }
  std::uint64_t pass() const { return pass_; }

  // The picture as the game has drawn it: this console's own while an
  // unwatched part hides it, else the one below.
  const ScreenModel& picture() const { return hidden_ ? own_ : screen_; }
  // Paints what unwatched parts drew on the console below, if it has not
  // seen it yet, and sends it everything from now on.
  void show();

  void write(std::string_view bytes) override;
  std::string readKey() override;
  std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) override;
  void pause(int count) override;
  // While the game flies unseen, the keys typed below are the viewer's (a
  // key that goes to another pass, a take-over), not the game's type-ahead.
  void discardTypeAhead() override {
    if (!hidden_) below_.discardTypeAhead();
  }
  int interruption() const override;

 private:
  // The part that flies this pass; nullptr once they are all over.
  KeySource* current();
  // The controls pass to the player; false when nobody is there to take
  // them and the run stops instead.
  bool handOverNow(HandOver::Reason reason, bool inPrompt);
  // The pass on screen at this moment is a watched one.
  bool watching() const { return pass_ >= watchFrom_; }
  bool seek(const PassHook& hook);
  std::optional<TypedNumber> type(std::string_view prompt, int maxChars, const SourceAnswer& a);

  Console& below_;
  const ScreenModel& screen_;
  After after_;
  ScreenModel own_;
  bool hidden_ = false;
  std::vector<KeySource*> parts_;
  std::size_t part_ = 0;
  std::function<void(const HandOver&)> tell_;
  std::optional<HandOver> handOver_;
  std::uint64_t pass_ = 0;
  bool takeOverNext_ = false;
  std::uint64_t watchFrom_ = 0;
  PassHook before_;
  PassHook after_hook_;
  std::optional<std::uint64_t> seekTo_;
  bool player_ = false;
  int stopped_ = 0;
};

}  // namespace flightsim
