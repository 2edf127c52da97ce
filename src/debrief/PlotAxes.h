#pragma once

#include <optional>
#include <string>
#include <vector>

namespace flightsim::debrief {

// A rectangle of the picture, in pixels.
struct Box {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  double right() const { return x + w; }
  double bottom() const { return y + h; }
};

// Maps a value range onto a pixel range (either may run backwards).
struct LinearScale {
  double d0 = 0;
  double d1 = 1;
  double r0 = 0;
  double r1 = 1;
  double operator()(double v) const {
    return d1 == d0 ? (r0 + r1) / 2 : r0 + (v - d0) * (r1 - r0) / (d1 - d0);
  }
};

// A range widened to whole steps of 1, 2 or 5 times a power of ten, with
// about count steps.
struct TickRange {
  double lo = 0;
  double hi = 1;
  double step = 1;
  std::vector<double> ticks() const;
};
TickRange niceRange(double lo, double hi, int count);

// The clock axis of the profiles. The departure and the flight each run on
// their own clock (the flight's starts at 08:02:00 whatever the departure
// took), so each phase gets a segment of its own with a break between.
struct ClockSegment {
  double t0 = 0;
  double t1 = 0;
  double x0 = 0;
  double x1 = 0;
  double x(double t) const;
  // Tick times in whole steps of 10 s to an hour.
  std::vector<double> ticks(double minSpacingPx) const;
};

// Places on an axis by the distance along the final: from the points a
// flight passed in order (feet along, then the place it was drawn at), each
// kept only when nearer the runway than all before it, so that a stop or a
// step back cannot fold the map. Between two points the place runs in
// proportion to the distance; beyond the first or the last there is none.
class AlongMap {
 public:
  void add(double along, double x);
  std::optional<double> x(double along) const;
  bool empty() const { return points_.size() < 2; }

 private:
  struct Point {
    double along;
    double x;
  };
  std::vector<Point> points_;  // along falling
};

}  // namespace flightsim::debrief
