/*
 * Animates the runway during the roll. updateRunwayGeometry works out the next stripe or end line
 * at the end of a pass, and drawRunwayView shows it at the start of the next full pass. Segments 1
 * to 3 show stripes, segment 4 the runway's end line, and later segments neither. The prevStripe
 * fields remember what must be erased.
 */
#include "departure/RunwayView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/Screen.h"
#include "state/Levers.h"

namespace flightsim {
namespace {

std::string_view blanks(float n) {
  return blankRun(toIndex(n));
}

}  // namespace

void drawRunwayView(Sim& sim) {
  Console& out = sim.console;
  DepartureState& dep = sim.dep;
  const Tables& t = sim.tables;
  if (dep.rollStarted != 1) {
    for (int k = 0; k <= 12; ++k) {
      // Row 10 gets 23 characters from column 29, row 22 gets 71 from column 5.
      const std::string side(static_cast<std::size_t>(10 + 2 * k), ' ');
      writeLineAt(out, 10 + k, 29 - 2 * k, "." + side + " " + side + ".");
    }
    return;
  }
  if (dep.runwaySegment <= 3) {
    writeTextAt(out, toIndex(dep.prevStripeRow), toIndex(dep.prevStripeCol),
                blanks(dep.prevStripeLen));
    writeTextAt(out, toIndex(dep.stripeRow), toIndex(dep.stripeCol), dep.stripeText);
    dep.prevStripeRow = dep.stripeRow;
    dep.prevStripeCol = dep.stripeCol;
    dep.prevStripeLen = dep.stripeLen;
    return;
  }
  dep.leverBlockHidden = 1;
  for (int r = departureLeverUp - 1; r <= departureLeverDown; ++r)
    writeLineAt(out, r, 59, blankRun(21));
  writeTextAt(out, toIndex(dep.prevStripeRow), toIndex(dep.prevStripeCol),
              blanks(dep.prevStripeLen));
  const int stripeRow = toIndex(dep.stripeRow);
  const int k = std::clamp(stripeRow - 10, 0, 13);
  // Blanks the runway above the end line, using the line's own span because the rows above are
  // narrower. At row 15, k is 5, so rows 10 to 14 lose 43 columns from column 19.
  for (int r = 10; r <= stripeRow - 1; ++r)
    writeTextAt(out, r, toIndex(t.edgeLeftCol[k]), blanks(t.edgeSpan[k]));
  if (dep.runwaySegment > 4) return;
  writeTextAt(out, stripeRow, toIndex(dep.stripeCol), dep.stripeText);
}

void updateRunwayGeometry(DepartureState& dep, const Tables& t) {
  // Rolling backwards takes segmentPosFt below 0; the row stays in the table.
  dep.stripeRow = std::clamp(std::floor(dep.segmentPosFt * 13 / 2500 + 10), 10.0f, 23.0f);
  // A NaN passes through the clamp unchanged and must not become a table index.
  if (!std::isfinite(dep.stripeRow)) dep.stripeRow = 10;
  const int k = toIndex(dep.stripeRow) - 10;
  if (dep.runwaySegment <= 3) {
    dep.stripeCol = t.stripeStartCol[k];
    dep.stripeLen = t.stripeWidth[k];
    dep.stripeText.assign(1, '_');
    // Six marks with k blanks between them: k = 2 gives 16 characters.
    for (int i = 0; i < 5; ++i) {
      dep.stripeText.append(static_cast<std::size_t>(k), ' ');
      dep.stripeText += '_';
    }
    return;
  }
  dep.stripeCol = t.edgeLeftCol[k];
  if (dep.runwaySegment > 4) return;
  dep.stripeText.assign(static_cast<std::size_t>(toIndex(t.edgeSpan[k])), '_');
}

}  // namespace flightsim
