/*
 * Fills the flight's tables with a copy of the VOR stations and the four text rows of the runway
 * picture.
 */
#include "flight/NavDatabase.h"

namespace flightsim {

void fillNavStations(Tables& tables) {
  tables.navStations = navDatabase;
}

void fillRunwayPic(Tables& tables) {
  tables.runwayPic[0] = std::string(31, '_');
  tables.runwayPic[1] = std::string(13, ' ') + ".   ." + std::string(13, ' ');
  tables.runwayPic[2] = std::string(11, ' ') + ".       .";
  tables.runwayPic[3] = std::string(9, ' ') + std::string(13, '_');
}

}  // namespace flightsim
