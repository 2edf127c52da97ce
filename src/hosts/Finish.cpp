/*
 * Closing comes before the interruption check because closing can itself record one.
 */
#include "hosts/Finish.h"

namespace flightsim {

int finishRun(TerminalHost& host, bool afterReport, int status) {
  host.close(afterReport);
  if (const int stop = host.interruption(); stop != 0) return stop;
  return status;
}

}  // namespace flightsim
