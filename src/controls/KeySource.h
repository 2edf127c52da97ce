#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/ScreenModel.h"

namespace flightsim {

// What a key source types at the prompt its key opened.
struct SourceAnswer {
  enum class Kind {
    typed,   // text, then Enter
    cancel,  // Escape
    none,    // the source has no answer: whoever flies next types it
  };
  Kind kind = Kind::none;
  std::string text;
};

// Whoever has the controls for one part of a flight: a flight file's keys,
// or a pilot that reads the picture as a player does. A ReplayConsole gives
// the game the part's key at each of its passes and types its answers at
// the prompts.
class KeySource {
 public:
  virtual ~KeySource() = default;

  // Whether pass is still this part's, asked once a pass at its key read,
  // with the picture as the game has drawn it by then; once it is not, the
  // next part (or the player) flies from pass on, and this part is not
  // asked again.
  virtual bool flies(std::uint64_t pass, const ScreenModel& picture) = 0;

  // The key the game reads at pass ("" for none); asked once a pass, right
  // after flies(pass) said yes.
  virtual std::string key(std::uint64_t pass) = 0;

  // What to type at the prompt that the key of pass opened.
  virtual SourceAnswer answer(std::uint64_t pass, std::string_view prompt) = 0;

  // The status the run is to stop with by pass (a recorded signal, a lost
  // terminal, the quit question; a pilot that lost its way); 0 while it
  // goes on.
  virtual int stoppedBy(std::uint64_t /*pass*/) const { return 0; }

  // A watched part goes at the pace of the console below, shows there, and
  // any key typed there hands the controls to the player. An unwatched one
  // (a pilot flying the way to a practice start) runs back to back and
  // unseen: the console below is sent nothing and asked for no key and no
  // pause while it flies, and is shown the picture it drew, whole, at the
  // first pass watched after it.
  virtual bool watched() const { return true; }
};

}  // namespace flightsim
