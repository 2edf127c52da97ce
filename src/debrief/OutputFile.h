#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace flightsim::debrief {

// Writes text to out as a whole or not at all: into a new file beside it,
// then renamed over it, so that a reader never sees half a picture and a
// failure leaves whatever was there before. Refuses to write over the flight
// file it was made from (also through a link). Returns a message for the
// player when it could not write, nothing when it did.
std::optional<std::string> writeOutputFile(const std::filesystem::path& out, std::string_view text,
                                           const std::filesystem::path& flightFile);

// The flight file's name with the given extension (".svg", ".csv").
std::filesystem::path defaultOutputPath(const std::filesystem::path& flightFile,
                                        std::string_view extension);

}  // namespace flightsim::debrief
