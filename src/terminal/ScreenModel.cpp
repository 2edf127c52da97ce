/*
 * Turns the console's byte stream into cells, a cursor and modes. feed() takes one byte at a time
 * through a state machine whose state outlives the call, so a sequence may be split between two
 * calls. Printable bytes go to put(), which may call lineFeed() and through it scroll(); changed
 * rows are marked dirty on the way.
 */
#include "terminal/ScreenModel.h"

#include "protocol/Protocol.h"

namespace flightsim {

// The reverse mode and the cursor's visibility outlive a clear.
void ScreenModel::clear() {
  for (auto& r : cells_) r.fill(Cell{});
  row_ = 0;
  col_ = 0;
  pendingWrap_ = false;
  dirty_.set();
}

void ScreenModel::scroll() {
  // Copying from the top down reads each row before it is overwritten.
  for (int r = 0; r + 1 < rows; ++r) cells_[r] = cells_[r + 1];
  cells_[rows - 1].fill(Cell{});
  dirty_.set();
}

void ScreenModel::lineFeed() {
  if (row_ == rows - 1)
    scroll();
  else
    ++row_;
}

void ScreenModel::put(std::uint8_t b) {
  // A byte past the last column wraps only when the next printable one comes.
  if (pendingWrap_) {
    pendingWrap_ = false;
    col_ = 0;
    lineFeed();
  }
  cells_[row_][col_] = Cell{b, reverse_};
  dirty_.set(row_);
  // Writing column 79 leaves col_ at 79, so the cursor stays inside the grid; on row 23 the next
  // printable byte scrolls first and lands at row 23, column 0.
  if (col_ == columns - 1)
    pendingWrap_ = true;
  else
    ++col_;
}

void ScreenModel::feed(std::string_view bytes) {
  for (char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    // A control byte cuts an unfinished sequence short and then acts as
    // itself, so a lost parameter byte cannot swallow the next sequence's ESC
    // or a line end.
    if (parse_ != Parse::ground && b < 32) parse_ = Parse::ground;
    switch (parse_) {
      case Parse::ground:
        if (c == escapeByte) {
          parse_ = Parse::escape;
        } else if (c == carriageReturn) {
          col_ = 0;
          pendingWrap_ = false;
        } else if (c == flightsim::lineFeed) {
          // The column is kept; dropping the pending wrap stops the next byte from moving down a
          // second row.
          pendingWrap_ = false;
          lineFeed();
        } else if (b >= 32 && b != 127) {
          put(b);
        }
        // Any other control byte is dropped.
        break;
      case Parse::escape:
        parse_ = Parse::ground;
        switch (c) {
          case clearScreenCode:
            clear();
            break;
          case cursorAddressCode:
            parse_ = Parse::addressRow;
            break;
          case reverseOnCode:
            reverse_ = true;
            break;
          case reverseOffCode:
            reverse_ = false;
            break;
          case cursorModeOffCode:
            parse_ = Parse::modeOff;
            break;
          case cursorModeOnCode:
            parse_ = Parse::modeOn;
            break;
          default:
            break;  // unknown sequence: dropped
        }
        break;
      case Parse::addressRow:
        // A byte below the offset gives a negative row, which is held until the column byte has
        // been consumed too.
        addressRow_ = b - addressOffset;
        parse_ = Parse::addressColumn;
        break;
      case Parse::addressColumn: {
        parse_ = Parse::ground;
        const int column = b - addressOffset;
        // An address outside the screen changes nothing, not even a pending wrap.
        if (addressRow_ >= 0 && addressRow_ < rows && column >= 0 && column < columns) {
          row_ = addressRow_;
          col_ = column;
          pendingWrap_ = false;
        }
        break;
      }
      case Parse::modeOff:
      case Parse::modeOn:
        if (c == cursorModeDigit) {
          // parse_ still tells on from off here, so it may return to ground only afterwards.
          cursorVisible_ = parse_ == Parse::modeOn;
          dirty_.set(row_);
        }
        parse_ = Parse::ground;
        break;
    }
  }
}

std::string ScreenModel::text(int row) const {
  std::string s = text(row, 0, columns);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string ScreenModel::text(int row, int column, int count) const {
  std::string s;
  for (int c = column; c < column + count && c < columns; ++c)
    s.push_back(static_cast<char>(cells_[row][c].ch));
  return s;
}

}  // namespace flightsim
