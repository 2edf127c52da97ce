#pragma once

#include <string_view>

#include "console/Console.h"
#include "state/Tables.h"

namespace flightsim {

// Writing to the console. Text advances the cursor one column a byte and
// never ends a line by itself; a line is text followed by a line end.
void writeText(Console& out, std::string_view text);
void writeLine(Console& out, std::string_view text);
void writeTextAt(Console& out, int row, int column, std::string_view text);
void writeLineAt(Console& out, int row, int column, std::string_view text);
void writeLineEnd(Console& out);

// One number in reverse video at (row, column), rendered with the picture;
// reverse video is off afterwards.
void printField(Console& out, float row, float column, std::string_view picture, float value);
// A number inside a report line, with a blank or "-" before and a blank after.
void printNumber(Console& out, float value);
// Waits count pause steps; none when count < 1.
void pause(Console& out, int count);

// SpacePad entry i holds i blanks.
void fillSpacePad(Tables& tables);

// n blanks (0 to 80), without allocating.
std::string_view blankRun(int n);

// Nearest whole number, for values that become a screen position or index.
int toIndex(float value);

}  // namespace flightsim
