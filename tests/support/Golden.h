#pragma once

#include <string>

#include "terminal/ScreenModel.h"

namespace flightsim::testing {

// The screen as text: 24 rows (box glyphs as their Unicode lines), a "--"
// line, then 24 rows of the reverse-video map ('#' reversed, '.' plain).
// Trailing blanks and trailing plain cells are dropped.
std::string screenDump(const ScreenModel& screen);

// Compares the screen with tests/golden/<name>.txt. With
// FLIGHTSIM_UPDATE_GOLDEN=1 in the environment the file is written instead.
void expectGolden(const ScreenModel& screen, const std::string& name);

}  // namespace flightsim::testing
