#pragma once

#include <string_view>

namespace flightsim::app {

// What the program reads of its environment, read once by main.
struct Environment {
  const char* xdgStateHome = nullptr;
  const char* home = nullptr;
};

// "flightsim: message" and a line end on standard error.
void say(std::string_view message);

// Text to standard output; false (with errno) when it did not all go.
bool writeOut(std::string_view text);

// Text to standard output: 0, or 1 with a message saying what could not be
// written.
int printText(std::string_view text, std::string_view what);

}  // namespace flightsim::app
