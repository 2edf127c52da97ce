/*
 * Prints the two reports that end a run around takeoff: the failed takeoff and the trim sequence
 * not completed in time. Both write at fixed rows over the picture already on screen, without
 * clearing it, and return the ending for the caller.
 */
#include "reports/TakeoffReports.h"

#include <cmath>

#include "console/Screen.h"
#include "protocol/Protocol.h"
#include "state/Runway.h"

namespace flightsim {

Ending printAbortReport(Sim& sim) {
  Console& out = sim.console;
  writeLineAt(out, 12, 0, "***** FLIGHT ABORTED ********");
  writeLineEnd(out);
  writeLineEnd(out);
  writeLine(out, "YOU FAILED TO PERFORM CRUCIAL TRIM MANEUVERS FOLLOWING LIFTOFF.");
  writeLine(out,
            "THE PROPER TRIM SEQUENCE, WHICH MUST BE COMPLETED BELOW 1200 FEET, IS AS FOLLOWS :");
  writeLine(out, "CETTE MANEUVRE CONSISTE EN:");
  writeLineEnd(out);
  writeLine(out, "          1 RAISE LANDING GEAR");
  writeLine(out, "          2 RETRACT FLAPS");
  writeLine(out, "          3 REDUCE THRUST");
  writeLineEnd(out);
  writeLine(out, "--------- END OF PROGRAM ------------------");
  return Ending::trimAbort();
}

Ending reportTakeoffFailure(Sim& sim) {
  Console& out = sim.console;
  const DepartureState& dep = sim.dep;
  // Lays a reverse-video band of 13 rows, 10 to 22, for the text. The mode is left on after the
  // last row, so the lines that follow are printed in reverse as well.
  for (int r = 10; r <= 22; ++r) {
    writeTextAt(out, r, 0, revOn);
    writeText(out, blankRun(80));
  }
  writeLineAt(out, 10, 29, "***  TAKEOFF FAILED  ***");
  writeLineEnd(out);
  writeLineEnd(out);
  // Both runway failures share one code, and the roll distance tells them apart: up to and
  // including the runway's length the aircraft left by the side, beyond it by the end.
  if (dep.takeoffFailure == takeoffFailureTailStrike) {
    writeLine(out, " YOU PULLED BACK ON THE STICK AT TOO SLOW A SPEED, OR YOU");
    writeLine(out, "PULLED BACK THE STICK TOO FAR WHEN AT PROPER SPEED.");
    writeLine(out, "AS A RESULT, THE TAIL-END OF THE FUSELAGE SCRAPED THE RUNWAY");
    writeLine(out, " AND THE AIRCRAFT SPUN OUT OF CONTROL.");
  } else if (dep.takeoffFailure == takeoffFailureOffRunway && dep.rollDistFt <= runwayLengthFt) {
    writeLine(out, "YOU FAILED TO STAY WITHIN THE RUNWAY BOUNDARIES.");
    writeLine(out, "AS A RESULT, YOU VEERED OFF THE RUNWAY AND COLLIDED WITH");
    writeLine(out, " THE RUNWAY LIGHTS.");
  } else if (dep.takeoffFailure == takeoffFailureOffRunway) {
    writeLine(out, "YOU RAN OUT OF RUNWAY. AS A RESULT YOU ROLLED INTO THE ");
    writeText(out, "MARSHLANDS LOCATED");
    // The roll is rounded down before the length is taken off, so with a whole-number length a
    // roll 250.8 feet too long prints 250.
    printNumber(out, std::floor(dep.rollDistFt) - runwayLengthFt);
    writeLine(out, "FEET PAST THE END OF THE RUNWAY.");
    // Only the overrun mentions the flaps, and any value but 1 counts as not lowered.
    if (dep.flapsLowered != 1) {
      writeLineEnd(out);
      writeLineEnd(out);
      writeLine(out, "YOU FORGOT TO LOWER THE FLAPS.");
      writeLine(out, "AS A RESULT, THE AIRCRAFT COULD NOT DEVELOP SUFFICIENT LIFT.");
    }
  }
  // The fixed row puts the closing words in the same place after every text, below the longest
  // one. Reverse video ends here, so they stand out from the band.
  writeTextAt(out, 19, 34, revOff);
  writeText(out, "END OF PROGRAM");
  return Ending::takeoffFailure(static_cast<int>(dep.takeoffFailure));
}

}  // namespace flightsim
