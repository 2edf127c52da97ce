#include "hosts/Finish.h"

namespace flightsim {

int finishRun(TerminalHost& host, const Ending& ending) {
  host.close(ending.kind != Ending::Kind::interrupted);
  if (const int stop = host.interruption(); stop != 0) return stop;
  return ending.exitStatus();
}

}  // namespace flightsim
