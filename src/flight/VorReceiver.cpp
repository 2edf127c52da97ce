#include "flight/VorReceiver.h"

#include <cmath>

#include "flight/Rhumb.h"

namespace flightsim {

namespace {

const NavStation* findStation(const Tables& tables, float freq) {
  if (freq == 0.0f) return nullptr;
  // Exact equality of single-precision numbers, as the table holds them.
  for (const NavStation& s : tables.navStations) {
    if (s.navFreq == freq) return &s;
  }
  return nullptr;
}

void notReceived(FlightState& fs) {
  fs.vorFlag.assign("OUT ");
  fs.dmeDist = 999.9f;
  fs.flag(Flag::autoRadial) = 0;
}

float foldDeviation(float d) {
  if (d > 180.0f) {
    d = d - 360.0f;
  } else if (d < -180.0f) {
    d = d + 360.0f;
  }
  return d;
}

void gateTest(FlightState& fs, float radial, float dist) {
  if (dist > 12.0f || dist < 10.0f || fs.altitude > 4000.0f) {
    fs.markerLamp = 0;
    return;
  }
  // Once inside, the gate is held over a wider band; it does not wrap
  // through north.
  const float halfWidth = fs.is(Flag::gateHeld) ? 9.0f : 2.5f;
  if (fs.gateRadial - halfWidth <= radial && radial <= fs.gateRadial + halfWidth) {
    fs.flag(Flag::gateHeld) = 1;
    fs.markerLamp = 1;
  } else {
    fs.markerLamp = 0;
  }
}

void needle(FlightState& fs, float radial) {
  float d = foldDeviation(radial - fs.vorRadial);
  float side = -1.0f;
  if (std::fabs(d) > 90.0f) {
    fs.vorFlag.assign(" TO ");
    float reciprocal = fs.vorRadial + 180.0f;
    if (reciprocal >= 360.0f) reciprocal = reciprocal - 360.0f;
    d = foldDeviation(radial - reciprocal);
    side = 1.0f;
  } else {
    fs.vorFlag.assign("FROM");
  }
  // One column per whole degree, the fraction cut toward zero; beyond five
  // the needle is pinned one column outside the scale.
  fs.vorNeedleCol = 40.0f + side * std::trunc(d);
  if (fs.vorNeedleCol < 35.0f) {
    fs.vorNeedleCol = 34.0f;
  } else if (fs.vorNeedleCol > 45.0f) {
    fs.vorNeedleCol = 46.0f;
  }
}

}  // namespace

bool vorReceiver(FlightState& fs, const Tables& tables) {
  const NavStation* station = findStation(tables, fs.vorFreq);
  if (station == nullptr) {
    notReceived(fs);
    return false;
  }
  fs.gateRadial = station->navCourseA;
  fs.finalCourse = station->navCourseB;
  const CourseDistance cd =
      courseAndDistance(station->navLat, station->navLong, fs.latitude, fs.longitude);
  // Written so that a distance that is not a number is not received either.
  if (!(cd.distance <= 300.0f)) {
    notReceived(fs);
    return false;
  }
  float radial = cd.course;
  if (radial >= 360.0f) radial = radial - 360.0f;
  if (fs.is(Flag::autoRadial)) {
    fs.vorRadial = radial;
    fs.flag(Flag::autoRadial) = 0;
  }
  gateTest(fs, radial, cd.distance);
  needle(fs, radial);
  fs.dmeDist = cd.distance;

  if (fs.markerLamp == 0.0f) {
    fs.flag(Flag::gateHeld) = 0;
    return true;
  }
  if (fs.heading > fs.finalCourse + 1.0f || fs.heading < fs.finalCourse - 1.0f ||
      fs.rudder != 0.0f) {
    return true;
  }
  fs.flag(Flag::gateHeld) = 0;
  fs.flag(Flag::approachMode) = 1;
  notReceived(fs);
  return true;
}

}  // namespace flightsim
