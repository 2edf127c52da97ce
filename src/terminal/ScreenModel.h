#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace flightsim {

// The 24x80 console as the player sees it, fed with the byte stream exactly
// as the console takes it. Parser and screen are kept apart: feed() runs the
// parser, which acts on the cells below.
class ScreenModel {
 public:
  static constexpr int rows = 24;
  static constexpr int columns = 80;

  struct Cell {
    std::uint8_t ch = ' ';
    bool reverse = false;
    bool operator==(const Cell&) const = default;
  };

  ScreenModel() { clear(); }

  void feed(std::string_view bytes);

  const Cell& cell(int row, int column) const { return cells_[row][column]; }
  // One row's bytes, with trailing blanks removed.
  std::string text(int row) const;
  // The row's bytes from column, count cells long.
  std::string text(int row, int column, int count) const;
  bool reverseAt(int row, int column) const { return cells_[row][column].reverse; }

  int cursorRow() const { return row_; }
  int cursorColumn() const { return col_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool reverseMode() const { return reverse_; }

  // Rows changed since the last takeDirty(); a scroll or clear marks all.
  std::bitset<rows> takeDirty() {
    auto d = dirty_;
    dirty_.reset();
    return d;
  }

 private:
  enum class Parse : std::uint8_t { ground, escape, addressRow, addressColumn, modeOff, modeOn };

  void clear();
  void put(std::uint8_t b);
  void lineFeed();
  void scroll();

  std::array<std::array<Cell, columns>, rows> cells_{};
  int row_ = 0;
  int col_ = 0;
  bool pendingWrap_ = false;
  bool reverse_ = false;
  bool cursorVisible_ = true;
  Parse parse_ = Parse::ground;
  int addressRow_ = 0;
  std::bitset<rows> dirty_;
};

}  // namespace flightsim
