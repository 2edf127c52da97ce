#pragma once

#include <string_view>

#include "autopilot/PanelReading.h"
#include "flight/Rhumb.h"

namespace flightsim::autopilot {

// (-180, 180] and [0, 360).
float wrap180(float degrees);
float wrap360(float degrees);

// Where a position lies against a line through a point along a course: the
// distance still to go to the point along the line (negative once past it)
// and the distance to the right of the line, both in nm.
struct LineOffset {
  float toGo = 0;
  float right = 0;
  float distance = 0;  // straight to the point
};
LineOffset offsetFromLine(Position at, Position point, float course);

// The wind found by comparing where the Omega readout says the aircraft went
// with where its heading and airspeed alone would have taken it. Only level
// flight counts: the winds change with height, so a change of altitude starts
// the comparison afresh.
class WindEstimate {
 public:
  // One reading of the panel; the pass that follows it flies with the
  // heading, airspeed and pitch shown now.
  void observe(const FlightView& v);
  bool known() const { return known_; }
  float east() const { return east_; }    // knots the wind blows toward the east
  float north() const { return north_; }  // ... toward the north

 private:
  bool started_ = false;
  float altitude_ = 0;
  Position start_{};
  float airEast_ = 0;  // nm the air vector alone has flown since start_
  float airNorth_ = 0;
  int passes_ = 0;
  bool known_ = false;
  float east_ = 0;
  float north_ = 0;
};

// The heading that makes good the track against the wind, at the horizontal
// airspeed.
float headingForTrack(float track, float airspeed, const WindEstimate& wind);

// The rudder key that turns onto the heading in the fewest passes the
// rudder's turn rates allow (1, 10, 20 or 30 degrees a pass, one step of the
// rudder a key), ending there with the rudder centred and never passing it;
// "" when the rudder is already where it should be.
std::string_view rudderKeyToward(float heading, float current, int rudder);

}  // namespace flightsim::autopilot
