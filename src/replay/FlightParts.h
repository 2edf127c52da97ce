#pragma once

#include <optional>
#include <string>

#include "autopilot/Approaches.h"
#include "autopilot/PilotKeys.h"
#include "recorder/Flight.h"
#include "replay/FileKeys.h"
#include "replay/ReplayConsole.h"

namespace flightsim {

// The practice point of a start, nothing for a flight from the briefing or
// a demo.
std::optional<autopilot::PracticePoint> practicePoint(StartPoint start);

// The approach a flight file's practice start flies to; nothing when it
// starts at the briefing or in a demo, or when its frequency has none.
std::optional<autopilot::ApproachChart> practiceApproach(const FlightHeader& header);

// Why this program cannot fly a flight of this header, or "": a practice
// start needs the autopilot to fly the part before it, to an approach it
// knows. The rule every reader of flight files applies (StartRule).
std::string cannotFlyStart(const FlightHeader& header);

// The parts that fly a flight file again. A practice start begins with the
// autopilot flying unseen to the point, as it did when the flight was flown
// (the file holds the keys from there on); every other flight is the file's
// keys alone. The flight must have been read with its inputs and outlive
// this.
class FlightParts {
 public:
  explicit FlightParts(const Flight& flight);
  // A flight read without its inputs, and its events from the start of its
  // file; both must outlive this.
  FlightParts(const Flight& flight, FlightEvents& events);
  FlightParts(const FlightParts&) = delete;
  FlightParts& operator=(const FlightParts&) = delete;

  void addTo(ReplayConsole& replay);

  const FileKeys& file() const { return file_; }
  // The autopilot's part of a practice start; nullptr for any other flight.
  const autopilot::PilotKeys* pilot() const { return pilot_ ? &*pilot_ : nullptr; }

  // After the run: how the way to a practice point went otherwise than
  // recorded (the point never reached, or reached at another pass than the
  // file's hand-over), or "" when it went as recorded.
  std::string wentDifferently() const;

 private:
  void addPilot();

  const Flight& flight_;
  std::optional<autopilot::PilotKeys> pilot_;
  FileKeys file_;
};

}  // namespace flightsim
