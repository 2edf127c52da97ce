#include "flight/FlightPanel.h"

#include <string>

#include "console/PanelParts.h"
#include "console/Screen.h"
#include "protocol/Protocol.h"

namespace flightsim {
namespace {

std::string boxEdge(char left, char right) {
  std::string s(1, left);
  s.append(15, boxHorizontal);
  s += right;
  return s;
}

void boxSides(Sim& sim, int leftCol, int rightCol, int firstRow, int lastRow) {
  const std::string side(1, boxVertical);
  for (int col : {leftCol, rightCol})
    for (int r = firstRow; r <= lastRow; ++r) runAt(sim, r, col, side);
}

}  // namespace

void drawCrossPointer(Sim& sim) {
  FlightState& fs = sim.fs;
  if (fs.rwyAlong <= 750) return;
  const int oldCol = toIndex(fs.locNeedlePrev + 8);
  const int newCol = toIndex(fs.locNeedle + 8);
  const int oldRow = toIndex(fs.gsNeedlePrev + 18);
  const int newRow = toIndex(fs.gsNeedle + 18);
  const std::string_view cross(&boxCross, 1);
  line(sim, sim.proto.revOff);
  for (int r = 15; r <= 21; ++r) lineAt(sim, r, oldCol, " ");
  lineAt(sim, oldRow, 1, blankRun(15));
  for (int r = 15; r <= 21; ++r) lineAt(sim, r, newCol, cross);
  lineAt(sim, newRow, 1, std::string(15, boxCross));
  lineAt(sim, newRow, newCol, cross);
  lineAt(sim, 18, 8, "O");
  fs.locNeedlePrev = fs.locNeedle;
  fs.gsNeedlePrev = fs.gsNeedle;
}

void drawFlightPanel(Sim& sim) {
  FlightState& fs = sim.fs;
  lineAt(sim, 0, 3, LabelRun(sim).label(0).pad(4).label(5).pad(3).label(9).pad(12).label(20).str());
  lineAt(sim, 9, 54, LabelRun(sim).label(13).pad(3).label(16).str());
  lineAt(sim, 10, 56, LabelRun(sim).label(14).pad(6).label(14).str());
  lineAt(sim, 12, 56, LabelRun(sim).label(15).pad(5).label(15).str());
  lineAt(sim, 1, 13, LabelRun(sim).label(6).pad(6).label(10).str());
  lineAt(sim, 1, 68, LabelRun(sim).label(28).str());
  lineAt(sim, 2, 1, LabelRun(sim).label(1).pad(4).label(2).text(blankRun(37)).label(23).str());
  lineAt(sim, 3, 22,
         LabelRun(sim).label(11).pad(13).label(21).pad(2).label(24).pad(2).label(26).str());
  lineAt(sim, 4, 0, LabelRun(sim).label(3).str());
  lineAt(sim, 5, 39, LabelRun(sim).label(22).pad(6).label(25).pad(5).label(27).str());
  lineAt(sim, 6, 0, LabelRun(sim).label(4).pad(10).label(7).pad(3).label(12).str());
  lineAt(sim, 7, 13, LabelRun(sim).label(8).str());
  lineAt(sim, 3, 68, "VLF OMEGA");
  lineAt(sim, 4, 65, "LAT");
  lineAt(sim, 5, 64, "LONG");
  lineAt(sim, 6, 32, ". . . . : . . . .");
  lineAt(sim, 8, 39, "RUD");

  lineAt(sim, 9, 32, boxEdge(boxTopLeft, boxTopRight));
  boxSides(sim, 32, 48, 10, 22);
  runAt(sim, 23, 32, boxEdge(boxBottomLeft, boxBottomRight));
  lineAt(sim, 10, 39, "VOR");
  lineAt(sim, 11, 44, "MHZ");
  lineAt(sim, 14, 38, "RANGE");
  lineAt(sim, 16, 35, ".....:.....");
  lineAt(sim, 19, 38, "RADIAL");
  lineAt(sim, 21, 39, "DME");
  runAt(sim, 22, 44, "NM");

  const std::string_view tick(&boxHorizontal, 1);
  for (int r = 1; r <= 7; ++r) lineAt(sim, r, 12, tick);
  for (int r = 1; r <= 3; ++r) lineAt(sim, r, 21, tick);

  lineAt(sim, 14, 0, boxEdge(boxTopLeft, boxTopRight));
  boxSides(sim, 0, 16, 15, 21);
  runAt(sim, 22, 0, boxEdge(boxBottomLeft, boxBottomRight));
  lineAt(sim, 13, 7, "ILS");
  lineAt(sim, 17, 19, "MARKER");
  lineAt(sim, 18, 20, "> <");

  fs.locNeedle = 0;
  fs.gsNeedle = 0;
  drawCrossPointer(sim);

  runAt(sim, 10, 6, sim.proto.revOn);
  line(sim, blankRun(5));
  line(sim, sim.proto.revOff);
  lineAt(sim, 9, 4, LabelRun(sim).text("RADAR ALT").pad(6).text("STALL").str());
  lineAt(sim, 10, 18, ">     <");
}

void refreshFlightPanel(Sim& sim) {
  FlightState& fs = sim.fs;
  const Tables& t = sim.tables;
  const std::string_view needle(&boxVertical, 1);

  runAt(sim, 7, 32, sim.proto.revOn);
  line(sim, t.spacePad[17]);
  runAt(sim, 7, toIndex(fs.rudderCol), needle);
  line(sim, sim.proto.revOff);

  printInstrumentFields(sim);
  const bool approach = fs.is(Flag::approachMode);
  if (approach) printField(sim, 10, 6, "#####", fs.altitude);

  drawScale(sim, 1, 7, 11, fs.thrustLever, false);
  drawScale(sim, 1, 3, 20, fs.pitchRow, true);
  printField(sim, 5, 20, "+###", fs.pitch);

  // The stall light blinks, one phase per pass, while the flare lasts.
  if (fs.flag(Flag::flareStarted) == 0)
    fs.stallLightAttr = sim.proto.revOff;
  else if (fs.stallLightAttr == sim.proto.revOff)
    fs.stallLightAttr = sim.proto.revOn;
  else
    fs.stallLightAttr = sim.proto.revOff;
  if (fs.flag(Flag::onGround) == 0) {
    runAt(sim, 10, 19, fs.stallLightAttr);
    line(sim, t.spacePad[4]);
  }

  drawScale(sim, 10, 12, 54, fs.flapsRow, true);
  drawScale(sim, 10, 12, 62, fs.gearRow, true);

  if (!approach) {
    printField(sim, 4, 69, "###", fs.omegaLatDeg);
    printField(sim, 5, 69, "###", fs.omegaLongDeg);
    printField(sim, 5, 73, "##.#", fs.omegaLongMin);
    printField(sim, 4, 73, "##.#", fs.omegaLatMin);
    lineAt(sim, 4, 78, "N");
    lineAt(sim, 5, 78, "W");
  }
  if (approach) return;

  printField(sim, 11, 38, "###.#", fs.vorFreq);
  runAt(sim, 13, 39, sim.proto.revOn);
  run(sim, fs.vorFlag);
  line(sim, sim.proto.revOff);
  printField(sim, 18, 39, "###", fs.vorRadial);
  printField(sim, 22, 38, "###.#", fs.dmeDist);
  runAt(sim, 17, 34, sim.proto.revOn);
  line(sim, t.spacePad[13]);
  if (fs.vorFlag != "OUT ") lineAt(sim, 17, toIndex(fs.vorNeedleCol), needle);
}

}  // namespace flightsim
