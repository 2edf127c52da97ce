#include "support/CheckingConsole.h"

namespace flightsim::testing {

void CheckingConsole::write(std::string_view b) {
  if (b == "***** FLIGHT ABORTED ********") abortReport_ = true;
  if (!abortReport_ && fault.empty()) {
    if (b.size() == 4 && b[0] == 27 && b[1] == 'Y') {
      const int row = static_cast<unsigned char>(b[2]) - 32;
      const int col = static_cast<unsigned char>(b[3]) - 32;
      if (row < 0 || row > 23 || col < 0 || col > 79) fault = "cursor address outside the screen";
    } else if (b == "\r\n") {
      if (screen.cursorRow() == 23) fault = "line end on the last row";
    } else if (!b.empty() && b[0] != 27) {
      if (screen.cursorColumn() + static_cast<int>(b.size()) > 80)
        fault = "text past the last column: " + std::string(b);
    }
  }
  FakeConsole::write(b);
}

}  // namespace flightsim::testing
