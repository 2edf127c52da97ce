#pragma once

#include <string>
#include <string_view>

#include "state/Sim.h"

namespace flightsim {

// A run of panel labels (by PanelLabels index), SpacePad blanks and plain
// text, joined into one string.
class LabelRun {
 public:
  explicit LabelRun(const Sim& sim) : sim_(sim) {}
  LabelRun& label(int i) {
    text_ += sim_.tables.panelLabels[i];
    return *this;
  }
  LabelRun& pad(int n) {
    text_ += sim_.tables.spacePad[n];
    return *this;
  }
  LabelRun& text(std::string_view t) {
    text_ += t;
    return *this;
  }
  const std::string& str() const { return text_; }

 private:
  const Sim& sim_;
  std::string text_;
};

// A lever or scale: a reverse-video cell on each row first..last of the
// column, each with a line end, then ">" at the marker's row, with a line
// end when markerLine is set.
void drawScale(Sim& sim, int first, int last, int column, float markerRow, bool markerLine);

// The seven values both panels show in the same places: fuel in pounds and
// percent, heading, airspeed, vertical speed, altitude and the VHF window.
void printInstrumentFields(Sim& sim);

// Reads the next count labels of the data source into PanelLabels 0 on.
void loadPanelLabels(Sim& sim, int count);

}  // namespace flightsim
