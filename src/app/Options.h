#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "autopilot/Plan.h"
#include "flight/NavDatabase.h"
#include "state/ExitStatus.h"

namespace flightsim::app {

enum class Mode { play, demo, practice, replay, logbook, debrief, card, help, version };

struct Options {
  Mode mode = Mode::play;
  std::optional<std::uint64_t> seed;
  // Seconds per pass; a replay's default is the pace it was flown at.
  std::optional<double> pace;
  bool vt52 = false;
  // Where the flight is recorded (a replay: the flight taken over from it).
  std::optional<std::string> record;
  bool noRecord = false;
  // The flight file of --replay, --debrief and --card, or "last".
  std::string flight;
  bool csv = false;
  // --logbook --long: a second line a flight.
  bool logbookLong = false;
  // --logbook --verify: every flight flown again, its score line checked.
  bool verify = false;
  std::optional<std::string> output;
  // --replay --from and --until: a pass number or an event's name, found in
  // the flight when it is loaded.
  std::optional<std::string> from;
  std::optional<std::string> until;
  // --start: where the player takes over from the autopilot.
  autopilot::PracticePoint start = autopilot::PracticePoint::final;
  // --approach: the frequency of a station with an approach.
  float approach = defaultApproach;
  // --debrief --compare: earlier flights at the same approach, or "best".
  std::vector<std::string> compare;
  // --challenge: the seed of the day, from the briefing.
  bool challenge = false;
  // --approach was given (--logbook lists only that approach's flights).
  bool approachGiven = false;
};

// Seconds per pass of a new flight when --pace is not given.
inline constexpr double defaultPace = 0.5;

// The options, or nothing with the reason they are wrong.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);

// The pace of a new flight, and of a replay of one flown at recorded.
double flightPace(const Options& options);
double replayPace(const Options& options, double recorded);

std::string usageText();
std::string_view versionText();

// The program's version, as flight files record it.
std::string_view programVersion();

}  // namespace flightsim::app
