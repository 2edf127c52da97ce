#pragma once

#include <string_view>

#include "state/Sim.h"

namespace flightsim {

// Writing to the console: a run has no line end, a line ends with one.
void run(Sim& sim, std::string_view text);
void line(Sim& sim, std::string_view text);
void runAt(Sim& sim, int row, int column, std::string_view text);
void lineAt(Sim& sim, int row, int column, std::string_view text);
void newLine(Sim& sim);

void initConsole(Sim& sim);
// SpacePad entry i holds i blanks.
void fillSpacePad(Sim& sim);
void printField(Sim& sim, float row, float column, std::string_view picture, float value);
void printNumber(Sim& sim, float value);
void pause(Sim& sim, int count);

// n blanks (0 to 80), without allocating.
std::string_view blankRun(int n);

// Nearest whole number, for values that become a screen position or index.
int toIndex(float value);

}  // namespace flightsim
