#pragma once

// The console protocol: the only control sequences the game sends, the box
// glyphs it draws with and the cursor address. The game writes these bytes;
// the emulated console and the hosts read them.

#include <cstdint>
#include <string>
#include <string_view>

namespace flightsim {

inline constexpr char escapeByte = 27;

// The byte after ESC that names each sequence.
inline constexpr char clearScreenCode = 'E';
inline constexpr char cursorAddressCode = 'Y';  // then the row byte and the column byte
inline constexpr char reverseOnCode = 'p';
inline constexpr char reverseOffCode = 'q';
inline constexpr char cursorModeOffCode = 'x';  // then cursorModeDigit
inline constexpr char cursorModeOnCode = 'y';   // then cursorModeDigit
inline constexpr char cursorModeDigit = '5';    // the mode both switch: the cursor

// A cursor address carries row and column as this plus their value.
inline constexpr int addressOffset = 32;

namespace protocol_detail {
inline constexpr char clearScreen[] = {escapeByte, clearScreenCode};
inline constexpr char revOn[] = {escapeByte, reverseOnCode};
inline constexpr char revOff[] = {escapeByte, reverseOffCode};
inline constexpr char cursorOff[] = {escapeByte, cursorModeOffCode, cursorModeDigit};
inline constexpr char cursorOn[] = {escapeByte, cursorModeOnCode, cursorModeDigit};
}  // namespace protocol_detail

// Erases the screen and puts the cursor at (0, 0).
inline constexpr std::string_view clearScreen{protocol_detail::clearScreen, 2};
// Everything written from now on is shown reversed, across cursor moves and
// line ends, until revOff.
inline constexpr std::string_view revOn{protocol_detail::revOn, 2};
inline constexpr std::string_view revOff{protocol_detail::revOff, 2};
inline constexpr std::string_view cursorOff{protocol_detail::cursorOff, 3};
inline constexpr std::string_view cursorOn{protocol_detail::cursorOn, 3};

// Cursor to column 0 of the next row; on the last row the screen scrolls.
inline constexpr char carriageReturn = '\r';
inline constexpr char lineFeed = '\n';
inline constexpr std::string_view lineEnd = "\r\n";

// Box glyphs, single bytes of code page 437.
inline constexpr char boxHorizontal = static_cast<char>(196);
inline constexpr char boxVertical = static_cast<char>(179);
inline constexpr char boxTopLeft = static_cast<char>(218);
inline constexpr char boxTopRight = static_cast<char>(191);
inline constexpr char boxBottomLeft = static_cast<char>(192);
inline constexpr char boxBottomRight = static_cast<char>(217);
inline constexpr char boxCross = static_cast<char>(197);

// The four-byte cursor address of (row, column).
std::string cursorTo(std::int16_t row, std::int16_t column);

}  // namespace flightsim
