#pragma once

#include "sim/Sim.h"

namespace flightsim {

void drawDeparturePanel(Sim& sim);
void drawLeverBlockLabels(Sim& sim);
// The horizon line at start, or the lift-off sweep once airborne.
void drawHorizon(Sim& sim);
void refreshDeparturePanel(Sim& sim);

}  // namespace flightsim
