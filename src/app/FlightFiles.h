#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"
#include "app/Output.h"
#include "posix/Descriptor.h"
#include "recorder/Flight.h"
#include "recorder/FlightReader.h"
#include "recorder/FlightWriter.h"

namespace flightsim::app {

// Where flights are kept, from the environment; empty with error when
// neither XDG_STATE_HOME nor HOME gives a place, or when the directories
// there are not the user's own.
std::filesystem::path flightsDir(const Environment& env, std::string& error);

// Where a flight is recorded, settled before the terminal is taken.
struct RecordTarget {
  enum class Kind { none, file, directory };
  Kind kind = Kind::none;
  std::filesystem::path path;
  // Why there is no flights directory: the flight goes unrecorded, and this
  // is said after it.
  std::string problem;
};

// The target the options ask for; nothing, with error, when --record names
// a file that exists (a flight is never recorded over another file).
std::optional<RecordTarget> recordTarget(const Options& options, const Environment& env,
                                         std::string& error);

// A new flight's header: this program, the seed and the pace, where it
// starts (from the briefing unless said otherwise), dated now.
FlightHeader newFlightHeader(std::uint64_t seed, double pace,
                             StartPoint start = StartPoint::briefing, float approach = 0);

// A writer for the target: off, with the reason in failure(), when nothing
// can be recorded; off without one when nothing is to be.
FlightWriter openWriter(const RecordTarget& target, const FlightHeader& header);

// The message for a writer's failure, or for a target without a place.
std::string recordingProblem(const RecordTarget& target, const FlightWriter& writer);

// A flight file checked whole for a replay or a debrief, and kept open:
// its keys are read from it as they are flown (events()).
struct LoadedFlight {
  std::filesystem::path path;
  std::string name;  // the path as printed
  // What the file holds, without its keys and answers.
  Flight flight;
  Descriptor file;
  ReadOptions options;
  // Said before the flight flies: a torn last line, another version.
  std::vector<std::string> warnings;
};

// FILE, or "last" for the most recent flight, read and checked; nothing,
// with error (the file's name, the line and what is wrong, or why this
// program cannot fly it), when it is refused. Reads only.
// maxPass: refuse a flight of more passes, too long for `tooLongFor`, as
// soon as the reading comes to one (0: any length).
std::optional<LoadedFlight> loadFlight(std::string_view file, const Environment& env,
                                       std::string& error, std::uint64_t maxPass = 0,
                                       std::string_view tooLongFor = {});

// The events of a loaded flight from the start of its file.
std::unique_ptr<FlightStream> flightEvents(const LoadedFlight& loaded);

}  // namespace flightsim::app
