#pragma once

#include "hosts/TerminalHost.h"

namespace flightsim {

// Gives the terminal back after the run and returns the exit status: the
// run's own status, unless the host was stopped on the way out (a signal or
// a broken output while the report was going out), so that status 0 always
// means the report was written out whole.
int finishRun(TerminalHost& host, bool afterReport, int status);

}  // namespace flightsim
