#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/FakeConsole.h"

namespace flightsim::testing {

// A FakeConsole that also checks what the game draws: every cursor address
// on the screen, every escape sequence one the console knows, no text run
// past the last column, no line end that scrolls. Only the trim-abort report
// may wrap and scroll (its long line does). The checks follow the byte stream
// across writes, with the cursor taken from the emulated screen, so they hold
// however the bytes are split into writes. The first fault found is kept.
class CheckingConsole : public FakeConsole {
 public:
  void write(std::string_view bytes) override;

  std::string fault;

 private:
  enum class Seq : std::uint8_t { none, escape, addressRow, addressColumn, mode };

  void text(std::string_view run);
  void control(std::uint8_t b);
  void flag(std::string what);
  bool showsAbortHeader() const;
  bool checking() const { return fault.empty() && !abortReport_; }

  Seq seq_ = Seq::none;
  int addressRow_ = 0;
  // The last cell written was in the last column: one more printable byte
  // would wrap onto the next row.
  bool atLastColumn_ = false;
  bool abortReport_ = false;
};

}  // namespace flightsim::testing
