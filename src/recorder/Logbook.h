#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recorder/FlightReader.h"
#include "state/Ending.h"

namespace flightsim {

// One file of the flights directory.
struct LogbookEntry {
  std::string name;  // the file's name in the directory, as it is
  ReadResult read;   // read without its keys and answers
  // When the file was made, in nanoseconds since 1970, where the file
  // system keeps it: the flight's start to the sub-second.
  std::optional<std::int64_t> created;
  // The score of its approach and landing card; nothing for a flight that
  // has none (or a logbook read without scores).
  std::optional<int> score;
  // The score its file's score line gives, when it has one; read with
  // verify, a file whose line disagrees with what it flies is flagged.
  std::optional<int> recorded;
  bool disagrees = false;
  // The best score of its approach in the listing.
  bool best = false;
};

// The card's score of the flight file at path (read whole and re-flown),
// or nothing when it has none.
using ScoreRule = std::optional<int> (*)(const std::filesystem::path& path);

// Newest first: by the recorded start time, within its second by when the
// file was made, then by the number a clash of names gave it.
bool newerFlight(const LogbookEntry& a, const LogbookEntry& b);

struct Logbook {
  std::filesystem::path directory;
  // Newest first (newerFlight), then the undated ones by name.
  std::vector<LogbookEntry> entries;
  // The directory could not be listed (one that does not exist simply has
  // no flights).
  std::string error;
};

// Reads every file of the directory (dot files and the debrief's pictures
// and tables, *.svg and *.csv, aside), each checked whole, none re-flown.
// startRule: the files this program cannot fly are listed as refused, as a
// replay refuses them.
// scoreRule: the score of each flight that reached an approach and whose
// file has no score line (with verify, of every such flight, each checked
// against its line).
Logbook readLogbook(const std::filesystem::path& dir, std::string_view programVersion = {},
                    StartRule startRule = nullptr, ScoreRule scoreRule = nullptr,
                    bool verify = false);

// Only the flights captured by the approach at freq (the others left out).
void keepApproach(Logbook& book, float freq);

// Marks the best score of each approach (the newest of equal ones).
void markBest(Logbook& book);

// The listing as printed: a title line, a header and one row a flight of at
// most 80 columns, or the line that says there are none. With longForm,
// each row is followed by one of the file's name, the seed, the approach
// flown, the touchdown point and the whole of how it ended.
// The rows end with the totals (logbookTotals).
std::string logbookText(const Logbook& book, bool longForm = false);

// The totals of a listing: the flights, the damaged ones apart, the
// landings and the flight time; then, for each approach, the attempts, the
// best score and the last.
std::string logbookTotals(const Logbook& book);

// The header of the rows.
std::string logbookHeader();

// One flight's row: when it started, where, whether it was taken over, the
// player's own simulated flight time and the autopilot's, and how it ended
// (cut to fit). A damaged file's row says so and why.
std::string logbookLine(const LogbookEntry& entry);

// The second line of the long form.
std::string logbookDetails(const LogbookEntry& entry);

// The simulated time of a flight, the player's and the autopilot's (a
// demo's, the unseen way to a practice start, a replayed part before a
// take-over), in whole seconds; nothing when the file has no clock.
struct FlightTimes {
  double player = 0;
  double autopilot = 0;
};
std::optional<FlightTimes> flightTimes(const Flight& flight);

// How a run ended, in words: the report's title, or the interruption and
// its status.
std::string endingText(const Ending& ending);

// How a flight file says its flight ended: endingText of its end line, or
// that it has none (the recording was cut short).
std::string endText(const Flight& flight);

// The most recent flight of the directory ("last"); empty, with error set,
// when there is none.
std::filesystem::path lastFlight(const std::filesystem::path& dir, std::string& error);

}  // namespace flightsim
