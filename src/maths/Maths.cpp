#include "maths/Maths.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// Each function computes its value as a double-double (a pair of doubles whose
// sum carries about 100 bits): the argument is reduced exactly, the series are
// summed with their leading terms as pairs, so that the value is good to
// about 2^-55 of itself or better, and the pair is rounded to float with one
// rounding. Only +, -, *, / and sqrt are used, each correctly rounded by IEEE
// 754 and kept in the written order by -ffp-contract=off, so the result does
// not depend on the compiler or the C library. A float argument whose value
// lay nearer the middle of two floats than that would need an exception;
// comparing every float argument with GNU MPFR (tools/check-maths) found
// none for any of the six functions (the nearest, about 10^-9 of a float's
// last place, are in tests/maths/functions_test.cpp).
namespace flightsim::maths {

namespace {

__extension__ typedef unsigned __int128 U128;
__extension__ typedef __int128 I128;

struct DD {
  double hi;
  double lo;
};

// a + b exactly, for any a and b.
DD twoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  const double err = (a - (s - bb)) + (b - bb);
  return {s, err};
}

// a + b exactly, for |a| >= |b|.
DD fastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// Splits a into two halves of 26 bits (Veltkamp), so that their products are
// exact.
DD split(double a) {
  const double c = 134217729.0 * a;
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// a * b exactly (Dekker), without a fused multiply-add.
DD twoProd(double a, double b) {
  const double p = a * b;
  const DD as = split(a);
  const DD bs = split(b);
  const double err = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, err};
}

DD add(DD a, DD b) {
  const DD s = twoSum(a.hi, b.hi);
  return fastTwoSum(s.hi, s.lo + a.lo + b.lo);
}

DD mul(DD a, DD b) {
  const DD p = twoProd(a.hi, b.hi);
  return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

DD div(DD a, DD b) {
  const double q = a.hi / b.hi;
  const DD p = twoProd(q, b.hi);
  const double r = (((a.hi - p.hi) - p.lo) + a.lo) - q * b.lo;
  return fastTwoSum(q, r / b.hi);
}

DD negate(DD a) {
  return {-a.hi, -a.lo};
}

// 2^k for k in the normal range of double.
double pow2(int k) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(1023 + k) << 52);
}

// Rounds hi + lo to float with a single rounding: hi is first rounded to odd
// (its last bit set when lo says the exact sum lies beyond it), which makes
// the hardware's rounding of the 53-bit value to 24 bits that of the exact
// sum.
float roundToFloat(DD v) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(v.hi);
  if (v.lo != 0.0 && (bits & 1) == 0) {
    if ((v.lo > 0.0) == (v.hi > 0.0)) {
      ++bits;
    } else {
      --bits;
    }
  }
  return static_cast<float>(std::bit_cast<double>(bits));
}

float withSign(float v, std::uint32_t sign) {
  return std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) ^ sign);
}

constexpr std::uint32_t signBit = 0x80000000u;
constexpr std::uint32_t infBits = 0x7f800000u;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// pi/2 as a sum of two doubles.
constexpr DD halfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// ---- Sine and cosine ------------------------------------------------------

constexpr double factorial(int n) {
  return n <= 1 ? 1.0 : n * factorial(n - 1);
}

// The Taylor coefficients of sine (odd n) and cosine (even n), by index n:
// (-1)^floor(n/2) / n!, made when compiling.
constexpr std::array<double, 21> taylor = [] {
  std::array<double, 21> c{};
  for (std::size_t n = 0; n < c.size(); ++n) {
    c[n] = ((n / 2) % 2 == 0 ? 1.0 : -1.0) / factorial(static_cast<int>(n));
  }
  return c;
}();

// Bits of 2/pi, 64 to a word, after one word of the zeros above the point.
constexpr std::uint64_t twoOverPi[] = {
    0,
    0xa2f9836e4e441529ULL,
    0xfc2757d1f534ddc0ULL,
    0xdb6295993c439041ULL,
    0xfe5163abdebbc561ULL,
    0xb7246e3a424dd2e0ULL,
    0x06492eea09d1921cULL,
};

struct Reduced {
  unsigned quadrant;  // of the argument, modulo 4
  DD y;               // argument - quadrant * pi/2, in [-pi/4, pi/4]
};

