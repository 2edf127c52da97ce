#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace flightsim::debrief {

// Writes text to out. A regular file, or a name that is not there yet, gets
// it whole or not at all: into a new file beside it, then renamed over it,
// so that a reader never sees half a picture and a failure leaves whatever
// was there before. A link is followed to what it names. Anything else (a
// pipe, a terminal, a device such as /dev/null or /dev/stdout) is written
// into as it is, and "-" is the standard output. Refuses to write over the
// flight file it was made from (also through a link). Returns a message
// for the player when it could not write, nothing when it did.
std::optional<std::string> writeOutputFile(const std::filesystem::path& out, std::string_view text,
                                           const std::filesystem::path& flightFile);

// Whether out is the standard output ("-", /dev/stdout, or whatever file the
// standard output is), where no line of ours may follow the text.
bool isStandardOutput(const std::filesystem::path& out);

// The flight file's name with the given extension (".svg", ".csv").
std::filesystem::path defaultOutputPath(const std::filesystem::path& flightFile,
                                        std::string_view extension);

}  // namespace flightsim::debrief
