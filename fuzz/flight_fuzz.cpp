// Arbitrary bytes as a flight file (half the time behind a good header, of
// either version read, so the events get fuzzed too): the reader never
// crashes, its messages are printable, and whatever it takes is written
// back to a text that reads as the same flight.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "recorder/Flight.h"
#include "recorder/FlightReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace flightsim;
  if (size == 0) return 0;
  std::string text;
  if (data[0] & 1) {
    text = data[0] & 2 ? "flightsim-flight 1" : "flightsim-flight 2";
    text += "\nprogram 1.0.0\nseed 7\npace 0.5\nstart briefing\n";
  }
  text.append(reinterpret_cast<const char*>(data + 1), size - 1);
  const ReadResult r = readFlightText(text, "fuzz");
  for (const std::string* message : {&r.error, r.warnings.empty() ? &r.error : &r.warnings[0]})
    for (char c : *message)
      if (c < 0x20 || c > 0x7e) std::abort();
  if (!r.flight) return 0;
  const std::string again = flightText(*r.flight);
  const ReadResult back = readFlightText(again, "again");
  if (!back.flight || !(*back.flight == *r.flight) || flightText(*back.flight) != again)
    std::abort();
  for (const RecordedKey& k : r.flight->keys)
    if (r.flight->keyAt(k.pass) != std::string(1, k.key)) std::abort();
  return 0;
}
