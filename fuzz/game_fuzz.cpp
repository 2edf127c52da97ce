// The whole game driven by arbitrary keys and typed answers: every number
// stays finite, every drawing stays on the screen, and the run ends in a
// report or goes on, pass after pass.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "program/Program.h"
#include "support/CheckingConsole.h"
#include "support/StateCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace flightsim;
  std::uint64_t seed = 0;
  std::memcpy(&seed, data, std::min<std::size_t>(size, sizeof seed));
  std::size_t pos = std::min<std::size_t>(size, sizeof seed);

  testing::CheckingConsole con;
  con.captureBytes = false;
  SeededRandom rnd(seed);
  Sim sim(con, rnd);
  con.keySource = [&]() -> std::string {
    if (!testing::firstNonFinite(sim).empty() || !con.fault.empty()) std::abort();
    // Past the input the run stops, as a signal would stop it.
    if (pos >= size || con.reads > 20000) {
      con.interruptWith = 130;
      return {};
    }
    const std::uint8_t b = data[pos++];
    // A byte above 0x7f starts a typed answer: the bytes up to the next
    // carriage return or escape are what the player types at the prompt.
    if (b & 0x80) {
      std::string typed;
      while (pos < size && typed.size() < 24) {
        const char c = static_cast<char>(data[pos++]);
        typed += c;
        if (c == '\r' || c == 27) break;
      }
      con.answers.push_back(typed);
      return (b & 1) ? "V" : "R";
    }
    if (b < 32) return {};  // no key this pass
    return std::string(1, static_cast<char>(b));
  };
  runProgram(sim);
  if (!testing::firstNonFinite(sim).empty() || !con.fault.empty()) std::abort();
  return 0;
}
