#pragma once

#include <cstdint>
#include <string>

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

// The keys of one part of a flight: a flight file's, or a pilot's that
// reads the state as a player does. A ReplayConsole gives the game the
// part's key at each of its passes and types its answers at the prompts.
class KeySource {
 public:
  virtual ~KeySource() = default;

  // Whether pass is still this part's; once it is not, the next part (or
  // the player) flies from pass on, and this part is not asked again.
  virtual bool flies(std::uint64_t pass) = 0;

  // The key the game reads at pass ("" for none); asked once a pass, after
  // flies(pass).
  virtual std::string key(std::uint64_t pass) = 0;

  // What to type at the prompt that the key of pass opened.
  virtual SourceAnswer answer(std::uint64_t pass) = 0;

  // The status a recorded run was stopped with by pass (a signal, a lost
  // terminal, the quit question); 0 while it goes on.
  virtual int stoppedBy(std::uint64_t /*pass*/) const { return 0; }

  // A watched part goes at the pace of the console below, shows there, and
  // any key typed there hands the controls to the player. An unwatched one
  // (a pilot flying the way to a practice start) runs back to back: the
  // console below is asked for no key and no pause while it flies, and
  // shows what it drew at the first pass watched after it.
  virtual bool watched() const { return true; }
};

}  // namespace flightsim
