#pragma once

#include <string>

#include "support/FakeConsole.h"

namespace flightsim::testing {

// A FakeConsole that also checks what the game draws: every cursor address
// on the screen, no text run past the last column, no line end that scrolls.
// Only the trim-abort report may wrap and scroll (its long line does).
// The first fault found is kept in fault.
class CheckingConsole : public FakeConsole {
 public:
  void write(std::string_view bytes) override;

  std::string fault;

 private:
  bool abortReport_ = false;
};

}  // namespace flightsim::testing
