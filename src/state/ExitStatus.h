#pragma once

#include <csignal>
#include <string_view>

// Every exit status the program gives, in one place: the hosts stop a run
// with them, the program returns them, the logbook names them and the help
// text lists them.
namespace flightsim::exitstatus {

// After any report (and a logbook or a debrief written).
inline constexpr int report = 0;
// No terminal to play on, a file not written, a practice start not reached,
// a card asked of a flight that never reached the approach.
inline constexpr int failed = 1;
// A bad option, a flight file refused.
inline constexpr int badOption = 2;
// The player quit with Escape and Y.
inline constexpr int quit = 3;

// A run stopped by a signal ends as the shell reports a death by it.
inline constexpr int signalBase = 128;
constexpr int ofSignal(int signal) {
  return signalBase + signal;
}
// The signal behind a status, or 0 when it is none.
constexpr int signalOf(int status) {
  return status > signalBase ? status - signalBase : 0;
}

inline constexpr int interrupt = ofSignal(SIGINT);    // Ctrl-C
inline constexpr int quitSignal = ofSignal(SIGQUIT);  // Ctrl-backslash
inline constexpr int terminate = ofSignal(SIGTERM);
// A hang-up, or a terminal (or an output) that is gone.
inline constexpr int hangup = ofSignal(SIGHUP);
// The --vt52 output pipe closed.
inline constexpr int brokenPipe = ofSignal(SIGPIPE);

struct Meaning {
  int status;
  // The help text's words after the number ("130 after Ctrl-C").
  std::string_view help;
  // The logbook's words for a run that ended so; "" for the statuses a
  // recorded flight never ends with.
  std::string_view logbook;
};

// In the order the help text lists them.
inline constexpr Meaning meanings[] = {
    {report, "after any report", ""},
    {quit, "after quitting with Escape and Y", "quit by the player"},
    {interrupt, "after Ctrl-C", "Ctrl-C"},
    {quitSignal, "after Ctrl-\\", "Ctrl-\\"},
    {terminate, "after SIGTERM", "terminated"},
    {hangup, "after a hang-up or a lost terminal", "hang-up or lost terminal"},
    {brokenPipe, "when the --vt52 output pipe closes", "broken pipe"},
    {badOption, "for a bad option or a flight file that cannot be flown", ""},
    {failed,
     "when there is no terminal to play on, a file cannot be written, the autopilot did not "
     "reach a practice start or a flight has no card",
     ""},
};

// The logbook's words for status, or "" when it has none of its own.
constexpr std::string_view logbookWords(int status) {
  for (const Meaning& m : meanings)
    if (m.status == status) return m.logbook;
  return {};
}

}  // namespace flightsim::exitstatus
