#pragma once

#include <string>

#include "terminal/ScreenModel.h"

namespace flightsim {

// The screen as plain text, for the terminal after the run: rows down to the
// last one with anything on it, trailing blanks dropped, each ending in a
// newline. Box glyphs become UTF-8 line characters, or - | + without UTF-8.
std::string plainText(const ScreenModel& screen, bool utf8);

// The console bytes that paint the whole screen again as it is now (after
// a stop, the terminal may show anything): clear, every row, reverse video,
// and the cursor where it was and as visible as it was.
std::string repaint(const ScreenModel& screen);

}  // namespace flightsim
