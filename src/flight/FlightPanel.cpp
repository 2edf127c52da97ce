/*
 * Paints the flight instruments at fixed character cells. drawFlightPanel lays down labels, frames
 * and scales once; refreshFlightPanel then rewrites the changing values at the start of a pass, so
 * it shows the state the previous pass left. The ILS needles and the marker lamp are drawn
 * separately, after the pass's models have run. The cross-pointer keeps its last drawn position in
 * FlightState, because it must erase its old picture itself.
 */
#include "flight/FlightPanel.h"

#include <string>

#include "console/PanelParts.h"
#include "console/Screen.h"
#include "protocol/Protocol.h"
#include "state/Levers.h"

namespace flightsim {
namespace {

using L = PanelLabel;

// An edge is 17 columns wide, two corners and 15 dashes, to meet sides that stand 16 columns
// apart, such as 0 and 16 or 32 and 48.
std::string boxEdge(char left, char right) {
  std::string s(1, left);
  s.append(15, boxHorizontal);
  s += right;
  return s;
}

void boxSides(Console& out, int leftCol, int rightCol, int firstRow, int lastRow) {
  const std::string side(1, boxVertical);
  for (int col : {leftCol, rightCol})
    for (int r = firstRow; r <= lastRow; ++r) writeTextAt(out, r, col, side);
}

}  // namespace

void drawCrossPointer(Sim& sim) {
  Console& out = sim.console;
  FlightState& fs = sim.fs;
  // Needle steps become cells inside the ILS frame: -7 to 7 gives columns 1 to 15, and -3 to 3
  // gives rows 15 to 21. Wider limits in approachStep would run the needles over the frame.
  const int oldCol = toIndex(fs.locNeedlePrev + 8);
  const int newCol = toIndex(fs.locNeedle + 8);
  const int oldRow = toIndex(fs.gsNeedlePrev + 18);
  const int newRow = toIndex(fs.gsNeedle + 18);
  const std::string_view cross(&boxCross, 1);
  writeLine(out, revOff);
  // Both old needles are erased before either new one is drawn; erasing in between would cut gaps
  // into the new picture where old and new cross.
  for (int r = 15; r <= 21; ++r) writeLineAt(out, r, oldCol, " ");
  writeLineAt(out, oldRow, 1, blankRun(15));
  for (int r = 15; r <= 21; ++r) writeLineAt(out, r, newCol, cross);
  writeLineAt(out, newRow, 1, std::string(15, boxCross));
  writeLineAt(out, newRow, newCol, cross);
  // The centre mark comes last, since erasing and drawing can both run over its cell.
  writeLineAt(out, 18, 8, "O");
  // The next call erases at these positions, so they must be what is now on the screen.
  fs.locNeedlePrev = fs.locNeedle;
  fs.gsNeedlePrev = fs.gsNeedle;
}

// The lamp is one blank cell, so only reverse video makes it visible. Reverse is switched off
// again so that it does not spread to whatever is written next.
void drawMarkerLamp(Console& out, const FlightState& fs) {
  writeLine(out, fs.markerLamp == 1 ? revOn : revOff);
  writeLineAt(out, 18, 21, " ");
  writeLine(out, revOff);
}

// The panel labels must be loaded into the tables first. The moving values are left to
// refreshFlightPanel, apart from the ILS needles, which otherwise would not show until an approach
// began.
void drawFlightPanel(Sim& sim) {
  Console& out = sim.console;
  writeLineAt(out, 0, 3,
              LabelRun(sim.tables)
                  .label(L::fuel)
                  .pad(4)
                  .label(L::thrust)
                  .pad(3)
                  .label(L::pitch)
                  .pad(12)
                  .label(L::compass)
                  .str());
  writeLineAt(out, flightLeverUp - 1, 54,
              LabelRun(sim.tables).label(L::flaps).pad(3).label(L::wheels).str());
  writeLineAt(out, flightLeverUp, 56, LabelRun(sim.tables).label(L::up).pad(6).label(L::up).str());
  writeLineAt(out, flightLeverDown, 56,
              LabelRun(sim.tables).label(L::dwn).pad(5).label(L::dwn).str());
  writeLineAt(out, 1, 13, LabelRun(sim.tables).label(L::max).pad(6).label(L::plus).str());
  writeLineAt(out, 1, 68, LabelRun(sim.tables).label(L::clock).str());
  writeLineAt(out, 2, 1,
              LabelRun(sim.tables)
                  .label(L::lbs)
                  .pad(4)
                  .label(L::percent)
                  .text(blankRun(37))
                  .label(L::vert)
                  .str());
  writeLineAt(out, 3, 22,
              LabelRun(sim.tables)
                  .label(L::minus)
                  .pad(13)
                  .label(L::airspeed)
                  .pad(2)
                  .label(L::speed)
                  .pad(2)
                  .label(L::altitude)
                  .str());
  writeLineAt(out, 4, 0, LabelRun(sim.tables).label(L::vhf).str());
  writeLineAt(out, 5, 39,
              LabelRun(sim.tables).label(L::kts).pad(6).label(L::fpm).pad(5).label(L::feet).str());
  writeLineAt(out, 6, 0,
              LabelRun(sim.tables).label(L::mhz).pad(10).label(L::idle).pad(3).label(L::deg).str());
  writeLineAt(out, 7, 13, LabelRun(sim.tables).label(L::rev).str());
  writeLineAt(out, 3, 68, "VLF OMEGA");
  writeLineAt(out, 4, 65, "LAT");
  writeLineAt(out, 5, 64, "LONG");
  // The colon falls on column 40, where rudderNeedle puts a centred rudder.
  writeLineAt(out, 6, 32, ". . . . : . . . .");
  writeLineAt(out, 8, 39, "RUD");

  writeLineAt(out, 9, 32, boxEdge(boxTopLeft, boxTopRight));
  boxSides(out, 32, 48, 10, 22);
  writeTextAt(out, 23, 32, boxEdge(boxBottomLeft, boxBottomRight));
  writeLineAt(out, 10, 39, "VOR");
  writeLineAt(out, 11, 44, "MHZ");
  writeLineAt(out, 14, 38, "RANGE");
  writeLineAt(out, 16, 35, ".....:.....");
  writeLineAt(out, 19, 38, "RADIAL");
  writeLineAt(out, 21, 39, "DME");
  writeTextAt(out, 22, 44, "NM");

  drawScaleTicks(out);

  writeLineAt(out, 14, 0, boxEdge(boxTopLeft, boxTopRight));
  boxSides(out, 0, 16, 15, 21);
  writeTextAt(out, 22, 0, boxEdge(boxBottomLeft, boxBottomRight));
  writeLineAt(out, 13, 7, "ILS");
  writeLineAt(out, 17, 19, "MARKER");
  writeLineAt(out, 18, 20, "> <");

  // The needles start centred.
  drawCrossPointer(sim);

  // These five reversed cells are for the radar altitude, which refreshFlightPanel prints only in
  // approach mode.
  writeTextAt(out, 10, 6, revOn);
  writeLine(out, blankRun(5));
  writeLine(out, revOff);
  writeLineAt(out, 9, 4, LabelRun(sim.tables).text("RADAR ALT").pad(6).text("STALL").str());
  writeLineAt(out, 10, 18, ">     <");
}

void refreshFlightPanel(Sim& sim) {
  Console& out = sim.console;
  FlightState& fs = sim.fs;
  const Tables& t = sim.tables;
  const std::string_view needle(&boxVertical, 1);

  // The strip is blanked before its needle is drawn, so the old needle needs no record of its
  // place. Rudder settings of -4 to 4 land on columns 32 to 48, two columns a step.
  writeTextAt(out, 7, 32, revOn);
  writeLine(out, t.spacePad[17]);
  writeTextAt(out, 7, toIndex(fs.rudderCol), needle);
  writeLine(out, revOff);

  printInstrumentFields(out, fs);
  const bool approach = fs.is(Flag::approachMode);
  if (approach) printField(out, 10, 6, "#####", fs.altitude);

  drawScale(out, thrustMax, thrustReverse, 11, fs.thrustLever, false);
  drawScale(out, pitchRowUp, pitchRowDown, 20, fs.pitchRow, true);
  printField(out, 5, 20, "+###", fs.pitch);

  // The stall light blinks, one phase per pass, while the flare lasts.
  if (fs.flag(Flag::flareStarted) == 0)
    fs.stallLightAttr = revOff;
  else if (fs.stallLightAttr == revOff)
    fs.stallLightAttr = revOn;
  else
    fs.stallLightAttr = revOff;
  // Once on the ground the light is no longer written here, though its phase may still change.
  if (fs.flag(Flag::onGround) == 0) {
    writeTextAt(out, 10, 19, fs.stallLightAttr);
    writeLine(out, t.spacePad[4]);
  }

  drawScale(out, flightLeverUp, flightLeverDown, 54, fs.flapsRow, true);
  drawScale(out, flightLeverUp, flightLeverDown, 62, fs.gearRow, true);

  if (!approach) {
    printField(out, 4, 69, "###", fs.omegaLatDeg);
    printField(out, 5, 69, "###", fs.omegaLongDeg);
    printField(out, 5, 73, "##.#", fs.omegaLongMin);
    printField(out, 4, 73, "##.#", fs.omegaLatMin);
    writeLineAt(out, 4, 78, "N");
    writeLineAt(out, 5, 78, "W");
  }
  // In approach mode the VOR fields keep their last picture, as the receiver is no longer run.
  if (approach) return;

  printField(out, 11, 38, "###.#", fs.vorFreq);
  writeTextAt(out, 13, 39, revOn);
  writeText(out, fs.vorFlag);
  writeLine(out, revOff);
  printField(out, 18, 39, "###", fs.vorRadial);
  printField(out, 22, 38, "###.#", fs.dmeDist);
  writeTextAt(out, 17, 34, revOn);
  writeLine(out, t.spacePad[13]);
  // The strip has just been blanked, so with the flag at OUT it shows no needle.
  if (fs.vorFlag != "OUT ") writeLineAt(out, 17, toIndex(fs.vorNeedleCol), needle);
}

}  // namespace flightsim
