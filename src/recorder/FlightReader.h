#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recorder/Flight.h"

namespace flightsim {

struct ReadOptions {
  // This program's version: a flight from another one is read with a
  // warning. Empty: no comparison.
  std::string_view programVersion;
  // Keep every key and answer (a replay); without, they are only counted.
  bool keepInputs = true;
};

// A flight file read, or refused.
struct ReadResult {
  // The flight; empty when the file is refused.
  std::optional<Flight> flight;
  // The header, whenever it was read whole (also from a file refused
  // further down).
  std::optional<FlightHeader> header;

  // Why the file is refused, and the line (0: the file as a whole).
  std::string reason;
  std::uint64_t errorLine = 0;
  // "NAME:LINE: reason" (or "NAME: reason"); empty when the file is read.
  std::string error;

  // Said when the file is read: a torn last line, another program version.
  std::vector<std::string> warnings;
  // The last line had no line end: it was left out.
  bool torn = false;
  // How much of the file was read before it was taken or refused.
  std::uint64_t bytesRead = 0;

  explicit operator bool() const { return flight.has_value(); }
};

// Reads a flight file as a stream: a fixed buffer, lines of at most
// maxLineLength characters, and a stop at the first fault, so that noise of
// any size is refused after its first few bytes. Nothing is written.
ReadResult readFlightFile(const std::filesystem::path& path, const ReadOptions& options = {});

// The same for the file `name` of the directory dirFd, shown as displayName.
ReadResult readFlightFileAt(int dirFd, const char* name, std::string_view displayName,
                            const ReadOptions& options = {});

// The same for a flight file's whole text.
ReadResult readFlightText(std::string_view text, std::string_view displayName,
                          const ReadOptions& options = {});

}  // namespace flightsim
