#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace flightsim {

// The length of the UTF-8 character at the start of text, or 0 when there
// is none there that may be shown as it is: the encoding must be
// well-formed (shortest form, no surrogate, nothing beyond U+10FFFF) and
// the character neither a C1 control (U+0080 to U+009F) nor a noncharacter
// (U+FDD0 to U+FDEF, and the last two of each plane). ASCII is not its
// business: 0 for a byte below 0x80.
std::size_t utf8CharLength(std::string_view text);

// Text from a file or a file name made safe to print on a terminal: control
// bytes, a backslash and anything else outside printable ASCII become
// "\xNN" (with utf8, the characters utf8CharLength takes stay), and it is
// cut after maxChars characters.
std::string printable(std::string_view text, std::size_t maxChars = 40, bool utf8 = false);

// A path as every message shows it: printable, UTF-8 kept, cut after 200
// characters.
std::string shown(const std::filesystem::path& path);

}  // namespace flightsim
