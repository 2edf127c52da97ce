/*
 * Sends messages to standard error and results to standard output, and turns a failed write into
 * exit status 1.
 */
#include "app/Output.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "posix/Descriptor.h"

namespace flightsim::app {

void say(std::string_view message) {
  std::string line = "flightsim: ";
  line += message;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

bool writeOut(std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written && !std::ferror(stdout);
}

int printText(std::string_view text, std::string_view what) {
  // Cleared so that an errno left by an earlier call is not given as the reason.
  errno = 0;
  if (writeOut(text)) return 0;
  const int err = errno;
  say("cannot write the " + std::string(what) + ": " + (err != 0 ? errnoText(err) : "write error"));
  return 1;
}

}  // namespace flightsim::app
