/*
 * Serves one fixed sequence of labels and numbers, front to back. Each read takes the item under a
 * single position and moves it on by one, so callers must ask in the order of the table and with
 * the reader that matches the item. Adding, dropping or moving an item shifts what every later
 * read returns.
 */
#include "state/ConstantData.h"

#include <array>

namespace flightsim {
namespace {

// An item fills one member and leaves the other empty or 0, so the wrong reader gets that blank
// and still uses the item up.
struct Item {
  std::string_view label;
  float number;
};

constexpr Item L(std::string_view s) {
  return {s, 0};
}
constexpr Item N(float n) {
  return {{}, n};
}

constexpr std::array kItems = {
    // labelBlockA
    L("FUEL"), L("LBS"), L("%"), L("VHF"), L("MHZ"), L("TRUST"), L("MAX"), L("IDLE"), L("REV"),
    L("PITCH"), L(" +"), L(" -"), L("DEG"), L("FLAPS"), L("UP"), L("DWN"), L("WHEELS"), L("UP"),
    L("MID"), L("DOWN"), L("COMPASS"), L("AIRSPEED"), L("KTS"), L(" VERT"), L("SPEED"), L("FPM"),
    L("ALTITUDE"), L("FEET"), L("CLOCK"),
    // stripeGeometryBlock: stripeStartCol, then stripeWidth
    N(37), N(35), N(32), N(30), N(27), N(25), N(22), N(20), N(17), N(15), N(12), N(10), N(7), N(5),
    N(6), N(11), N(16), N(21), N(26), N(31), N(36), N(41), N(46), N(51), N(56), N(61), N(66), N(71),
    // labelBlockB
    L("FUEL"), L("LBS"), L("%"), L("VHF"), L("MHZ"), L("THRUST"), L("MAX"), L("IDLE"), L("REV"),
    L("PITCH"), L(" +"), L(" -"), L("DEG"), L("FLAPS"), L("UP"), L("DWN"), L("WHEELS"), L("UP"),
    L("MID"), L("DOWN"), L("COMPASS"), L("AIRSPEED"), L("KTS"), L(" VERT"), L("SPEED"), L("FPM"),
    L("ALTITUDE"), L("FEET"), L("CLOCK"), L("BRAKE"), L("SET"), L("REL")};

}  // namespace

std::string_view ConstantData::readLabel() {
  if (pos_ >= kItems.size()) return {};
  return kItems[pos_++].label;
}

float ConstantData::readNumber() {
  if (pos_ >= kItems.size()) return 0;
  return kItems[pos_++].number;
}

}  // namespace flightsim