// Reduces a positive finite float exactly (Payne and Hanek): x * 2/pi modulo
// 4 from a 128-bit window of the bits of 2/pi, wide enough for every float.
Reduced reduce(float x) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  const int exponent = static_cast<int>(bits >> 23);
  const std::uint64_t mantissa = (bits & 0x7fffffu) | 0x800000u;
  // x = mantissa * 2^e; the bits of 2/pi from weight 2^(1-e) on decide
  // x * 2/pi modulo 4. Bit g of the table has weight 2^(63-g).
  const int e = exponent - 150;
  const int g = e + 62;
  const int word = g / 64;
  const int shift = g % 64;
  U128 window = (static_cast<U128>(twoOverPi[word]) << 64) | twoOverPi[word + 1];
  if (shift != 0) {
    window = (window << shift) | (twoOverPi[word + 2] >> (64 - shift));
  }
  // mantissa * window / 2^126 is x * 2/pi modulo 4.
  const U128 product = window * mantissa;
  unsigned quadrant = static_cast<unsigned>(product >> 126);
  const I128 fraction = static_cast<I128>(product << 2);  // in [-1/2, 1/2) * 2^128
  if (fraction < 0) ++quadrant;
  U128 magnitude = fraction < 0 ? -static_cast<U128>(fraction) : static_cast<U128>(fraction);
  if (magnitude == 0) return {quadrant & 3, {0.0, 0.0}};
  const auto top = static_cast<std::uint64_t>(magnitude >> 64);
  const int zeros = top != 0 ? std::countl_zero(top)
                             : 64 + std::countl_zero(static_cast<std::uint64_t>(magnitude));
  magnitude <<= zeros;
  const auto h = static_cast<std::uint64_t>(magnitude >> 64);
  const auto l = static_cast<std::uint64_t>(magnitude);
  const double fhi = static_cast<double>(h >> 11) * pow2(-53 - zeros);
  const double flo = static_cast<double>(((h & 0x7ff) << 42) | (l >> 22)) * pow2(-106 - zeros);
  DD y = mul({fhi, flo}, halfPi);
  if (fraction < 0) y = negate(y);
  return {quadrant & 3, y};
}

// Sine and cosine of y in [-pi/4, pi/4] by their Taylor series (the first
// omitted terms are below 2^-62 of the values).
DD sinKernel(DD y) {
  const DD y2 = mul(y, y);
  const double z = y2.hi;
  double s = taylor[19];
  for (std::size_t n = 17; n >= 5; n -= 2) s = taylor[n] + z * s;
  // sin y = y - y^3/6 + y^5 s
  const DD y3 = mul(y2, y);
  const DD sixth = div(y3, {-6.0, 0.0});
  return add(y, add(sixth, {y3.hi * z * s, 0.0}));
}

DD cosKernel(DD y) {
  const DD y2 = mul(y, y);
  const double z = y2.hi;
  double c = taylor[20];
  for (std::size_t n = 18; n >= 6; n -= 2) c = taylor[n] + z * c;
  // cos y = 1 - y^2/2 + y^4/24 + y^6 c
  const DD y4 = mul(y2, y2);
  const DD half = {-0.5 * y2.hi, -0.5 * y2.lo};
  return add({1.0, 0.0}, add(half, add(div(y4, {24.0, 0.0}), {y4.hi * z * c, 0.0})));
}

// A positive finite float as a quadrant and the rest.
Reduced reduced(float ax) {
  if (ax < 0.78125f) return {0, {ax, 0.0}};
  return reduce(ax);
}

// 1/n, made when compiling: the Taylor coefficients of atan and atanh.
constexpr std::array<double, 26> reciprocals = [] {
  std::array<double, 26> r{};
  for (std::size_t n = 1; n < r.size(); ++n) r[n] = 1.0 / static_cast<double>(n);
  return r;
}();

// ---- Arc tangent ----------------------------------------------------------

// atan(k/8) for k = 0 to 8, as sums of two doubles.
constexpr DD atanEighths[] = {
    {0.0, 0.0},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// atan t for t in [0, 1]: atan(k/8) + atan(u), u = (t - k/8) / (1 + t k/8),
// |u| <= 1/16, by the Taylor series of atan u (the first omitted term is
// below 2^-66 of the value).
DD atanKernel(DD t) {
  const int k = static_cast<int>(t.hi * 8.0 + 0.5);
  const double c = k / 8.0;
  DD u = t;
  if (k != 0) {
    const DD num = fastTwoSum(t.hi - c, t.lo);  // t.hi - c is exact (Sterbenz)
    const DD ct = twoProd(c, t.hi);
    const DD den = add({1.0, 0.0}, {ct.hi, ct.lo + c * t.lo});
    u = div(num, den);
  }
  const double z = u.hi * u.hi;
  double p = reciprocals[17];
  for (std::size_t n = 15; n >= 3; n -= 2)
    p = ((n / 2) % 2 == 0 ? reciprocals[n] : -reciprocals[n]) + z * p;
  // atan u = u + u^3 p, p = -1/3 + ...
  const DD r = fastTwoSum(u.hi, u.lo + u.hi * z * p);
  return add(atanEighths[k], r);
}

// atan of a positive float or of a positive double-double.
DD atanPositive(DD t) {
  if (t.hi <= 1.0) return atanKernel(t);
  // pi/2 - atan(1/t)
  return add(halfPi, negate(atanKernel(div({1.0, 0.0}, t))));
}

// ---- Logarithm ------------------------------------------------------------

constexpr DD ln2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};

}  // namespace

