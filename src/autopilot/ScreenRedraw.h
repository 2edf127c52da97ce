#pragma once

#include <string>

#include "terminal/ScreenModel.h"

namespace flightsim::autopilot {

// The console bytes that draw the screen's picture on a console in any
// state: cleared, every cell with its reverse video, then the cursor's
// place and visibility and the reverse-video mode as the screen has them.
std::string redrawBytes(const ScreenModel& screen);

}  // namespace flightsim::autopilot
