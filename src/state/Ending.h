#pragma once

namespace flightsim {

// How a run ended, handed up to main, which turns it into the exit status.
struct Ending {
  enum class Kind {
    takeoffFailure,  // code: 1 tail strike, 2 off or past the runway
    trimAbort,       // the trim sequence was not completed below 1200 feet
    outcome,         // code: the outcome report 0 to 10
    interrupted,     // code: the status the host asked for (128 + signal)
  };
  Kind kind = Kind::outcome;
  int code = 0;

  static Ending takeoffFailure(int c) { return {Kind::takeoffFailure, c}; }
  static Ending trimAbort() { return {Kind::trimAbort, 0}; }
  static Ending outcome(int c) { return {Kind::outcome, c}; }
  static Ending interrupted(int status) { return {Kind::interrupted, status}; }

  // 0 after any report; the host's status after an interruption.
  int exitStatus() const { return kind == Kind::interrupted ? code : 0; }
  bool operator==(const Ending&) const = default;
};

}  // namespace flightsim
