/*
 * Builds the cursor address; row 4, column 10 gives ESC, Y, $ and *.
 */
#include "protocol/Protocol.h"

namespace flightsim {

std::string cursorTo(std::int16_t row, std::int16_t column) {
  return {escapeByte, cursorAddressCode, static_cast<char>(row + addressOffset),
          static_cast<char>(column + addressOffset)};
}

}  // namespace flightsim
