/*
 * Turns the pieces of a flight file into text and back: the first line, numbers, start times and
 * typed answers, along with the reasons given when a file is refused. The parsers take a text
 * whole or return nothing, so a caller never gets a half-read value. No function keeps state, but
 * localStartTime depends on the time zone of the process.
 */
#include "recorder/FlightFormat.h"

#include <charconv>
#include <chrono>
#include <cmath>

#include "console/LineInput.h"
#include "state/FloatChars.h"

namespace flightsim {

namespace {

// Empty text is refused, and so are signs and spaces, which lets the callers subtract '0' from
// each character without further checks.
bool digitsOnly(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Two digits exactly, 0 to 99.
std::optional<int> twoDigits(std::string_view text) {
  if (text.size() != 2 || !digitsOnly(text)) return std::nullopt;
  return (text[0] - '0') * 10 + (text[1] - '0');
}

// Keeps the two lowest digits of a number that must not be negative: 7 gives "07".
void appendTwo(std::string& out, int v) {
  out += static_cast<char>('0' + v / 10 % 10);
  out += static_cast<char>('0' + v % 10);
}

}  // namespace

std::string magicLine() {
  std::string out(flightMagic);
  out += ' ';
  appendUnsigned(out, static_cast<std::uint64_t>(flightFormatVersion));
  return out;
}

std::string notFlightFileReason() {
  return "not a flight file (its first line is not \"" + magicLine() + "\")";
}

std::string unreadableVersionReason(std::string_view version) {
  std::string why = "flight file format version " + printable(version) +
                    ", which this program cannot read (it reads version";
  if (oldestFlightFormatVersion == flightFormatVersion) {
    why += ' ';
  } else {
    // With versions 1 and 2 the text ends in "versions 1 and 2)"; a wider range such as 1 to 3
    // would be joined by "to".
    why += "s ";
    appendUnsigned(why, static_cast<std::uint64_t>(oldestFlightFormatVersion));
    why += flightFormatVersion == oldestFlightFormatVersion + 1 ? " and " : " to ";
  }
  appendUnsigned(why, static_cast<std::uint64_t>(flightFormatVersion));
  return why + ")";
}

std::string longLineReason() {
  std::string why = "line longer than ";
  appendUnsigned(why, maxLineLength);
  return why + " characters";
}

// Counts the local time as if it were UTC, then takes the offset away: 1970-01-01 01:00:00 at
// +01:00 is 3600 - 3600 = 0. The month must be 1 to 12, or the day count is unspecified.
std::int64_t StartTime::epochSeconds() const {
  using namespace std::chrono;
  const sys_days days{year_month_day{std::chrono::year{year},
                                     std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day)}}};
  // The day count is widened before the multiplication, since the seconds of dates after early
  // 2038 do not fit in 32 bits.
  return static_cast<std::int64_t>(days.time_since_epoch().count()) * 86400 + hour * 3600 +
         minute * 60 + second - offsetMinutes * 60;
}

StartTime localStartTime(std::time_t when) {
  std::tm tm{};
  StartTime t;
  // If the conversion fails, the caller gets the default StartTime, midnight of 1970-01-01 at
  // offset 0.
  if (::localtime_r(&when, &tm) == nullptr) return t;
  // tm counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  // A leap second shows as the last second of its minute.
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  // tm_gmtoff is in seconds east of UTC; the division drops any odd seconds, which the text form
  // has no room for.
  t.offsetMinutes = static_cast<int>(tm.tm_gmtoff / 60);
  return t;
}

std::string formatStartTime(const StartTime& t) {
  std::string out;
  char year[8];
  // Held to 0 to 9999 so that the year takes four characters. parseStartTime and flightFileName
  // both count on fixed positions in this text.
  const int y = t.year < 0 ? 0 : (t.year > 9999 ? 9999 : t.year);
  auto res = std::to_chars(year, year + sizeof year, y);
  for (std::ptrdiff_t pad = 4 - (res.ptr - year); pad > 0; --pad) out += '0';
  out.append(year, res.ptr);
  out += '-';
  appendTwo(out, t.month);
  out += '-';
  appendTwo(out, t.day);
  out += 'T';
  appendTwo(out, t.hour);
  out += ':';
  appendTwo(out, t.minute);
  out += ':';
  appendTwo(out, t.second);
  // The sign is written apart and the parts come from the absolute value, as appendTwo cannot take
  // a negative number: -210 gives "-03:30".
  const int off = t.offsetMinutes < 0 ? -t.offsetMinutes : t.offsetMinutes;
  out += t.offsetMinutes < 0 ? '-' : '+';
  appendTwo(out, off / 60 % 100);
  out += ':';
  appendTwo(out, off % 60);
  return out;
}

