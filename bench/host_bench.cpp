// The cost of one frame drawn by the curses host: the emulated screen takes
// the bytes, the changed rows go into ncurses, one terminal update goes out
// (to /dev/null, as xterm-256color).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>

#include "hosts/CursesConsole.h"
#include "protocol/Protocol.h"

namespace {

using flightsim::CursesConsole;
using flightsim::cursorTo;

// A whole panel: every row written, boxes and reverse-video fields, as a
// redraw after a clear sends them. Two variants, so every cell changes.
std::string panel(char fill) {
  std::string s(flightsim::clearScreen);
  s += flightsim::cursorOff;
  for (std::int16_t r = 0; r < 24; ++r) {
    s += cursorTo(r, 0);
    s += flightsim::boxTopLeft;
    s.append(10, flightsim::boxHorizontal);
    s += flightsim::boxTopRight;
    s += " FUEL ";
    s += flightsim::revOn;
    s.append(20, fill);
    s += flightsim::revOff;
    s += flightsim::boxVertical;
    s.append(40, static_cast<char>(fill + 1));
  }
  return s;
}

// What one departure pass sends: the clock and a few value fields.
std::string passFields(int pass) {
  std::string s;
  const std::int16_t cols[] = {67, 0, 38, 47, 56, 11};
  const std::int16_t rows[] = {0, 1, 4, 4, 4, 6};
  for (int i = 0; i < 6; ++i) {
    s += cursorTo(rows[i], cols[i]);
    s += flightsim::revOn;
    s += std::to_string(75901 + pass * 7 + i);
    s += flightsim::revOff;
  }
  return s;
}

struct Host {
  Host() {
    ::setenv("TERM", "xterm-256color", 1);
    out = std::fopen("/dev/null", "w");
    in = std::fopen("/dev/null", "r");
    std::string error;
    console = CursesConsole::open(out, in, 0, error);
  }
  ~Host() {
    console.reset();
    std::fclose(out);
    std::fclose(in);
  }
  std::FILE* out;
  std::FILE* in;
  std::unique_ptr<CursesConsole> console;
};

void fullFrame(benchmark::State& state) {
  Host host;
  if (!host.console) {
    state.SkipWithError("no curses screen");
    return;
  }
  const std::string frames[2] = {panel('A'), panel('K')};
  int i = 0;
  for (auto _ : state) {
    host.console->write(frames[i ^= 1]);
    host.console->present();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frames[0].size()));
}
BENCHMARK(fullFrame);

void passFrame(benchmark::State& state) {
  Host host;
  if (!host.console) {
    state.SkipWithError("no curses screen");
    return;
  }
  host.console->write(panel('A'));
  host.console->present();
  std::string fields[16];
  for (int p = 0; p < 16; ++p) fields[p] = passFields(p);
  int p = 0;
  for (auto _ : state) {
    host.console->write(fields[p = (p + 1) & 15]);
    host.console->present();
  }
}
BENCHMARK(passFrame);

}  // namespace
