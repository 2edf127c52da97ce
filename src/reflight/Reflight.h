#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "card/Card.h"
#include "debrief/PassSample.h"
#include "recorder/Flight.h"
#include "recorder/FlightEvents.h"
#include "state/Ending.h"

namespace flightsim::reflight {

// Each pass keeps a sample: past this many the picture and the table would
// run to hundreds of megabytes.
inline constexpr std::uint64_t maxReflownPasses = 500000;

// A recorded flight flown again without a terminal, a sample a pass: what
// the debrief draws and tables and the card grades.
struct Reflown {
  // Why it was not flown (a flight of more than maxReflownPasses); all the
  // rest is then empty.
  std::string refusal;
  // The samples, the marks, the end.
  debrief::FlightRecord record;
  Ending ending;
  // The file's keys ran out before the game ended (a flight cut short).
  bool ranOut = false;
  // The approach and landing card; nothing when the flight never reached
  // the approach.
  std::optional<card::Card> card;
  // How it flew otherwise than recorded, or "".
  std::string warning;
};

// Flies flight again unseen. events: its keys and answers read as it flies,
// from the start of its file (nullptr: those kept in flight, read with its
// inputs); they must be the flight's. name: how the flight is called in what
// is said of it.
Reflown reflyFlight(const Flight& flight, FlightEvents* events, std::string_view name);

}  // namespace flightsim::reflight
