#include "console/Screen.h"

#include <cmath>
#include <string>

#include "console/Picture.h"
#include "protocol/Protocol.h"

namespace flightsim {

void run(Sim& sim, std::string_view text) {
  sim.console.write(text);
}

void line(Sim& sim, std::string_view text) {
  sim.console.write(text);
  sim.console.write(lineEnd);
}

void runAt(Sim& sim, int row, int column, std::string_view text) {
  sim.console.write(cursorTo(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column)));
  sim.console.write(text);
}

void lineAt(Sim& sim, int row, int column, std::string_view text) {
  runAt(sim, row, column, text);
  sim.console.write(lineEnd);
}

void newLine(Sim& sim) {
  sim.console.write(lineEnd);
}

void initConsole(Sim& sim) {
  sim.proto.clearScreen = clearScreen;
  sim.proto.revOn = revOn;
  sim.proto.revOff = revOff;
  sim.proto.cursorOff = cursorOff;
  sim.proto.cursorOn = cursorOn;
  // The output layer never breaks lines by itself, so the width needs no state.
  sim.fs.clockStep = 1.2f;
}

void fillSpacePad(Sim& sim) {
  for (std::size_t i = 0; i < sim.tables.spacePad.size(); ++i)
    sim.tables.spacePad[i] = std::string(i, ' ');
}

std::string_view blankRun(int n) {
  static constexpr std::string_view kBlanks =
      "                                                                                ";
  if (n < 0) n = 0;
  if (n > static_cast<int>(kBlanks.size())) n = static_cast<int>(kBlanks.size());
  return kBlanks.substr(0, static_cast<std::size_t>(n));
}

int toIndex(float value) {
  if (!std::isfinite(value)) return 0;
  if (value > 1e6f) return 1000000;
  if (value < -1e6f) return -1000000;
  return static_cast<int>(std::lround(value));
}

void printField(Sim& sim, float row, float column, std::string_view picture, float value) {
  const RenderedField field = renderPicture(picture, value);
  std::string out =
      cursorTo(static_cast<std::int16_t>(toIndex(row)), static_cast<std::int16_t>(toIndex(column)));
  sim.console.write(out);
  sim.console.write(sim.proto.revOn);
  sim.console.write(field.view());
  sim.console.write(sim.proto.revOff);
}

void printNumber(Sim& sim, float value) {
  sim.console.write(formatNumber(value));
}

void pause(Sim& sim, int count) {
  if (count < 1) return;
  sim.console.pause(count);
}

}  // namespace flightsim
