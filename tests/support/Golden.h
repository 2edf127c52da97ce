#pragma once

#include <gtest/gtest.h>

#include <string>

#include "terminal/ScreenModel.h"

namespace flightsim::testing {

// The screen as text: 24 rows (box glyphs as their Unicode lines), a "--"
// line, then 24 rows of the reverse-video map ('#' reversed, '.' plain).
// Trailing blanks and trailing plain cells are dropped.
std::string screenDump(const ScreenModel& screen);

// Compares the screen with the golden file at path. With update set, a
// screen that differs from the file (or a missing file) is written to it,
// and the result is still a failure that says so: a run that rewrites a
// golden screen never passes as a test.
::testing::AssertionResult matchesGolden(const ScreenModel& screen, const std::string& path,
                                         bool update);

// Compares the screen with tests/golden/<name>.txt; FLIGHTSIM_UPDATE_GOLDEN=1
// in the environment rewrites the files that differ (and fails those tests).
void expectGolden(const ScreenModel& screen, const std::string& name);

}  // namespace flightsim::testing
