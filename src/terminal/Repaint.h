#pragma once

#include <string>

#include "terminal/ScreenModel.h"

namespace flightsim {

// The console bytes that paint the whole screen again as it is now, on a
// console that may show anything and be left in any mode: clear, reverse
// video off, every row with its reverse video, then the cursor where it was,
// as visible as it was, and the reverse-video mode as the screen has it.
std::string repaint(const ScreenModel& screen);

}  // namespace flightsim
