/*
 * Turns floats, integers and clock times into text appended to the caller's string. appendExact
 * keeps the full value of a float, while appendRounded shortens a number for display and writes
 * "0" for one that is not finite, so its result is always a number.
 */
#include "debrief/NumberText.h"

#include <charconv>
#include <cmath>

#include "console/Clock.h"
#include "state/FloatChars.h"

namespace flightsim::debrief {

void appendExact(std::string& out, float value) {
  if (!std::isfinite(value)) return;
  // A negative zero is no different quantity: "0", never "-0".
  if (value == 0) value = 0;
  // Fixed notation: the shortest round trip without an exponent. The widest
  // float in plain decimal (the smallest subnormal) is under 60 characters.
  char buf[64];
  const auto res = floatToChars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  out.append(buf, res.ptr);
}

void appendRounded(std::string& out, double value, int decimals) {
  if (!std::isfinite(value)) {
    out.push_back('0');
    return;
  }
  // The largest double has 309 digits before the point, which leaves room here for a sign and
  // dozens of decimals.
  char buf[400];
  const auto res = floatToChars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (res.ec != std::errc{}) {
    out.push_back('0');
    return;
  }
  char* end = res.ptr;
  char* point = buf;
  while (point < end && *point != '.') ++point;
  // Zeros are cut only behind a point, so "100" stays whole while "3.00" shrinks to "3." and then
  // to "3".
  if (point < end) {
    while (end[-1] == '0') --end;
    if (end == point + 1) end = point;
  }
  // -0.04 to one decimal is "-0.0", which the trimming has made "-0" by now.
  if (end - buf == 2 && buf[0] == '-' && buf[1] == '0') {
    out.push_back('0');
    return;
  }
  out.append(buf, end);
}

void appendInt(std::string& out, long long value) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

void appendClock(std::string& out, float clockSec) {
  // The clock value packs its parts as decimal digits: 93005 is 09:30:05. A negative or NaN time
  // fails the comparison and shows 00:00:00.
  const int hhmmss = clockSec >= 0 ? clockValue(clockSec) : 0;
  const int hours = hhmmss / 10000;
  const int minutes = hhmmss / 100 % 100;
  const int seconds = hhmmss % 100;
  const auto two = [&out](int v) {
    out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
  };
  // two() writes just the last two digits, so longer hours need appendInt.
  if (hours >= 100)
    appendInt(out, hours);
  else
    two(hours);
  out.push_back(':');
  two(minutes);
  out.push_back(':');
  two(seconds);
}

void appendUnsigned(std::string& out, unsigned long long value) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

std::string clockText(float clockSec) {
  std::string out;
  appendClock(out, clockSec);
  return out;
}

}  // namespace flightsim::debrief
