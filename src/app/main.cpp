// flightsim: the command line, the run it asks for, and its exit status.
#include <cstdlib>

#include "app/Runs.h"

int main(int argc, char** argv) {
  const flightsim::app::Environment env{std::getenv("XDG_STATE_HOME"), std::getenv("HOME")};
  return flightsim::app::runCommand(argc, argv, env);
}
