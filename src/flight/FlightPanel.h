#pragma once

#include "sim/Sim.h"

namespace flightsim {

// The whole flight instrument panel, once, on a cleared screen.
void drawFlightPanel(Sim& sim);
// The moving parts, first thing in every flight pass; ends with reverse on.
void refreshFlightPanel(Sim& sim);
// The ILS needles from locNeedle and gsNeedle and the "O" at (18, 8);
// nothing once rwyAlong is 750 feet or less.
void drawCrossPointer(Sim& sim);

}  // namespace flightsim
