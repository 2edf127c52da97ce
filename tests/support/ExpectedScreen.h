#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/ScreenModel.h"

namespace flightsim::testing {

// A whole 24x80 picture written out by hand cell by cell, to hold a screen
// against. Cells not set are plain blanks.
class ExpectedScreen {
 public:
  static constexpr std::uint8_t horizontal = 196, vertical = 179, topLeft = 218, topRight = 191,
                                bottomLeft = 192, bottomRight = 217, cross = 197;

  // Text at (row, column), plain or in reverse video.
  void text(int row, int column, std::string_view s, bool reverse = false) {
    for (char c : s) put(row, column++, static_cast<std::uint8_t>(c), reverse);
  }
  void field(int row, int column, std::string_view s) { text(row, column, s, true); }
  void put(int row, int column, std::uint8_t ch, bool reverse = false) {
    cells_[row][column] = {ch, reverse};
  }
  // A box: corners, edges of `horizontal`, sides of `vertical`.
  void box(int top, int left, int bottom, int right) {
    put(top, left, topLeft);
    put(top, right, topRight);
    put(bottom, left, bottomLeft);
    put(bottom, right, bottomRight);
    for (int c = left + 1; c < right; ++c) put(top, c, horizontal), put(bottom, c, horizontal);
    for (int r = top + 1; r < bottom; ++r) put(r, left, vertical), put(r, right, vertical);
  }
  // A lever or scale: reverse blanks on rows first..last of a column, with
  // the reverse ">" at the marker row.
  void scale(int column, int first, int last, int marker) {
    for (int r = first; r <= last; ++r) put(r, column, r == marker ? '>' : ' ', true);
  }

  // Every cell that differs, as "(row, column): expected ..., screen has ...".
  std::vector<std::string> differences(const ScreenModel& screen) const {
    std::vector<std::string> out;
    for (int r = 0; r < ScreenModel::rows; ++r)
      for (int c = 0; c < ScreenModel::columns; ++c) {
        const ScreenModel::Cell& want = cells_[r][c];
        const ScreenModel::Cell& got = screen.cell(r, c);
        if (want == got) continue;
        std::string d = "(";
        d += std::to_string(r);
        d += ", ";
        d += std::to_string(c);
        d += "): expected ";
        d += describe(want);
        d += ", screen has ";
        d += describe(got);
        out.push_back(std::move(d));
      }
    return out;
  }

 private:
  static std::string describe(const ScreenModel::Cell& cell) {
    std::string s;
    if (cell.ch >= 32 && cell.ch < 127) {
      s += '\'';
      s += static_cast<char>(cell.ch);
      s += '\'';
    } else {
      s += "byte ";
      s += std::to_string(cell.ch);
    }
    s += cell.reverse ? " reversed" : " plain";
    return s;
  }

  std::array<std::array<ScreenModel::Cell, ScreenModel::columns>, ScreenModel::rows> cells_{};
};

}  // namespace flightsim::testing
