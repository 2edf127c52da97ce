/*
 * Holds the fallback number conversions to the results of the C++ library's own to_chars and
 * from_chars. For writing, each form is applied to a list of awkward floats and a sweep of bit
 * patterns, with both signs, and the texts must be equal. For reading, the error code, the place
 * where reading stopped and the bits of the value must agree. The library serves as the reference,
 * so the test needs one that has both functions for floats.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>

#include "state/FloatChars.h"

namespace flightsim {
namespace {

// The C library's way (the WebAssembly build's, whose C++ library has no
// floating-point to_chars) gives the C++ library's text for every form the
// program uses, across the floats it meets and the awkward ones.
std::string viaStd(float v, std::chars_format fmt, bool shortest, int precision) {
  // The longest text needed is 1e-45 in fixed form: "0.", 44 zeros and a 1, or 48 characters with
  // a minus sign. 128 is ample.
  char buf[128];
  const auto r = shortest
                     ? (static_cast<int>(fmt) == 0 ? std::to_chars(buf, buf + sizeof buf, v)
                                                   : std::to_chars(buf, buf + sizeof buf, v, fmt))
                     : std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
  return std::string(buf, r.ptr);
}

std::string viaFallback(float v, std::chars_format fmt, bool shortest, int precision) {
  char buf[128];
  const auto r = fallback::toChars(buf, buf + sizeof buf, v, true, fmt, shortest, precision);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

struct Form {
  const char* name;
  std::chars_format fmt;
  bool shortest;
  int precision;
};

constexpr Form forms[] = {
    {"shortest", static_cast<std::chars_format>(0), true, 0},
    {"fixed shortest", std::chars_format::fixed, true, 0},
    {"scientific shortest", std::chars_format::scientific, true, 0},
    {"general shortest", std::chars_format::general, true, 0},
    {"fixed 0", std::chars_format::fixed, false, 0},
    {"fixed 1", std::chars_format::fixed, false, 1},
    {"general 7", std::chars_format::general, false, 7},
};

TEST(FloatChars, TheFallbackWritesWhatTheLibraryWrites) {
  std::vector<float> values = {0.0f,   -0.0f,         1.0f,       0.5f,        0.05f,
                               112.5f, -3.25f,        75901.f,    1.19921875f, 1e-5f,
                               1e-45f, 3.4028235e38f, 16777216.f, 123456789.f, 1e7f,
                               2.5f,   0.15f,         -0.05f,     999999.94f,  65536.0f};
  // A sweep of bit patterns over the game's range of magnitudes.
  for (std::uint32_t bits = 0x38000000u; bits < 0x4e000000u; bits += 0x0013579bu)
    values.push_back(std::bit_cast<float>(bits));
  // The sweep runs from 2^-15 to just under 2^29 in about 290 steps. Turning the sign of each
  // value also covers both zeros.
  for (const Form& f : forms)
    for (float v : values)
      for (float s : {v, -v})
        ASSERT_EQ(viaFallback(s, f.fmt, f.shortest, f.precision),
                  viaStd(s, f.fmt, f.shortest, f.precision))
            << f.name << " of bits " << std::hex << std::bit_cast<std::uint32_t>(s);
}

TEST(FloatChars, TheFallbackReadsWhatTheLibraryReads) {
  struct Case {
    const char* text;
    std::chars_format fmt;
  };
  const Case cases[] = {
      {"112.5", std::chars_format::fixed},
      {"-0.05", std::chars_format::fixed},
      {".5", std::chars_format::fixed},
      {"5.", std::chars_format::fixed},
      {"1e5", std::chars_format::fixed},
      {"1e5", std::chars_format::general},
      {"1e+5x", std::chars_format::general},
      {"1e", std::chars_format::general},
      {"+1", std::chars_format::general},
      {" 1", std::chars_format::general},
      {".", std::chars_format::general},
      {"-", std::chars_format::fixed},
      {"1e99", std::chars_format::general},
      {"inf", std::chars_format::general},
      {"0.1000000015", std::chars_format::general},
      {"3.4028236e38", std::chars_format::general},
      {"123abc", std::chars_format::fixed},
      {"", std::chars_format::general},
  };
  for (const Case& c : cases) {
    const std::string t = c.text;
    // from_chars leaves its target alone on failure, so a keeps -7. b is likewise assigned only on
    // success.
    float a = -7, b = -7;
    const auto ra = std::from_chars(t.data(), t.data() + t.size(), a, c.fmt);
    double wide = -7;
    // The result is a double, but the range must be judged as a float's: 1e99 and 3.4028236e38 fit
    // a double and are too large for a float.
    const auto rb = fallback::fromChars(t.data(), t.data() + t.size(), wide, true, c.fmt);
    if (rb.ec == std::errc()) b = static_cast<float>(wide);
    EXPECT_EQ(rb.ec, ra.ec) << '"' << t << '"';
    // The offset shows how much was taken: "1e5" stops after 1 character in fixed form and after 3
    // in general form, and "1e" stops after 1. It is 0 when nothing matches.
    EXPECT_EQ(rb.ptr - t.data(), ra.ptr - t.data()) << '"' << t << '"';
    if (ra.ec == std::errc()) {
      // Comparing bits tells -0 from 0 and allows no rounding difference.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(b), std::bit_cast<std::uint32_t>(a))
          << '"' << t << '"';
    }
  }
}

}  // namespace
}  // namespace flightsim
