/*
 * Checks the bytes on their way to the emulated screen. write() splits them into runs of printable
 * text, which text() checks and feeds, and single control or sequence bytes, which control()
 * follows through seq_. Both read the cursor before the bytes they judge reach the screen. The
 * sequence state and atLastColumn_ last from one write to the next, and faults go through flag().
 */
#include "support/CheckingConsole.h"

namespace flightsim::testing {
namespace {

constexpr std::string_view kAbortHeader = "***** FLIGHT ABORTED ********";

bool printable(std::uint8_t b) {
  return b >= 32 && b != 127;
}

}  // namespace

void CheckingConsole::write(std::string_view data) {
  if (captureBytes) bytes.append(data);
  // The screen is fed up to the byte being checked wherever a check needs its
  // cursor: at the start of each run of text and at each line feed. (Plain
  // pointers: the soak runs this for every byte, also in unoptimised builds.)
  const char* const end = data.data() + data.size();
  // Bytes before fed have reached the screen; those from fed up to p are checked but still to be
  // fed.
  const char* fed = data.data();
  for (const char* p = fed; p != end;) {
    const auto b = static_cast<std::uint8_t>(*p);
    // Inside an escape sequence a printable byte belongs to the sequence and goes to control()
    // instead.
    if (seq_ == Seq::none && printable(b)) {
      const char* q = p + 1;
      while (q != end && printable(static_cast<std::uint8_t>(*q))) ++q;
      if (fed != p) screen.feed(std::string_view(fed, static_cast<std::size_t>(p - fed)));
      text(std::string_view(p, static_cast<std::size_t>(q - p)));
      fed = p = q;
      continue;
    }
    if (b == '\n' && fed != p) {
      screen.feed(std::string_view(fed, static_cast<std::size_t>(p - fed)));
      fed = p;
    }
    control(b);
    ++p;
  }
  if (fed != end) screen.feed(std::string_view(fed, static_cast<std::size_t>(end - fed)));
}

void CheckingConsole::flag(std::string what) {
  if (checking()) fault = std::move(what);
}

void CheckingConsole::text(std::string_view run) {
  const int row = screen.cursorRow();
  const int column = screen.cursorColumn();
  const int length = static_cast<int>(run.size());
  // A run that just fills the row passes: 5 bytes from column columns - 5 add up to columns.
  // atLastColumn_ then catches the next run, which the sum alone may miss.
  if (atLastColumn_ || column + length > ScreenModel::columns)
    flag(std::string("text past the last column at row ") + std::to_string(row) + ": " +
         std::string(run));
  atLastColumn_ = column + length >= ScreenModel::columns;
  screen.feed(run);
  // The run that completes the header is itself still checked; from then on checking() stays
  // false.
  if (row == 12 && !abortReport_) abortReport_ = showsAbortHeader();
}

bool CheckingConsole::showsAbortHeader() const {
  for (std::size_t c = 0; c < kAbortHeader.size(); ++c)
    if (screen.cell(12, static_cast<int>(c)).ch != static_cast<std::uint8_t>(kAbortHeader[c]))
      return false;
  return true;
}

void CheckingConsole::control(std::uint8_t b) {
  // As on the console, a control byte cuts a sequence short and then acts as
  // itself.
  if (seq_ != Seq::none && b < 32) {
    flag("escape sequence cut short");
    seq_ = Seq::none;
  }
  switch (seq_) {
    case Seq::none:
      if (b == 27) {
        seq_ = Seq::escape;
      } else if (b == '\r') {
        atLastColumn_ = false;
      } else if (b == '\n') {
        // write() has fed everything before this byte, so the cursor is still on the row that the
        // line feed leaves.
        if (screen.cursorRow() == ScreenModel::rows - 1) flag("line end on the last row");
        atLastColumn_ = false;
      }
      break;
    case Seq::escape:
      seq_ = Seq::none;
      if (b == 'Y') {
        seq_ = Seq::addressRow;
      } else if (b == 'x' || b == 'y') {
        seq_ = Seq::mode;
      } else if (b == 'E') {
        atLastColumn_ = false;
      } else if (b != 'p' && b != 'q') {
        flag("unknown escape sequence");
      }
      break;
    case Seq::addressRow:
      // Addresses arrive with 32 added: a space means 0, '%' (37) means 5.
      addressRow_ = b - 32;
      seq_ = Seq::addressColumn;
      break;
    case Seq::addressColumn: {
      seq_ = Seq::none;
      const int column = b - 32;
      if (addressRow_ < 0 || addressRow_ >= ScreenModel::rows || column < 0 ||
          column >= ScreenModel::columns)
        flag(std::string("cursor address outside the screen: row ") + std::to_string(addressRow_) +
             ", column " + std::to_string(column));
      else
        atLastColumn_ = false;
      break;
    }
    case Seq::mode:
      seq_ = Seq::none;
      if (b != '5') flag("unknown cursor mode");
      break;
  }
}

}  // namespace flightsim::testing
