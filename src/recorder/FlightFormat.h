#pragma once

// The flight file: text, one event a line, each line ending with "\n".
//
//   flightsim-flight 2                 the format and its version (first line)
//   program VERSION                    the flightsim version that flew it
//   seed N                             the seed of the random source
//   pace SECONDS                       the pace it was flown at
//   start briefing | gate FREQ | final FREQ | demo FREQ
//                                      where the flight began: the player
//                                      at the briefing, the autopilot to a
//                                      practice start, or the autopilot's
//                                      demo flight to the approach FREQ
//   date YYYY-MM-DDTHH:MM:SS+HH:MM     when it began, local time (optional)
//   key PASS KEY                       the one key the game read at PASS
//   answer PASS frequency|radial VALUE|cancel
//                                      the typed answer of the key of PASS
//   takeover PASS                      the player's keys from PASS on
//   capture PASS FREQ                  the ILS took over, tuned to FREQ
//   touchdown PASS ALONG CROSS         the touchdown point of the report
//   clock PASS SECONDS                 the simulated clock at the end
//   score PASS SCORE                   the approach and landing card's
//                                      score (0 to 100), when it has one
//   end PASS ENDING                    how the run ended (the last line)
//
// ENDING: "report CODE" (0 to 10), "takeoff CODE" (1 tail strike, 2 off or
// past the runway), "abort" (the trim sequence), "quit" (the player ended
// the flight at the host's quit question, status 3), "interrupted STATUS"
// (the exit status of a signal or a lost terminal, 1 to 255).
//
// Every number is written and read with std::to_chars / std::from_chars, so
// the locale never changes it, and a float reads back as the same float.
//
// The version: a program refuses a file of a version it does not know at
// its first line, so every new kind of line takes a new version, and an
// older program then says the file is newer instead of calling its line an
// unknown event. Version 1 (flightsim 1.0 and 1.1) has no score line;
// version 2 (flightsim 1.2 on) brought it. This program writes version 2
// and reads both alike.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "posix/Printable.h"
#include "state/Phase.h"

namespace flightsim {

inline constexpr std::string_view flightMagic = "flightsim-flight";
// The version written; every version from the oldest to it is read.
inline constexpr int flightFormatVersion = 2;
inline constexpr int oldestFlightFormatVersion = 1;

constexpr bool readableFormatVersion(std::uint64_t version) {
  return version >= oldestFlightFormatVersion && version <= flightFormatVersion;
}

// "flightsim-flight 2": the first line of every flight file written.
std::string magicLine();
// Why a file of a version this program does not read is refused; version
// as the file has it.
std::string unreadableVersionReason(std::string_view version);
// Why a file is refused whose first line is not that.
std::string notFlightFileReason();
// Why a line longer than maxLineLength is refused.
std::string longLineReason();

// No line of a flight file is longer; a longer one is noise.
inline constexpr std::size_t maxLineLength = 256;
// The longest program version a header may carry.
inline constexpr std::size_t maxProgramLength = 64;

// The widths of the typed answers: what the cleared prompt cells leave.
inline constexpr int maxFrequencyChars = 7;
inline constexpr int maxRadialChars = 3;

// The simulated clock when the briefing ends (07:59:00): the flight time is
// counted from here.
inline constexpr float clockAtDeparture = 28740;
// The game's clock, for telling apart whose the passes' time was: the
// departure adds departureClockStep a pass; the flight phase starts at its
// own time (08:02:00) and adds flightClockStep a pass.
inline constexpr float clockAtFlightPhase = 28920;

// The longest pace a flight flies at, recorded or asked for: an hour a
// pass. Anything longer is no pace but noise.
inline constexpr double maxPace = 3600;
constexpr bool validPace(double seconds) {
  return seconds >= 0 && seconds <= maxPace;
}

enum class StartPoint { briefing, gate, final, demo };
enum class AnswerKind { frequency, radial };

// When a flight began, as the local clock showed it, with its offset from
// UTC.
struct StartTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int offsetMinutes = 0;

  // Seconds since 1970-01-01 00:00:00 UTC.
  std::int64_t epochSeconds() const;
  bool operator==(const StartTime&) const = default;
};

// The local time of a moment (the time zone of the process).
StartTime localStartTime(std::time_t when);

// "2026-12-01T16:03:22+01:00"
std::string formatStartTime(const StartTime& t);
std::optional<StartTime> parseStartTime(std::string_view text);

struct FlightHeader {
  // The version of the file read; a writer writes flightFormatVersion
  // whatever this says.
  int format = flightFormatVersion;
  std::string program;
  std::uint64_t seed = 0;
  double pace = 0.5;
  StartPoint start = StartPoint::briefing;
  // The approach of a practice start (gate or final) or a demo; 0 from the
  // briefing.
  float approach = 0;
  std::optional<StartTime> date;
  bool operator==(const FlightHeader&) const = default;
};

// Number text, independent of the locale. Floats are written in their
// shortest form that reads back to the same float.
void appendUnsigned(std::string& out, std::uint64_t v);
void appendFloat(std::string& out, float v);
void appendDouble(std::string& out, double v);
std::optional<std::uint64_t> parseUnsigned(std::string_view text);
// Finite values only.
std::optional<float> parseFloat(std::string_view text);
std::optional<double> parseDouble(std::string_view text);

// The typed answer exactly as the line input takes it: a sign, digits and
// one point, at most the width of its prompt.
bool validAnswerText(AnswerKind kind, std::string_view text);
int answerWidth(AnswerKind kind);

// A text for a typed answer that reads back as the same float, in as few
// characters as the value allows: what to record when only the value of an
// answer is known.
std::string answerText(float value);

// A key the game can read: one printable character (the arrow keys arrive as
// their digits already).
constexpr bool validKey(char c) {
  return c >= 0x20 && c <= 0x7e;
}

}  // namespace flightsim
