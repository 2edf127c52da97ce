#include "departure/TakeoffEnd.h"

#include <cmath>

#include "console/Screen.h"
#include "departure/DeparturePanel.h"
#include "departure/TakeoffRoll.h"

namespace flightsim {
namespace {

Ending printAbortReport(Sim& sim) {
  lineAt(sim, 12, 0, "***** FLIGHT ABORTED ********");
  newLine(sim);
  newLine(sim);
  line(sim, "YOU FAILED TO PERFORM CRUCIAL TRIM MANEUVERS FOLLOWING LIFTOFF.");
  line(sim, "THE PROPER TRIM SEQUENCE, WHICH MUST BE COMPLETED BELOW 1200 FEET, IS AS FOLLOWS :");
  line(sim, "CETTE MANEUVRE CONSISTE EN:");
  newLine(sim);
  line(sim, "          1 RAISE LANDING GEAR");
  line(sim, "          2 RETRACT FLAPS");
  line(sim, "          3 REDUCE THRUST");
  newLine(sim);
  line(sim, "--------- END OF PROGRAM ------------------");
  return Ending::trimAbort();
}

}  // namespace

Ending reportTakeoffFailure(Sim& sim) {
  const DepartureState& dep = sim.dep;
  for (int r = 10; r <= 22; ++r) {
    runAt(sim, r, 0, sim.proto.revOn);
    run(sim, blankRun(80));
  }
  lineAt(sim, 10, 29, "***  TAKEOFF FAILED  ***");
  newLine(sim);
  newLine(sim);
  if (dep.takeoffFailure == 1) {
    line(sim, " YOU PULLED BACK ON THE STICK AT TOO SLOW A SPEED, OR YOU");
    line(sim, "PULLED BACK THE STICK TOO FAR WHEN AT PROPER SPEED.");
    line(sim, "AS A RESULT, THE TAIL-END OF THE FUSELAGE SCRAPED THE RUNWAY");
    line(sim, " AND THE AIRCRAFT SPUN OUT OF CONTROL.");
  } else if (dep.takeoffFailure == 2 && dep.rollDistFt <= 10500) {
    line(sim, "YOU FAILED TO STAY WITHIN THE RUNWAY BOUNDARIES.");
    line(sim, "AS A RESULT, YOU VEERED OFF THE RUNWAY AND COLLIDED WITH");
    line(sim, " THE RUNWAY LIGHTS.");
  } else if (dep.takeoffFailure == 2) {
    line(sim, "YOU RAN OUT OF RUNWAY. AS A RESULT YOU ROLLED INTO THE ");
    run(sim, "MARSHLANDS LOCATED");
    printNumber(sim, std::floor(dep.rollDistFt) - 10500);
    line(sim, "FEET PAST THE END OF THE RUNWAY.");
    if (dep.flapsLowered != 1) {
      newLine(sim);
      newLine(sim);
      line(sim, "YOU FORGOT TO LOWER THE FLAPS.");
      line(sim, "AS A RESULT, THE AIRCRAFT COULD NOT DEVELOP SUFFICIENT LIFT.");
    }
  }
  runAt(sim, 19, 34, sim.proto.revOff);
  run(sim, "END OF PROGRAM");
  return Ending::takeoffFailure(static_cast<int>(dep.takeoffFailure));
}

DeparturePass checkTrimSequence(Sim& sim) {
  FlightState& fs = sim.fs;
  DepartureState& dep = sim.dep;
  if (dep.climbOut != 1) {
    dep.climbOut = 1;
    drawLeverBlockLabels(sim);
    dep.leverBlockHidden = 0;
  }
  bool trimmed = false;
  if (fs.gearRow == 11) {
    fs.airspeed = fs.airspeed + 5;
    if (fs.flapsRow == 11) {
      fs.airspeed = fs.airspeed + 5;
      if (fs.thrustLever == 4 && fs.altitude > 1800) return DeparturePass::handOver();
      trimmed = true;
    }
  }
  if (!trimmed && fs.altitude >= 1200) return DeparturePass::end(printAbortReport(sim));
  burnDepartureFuel(sim);
  updateVertSpeed(sim);
  updateAltitude(sim);
  return DeparturePass::brief();
}

}  // namespace flightsim
