/*
 * Prints the full-screen report for the outcome stored in the flight state and turns that outcome
 * into the run's ending. reportOutcome() first cuts the shared readings to whole numbers, then
 * calls one report function per code. Most of these clear the screen, write their heading and
 * text, and finish with the common touchdown block. The en-route crash instead writes over the
 * lower part of the flight display and keeps the panel above it.
 */
#include "reports/Reports.h"

#include <cmath>

#include "console/Screen.h"
#include "protocol/Protocol.h"
#include "reports/TouchdownPosition.h"
#include "state/Levers.h"
#include "state/Runway.h"

namespace flightsim {

namespace {

constexpr std::string_view accidentHeader =
    "---------------------  ACCIDENT  -----------------------";
constexpr std::string_view improperHeader = "---------- AN IMPROPER LANDING WAS MADE ----------";
constexpr std::string_view sizeLine = "----- SIZE OF RUNWAY IS 10,500 FEET BY 200 FEET -----";
constexpr std::string_view flaredTooHigh =
    "YOU FLARED AT TOO HIGH AN ALTITUDE DURING FINAL APPROACH.";
constexpr std::string_view resultingStall = "THE RESULTING STALL OCCURED AT AN ALTITUDE OF";
constexpr std::string_view forgotGear = "YOU FORGOT TO LOWER THE LANDING GEAR.";
constexpr std::string_view evacuated = "ALL PASSENGERS HAVE BEEN SAFELY EVACUATED.";
constexpr std::string_view noDamage = "NO DAMAGE OR INJURIES OCCURED.";

// Ends the line after clearing, while clearRun() does not, so a report that starts with this one
// has its heading one line further down.
void clearLine(Sim& sim) {
  Console& out = sim.console;
  writeLine(out, clearScreen);
}
void clearRun(Sim& sim) {
  Console& out = sim.console;
  writeText(out, clearScreen);
}

// Text, a number with its blanks, text, as one line.
void numberLine(Sim& sim, std::string_view before, float value, std::string_view after) {
  Console& out = sim.console;
  writeText(out, before);
  printNumber(out, value);
  writeLine(out, after);
}

// The number and its text share the reverse video. It is switched off before the line ends, so the
// following lines are printed normally.
void positionLine(Sim& sim, bool marked, float feet, std::string_view text) {
  Console& out = sim.console;
  if (marked) writeText(out, revOn);
  printNumber(out, feet);
  writeText(out, text);
  if (marked) writeText(out, revOff);
  writeLineEnd(out);
}

// Code 0 skips the cutting in reportOutcome(), so this report rounds its own distances down. It
// gives two positions: the touchdown point in the block, then the place where the aircraft
// stopped.
void successfulFlight(Sim& sim) {
  Console& out = sim.console;
  const FlightState& fs = sim.fs;
  clearRun(sim);
  writeLine(out, "------------ YOU MADE IT !------------------------");
  writeLine(out, "ALL PROCEDURES WERE PROPERLY EXECUTED.");
  writeLine(out, "CONGRATULATIONS ON A SUCCESSFUL FLIGHT.");
  printPositionBlock(sim, landingTitle);
  writeLineEnd(out);
  writeLine(out, "YOUR AIRCRAFT CAME TO REST AT THE FOLLOWING POSITION :");
  // Measured from the threshold, before the glide-path origin; also right
  // when the aircraft stopped before the origin.
  numberLine(sim, blankRun(8), std::floor(thresholdAlongFt - fs.rwyAlong),
             "FEET INSIDE THE RUNWAY");
  // The sign is dropped before rounding, so 12.7 feet to either side prints as 12 and the side is
  // not told.
  numberLine(sim, blankRun(8), std::floor(std::fabs(fs.rwyCross)),
             "FEET FROM THE RUNWAY CENTER-LINE");
}

// The screen must not be cleared here, because the last line of the text refers to the readings
// above it.
void crashEnRoute(Sim& sim) {
  Console& out = sim.console;
  // The upper panel (rows 0 to 8) stays as the record of the readings.
  for (int row = 9; row <= 23; ++row) writeTextAt(out, row, 0, blankRun(79));
  // Writes the altitude of the crash into the kept panel. Altitude is not among the values
  // reportOutcome() cuts, so it arrives here as the flight left it.
  printField(out, 4, 55, "##,###", sim.fs.altitude);
  writeLineAt(out, 15, 0, accidentHeader);
  writeLine(out, "YOU FLEW INTO THE GROUND.");
  writeLine(out, "THE INSTRUMENT READINGS AT TIME OF CRASH ARE AS SHOWN ABOVE.");
}

// The altitude of the stall is read from flareAltitude, which this report shares with the two
// flare reports.
void stallOnFinal(Sim& sim) {
  Console& out = sim.console;
  clearLine(sim);
  writeLine(out, accidentHeader);
  writeLine(out, "YOU ACCIDENTLY STALLED THE AIRCRAFT DURING FINAL APPROACH.");
  numberLine(sim, "THE STALL OCCURED AT AN ALTITUDE OF", sim.fs.flareAltitude, "FEET.");
  writeLine(out, "THE AIRCRAFT STRUCK THE GROUND IN A NOSE-HIGH ATTITUDE.");
  writeLine(out, "THE IMPACT RUPTURED THE TAIL SECTION OF THE FUSELAGE.");
  printPositionBlock(sim, crashTitle);
}

// Pitch and airspeed print as whole numbers only because reportOutcome() has already cut them.
void groundOnFinal(Sim& sim) {
  Console& out = sim.console;
  clearRun(sim);
  writeLine(out, accidentHeader);
  writeLine(out, "YOU FLEW INTO THE GROUND DURING FINAL APPROACH.");
  writeLine(out, "AT THE TIME OF CRASH, THE AIRCRAFT PROFILE WAS AS FOLLOWS :");
  numberLine(sim, "    PITCH ANGLE=", sim.fs.pitch, "DEGREES");
  numberLine(sim, "    AIRSPEED=", sim.fs.airspeed, "");
  printPositionBlock(sim, crashTitle);
}

void flareAbove100(Sim& sim) {
  Console& out = sim.console;
  clearLine(sim);
  writeLine(out, accidentHeader);
  writeLine(out, flaredTooHigh);
  numberLine(sim, resultingStall, sim.fs.flareAltitude, "FEET.");
  writeLine(out, "THE IMPACT RUPTURED THE FUSELAGE");
  printPositionBlock(sim, crashTitle);
}

// The gear lever picks one of two versions. With it up, the heading is that of an accident and the
// fuselage ruptures; otherwise it is a minor crash with damaged gear and the passengers evacuated.
// The heading and the text below test the same flag, so they cannot disagree.
void flareAbove80(Sim& sim) {
  Console& out = sim.console;
  const bool wheelsUp = sim.fs.gearRow == flightLeverUp;
  clearRun(sim);
  writeLine(out, wheelsUp ? accidentHeader : "---- A MINOR CRASH HAS OCCURED ----");
  writeLine(out, flaredTooHigh);
  numberLine(sim, resultingStall, sim.fs.flareAltitude, "FEET.");
  if (wheelsUp) {
    writeLine(out, forgotGear);
    writeLine(out, "THE IMPACT RUPTURED THE FUSELAGE.");
  } else {
    writeLine(out, "THE IMPACT DAMAGED THE LANDING GEAR.");
    writeLine(out, evacuated);
  }
  printPositionBlock(sim, crashTitle);
}

void bellyLanding(Sim& sim) {
  Console& out = sim.console;
  clearRun(sim);
  writeLine(out, accidentHeader);
  writeLine(out, forgotGear);
  writeLine(out, "THE AIRCRAFT LANDED ON ITS BELLY, CAUSING MODERATE DAMAGE.");
  writeLine(out, evacuated);
  // Titled as a crash although the aircraft came down on its belly; reportPositionIsLanding()
  // leaves out code 6 to match.
  printPositionBlock(sim, crashTitle);
}

void outsideRunway(Sim& sim) {
  Console& out = sim.console;
  clearRun(sim);
  writeLine(out, improperHeader);
  writeLine(out, "YOU FAILED TO TOUCH DOWN INSIDE THE RUNWAY.");
  printPositionBlock(sim, landingTitle);
}

void noFlare(Sim& sim) {
  Console& out = sim.console;
  clearLine(sim);
  writeLine(out, improperHeader);
  writeLine(out, "YOU FAILED TO EXECUTE A FLAIR PRIOR TO TOUCHING DOWN.");
  writeLine(out, "THIS IS A VIOLATION OF COMPANY PROCEDURE.");
  writeLine(out, noDamage);
  printPositionBlock(sim, landingTitle);
}

void rolledOff(Sim& sim) {
  Console& out = sim.console;
  const FlightState& fs = sim.fs;
  clearRun(sim);
  writeLine(out, improperHeader);
  writeLine(out, "YOU ROLLED OFF THE RUNWAY AFTER TOUCHING DOWN.");
  writeLine(out, noDamage);
  printPositionBlock(sim, landingTitle);
  writeLineEnd(out);
  // The position now, not the touchdown point.
  if (fs.rwyAlong < farEndAlongFt) writeLine(out, "YOU ROLLED PAST THE FAR END OF THE RUNWAY.");
  // Tested apart from the far end, so an aircraft that left past both limits gets both lines.
  // Exactly half the width from the centre line still counts as on the runway.
  if (std::fabs(fs.rwyCross) > runwayHalfWidthFt)
    writeLine(out, "YOU ROLLED THROUGH RUNWAY SIDE BORDERS");
}

// There was no touchdown, so no position block follows.
void missedApproach(Sim& sim) {
  Console& out = sim.console;
  clearRun(sim);
  writeLine(out, "----- YOUR MISSED APPROACH SIGNAL IS ACKNOWLEDGED ----");
  writeLine(out, "YOU HAVE FOLLOWED PROPER PROCEDURES.");
}

}  // namespace

void printPositionBlock(Sim& sim, std::string_view title) {
  Console& out = sim.console;
  // Works from the stored touchdown point, not the present position, so the block stays right
  // after the aircraft has rolled on. The result also says which of the two lines is to be marked.
  const TouchdownPosition v = touchdownPosition(sim.fs.touchdownAlong, sim.fs.touchdownCross);
  writeLineEnd(out);
  writeText(out, blankRun(26));
  writeLine(out, title);
  writeLineEnd(out);
  positionLine(sim, v.alongMarked, v.alongFeet, v.alongText);
  writeLineEnd(out);
  positionLine(sim, v.crossMarked, v.crossFeet, v.crossText);
  writeLineEnd(out);
  writeLine(out, sizeLine);
}

Ending reportOutcome(Sim& sim) {
  FlightState& fs = sim.fs;
  const int code = toIndex(fs.outcome);
  // The cut values are written back to the flight state, so whatever reads them after the report
  // sees whole numbers too.
  if (code != 0) {
    fs.flareAltitude = std::trunc(fs.flareAltitude);
    // Cuts toward zero: a pitch of -2.7 becomes -2, where rounding down would give -3.
    fs.pitch = std::trunc(fs.pitch);
    fs.airspeed = std::trunc(fs.airspeed);
  }
  switch (code) {
    case 0:
      successfulFlight(sim);
      break;
    case 1:
      crashEnRoute(sim);
      break;
    case 2:
      stallOnFinal(sim);
      break;
    case 3:
      groundOnFinal(sim);
      break;
    case 4:
      flareAbove100(sim);
      break;
    case 5:
      flareAbove80(sim);
      break;
    case 6:
      bellyLanding(sim);
      break;
    case 7:
      outsideRunway(sim);
      break;
    case 8:
      noFlare(sim);
      break;
    case 9:
      rolledOff(sim);
      break;
    case 10:
      missedApproach(sim);
      break;
    default:
      break;  // no other code is ever stored
  }
  // The ending carries the same code, from which endingTitle() finds the matching short title.
  return Ending::outcome(code);
}

}  // namespace flightsim
