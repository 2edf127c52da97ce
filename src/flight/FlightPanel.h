#pragma once

#include "sim/Sim.h"

namespace flightsim {

// The whole flight instrument panel, once, on a cleared screen, with the
// start-up's state (needles centred).
void drawFlightPanel(Sim& sim);
// The moving parts, first thing in every flight pass; ends with reverse on.
void refreshFlightPanel(Sim& sim);
// The ILS needles from locNeedle and gsNeedle and the "O" at (18, 8),
// erasing the needles drawn last.
void drawCrossPointer(Sim& sim);
// The marker lamp between "> <" under MARKER: reversed while markerLamp is 1.
void drawMarkerLamp(Console& out, const FlightState& fs);

}  // namespace flightsim
