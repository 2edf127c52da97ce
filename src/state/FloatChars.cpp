/*
 * Converts floating-point numbers to text and back. The public overloads go straight to the C++
 * library where it has these conversions, and otherwise to the fallback pair. There, writing finds
 * the digits with printf, lays them out and copies the text into the caller's range; reading first
 * scans the range for the longest acceptable number and only then hands that piece to strtof or
 * strtod. A float travels through the fallback as a double, with isFloat keeping its own precision
 * in force.
 */
#include "state/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <version>

namespace flightsim {
namespace fallback {
namespace {

// The C library's printf of one number into out; its length.
int print(std::string& out, const char* format, int precision, double value) {
  // Enough for most numbers; a large one in fixed form is longer (1e300 has 301 digits), so the
  // length snprintf reports then sizes a second, exact print.
  char small[128];
  const int n = std::snprintf(small, sizeof small, format, precision, value);
  if (n < 0) return 0;
  if (n < static_cast<int>(sizeof small)) {
    out.assign(small, static_cast<std::size_t>(n));
  } else {
    // One more than the length, for the terminating null snprintf writes; the second resize drops
    // it again.
    out.resize(static_cast<std::size_t>(n) + 1);
    std::snprintf(out.data(), out.size(), format, precision, value);
    out.resize(static_cast<std::size_t>(n));
  }
  return n;
}

// Copies all of text or nothing. No terminating null is added, so the returned pointer is the only
// mark of where the text ends.
std::to_chars_result put(char* first, char* last, const std::string& text) {
  if (static_cast<std::size_t>(last - first) < text.size())
    return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

// A float must be compared as a float: "1e-01" reads back as 0.1f through strtof, but not as the
// double that 0.1f widens to.
bool readsBack(const char* text, double value, bool isFloat) {
  if (isFloat) return std::strtof(text, nullptr) == static_cast<float>(value);
  return std::strtod(text, nullptr) == value;
}

// The fewest significant digits that read back as value (not zero, finite
// and positive), and the decimal exponent of the first.
void shortestDigits(double value, bool isFloat, std::string& digits, int& exponent) {
  // 9 significant digits identify any float and 17 any double, so the last round needs no check.
  const int most = isFloat ? 9 : 17;
  std::string text;
  for (int p = 1; p <= most; ++p) {
    print(text, "%.*e", p - 1, value);
    if (p == most || readsBack(text.c_str(), value, isFloat)) break;
  }
  // The text looks like "1.25e+02": the digits stand before the e, and atoi takes the sign and
  // leading zero after it, giving 2.
  const std::size_t e = text.find('e');
  exponent = std::atoi(text.c_str() + e + 1);
  digits.clear();
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits.push_back(text[i]);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Places the decimal point by the exponent of the first digit. Digits "125" give "125" for
// exponent 2, "1.25" for 0 and "0.00125" for -3.
std::string fixedText(double value, const std::string& digits, int exponent) {
  const int n = static_cast<int>(digits.size());
  std::string out;
  // No digit falls behind the point. Padding the shortest digits with zeros would differ for large
  // values: the double nearest 1e23 is written 99999999999999991611392.
  if (exponent >= n - 1) {
    // A whole number: its exact digits, as the C++ libraries write it.
    print(out, "%.*f", 0, value);
    return out;
  }
  if (exponent >= 0) {
    out = digits;
    out.insert(static_cast<std::size_t>(exponent) + 1, 1, '.');
    return out;
  }
  out = "0.";
  out.append(static_cast<std::size_t>(-exponent - 1), '0');
  out += digits;
  return out;
}

// Digits "125" with exponent 2 give "1.25e+02", and "5" with -7 gives "5e-07". The exponent has at
// least two digits, as printf writes it.
std::string scientificText(const std::string& digits, int exponent) {
  std::string out(1, digits.front());
  if (digits.size() > 1) {
    out.push_back('.');
    out.append(digits, 1);
  }
  out.append(exponent < 0 ? "e-" : "e+");
  const int e = exponent < 0 ? -exponent : exponent;
  if (e < 10) out.push_back('0');
  out += std::to_string(e);
  return out;
}

}  // namespace

// With shortest set, precision is ignored and isFloat decides how many digits are needed; without
// it, precision rules and isFloat plays no part, since widening a float to double is exact.
std::to_chars_result toChars(char* first, char* last, double value, bool isFloat,
                             std::chars_format fmt, bool shortest, int precision) {
  std::string text;
  if (std::isnan(value)) return put(first, last, std::signbit(value) ? "-nan" : "nan");
  if (std::isinf(value)) return put(first, last, value < 0 ? "-inf" : "inf");
  if (!shortest) {
    if (precision < 0) precision = 6;
    const char* format = fmt == std::chars_format::fixed        ? "%.*f"
                         : fmt == std::chars_format::scientific ? "%.*e"
                         : fmt == std::chars_format::hex        ? "%.*a"
                                                                : "%.*g";
    print(text, format, precision, value);
    // printf's hex form carries a 0x that to_chars leaves out. It is searched for because a minus
    // sign may stand before it.
    if (fmt == std::chars_format::hex) {
      const std::size_t x = text.find("0x");
      if (x != std::string::npos) text.erase(x, 2);
    }
    return put(first, last, text);
  }
  // The sign is taken off here and put back at the end, so the helpers see only positive numbers.
  // signbit also catches negative zero, which becomes "-0".
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  // Zero must not reach shortestDigits, which expects a nonzero value.
  if (magnitude == 0) {
    text = fmt == std::chars_format::scientific ? "0e+00" : "0";
  } else if (fmt == std::chars_format::hex) {
    print(text, "%.*a", isFloat ? 6 : 13, magnitude);
    text.erase(0, 2);
  } else {
    std::string digits;
    int exponent = 0;
    shortestDigits(magnitude, isFloat, digits, exponent);
    if (fmt == std::chars_format::fixed) {
      text = fixedText(magnitude, digits, exponent);
    } else if (fmt == std::chars_format::scientific) {
      text = scientificText(digits, exponent);
    } else if (fmt == std::chars_format::general) {
      // As printf's %g chooses at its default precision of 6, with the
      // shortest digits (the C++ libraries' choice).
      text = exponent < -4 || exponent >= 6 ? scientificText(digits, exponent)
                                            : fixedText(magnitude, digits, exponent);
    } else {
      // Neither asked for: the shorter, fixed when they tie.
      std::string fixed = fixedText(magnitude, digits, exponent);
      std::string scientific = scientificText(digits, exponent);
      // 10000 ties with "1e+04" at five characters and stays fixed; 100000 is longer than "1e+05"
      // and turns scientific.
      text = fixed.size() <= scientific.size() ? std::move(fixed) : std::move(scientific);
    }
  }
  if (negative) text.insert(0, 1, '-');
  return put(first, last, text);
}

// Sets value only on success. The scan is done by hand because strtod would also accept leading
// spaces and a plus sign, which from_chars refuses.
std::from_chars_result fromChars(const char* first, const char* last, double& value, bool isFloat,
                                 std::chars_format fmt) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  // Tells whether the text at p starts with w in either case. Setting bit 0x20 lowers a letter, so
  // w itself must be in lower case.
  const auto word = [&](const char* w) {
    const std::size_t n = std::strlen(w);
    if (static_cast<std::size_t>(last - p) < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if ((p[i] | 0x20) != w[i]) return false;
    return true;
  };
  const bool negative = p != first;
  if (word("infinity") || word("inf")) {
    // "inf" also matches the start of "infinity", so the longer word is tried again to step over
    // all of it.
    p += word("infinity") ? 8 : 3;
    value = negative ? -HUGE_VAL : HUGE_VAL;
    return {p, std::errc()};
  }
  if (word("nan")) {
    value = negative ? -NAN : NAN;
    return {p + 3, std::errc()};
  }
  // Counts digits on both sides of the point, so "5." and ".5" are numbers while "." or a lone "-"
  // is not.
  int digits = 0;
  while (p < last && *p >= '0' && *p <= '9') ++p, ++digits;
  if (p < last && *p == '.') {
    ++p;
    while (p < last && *p >= '0' && *p <= '9') ++p, ++digits;
  }
  if (digits == 0) return {first, std::errc::invalid_argument};
  const bool exponentTaken = fmt != std::chars_format::fixed;
  bool exponentSeen = false;
  // In fixed format the e is not part of the number: "1e5" reads as 1 and the result points at the
  // e.
  if (exponentTaken && p < last && (*p == 'e' || *p == 'E')) {
    // Looks ahead with its own pointer, so an e without digits is not consumed: "2e+" reads as 2
    // and stops before the e.
    const char* e = p + 1;
    if (e < last && (*e == '+' || *e == '-')) ++e;
    if (e < last && *e >= '0' && *e <= '9') {
      while (e < last && *e >= '0' && *e <= '9') ++e;
      p = e;
      exponentSeen = true;
    }
  }
  if (fmt == std::chars_format::scientific && !exponentSeen)
    return {first, std::errc::invalid_argument};
  // strtof and strtod need a terminating null, which the caller's range may lack; the copy also
  // keeps them from reading past the scanned part.
  const std::string text(first, p);
  // The C functions set errno on a range error but do not clear it on success.
  errno = 0;
  const double v = isFloat ? static_cast<double>(std::strtof(text.c_str(), nullptr))
                           : std::strtod(text.c_str(), nullptr);
  // ERANGE may also come with a tiny but nonzero result, which is kept. Only overflow to infinity
  // or underflow to zero is an error, so "1e39" fails as a float yet reads as a double.
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return {p, std::errc::result_out_of_range};
  value = v;
  return {p, std::errc()};
}

}  // namespace fallback

#if defined(__cpp_lib_to_chars)

// The overload must match the argument's type: 0.1f gives "0.1", while the same value widened to
// double gives "0.10000000149011612".
std::to_chars_result floatToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
std::to_chars_result floatToChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}
std::to_chars_result floatToChars(char* first, char* last, float value, std::chars_format fmt) {
  return std::to_chars(first, last, value, fmt);
}
std::to_chars_result floatToChars(char* first, char* last, double value, std::chars_format fmt) {
  return std::to_chars(first, last, value, fmt);
}
std::to_chars_result floatToChars(char* first, char* last, float value, std::chars_format fmt,
                                  int precision) {
  return std::to_chars(first, last, value, fmt, precision);
}
std::to_chars_result floatToChars(char* first, char* last, double value, std::chars_format fmt,
                                  int precision) {
  return std::to_chars(first, last, value, fmt, precision);
}
std::from_chars_result floatFromChars(const char* first, const char* last, float& value,
                                      std::chars_format fmt) {
  return std::from_chars(first, last, value, fmt);
}
std::from_chars_result floatFromChars(const char* first, const char* last, double& value,
                                      std::chars_format fmt) {
  return std::from_chars(first, last, value, fmt);
}

#else

namespace {
// Neither fixed nor scientific asked for: the plain shortest form.
constexpr auto plain = static_cast<std::chars_format>(0);
}  // namespace

// plain equals none of the named formats, so toChars picks the shorter of fixed and scientific;
// the final 0 is an unused precision.
std::to_chars_result floatToChars(char* first, char* last, float value) {
  return fallback::toChars(first, last, value, true, plain, true, 0);
}
std::to_chars_result floatToChars(char* first, char* last, double value) {
  return fallback::toChars(first, last, value, false, plain, true, 0);
}
std::to_chars_result floatToChars(char* first, char* last, float value, std::chars_format fmt) {
  return fallback::toChars(first, last, value, true, fmt, true, 0);
}
std::to_chars_result floatToChars(char* first, char* last, double value, std::chars_format fmt) {
  return fallback::toChars(first, last, value, false, fmt, true, 0);
}
// Passing false for shortest makes precision count, even when it is 0.
std::to_chars_result floatToChars(char* first, char* last, float value, std::chars_format fmt,
                                  int precision) {
  return fallback::toChars(first, last, value, true, fmt, false, precision);
}
std::to_chars_result floatToChars(char* first, char* last, double value, std::chars_format fmt,
                                  int precision) {
  return fallback::toChars(first, last, value, false, fmt, false, precision);
}
std::from_chars_result floatFromChars(const char* first, const char* last, float& value,
                                      std::chars_format fmt) {
  // Reads into a local, so value stays as it was on failure. Narrowing loses nothing, since strtof
  // has already rounded to a float.
  double v = 0;
  const std::from_chars_result r = fallback::fromChars(first, last, v, true, fmt);
  if (r.ec == std::errc()) value = static_cast<float>(v);
  return r;
}
std::from_chars_result floatFromChars(const char* first, const char* last, double& value,
                                      std::chars_format fmt) {
  return fallback::fromChars(first, last, value, false, fmt);
}

#endif

}  // namespace flightsim