std::optional<StartTime> parseStartTime(std::string_view s) {
  // YYYY-MM-DDTHH:MM:SS+HH:MM
  if (s.size() != 25 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' ||
      s[16] != ':' || (s[19] != '+' && s[19] != '-') || s[22] != ':')
    return std::nullopt;
  if (!digitsOnly(s.substr(0, 4))) return std::nullopt;
  StartTime t;
  t.year = (s[0] - '0') * 1000 + (s[1] - '0') * 100 + (s[2] - '0') * 10 + (s[3] - '0');
  const auto month = twoDigits(s.substr(5, 2));
  const auto day = twoDigits(s.substr(8, 2));
  const auto hour = twoDigits(s.substr(11, 2));
  const auto minute = twoDigits(s.substr(14, 2));
  const auto second = twoDigits(s.substr(17, 2));
  const auto offHours = twoDigits(s.substr(20, 2));
  const auto offMinutes = twoDigits(s.substr(23, 2));
  if (!month || !day || !hour || !minute || !second || !offHours || !offMinutes)
    return std::nullopt;
  // Built to test the day against its month and year: 2026-02-30 is refused, 2028-02-29 accepted.
  const std::chrono::year_month_day ymd{std::chrono::year{t.year},
                                        std::chrono::month{static_cast<unsigned>(*month)},
                                        std::chrono::day{static_cast<unsigned>(*day)}};
  if (!ymd.ok() || *hour > 23 || *minute > 59 || *second > 59 || *offHours > 23 || *offMinutes > 59)
    return std::nullopt;
  t.month = *month;
  t.day = *day;
  t.hour = *hour;
  t.minute = *minute;
  t.second = *second;
  // The sign covers hours and minutes together, so "-03:30" is -210 and "-00:30" is still -30.
  t.offsetMinutes = (*offHours * 60 + *offMinutes) * (s[19] == '-' ? -1 : 1);
  return t;
}

void appendUnsigned(std::string& out, std::uint64_t v) {
  // The largest 64-bit number has 20 digits, so the buffer always suffices and the result needs no
  // error check.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

void appendFloat(std::string& out, float v) {
  char buf[32];
  auto res = floatToChars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

void appendDouble(std::string& out, double v) {
  char buf[40];
  auto res = floatToChars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

std::optional<std::uint64_t> parseUnsigned(std::string_view text) {
  // Leading zeros are accepted, so "007" is 7. A number past the 64-bit range, such as
  // 18446744073709551616, fails below through res.ec.
  if (!digitsOnly(text)) return std::nullopt;
  std::uint64_t v = 0;
  const char* end = text.data() + text.size();
  auto res = std::from_chars(text.data(), end, v);
  if (res.ec != std::errc() || res.ptr != end) return std::nullopt;
  return v;
}

std::optional<float> parseFloat(std::string_view text) {
  // from_chars takes no '+', and would take "inf" and "nan".
  if (text.empty()) return std::nullopt;
  float v = 0;
  const char* end = text.data() + text.size();
  // The whole text must be used up: "1.5x" stops before the end and is refused.
  auto res = floatFromChars(text.data(), end, v, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<double> parseDouble(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double v = 0;
  const char* end = text.data() + text.size();
  auto res = floatFromChars(text.data(), end, v, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

int answerWidth(AnswerKind kind) {
  return kind == AnswerKind::frequency ? maxFrequencyChars : maxRadialChars;
}

bool validAnswerText(AnswerKind kind, std::string_view text) {
  // The length is tested against the kind's own width: "108.50" has 6 characters, which fits a
  // frequency (7) but not a radial (3).
  if (text.empty() || static_cast<int>(text.size()) > answerWidth(kind)) return false;
  // The same rule as the line input's.
  return parseAnswer(text).has_value();
}

std::string answerText(float value) {
  // The shortest digits that read back as this float, written without an
  // exponent and without a 0 before the point.
  char buf[64];
  // A float written out without an exponent takes about fifty characters at most, so 64 hold it.
  auto res = floatToChars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string text(buf, res.ptr);
  // The sign is set aside so that the leading 0 is found in negative values too: 0.5 becomes ".5"
  // and -0.5 becomes "-.5", while a plain "0" stays.
  const bool negative = !text.empty() && text.front() == '-';
  std::string body = negative ? text.substr(1) : text;
  if (body.size() > 1 && body.starts_with("0.")) body.erase(0, 1);
  return negative ? "-" + body : body;
}

}  // namespace flightsim
