#include "reports/Reports.h"

#include <cmath>

#include "console/Screen.h"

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

// The touchdown point as the position block shows it. Note the two tests:
// exactly 0 reads "short" but is not marked.
struct PositionValues {
  bool alongMarked = false;
  bool crossMarked = false;
  std::string_view alongText;
  std::string_view crossText;
  float alongFeet = 0;
  float crossFeet = 0;
};

PositionValues positionValues(const FlightState& fs) {
  PositionValues v;
  v.alongMarked = fs.touchdownAlong > 0;
  v.crossMarked = std::fabs(fs.touchdownCross) > 100;
  v.alongText = fs.touchdownAlong >= 0 ? "FEET SHORT OF RUNWAY" : "FEET INSIDE OF RUNWAY";
  v.crossText = fs.touchdownCross >= 0 ? "FEET TO RIGHT OF RUNWAY CENTER-LINE"
                                       : "FEET TO LEFT OF RUNWAY CENTER-LINE";
  v.alongFeet = std::fabs(std::floor(fs.touchdownAlong));
  v.crossFeet = std::fabs(std::floor(fs.touchdownCross));
  return v;
}

void clearLine(Sim& sim) {
  line(sim, sim.proto.clearScreen);
}
void clearRun(Sim& sim) {
  run(sim, sim.proto.clearScreen);
}

// Text, a number with its blanks, text, as one line.
void numberLine(Sim& sim, std::string_view before, float value, std::string_view after) {
  run(sim, before);
  printNumber(sim, value);
  line(sim, after);
}

void positionLine(Sim& sim, bool marked, float feet, std::string_view text) {
  if (marked) run(sim, sim.proto.revOn);
  printNumber(sim, feet);
  run(sim, text);
  if (marked) run(sim, sim.proto.revOff);
  newLine(sim);
}

void successfulFlight(Sim& sim) {
  const FlightState& fs = sim.fs;
  clearRun(sim);
  line(sim, "------------ YOU MADE IT !------------------------");
  line(sim, "ALL PROCEDURES WERE PROPERLY EXECUTED.");
  line(sim, "CONGRATULATIONS ON A SUCCESSFUL FLIGHT.");
  printPositionBlock(sim, landingTitle);
  newLine(sim);
  line(sim, "YOUR AIRCRAFT CAME TO REST AT THE FOLLOWING POSITION :");
  // Measured from the threshold, 750 feet before the glide-path origin; also
  // right when the aircraft stopped before the origin.
  numberLine(sim, blankRun(8), std::floor(750 - fs.rwyAlong), "FEET INSIDE THE RUNWAY");
  numberLine(sim, blankRun(8), std::floor(std::fabs(fs.rwyCross)),
             "FEET FROM THE RUNWAY CENTER-LINE");
}

void crashEnRoute(Sim& sim) {
  // The upper panel (rows 0 to 8) stays as the record of the readings.
  for (int row = 9; row <= 23; ++row) runAt(sim, row, 0, blankRun(79));
  printField(sim, 4, 55, "##,###", sim.fs.altitude);
  lineAt(sim, 15, 0, accidentHeader);
  line(sim, "YOU FLEW INTO THE GROUND.");
  line(sim, "THE INSTRUMENT READINGS AT TIME OF CRASH ARE AS SHOWN ABOVE.");
}

void stallOnFinal(Sim& sim) {
  clearLine(sim);
  line(sim, accidentHeader);
  line(sim, "YOU ACCIDENTLY STALLED THE AIRCRAFT DURING FINAL APPROACH.");
  numberLine(sim, "THE STALL OCCURED AT AN ALTITUDE OF", sim.fs.flareAltitude, "FEET.");
  line(sim, "THE AIRCRAFT STRUCK THE GROUND IN A NOSE-HIGH ATTITUDE.");
  line(sim, "THE IMPACT RUPTURED THE TAIL SECTION OF THE FUSELAGE.");
  printPositionBlock(sim, crashTitle);
}

