#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "autopilot/Autopilot.h"
#include "console/Console.h"
#include "terminal/ScreenModel.h"

namespace flightsim::autopilot {

// A console between the game and another console (a host, or a test's
// console) that lets the autopilot fly. Writes reach the other console and
// an emulated screen of its own, which the autopilot reads. Each pass it
// still asks the other console for its key (so a host paces the passes and
// can see a key typed to take over), but gives the game the autopilot's key;
// at a prompt it types the autopilot's answer through the same line input
// as a player's. Stopped, it hands over: from the next pass on the game gets
// the other console's keys and answers.
//
// Unseen, nothing reaches the other console and nothing waits: no pacing,
// no pauses, until reveal() draws the picture there.
class AutopilotConsole : public Console {
 public:
  struct Options {
    bool unseen = false;
    // Ends the run (interruption() says handOverStatus) at the key read
    // where the autopilot reaches this point, before the pass's key acts.
    std::optional<PracticePoint> stopAt;
    // A key typed on the other console while the autopilot flies takes the
    // controls; that key itself is not acted on.
    bool takeOverOnKey = false;
    // Runs longer than this many key reads are ended (interruption() says
    // lostStatus); 0 for no limit.
    int maxReads = 0;
    // The emulated screen the other console keeps of the bytes it is sent,
    // if it keeps one: read in place of a copy of our own whenever the
    // other console is shown everything (it also sees its own prompts).
    const ScreenModel* otherScreen = nullptr;
  };

  static constexpr int handOverStatus = 1001;
  static constexpr int lostStatus = 1002;

  AutopilotConsole(Console& inner, const ApproachChart& chart, const FlightPlan& plan);
  AutopilotConsole(Console& inner, const ApproachChart& chart, const FlightPlan& plan,
                   Options options);

  void write(std::string_view bytes) override;
  std::string readKey() override;
  std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) override;
  void pause(int count) override;
  void discardTypeAhead() override;
  int interruption() const override;

  // The other console's keys from the next key read on.
  void stop() { flying_ = false; }
  bool flying() const { return flying_; }
  // Draws the emulated screen on the other console, exactly as it stands,
  // and shows everything from now on; clears a stop at the point.
  void reveal();
  bool atPoint() const { return atPoint_; }

  const Autopilot& pilot() const { return pilot_; }
  // What the autopilot reads: the picture as the game has drawn it.
  const ScreenModel& screen() const {
    return options_.otherScreen && !options_.unseen ? *options_.otherScreen : own_;
  }
  // What the autopilot gave at the last key read: the key, and the answer
  // it typed at the prompt that key opened.
  const std::string& lastKey() const { return lastKey_; }
  const std::string& lastAnswer() const { return lastAnswer_; }
  int reads() const { return reads_; }

 private:
  Console& inner_;
  Autopilot pilot_;
  Options options_;
  ScreenModel own_;
  bool flying_ = true;
  bool keyWasOurs_ = false;
  bool atPoint_ = false;
  bool lost_ = false;
  int reads_ = 0;
  std::string lastKey_;
  std::string lastAnswer_;
};

}  // namespace flightsim::autopilot
