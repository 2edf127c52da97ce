/*
 * Makes text printable by walking it from the front: plain ASCII is copied, and at other bytes
 * utf8CharLength may admit a whole character before the single byte is escaped.
 */
#include "posix/Printable.h"

namespace flightsim {

std::size_t utf8CharLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0u) != 0x80u) return 0;
    code = code << 6 | (byte(i) & 0x3fu);
  }
  // Shortest form only, no surrogates, nothing past the last plane.
  static constexpr char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
  // The bytes e0 80 80 decode to 0, below least[3] = 0x800, and are refused as overlong.
  if (code < least[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return 0;
  if (code <= 0x9f) return 0;
  // The mask drops the plane number and the lowest bit, so U+1FFFF gives 0xfffe just as U+FFFE
  // does.
  if ((code >= 0xfdd0 && code <= 0xfdef) || (code & 0xfffe) == 0xfffe) return 0;
  return length;
}

std::string printable(std::string_view text, std::size_t maxChars, bool utf8) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Tested only while text remains, so exactly maxChars characters get no dots; an escape counts
    // as one though it prints four.
    if (count >= maxChars) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += text[i++];
    } else if (const std::size_t n = utf8 ? utf8CharLength(text.substr(i)) : 0; n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
      // Stepping one byte lets a valid character right after a bad lead byte still be recognised.
      ++i;
    }
    ++count;
  }
  return out;
}

std::string shown(const std::filesystem::path& path) {
  return printable(path.native(), 200, true);
}

}  // namespace flightsim