void groundOnFinal(Sim& sim) {
  clearRun(sim);
  line(sim, accidentHeader);
  line(sim, "YOU FLEW INTO THE GROUND DURING FINAL APPROACH.");
  line(sim, "AT THE TIME OF CRASH, THE AIRCRAFT PROFILE WAS AS FOLLOWS :");
  numberLine(sim, "    PITCH ANGLE=", sim.fs.pitch, "DEGREES");
  numberLine(sim, "    AIRSPEED=", sim.fs.airspeed, "");
  printPositionBlock(sim, crashTitle);
}

void flareAbove100(Sim& sim) {
  clearLine(sim);
  line(sim, accidentHeader);
  line(sim, flaredTooHigh);
  numberLine(sim, resultingStall, sim.fs.flareAltitude, "FEET.");
  line(sim, "THE IMPACT RUPTURED THE FUSELAGE");
  printPositionBlock(sim, crashTitle);
}

void flareAbove80(Sim& sim) {
  const bool wheelsUp = sim.fs.gearRow == 10;
  clearRun(sim);
  line(sim, wheelsUp ? accidentHeader : "---- A MINOR CRASH HAS OCCURED ----");
  line(sim, flaredTooHigh);
  numberLine(sim, resultingStall, sim.fs.flareAltitude, "FEET.");
  if (wheelsUp) {
    line(sim, forgotGear);
    line(sim, "THE IMPACT RUPTURED THE FUSELAGE.");
  } else {
    line(sim, "THE IMPACT DAMAGED THE LANDING GEAR.");
    line(sim, evacuated);
  }
  printPositionBlock(sim, crashTitle);
}

void bellyLanding(Sim& sim) {
  clearRun(sim);
  line(sim, accidentHeader);
  line(sim, forgotGear);
  line(sim, "THE AIRCRAFT LANDED ON ITS BELLY, CAUSING MODERATE DAMAGE.");
  line(sim, evacuated);
  printPositionBlock(sim, crashTitle);
}

void outsideRunway(Sim& sim) {
  clearRun(sim);
  line(sim, improperHeader);
  line(sim, "YOU FAILED TO TOUCH DOWN INSIDE THE RUNWAY.");
  printPositionBlock(sim, landingTitle);
}

void noFlare(Sim& sim) {
  clearLine(sim);
  line(sim, improperHeader);
  line(sim, "YOU FAILED TO EXECUTE A FLAIR PRIOR TO TOUCHING DOWN.");
  line(sim, "THIS IS A VIOLATION OF COMPANY PROCEDURE.");
  line(sim, noDamage);
  printPositionBlock(sim, landingTitle);
}

void rolledOff(Sim& sim) {
  const FlightState& fs = sim.fs;
  clearRun(sim);
  line(sim, improperHeader);
  line(sim, "YOU ROLLED OFF THE RUNWAY AFTER TOUCHING DOWN.");
  line(sim, noDamage);
  printPositionBlock(sim, landingTitle);
  newLine(sim);
  // The position now, not the touchdown point.
  if (fs.rwyAlong < -9750) line(sim, "YOU ROLLED PAST THE FAR END OF THE RUNWAY.");
  if (std::fabs(fs.rwyCross) > 100) line(sim, "YOU ROLLED THROUGH RUNWAY SIDE BORDERS");
}

void missedApproach(Sim& sim) {
  clearRun(sim);
  line(sim, "----- YOUR MISSED APPROACH SIGNAL IS ACKNOWLEDGED ----");
  line(sim, "YOU HAVE FOLLOWED PROPER PROCEDURES.");
}

}  // namespace

void printPositionBlock(Sim& sim, std::string_view title) {
  const PositionValues v = positionValues(sim.fs);
  newLine(sim);
  run(sim, blankRun(26));
  line(sim, title);
  newLine(sim);
  positionLine(sim, v.alongMarked, v.alongFeet, v.alongText);
  newLine(sim);
  positionLine(sim, v.crossMarked, v.crossFeet, v.crossText);
  newLine(sim);
  line(sim, sizeLine);
}

Ending reportOutcome(Sim& sim) {
  FlightState& fs = sim.fs;
  const int code = toIndex(fs.outcome);
  if (code != 0) {
    fs.flareAltitude = std::trunc(fs.flareAltitude);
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
  return Ending::outcome(code);
}

}  // namespace flightsim
