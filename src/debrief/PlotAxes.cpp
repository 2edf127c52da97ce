#include "debrief/PlotAxes.h"

#include <algorithm>
#include <cmath>

namespace flightsim::debrief {

namespace {

// The largest power of ten not above raw (positive and finite), by IEEE
// products and one quotient rather than the C library's log10 and pow, whose
// last bits differ between libraries: the axes' digits are the same
// everywhere. 10^k is exact up to 10^22 and 1/10^k correctly rounded.
double powerOfTenBelow(double raw) {
  double p = 1;
  if (raw >= 1) {
    while (p * 10 <= raw) p *= 10;
    return p;
  }
  while (1 / p > raw) p *= 10;
  return 1 / p;
}

}  // namespace

std::vector<double> TickRange::ticks() const {
  std::vector<double> out;
  if (!(step > 0)) return out;
  const long long n = std::llround((hi - lo) / step);
  for (long long i = 0; i <= n && i <= 1000; ++i) out.push_back(lo + static_cast<double>(i) * step);
  return out;
}

TickRange niceRange(double lo, double hi, int count) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {0, 1, 1};
  if (hi < lo) std::swap(lo, hi);
  if (hi - lo < 1e-9) {
    lo -= 1;
    hi += 1;
  }
  const double raw = (hi - lo) / (count < 1 ? 1 : count);
  const double power = powerOfTenBelow(raw);
  double step = power * 10;
  for (const double m : {1.0, 2.0, 5.0}) {
    if (raw <= m * power) {
      step = m * power;
      break;
    }
  }
  return {std::floor(lo / step) * step, std::ceil(hi / step) * step, step};
}

double ClockSegment::x(double t) const {
  return t1 == t0 ? x0 : x0 + (t - t0) * (x1 - x0) / (t1 - t0);
}

std::vector<double> ClockSegment::ticks(double minSpacingPx) const {
  std::vector<double> out;
  const double span = t1 - t0;
  const double width = x1 - x0;
  if (!(span > 0) || !(width > 0) || !std::isfinite(span)) {
    out.push_back(t0);
    return out;
  }
  double step = 3600;
  for (const double s : {10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0, 900.0, 1800.0, 3600.0}) {
    if (s * width / span >= minSpacingPx) {
      step = s;
      break;
    }
  }
  // Doubled hours beyond that.
  while (step * width / span < minSpacingPx) step *= 2;
  for (double t = std::ceil(t0 / step) * step; t <= t1 + 1e-6; t += step) out.push_back(t);
  return out;
}

void AlongMap::add(double along, double x) {
  if (!std::isfinite(along) || !std::isfinite(x)) return;
  if (!points_.empty() && !(along < points_.back().along)) return;
  points_.push_back({along, x});
}

std::optional<double> AlongMap::x(double along) const {
  if (empty() || !std::isfinite(along)) return std::nullopt;
  if (along > points_.front().along || along < points_.back().along) return std::nullopt;
  // The first point not farther out than along; along lies between it and
  // the one before.
  const auto at = std::lower_bound(points_.begin(), points_.end(), along,
                                   [](const Point& p, double a) { return p.along > a; });
  if (at == points_.begin()) return at->x;
  const Point& p0 = *(at - 1);
  return p0.x + (along - p0.along) * (at->x - p0.x) / (at->along - p0.along);
}

}  // namespace flightsim::debrief
