#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "recorder/Flight.h"
#include "state/Ending.h"

namespace flightsim {

// The events of a flight file, in the order they come within one pass.
enum class EventKind { takeover, key, answer, capture, touchdown, clock, score, end };

// The word each event's line begins with, by EventKind.
inline constexpr std::array<std::string_view, 8> eventWords = {
    "takeover", "key", "answer", "capture", "touchdown", "clock", "score", "end"};

constexpr std::string_view eventWord(EventKind kind) {
  return eventWords[static_cast<std::size_t>(kind)];
}

// One event line of a flight file; only the fields of its kind mean
// anything.
struct FlightEvent {
  EventKind kind = EventKind::key;
  std::uint64_t pass = 0;
  char key = 0;
  // The answer (its pass is the event's).
  RecordedAnswer answer;
  float frequency = 0;  // capture
  float along = 0;      // touchdown
  float cross = 0;
  float seconds = 0;  // clock
  int score = 0;      // score
  Ending ending;      // end
};

// An event of kind at pass, its other fields left to be set.
inline FlightEvent eventAt(EventKind kind, std::uint64_t pass) {
  FlightEvent e;
  e.kind = kind;
  e.pass = pass;
  return e;
}

// The event's line, with its line end.
std::string eventLine(const FlightEvent& event);

// The order of a flight's events: by pass; within a pass in the order of
// EventKind, one of each at most; after the touchdown or the clock (written
// once the run is over) only the lines that close the file. The reader and
// the writer keep one each, so what the one lets through the other takes.
class EventOrder {
 public:
  // Why an event of kind at pass cannot come next, or "".
  std::string refusal(EventKind kind, std::uint64_t pass) const;
  // The event came.
  void take(EventKind kind, std::uint64_t pass);

  bool any() const { return any_; }
  std::uint64_t lastPass() const { return lastPass_; }
  EventKind lastKind() const { return lastKind_; }

 private:
  bool any_ = false;
  std::uint64_t lastPass_ = 0;
  EventKind lastKind_ = EventKind::takeover;
  bool closed_ = false;
  EventKind closedKind_ = EventKind::touchdown;
};

// A flight's events one at a time, in the order of its file.
class FlightEvents {
 public:
  virtual ~FlightEvents() = default;
  // The next event, valid until the next call; nullptr after the last (or
  // where a file stops being readable: error() then says why).
  virtual const FlightEvent* next() = 0;
  virtual const std::string& error() const;
};

// The events of a flight read with its inputs, merged in file order: by
// pass, then by kind. The flight must outlive this.
class FlightEventsOf final : public FlightEvents {
 public:
  explicit FlightEventsOf(const Flight& flight) : flight_(flight) {}
  const FlightEvent* next() override;

 private:
  const Flight& flight_;
  std::size_t takeover_ = 0;
  std::size_t key_ = 0;
  std::size_t answer_ = 0;
  // The summary events already given: capture, touchdown, clock, score,
  // end.
  std::array<bool, 5> given_{};
  FlightEvent event_;
};

}  // namespace flightsim
