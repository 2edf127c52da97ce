/*
 * Provides the parts that fly a recorded flight again: for a practice start an autopilot that
 * flies to the starting point, then the file's keys. The header's start and approach frequency
 * decide whether there is an autopilot. After the run, wentDifferently compares the pass it
 * reached with the recorded hand-over.
 */
#include "replay/FlightParts.h"

namespace flightsim {

std::optional<autopilot::PracticePoint> practicePoint(StartPoint start) {
  switch (start) {
    case StartPoint::gate:
      return autopilot::PracticePoint::gate;
    case StartPoint::final:
      return autopilot::PracticePoint::final;
    case StartPoint::briefing:
    case StartPoint::demo:
      break;
  }
  // These starts have no autopilot part: the file's keys fly from the first pass.
  return std::nullopt;
}

std::optional<autopilot::ApproachChart> practiceApproach(const FlightHeader& header) {
  if (!practicePoint(header.start)) return std::nullopt;
  return autopilot::approachFor(header.approach);
}

std::string cannotFlyStart(const FlightHeader& h) {
  // Empty means the start can be flown, either because it needs no autopilot or because its
  // approach is known.
  if (!practicePoint(h.start) || practiceApproach(h)) return {};
  std::string start(startPointName(h.start));
  start += ' ';
  appendFloat(start, h.approach);
  return "begins at a practice start (\"start " + start +
         "\") for a frequency with no approach: the autopilot cannot fly the part before it";
}

FlightParts::FlightParts(const Flight& flight) : flight_(flight), file_(flight) {
  addPilot();
}

FlightParts::FlightParts(const Flight& flight, FlightEvents& events)
    : flight_(flight), file_(flight, events) {
  addPilot();
}

void FlightParts::addPilot() {
  const auto& flight = flight_;
  const auto point = practicePoint(flight.header.start);
  const auto chart = practiceApproach(flight.header);
  if (point && chart)
    pilot_.emplace(*chart, autopilot::FlightPlan{}, autopilot::PilotKeys::practice(*point));
}

void FlightParts::addTo(ReplayConsole& replay) {
  // The pilot goes in ahead of the file, whose flies has no lower bound and would accept the
  // opening passes too.
  if (pilot_) replay.addPart(*pilot_);
  replay.addPart(file_);
}

std::string FlightParts::wentDifferently() const {
  if (!pilot_) return {};
  std::string where(startPointName(flight_.header.start) == "gate" ? "the gate" : "final");
  where += " of ";
  appendFloat(where, flight_.header.approach);
  const std::optional<std::uint64_t> reached = pilot_->reachedAt();
  if (!reached) return "the autopilot did not reach " + where;
  // Without a take-over in the file there is no pass to compare. Reaching the point at pass 210
  // with the first take-over at 214 is reported, and equal passes give an empty text.
  if (flight_.takeoverCount > 0 && flight_.firstTakeover != *reached) {
    std::string why = "the autopilot reached " + where + " at pass ";
    appendUnsigned(why, *reached);
    why += ", the recording hands over at pass ";
    appendUnsigned(why, flight_.firstTakeover);
    return why;
  }
  return {};
}

}  // namespace flightsim
