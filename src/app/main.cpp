// flightsim: the command line, the run it asks for, and its exit status.
#include <cstdlib>

#include "app/Output.h"
#include "app/Runs.h"
#include "posix/Descriptor.h"

int main(int argc, char** argv) {
  // A file-size limit must show as a write that fails, as a full disk does,
  // and not kill the program with the terminal still taken.
  if (!flightsim::ignoreFileSizeSignal())
    flightsim::app::say("warning: cannot ignore SIGXFSZ: a file-size limit may stop the program");
  const flightsim::app::Environment env{std::getenv("XDG_STATE_HOME"), std::getenv("HOME")};
  return flightsim::app::runCommand(argc, argv, env);
}
