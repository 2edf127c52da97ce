#pragma once

#include "autopilot/PanelReading.h"
#include "flight/Approach.h"

namespace flightsim::autopilot {

// Where the aircraft is on the approach, worked out from the panel as a
// pilot would: the approach begins at the outer marker on the centre line,
// the distance flown follows from the airspeed and heading shown each pass,
// and the needles, the altitude and the mark under the runway picture bound
// where it can be. The crosswind is the steady drift that fits them all.
//
// Every estimate is an interval that holds the truth; each reading narrows
// it.
class IlsTracker {
 public:
  // The first pass of the approach: nothing flown yet.
  explicit IlsTracker(float finalCourse) : finalCourse_(finalCourse) {}

  // A reading after one more pass of the approach.
  void observe(const FlightView& v);

  // Bounds that hold the truth, and their middles.
  struct Range {
    float lo;
    float hi;
    float mid() const { return (lo + hi) / 2; }
  };
  int passes() const { return passes_; }
  // Feet to the glide-path origin.
  Range along() const { return {alongLo_, alongHi_}; }
  // Feet right of the centre line.
  Range cross() const { return {crossLo_, crossHi_}; }
  // The crosswind's drift, feet a pass to the right.
  Range drift() const { return {driftLo_, driftHi_}; }
  // Whether it has seen the touchdown (and stopped tracking).
  bool grounded() const { return grounded_; }

 private:
  void observeCross(float lo, float hi);

  float finalCourse_;
  int passes_ = 0;
  float alongLo_ = approachStartAlongFt;
  float alongHi_ = approachStartAlongFt;
  // The sum of the cross-track steps that the headings flown account for.
  float steeredLo_ = 0;
  float steeredHi_ = 0;
  float crossLo_ = 0;
  float crossHi_ = 0;
  // A crosswind of the briefing's 15 knots at most drifts 76 feet a pass.
  float driftLo_ = -80;
  float driftHi_ = 80;
  bool grounded_ = false;
};

}  // namespace flightsim::autopilot
