/*
 * Draws the pieces the panels have in common through the cursor-addressed writers of the screen
 * module. Scales and ticks go straight to fixed cells, while the instrument values are passed
 * through printField, which turns reverse video on and off around each one.
 */
#include "console/PanelParts.h"

#include "console/Screen.h"
#include "protocol/Protocol.h"
#include "state/Levers.h"

namespace flightsim {

void drawScale(Console& out, int first, int last, int column, float markerRow, bool markerLine) {
  for (int r = first; r <= last; ++r) {
    // No revOff is sent here, so the marker below and whatever the caller writes next follow in
    // the same mode.
    writeTextAt(out, r, column, revOn);
    writeLine(out, " ");
  }
  if (markerLine)
    writeLineAt(out, toIndex(markerRow), column, ">");
  else
    writeTextAt(out, toIndex(markerRow), column, ">");
}

void drawScaleTicks(Console& out) {
  const std::string_view tick(&boxHorizontal, 1);
  for (int r = thrustMax; r <= thrustReverse; ++r) writeLineAt(out, r, 12, tick);
  for (int r = pitchRowUp; r <= pitchRowDown; ++r) writeLineAt(out, r, 21, tick);
}

void printInstrumentFields(Console& out, const FlightState& fs) {
  printField(out, 1, 0, "######", fs.fuelLbs);
  printField(out, 1, 7, "###", fs.fuelPct);
  printField(out, 1, 39, "###", fs.heading);
  printField(out, 4, 39, "###", fs.airspeed);
  printField(out, 4, 46, "######", fs.vertSpeed);
  printField(out, 4, 55, "##,###", fs.altitude);
  printField(out, 5, 0, "###", fs.vhfFreq);
}

void loadPanelLabels(Tables& tables, ConstantData& data, int count) {
  // Labels are taken in source order, so count must fit the table.
  for (int i = 0; i < count; ++i) tables.panelLabels[i] = std::string(data.readLabel());
}

}  // namespace flightsim
