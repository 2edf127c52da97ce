/*
 * Turns floats into the text the console shows, either to a picture or in free format. A picture
 * is not parsed character by character: its width, a leading plus, a point and a comma before that
 * point decide everything. Digits are rounded first, then sign and commas are added, then the
 * result is padded on the left.
 */
#include "console/Picture.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "state/FloatChars.h"

namespace flightsim {

RenderedField renderPicture(std::string_view picture, float value) {
  const int width = static_cast<int>(picture.size());
  const bool signPlace = !picture.empty() && picture.front() == '+';
  const std::size_t point = picture.find('.');
  // A point gives one decimal however many places follow it.
  const int decimals = point == std::string_view::npos ? 0 : 1;
  const bool commas = picture.substr(0, point).find(',') != std::string_view::npos;

  // Digits of the rounded magnitude; to_chars is exact and locale-free.
  char digits[56];
  int n = 0;
  if (!std::isfinite(value)) {
    std::memcpy(digits, std::isnan(value) ? "NAN" : "INF", 3);
    n = 3;
  } else {
    auto res = floatToChars(digits, digits + sizeof digits, std::fabs(value),
                            std::chars_format::fixed, decimals);
    n = static_cast<int>(res.ptr - digits);
  }
  const int intLen = decimals ? n - 2 : n;
  // The sign follows the rounded digits: -0.3 under "###" shows "0", not "-0".
  bool roundsToZero = true;
  for (int i = 0; i < n; ++i)
    if (digits[i] >= '1' && digits[i] <= '9') roundsToZero = false;

  char body[64];
  int len = 0;
  if (signPlace)
    body[len++] = (value < 0 && !roundsToZero) ? '-' : '+';
  else if (value < 0 && !roundsToZero)
    body[len++] = '-';
  for (int i = 0; i < intLen; ++i) {
    // Commas count from the right: in 12345 only i = 2 leaves a multiple of three, giving
    // "12,345".
    if (commas && i > 0 && (intLen - i) % 3 == 0) body[len++] = ',';
    body[len++] = digits[i];
  }
  for (int i = intLen; i < n; ++i) body[len++] = digits[i];

  // Padded to the picture's width, or marked whole after a "%".
  const int pad = len > width ? 0 : width - len;
  // 1234 under "###" becomes "%1234", five characters, so columns to its right shift or are
  // overwritten.
  const int total = len > width ? len + 1 : width;
  RenderedField out;
  char* dest = out.text;
  if (total > static_cast<int>(sizeof out.text)) {
    out.wide.resize(static_cast<std::size_t>(total));
    dest = out.wide.data();
  }
  if (len > width) *dest++ = '%';
  std::memset(dest, ' ', static_cast<std::size_t>(pad));
  std::memcpy(dest + pad, body, static_cast<std::size_t>(len));
  out.length = total;
  return out;
}

std::string formatNumber(float value) {
  char buf[40];
  // The end pointer passed below stops one short of the buffer to keep room for the closing blank.
  buf[0] = value < 0 ? '-' : ' ';
  auto res =
      floatToChars(buf + 1, buf + sizeof buf - 1, std::fabs(value), std::chars_format::general, 7);
  *res.ptr++ = ' ';
  return std::string(buf, res.ptr);
}

}  // namespace flightsim
