#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "recorder/Flight.h"
#include "recorder/FlightEvents.h"

namespace flightsim {

// Why this program cannot fly a flight of this header (a practice start it
// has no approach for), or "".
using StartRule = std::string (*)(const FlightHeader& header);

// Checks and takes the lines of a flight file one by one, in order. It does
// no I/O, so the reader, the writer (which checks each header with it, and
// keeps the events' order with the same EventOrder) and the tests share the
// same rules:
//   - the header lines in their order, then the events;
//   - the events in pass order; within a pass in the order of EventKind; at
//     most one of each a pass, and at most one capture, touchdown, clock and
//     end a flight;
//   - an answer right after the V (frequency) or R (radial) key of its pass;
//   - nothing after the end.
class FlightParser {
 public:
  // keepInputs: keep each key and answer (a replay needs them; a listing
  // only counts them).
  explicit FlightParser(bool keepInputs = true) : keepInputs_(keepInputs) {}

  // Refuses any event of a pass after maxPass, saying it is too long for
  // `what` (0: no limit).
  void limitPasses(std::uint64_t maxPass, std::string_view what) {
    maxPass_ = maxPass;
    tooLongFor_ = what;
  }
  // Refuses a header this program cannot fly (nullptr: none refused).
  void startRule(StartRule rule) { startRule_ = rule; }

  // One whole line, without its line end. False when it is refused; error()
  // then says why. After a refusal every further line is refused too.
  bool line(std::string_view text);

  // The file ends here: false when its header is incomplete.
  bool finish();

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  std::uint64_t lines() const { return lines_; }
  bool headerComplete() const { return stage_ >= Stage::date; }

  // The event of the line just taken; nullptr when it was a header line.
  const FlightEvent* event() const { return hasEvent_ ? &event_ : nullptr; }

  const Flight& flight() const { return flight_; }
  Flight& flight() { return flight_; }

 private:
  enum class Stage { magic, program, seed, pace, start, date, events, ended };

  bool refuse(std::string why);
  bool header(std::string_view text);
  bool event(std::string_view text);
  bool order(EventKind kind, std::uint64_t pass);
  bool keyEvent(std::string_view rest);
  bool answerEvent(std::string_view rest);
  void take(const FlightEvent& e);

  bool keepInputs_;
  std::uint64_t maxPass_ = 0;
  std::string_view tooLongFor_;
  StartRule startRule_ = nullptr;
  FlightEvent event_;
  bool hasEvent_ = false;
  Stage stage_ = Stage::magic;
  std::uint64_t lines_ = 0;
  std::string error_;
  Flight flight_;

  EventOrder order_;
  // The key of the line just before, when that line was a key.
  bool keyJustBefore_ = false;
  char lastKey_ = 0;
};

}  // namespace flightsim
