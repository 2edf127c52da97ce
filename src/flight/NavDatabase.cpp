#include "flight/NavDatabase.h"

namespace flightsim {

void fillNavStations(Tables& tables) {
  tables.navStations = {{
      {115.9f, 238, 28, 40.633f, 73.773f},
      {113.8f, 0, 0, 40.202f, 74.495f},
      {112.7f, 240, 30, 42.358f, 70.993f},
      {117.7f, 0, 0, 41.282f, 70.027f},
      {117.8f, 0, 0, 42.743f, 73.802f},
      {112.2f, 90, 217, 46.412f, 84.315f},
      {117.4f, 0, 0, 38.35f, 81.77f},
      {115.5f, 299, 164, 40.917f, 77.993f},
      {116.4f, 166, 42, 42.928f, 78.647f},
      {113.6f, 0, 0, 41.358f, 82.162f},
      {116.9f, 0, 0, 42.967f, 83.742f},
      {117.0f, 0, 0, 44.555f, 88.195f},
      {112.3f, 0, 0, 41.547f, 88.318f},
      {117.9f, 0, 0, 39.495f, 76.978f},
      {115.7f, 0, 0, 42.048f, 83.458f},
      {112.8f, 341, 75, 39.637f, 75.303f},
  }};
}

void fillRunwayPic(Tables& tables) {
  tables.runwayPic[0] = std::string(31, '_');
  tables.runwayPic[1] = std::string(13, ' ') + ".   ." + std::string(13, ' ');
  tables.runwayPic[2] = std::string(11, ' ') + ".       .";
  tables.runwayPic[3] = std::string(9, ' ') + std::string(13, '_');
}

}  // namespace flightsim
