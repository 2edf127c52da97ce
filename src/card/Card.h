#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "debrief/PassSample.h"

namespace flightsim::card {

// The limits the card grades against, each with its reason in the README
// ("The approach and landing card"). They fit this aircraft: passes of about
// three seconds, an airspeed that follows the thrust lever and the pitch at
// once, a flare that sinks at 300 ft/min at IDLE and 1,800 ft/min otherwise.

// The gates, in feet above the runway (the altitude here is the height).
inline constexpr float upperGateFeet = 1000;
inline constexpr float lowerGateFeet = 500;
// One dot of a cross-pointer needle is half its full deflection: the
// localizer's full deflection is 7 columns of a quarter degree, the glide
// slope's 3 rows of a quarter degree.
inline constexpr float localizerDotDeg = 0.875f;
inline constexpr float glideDotDeg = 0.375f;
inline constexpr float glidePathDeg = 2.82471f;
// The approach speed of the aircraft configured for landing: flaps and
// wheels down, the lever at IDLE and the nose 3 degrees down, which holds
// the glide path (the airspeed law gives (800 - 600 + 2 x 3) / 3 + 20 kt).
// The next notch of thrust gives 122 kt: too fast.
inline constexpr float approachSpeedKnots = 89;
inline constexpr float speedBelowKnots = 5;
inline constexpr float speedAboveKnots = 10;
inline constexpr float maxSinkFpm = 1000;
// Thrust steady: the lever's spread over the last passes before a gate.
inline constexpr float maxLeverSpread = 2;
inline constexpr float leverWindowSec = 30;
// The flare: begun between these heights (the game itself fails one begun
// above 80 ft).
inline constexpr float flareLowestFeet = 30;
inline constexpr float flareHighestFeet = 80;
// The touchdown.
inline constexpr float smoothSinkFpm = 360;
inline constexpr float hardSinkFpm = 600;
inline constexpr float zoneStartFeet = 500;  // past the threshold
inline constexpr float zoneEndFeet = 3000;
inline constexpr float maxCentreLineFeet = 40;
// Around the approach speed: the IDLE flare loses about 3 kt.
inline constexpr float touchdownBelowKnots = 10;
inline constexpr float touchdownAboveKnots = 5;
// The runway: its threshold in the runway frame (feet before the glide-path
// origin) and its length; the roll-out must stop on it.
inline constexpr float runwayThresholdAlong = 750;
inline constexpr float runwayLengthFeet = 10500;

// A flight that ended in an accident report scores no more than this,
// whatever went well before it.
inline constexpr int accidentScoreCap = 40;

// The weights of the score; they add up to 100.
// A gate's weight is shared among its items in percent: the needles and the
// configuration most, since each alone makes an approach unsafe; the thrust
// takes the rest.
inline constexpr int upperGateWeight = 20;
inline constexpr int lowerGateWeight = 30;
inline constexpr int flareWeight = 10;
inline constexpr int sinkWeight = 15;
inline constexpr int zoneWeight = 10;
inline constexpr int centreWeight = 8;
inline constexpr int touchdownSpeedWeight = 2;
inline constexpr int stopWeight = 3;
inline constexpr int reverseWeight = 2;
inline constexpr int localizerShare = 20;
inline constexpr int glideShare = 20;
inline constexpr int configShare = 20;
inline constexpr int speedShare = 15;
inline constexpr int sinkShare = 15;

// One line of the card: what was measured, against what, and whether it
// holds.
struct Criterion {
  std::string section;  // "1000 ft", "500 ft", "flare", "touchdown", "roll-out", "missed"
  std::string name;
  std::string value;  // as measured, with its unit; "-" when not measured
  std::string limit;
  bool held = false;
  int weight = 0;  // the points it is worth
  int points = 0;  // the points it earned
  // A failure that outweighs everything else (a crash at the contact).
  bool decisive = false;
};

struct Gate {
  bool reached = false;
  bool stable = false;
  std::int32_t pass = 0;  // the sample the gate was judged at
  float along = 0;        // where: feet from the glide-path origin
  float altitude = 0;
};

struct Card {
  int score = 0;
  Gate upper;
  Gate lower;
  std::string upperVerdict;  // "stable", "unstable", "-"
  std::string lowerVerdict;
  std::string touchdownVerdict;  // "smooth", "firm", "hard", "long", ... or "-"
  // A missed approach: signalled, and whether the approach called for it.
  bool missed = false;
  bool missedJustified = false;
  std::vector<Criterion> items;

  // The item that lost the most points; nullptr when none lost any.
  const Criterion* worst() const;
};

// The card of a flight that reached the approach; nothing for any other.
std::optional<Card> gradeFlight(const debrief::FlightRecord& record);

// The whole card, a line a criterion, each line ending with a line end.
std::string cardText(const Card& card);

// The one or two lines after a flight: the score and the worst item.
std::string cardSummary(const Card& card);

// The card as a table for a spreadsheet: a header line, then the score and
// the verdicts, then one row a criterion (section, criterion, value, limit,
// verdict, points, weight); fields with a comma or a quote are quoted.
std::string cardCsv(const Card& card);

}  // namespace flightsim::card
