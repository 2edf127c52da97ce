#pragma once

#include <optional>
#include <string>

#include "terminal/ScreenModel.h"

namespace flightsim::autopilot {

// What the screen shows: the instruments read off the cells as a player
// reads them, to the precision they are drawn with. Nothing here knows the
// state behind the picture.
enum class Picture { other, departure, flight };

Picture pictureOn(const ScreenModel& screen);

// A number field as drawn (blanks, sign, commas, decimals, a leading "%"
// when it overflows); nothing when the cells hold no number.
std::optional<float> fieldValue(const ScreenModel& screen, int row, int column, int width);

// The row of the ">" marker in a lever column, or 0 when none is drawn.
int markerRow(const ScreenModel& screen, int column, int firstRow, int lastRow);

struct DepartureView {
  float heading = 0;
  float airspeed = 0;
  float altitude = 0;
  float pitch = 0;
  int thrustRow = 0;  // 1 MAX .. 6 IDLE, 0 unknown
  // 11 up / set, 13 down / released; 0 while the lever block is blanked.
  int flapsRow = 0;
  int gearRow = 0;
  int brakeRow = 0;
  int markCol = -1;  // the aircraft's "*" under the runway, -1 when not drawn
};

DepartureView readDeparturePanel(const ScreenModel& screen);

struct FlightView {
  float heading = 0;
  float airspeed = 0;
  float vertSpeed = 0;
  float altitude = 0;
  float pitch = 0;
  int thrustRow = 0;  // 1 MAX .. 6 IDLE, 7 REV
  int rudder = 0;     // -4..4 from the needle over the rudder bar
  int flapsRow = 0;   // 10 up, 12 down
  int gearRow = 0;
  // The Omega readout in degrees (minutes to the tenth, as drawn).
  float latitude = 0;
  float longitude = 0;
  bool omegaShown = false;
  float vorFreq = 0;
  std::string vorFlag;    // "FROM", " TO " or "OUT "
  float vorRadial = 0;    // the selected radial
  int vorNeedleCol = -1;  // 34..46, -1 when not drawn
  float dme = 0;
  bool markerLamp = false;
  // The radar altimeter is drawn only once the approach has taken over.
  std::optional<float> radarAltitude;
  // ILS cross-pointer: needle offsets from the centre of the box.
  int locNeedle = 0;  // columns, -7..7
  int gsNeedle = 0;   // rows, -3..3
  int planeCol = -1;  // the mark under the runway picture, -1 when not drawn
};

FlightView readFlightPanel(const ScreenModel& screen);

}  // namespace flightsim::autopilot