float sin(float x) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  const std::uint32_t sign = bits & signBit;
  const std::uint32_t abits = bits & ~signBit;
  if (abits >= infBits) return nan;
  const Reduced r = reduced(std::bit_cast<float>(abits));
  const DD v = (r.quadrant & 1) == 0 ? sinKernel(r.y) : cosKernel(r.y);
  return withSign(roundToFloat(r.quadrant >= 2 ? negate(v) : v), sign);
}

float cos(float x) {
  const std::uint32_t abits = std::bit_cast<std::uint32_t>(x) & ~signBit;
  if (abits >= infBits) return nan;
  const Reduced r = reduced(std::bit_cast<float>(abits));
  const DD v = (r.quadrant & 1) == 0 ? cosKernel(r.y) : sinKernel(r.y);
  return roundToFloat(r.quadrant == 1 || r.quadrant == 2 ? negate(v) : v);
}

float tan(float x) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  const std::uint32_t sign = bits & signBit;
  const std::uint32_t abits = bits & ~signBit;
  if (abits >= infBits) return nan;
  const Reduced r = reduced(std::bit_cast<float>(abits));
  const DD s = sinKernel(r.y);
  const DD c = cosKernel(r.y);
  const DD v = (r.quadrant & 1) == 0 ? div(s, c) : negate(div(c, s));
  return withSign(roundToFloat(v), sign);
}

float atan(float x) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  const std::uint32_t sign = bits & signBit;
  const std::uint32_t abits = bits & ~signBit;
  if (abits > infBits) return nan;
  if (abits == infBits) return withSign(roundToFloat(halfPi), sign);
  return withSign(roundToFloat(atanPositive({std::bit_cast<float>(abits), 0.0})), sign);
}

float asin(float x) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  const std::uint32_t sign = bits & signBit;
  const std::uint32_t abits = bits & ~signBit;
  if (abits > 0x3f800000u) return nan;  // NaN, or beyond 1
  const double a = std::bit_cast<float>(abits);
  // asin a = atan(a / sqrt(1 - a^2)); 1 - a^2 is exact as a pair, and the
  // quotient is kept at most 1 by taking its reciprocal past 1/sqrt(2).
  const DD w = twoSum(1.0, -(a * a));
  const double sh = std::sqrt(w.hi);
  DD s = {sh, 0.0};
  if (sh != 0.0) {
    const DD sq = twoProd(sh, sh);
    s = fastTwoSum(sh, (((w.hi - sq.hi) - sq.lo) + w.lo) / (2.0 * sh));
  }
  DD v;
  if (a <= 0.70703125) {
    v = atanKernel(div({a, 0.0}, s));
  } else {
    v = add(halfPi, negate(atanKernel(div(s, {a, 0.0}))));
  }
  return withSign(roundToFloat(v), sign);
}

float log(float x) {
  std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  if (bits == 0 || bits == signBit) return -std::numeric_limits<float>::infinity();
  if (bits > signBit) return nan;  // below zero, or a negative NaN
  if (bits >= infBits) return x;   // infinity, or NaN
  int e = 0;
  if (bits < 0x00800000u) {  // subnormal: scale by 2^25
    bits = std::bit_cast<std::uint32_t>(x * 33554432.0f);
    e = -25;
  }
  e += static_cast<int>(bits >> 23) - 127;
  // x = 2^e m, m in [sqrt(1/2), sqrt(2))
  std::uint32_t mbits = (bits & 0x7fffffu) | 0x3f800000u;
  if (mbits > 0x3fb504f3u) {
    mbits -= 0x00800000u;
    ++e;
  }
  const double m = std::bit_cast<float>(mbits);
  // log m = 2 atanh s, s = (m - 1) / (m + 1), |s| < 0.172; m - 1 and m + 1 are
  // exact.
  const DD s = div({m - 1.0, 0.0}, {m + 1.0, 0.0});
  const double z = s.hi * s.hi;
  double p = reciprocals[25];
  for (std::size_t n = 23; n >= 3; n -= 2) p = reciprocals[n] + z * p;
  // log m = 2s + 2 s^3 p, p = 1/3 + ...
  const DD logm = fastTwoSum(2.0 * s.hi, 2.0 * s.lo + 2.0 * s.hi * z * p);
  const DD ep = twoProd(static_cast<double>(e), ln2.hi);
  const DD v = add({ep.hi, ep.lo + e * ln2.lo}, logm);
  return roundToFloat(v);
}

}  // namespace flightsim::maths
