// Arbitrary bytes into the emulated console, fed in arbitrary pieces: the
// model never leaves the screen and never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "terminal/ScreenModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  flightsim::ScreenModel screen;
  std::size_t pos = 0;
  while (pos < size) {
    // The first byte of each piece says how long the piece is.
    const std::size_t len = std::min<std::size_t>(size - pos - 1, data[pos] % 32);
    ++pos;
    screen.feed(std::string_view(reinterpret_cast<const char*>(data + pos), len));
    pos += len;
    if (screen.cursorRow() < 0 || screen.cursorRow() >= flightsim::ScreenModel::rows ||
        screen.cursorColumn() < 0 || screen.cursorColumn() >= flightsim::ScreenModel::columns)
      std::abort();
  }
  for (int r = 0; r < flightsim::ScreenModel::rows; ++r) (void)screen.text(r);
  (void)screen.takeDirty();
  return 0;
}
