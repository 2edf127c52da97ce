#pragma once

#include <string>
#include <string_view>

#include "console/Console.h"
#include "state/ConstantData.h"
#include "state/FlightState.h"
#include "state/Tables.h"

namespace flightsim {

// A run of panel labels, SpacePad blanks and plain text, joined into one
// string.
class LabelRun {
 public:
  explicit LabelRun(const Tables& tables) : tables_(tables) {}
  LabelRun& label(PanelLabel l) {
    text_ += tables_.panelLabels[static_cast<std::size_t>(l)];
    return *this;
  }
  LabelRun& pad(int n) {
    text_ += tables_.spacePad[n];
    return *this;
  }
  LabelRun& text(std::string_view t) {
    text_ += t;
    return *this;
  }
  const std::string& str() const { return text_; }

 private:
  const Tables& tables_;
  std::string text_;
};

// A lever or scale: a reverse-video cell on each row first..last of the
// column, each with a line end, then ">" at the marker's row, with a line
// end when markerLine is set.
void drawScale(Console& out, int first, int last, int column, float markerRow, bool markerLine);

// The tick marks beside the thrust and pitch scales, drawn once.
void drawScaleTicks(Console& out);

// The seven values both panels show in the same places: fuel in pounds and
// percent, heading, airspeed, vertical speed, altitude and the VHF window.
void printInstrumentFields(Console& out, const FlightState& fs);

// Reads the next count labels of the data source into PanelLabels 0 on.
void loadPanelLabels(Tables& tables, ConstantData& data, int count);

}  // namespace flightsim
