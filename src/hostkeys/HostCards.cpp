/*
 * Builds the host's own text cards and bottom rows as plain strings, and turns a card into console
 * bytes. The key, pause and quit cards gather their lines first and hand them to boxed, which
 * frames them at one width and centres the result; pauseCard then moves its card to suit the
 * screen under it. cardBytes clips a card to the picture before it places a row. hintRow and
 * replayRow fill one whole row instead, and compressionText words the time rate for cards and rows
 * alike. No state is kept between calls.
 */
#include "hostkeys/HostCards.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "protocol/Protocol.h"
#include "state/CourseText.h"
#include "state/FloatChars.h"

namespace flightsim {
namespace {

// Two keys' lines side by side.
std::string pair(std::string_view left, std::string_view right) {
  constexpr std::size_t rightColumn = 32;
  std::string s(left);
  // A left part of 32 characters or more still gets one blank before the right part; it is never
  // cut.
  s.resize(std::max(s.size() + 1, rightColumn), ' ');
  return s.append(right);
}

std::string compressionText(int compression, int slowdown = 1) {
  // A slowdown above 1 hides the compression: compression 1 with slowdown 4 reads x1/4.
  if (slowdown > 1) return "x1/" + std::to_string(slowdown);
  std::string s(1, 'x');
  return s.append(std::to_string(compression));
}

void appendHostKeys(std::vector<std::string>& lines, int compression, bool replay, int slowdown) {
  lines.push_back(pair("?     THIS CARD (ALSO F1)", "P     PAUSE"));
  lines.push_back(pair("ESC   QUIT THE FLIGHT", "+ -   TIME " +
                                                    compressionText(compression, slowdown) +
                                                    (replay ? " (x1/4 TO x8)" : " (x1 TO x8)")));
  if (!replay) return;
  lines.push_back(pair(",  .  ONE PASS BACK, ON", "<  >  TEN PASSES BACK, ON"));
  lines.push_back(pair("[  ]  EVENT BEFORE, NEXT", "ANY OTHER KEY TAKES OVER"));
}

// A number right-aligned in a field of width.
std::string field(std::string_view text, std::size_t width) {
  // Text wider than the field is kept whole, which would push the rest of its row to the right.
  std::string s(width > text.size() ? width - text.size() : 0, ' ');
  return s.append(text);
}

std::string frequencyText(float freq) {
  char buf[16];
  const auto [end, ec] = floatToChars(buf, buf + sizeof buf, freq, std::chars_format::fixed, 1);
  // A number that does not fit the buffer gives an empty text, which field turns into blanks, so
  // the table's columns still line up.
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

// The approaches, as three rows of a table.
void appendApproaches(std::vector<std::string>& lines, std::span<const NavStation> approaches) {
  // The three labels are all 16 characters long and each station adds 7 to every row, so a
  // station's values stand under one another. The courses are the ones vorReceiver uses as gate
  // radial and final course.
  std::string freq = "APPROACH FREQ   ";
  std::string gate = "GATE RADIAL     ";
  std::string final = "FINAL COURSE    ";
  for (const NavStation& st : approaches) {
    freq += field(frequencyText(st.navFreq), 7);
    gate += field(courseText(st.navCourseA), 7);
    final += field(courseText(st.navCourseB), 7);
  }
  lines.push_back(freq);
  lines.push_back(gate);
  lines.push_back(final);
}

// The lines in a box with the title in its top edge, one blank inside each
// side, centred in the picture.
Card boxed(std::string_view title, const std::vector<std::string>& lines) {
  // Room for the title, a blank on each side of it and at least one edge glyph beyond each blank.
  // This minimum also keeps the unsigned subtractions below from wrapping.
  std::size_t inner = title.empty() ? 0 : title.size() + 4;
  for (const std::string& l : lines) inner = std::max(inner, l.size() + 2);
  Card card;
  std::string edge(1, boxTopLeft);
  if (title.empty()) {
    edge.append(inner, boxHorizontal);
  } else {
    // An odd remainder goes to the right: with inner 62 and a title of 11, 24 glyphs stand before
    // it and 25 after.
    const std::size_t before = (inner - title.size() - 2) / 2;
    edge.append(before, boxHorizontal);
    edge.append(" ").append(title).append(" ");
    edge.append(inner - before - title.size() - 2, boxHorizontal);
  }
  edge += boxTopRight;
  card.rows.push_back(edge);
  for (const std::string& l : lines) {
    std::string row(1, boxVertical);
    row += ' ';
    row += l;
    // The row already holds the left edge, hence the extra one; the padding makes every row as
    // wide as the top edge, which Card::width relies on.
    row.resize(inner + 1, ' ');
    row += boxVertical;
    card.rows.push_back(row);
  }
  std::string bottom(1, boxBottomLeft);
  bottom.append(inner, boxHorizontal);
  bottom += boxBottomRight;
  card.rows.push_back(bottom);
  card.top = (ScreenModel::rows - static_cast<int>(card.rows.size())) / 2;
  card.left = (ScreenModel::columns - card.width()) / 2;
  return card;
}

std::string centred(std::string_view text, std::size_t width) {
  // Only the left blanks are added, as boxed pads the right: PAUSED in a width of 16 gets 5.
  std::string s((width > text.size() ? width - text.size() : 0) / 2, ' ');
  return s.append(text);
}

}  // namespace

Phase phaseOnScreen(const ScreenModel& screen) {
  return screen.text(3, 68, 9) == "VLF OMEGA" ? Phase::flight : Phase::departure;
}

Card keyCard(Phase phase, int compression, std::span<const NavStation> approaches, bool replay,
             int slowdown) {
  std::vector<std::string> lines;
  if (phase == Phase::departure) {
    lines = {
        "L     FLAPS DOWN; IN THE CLIMB-OUT UP, ONCE THE WHEELS ARE UP",
        "B     RELEASE THE BRAKES",
        "F     FULL THRUST, ONCE THE BRAKES ARE RELEASED",
        "4 6   STEER LEFT, RIGHT, ABOVE 50 KNOTS",
        "8 2   NOSE UP 10 DEGREES ABOVE 50 KNOTS: ROTATE AT 151",
        "W     WHEELS UP, IN THE CLIMB-OUT",
        "S     CLIMB THRUST, ONCE THE FLAPS ARE UP",
        "      W, L AND S ONE A PASS, ALL BEFORE 1200 FEET",
    };
  } else {
    lines = {
        "F S   THRUST TOWARD MAX, TOWARD IDLE AND REV",
        pair("4 6   RUDDER LEFT, RIGHT", "5     RUDDER CENTRED"),
        pair("8 2   NOSE DOWN, UP", "0     LEVEL; ON FINAL, THE FLARE"),
        pair("W L   WHEELS, FLAPS", "A     THE RADIAL YOU ARE ON"),
        "V R   TUNE THE VOR, SELECT A RADIAL: TYPE IT, THEN ENTER",
        "Q     REVERSE THRUST, ON THE GROUND",
        "M     MISSED APPROACH, ON THE APPROACH",
        "",
    };
    appendApproaches(lines, approaches);
  }
  lines.emplace_back();
  appendHostKeys(lines, compression, replay, slowdown);
  lines.emplace_back();
  // Measured once all the other lines are in, so that the closing line is centred under the widest
  // of them.
  std::size_t width = 0;
  for (const std::string& l : lines) width = std::max(width, l.size());
  lines.push_back(centred("ANY KEY GOES ON", width));
  return boxed(phase == Phase::departure ? "DEPARTURE KEYS" : "FLIGHT KEYS", lines);
}

Card pauseCard(const ScreenModel& under) {
  const std::string howToGoOn = "PRESS P TO GO ON";
  Card card = boxed({}, {centred("PAUSED", howToGoOn.size()), howToGoOn});
  if (phaseOnScreen(under) == Phase::flight) {
    // Rows 18 to 23 right of column 48 stay blank all flight: the runway
    // picture ends on row 17.
    card.top = 19;
    // The card is 4 rows of 20 columns, so it covers rows 19 to 22 and columns 54 to 73.
    card.left = 54;
  } else if (under.text(0, 11, 6) == "THRUST") {
    // Left of the runway's left edge (column 23 on row 13) and below the
    // horizon; the instruments are all above it.
    card.top = 10;
    // This covers rows 10 to 13 and columns 1 to 20, clear of the runway's edge.
    card.left = 1;
  } else {
    // The left that boxed centred stays; four rows from 19 end on row 22 and leave the last row
    // free.
    card.top = ScreenModel::rows - 1 - static_cast<int>(card.rows.size());
  }
  return card;
}

Card quitCard() {
  return boxed({}, {"QUIT THE FLIGHT? (Y/N)"});
}

Card clippedToPicture(const Card& card) {
  Card out;
  // first and last bound the columns kept, counted within the card: a card 20 wide at left 70
  // keeps 0 to 9, and at left -3 it keeps 3 to 19.
  const int first = std::max(0, -card.left);
  const int last = std::min(card.width(), ScreenModel::columns - card.left);
  out.top = std::max(card.top, 0);
  out.left = std::max(card.left, 0);
  // Needed before the cut below, where a negative length would turn into a huge unsigned one.
  if (first >= last) return out;
  for (int r = 0; r < static_cast<int>(card.rows.size()); ++r) {
    const int row = card.top + r;
    if (row < 0 || row >= ScreenModel::rows) continue;
    out.rows.push_back(card.rows[static_cast<std::size_t>(r)].substr(
        static_cast<std::size_t>(first), static_cast<std::size_t>(last - first)));
  }
  return out;
}

std::string cardBytes(const Card& whole) {
  const Card card = clippedToPicture(whole);
  std::string out;
  out += revOff;
  out += cursorOff;
  for (std::size_t r = 0; r < card.rows.size(); ++r) {
    // Each row gets its own cursor move, so the picture on either side of the card is left as it
    // was.
    out += cursorTo(static_cast<std::int16_t>(card.top + static_cast<int>(r)),
                    static_cast<std::int16_t>(card.left));
    out += card.rows[r];
  }
  return out;
}

std::string hintRow(std::string_view caption, int compression) {
  const std::string hint = "? KEYS  P PAUSE  ESC QUIT  + - TIME " + compressionText(compression);
  // Two columns are held back so that blanks always part the caption from the hint. At x8 the hint
  // takes 38 columns, which leaves the caption 40.
  const std::size_t room = ScreenModel::columns - hint.size() - 2;
  std::string row;
  // A byte outside printable ASCII becomes one question mark, so no control code reaches the
  // terminal and the row keeps its width.
  for (const char c : caption.substr(0, std::min(caption.size(), room)))
    row += c >= 32 && c < 127 ? c : '?';
  row.resize(ScreenModel::columns - hint.size(), ' ');
  return row.append(hint);
}

std::string replayRow(std::string_view caption, int compression, int slowdown) {
  constexpr std::string_view hint = "? KEYS";
  std::string left(caption);
  if (!left.empty()) left += "  ";
  left += compressionText(compression, slowdown);
  std::string row;
  // The hint takes 6 columns and the gap 2, so caption and compression share 72 and are cut
  // together from the right.
  const std::size_t room = ScreenModel::columns - hint.size() - 2;
  for (const char c : std::string_view(left).substr(0, std::min(left.size(), room)))
    row += c >= 32 && c < 127 ? c : '?';
  row.resize(ScreenModel::columns - hint.size(), ' ');
  return row.append(hint);
}

}  // namespace flightsim
