#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/Phase.h"
#include "state/Tables.h"
#include "terminal/ScreenModel.h"

namespace flightsim {

// The phase whose keys the picture on screen takes, told from the picture
// alone: the flight panel is the one that carries the Omega readout. The
// briefing comes before the departure and takes the departure's card.
Phase phaseOnScreen(const ScreenModel& screen);

// A card of the host's own, drawn over the picture and taken away again:
// rows of console bytes (text and box glyphs) of one width, all plain, at a
// place of the 24x80 picture.
struct Card {
  int top = 0;
  int left = 0;
  std::vector<std::string> rows;
  int width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
};

// The keys of the phase, the host's own keys with the time compression in
// force, and for the flight the approaches (the stations of the navigation
// table that have one).
// A replay's card lists its own keys too, and its time compression runs
// from x1/4 (slowdown 4) on.
Card keyCard(Phase phase, int compression, std::span<const NavStation> approaches,
             bool replay = false, int slowdown = 1);
// Placed where it hides nothing the pilot reads on the picture under it:
// on the flight panel below the runway picture, right of the VOR box; on
// the departure screen left of the runway, below the horizon; elsewhere
// (the briefing) low in the middle, below the text.
Card pauseCard(const ScreenModel& under);
Card quitCard();

// The part of the card that lies on the 24x80 picture, to be drawn in its
// place: the rows above or below it dropped, the columns left or right of
// it cut from every row alike. Nothing (no rows) when none of it is on it.
Card clippedToPicture(const Card& card);

// The console bytes that draw the card over whatever is on screen (the
// part on the picture): reverse
// video off, the cursor hidden. Only a repaint brings the picture back.
std::string cardBytes(const Card& card);

// The row under the picture, where the terminal has one: the caption at the
// left (cut where it would reach the hint), the host's keys and the time
// compression at the right; 80 columns.
std::string hintRow(std::string_view caption, int compression);
// A replay's row: the caption (where the replay stands), the time
// compression after it, the key card's key at the right; 80 columns.
std::string replayRow(std::string_view caption, int compression, int slowdown);

}  // namespace flightsim
