#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "posix/Descriptor.h"
#include "recorder/FlightFormat.h"

namespace flightsim {

// Where flights are kept: $XDG_STATE_HOME/flightsim/flights, or
// $HOME/.local/state/flightsim/flights when XDG_STATE_HOME is unset, empty
// or not an absolute path. The environment comes in as arguments (nullptr
// for unset). Empty, with error set, when neither gives a place.
std::filesystem::path flightsDirectory(const char* xdgStateHome, const char* home,
                                       std::string& error);

// Makes the directory and each missing parent with mode 0700 (directories
// that exist are left as they are). False, with error set, when it cannot.
bool makeFlightsDirectory(const std::filesystem::path& dir, std::string& error);

// The flights directory the game records into, made as needed and opened:
// whatever is missing above its last two directories (flightsim/flights,
// the program's own) is made with mode 0700 and the rest followed as the
// user named it; those two are made with mode 0700 when missing, opened
// without following a link, and must belong to this user and be writable
// by no one else, so that nobody else can choose where a flight goes.
// Invalid, with error set, otherwise. Without make nothing is made, and
// only the two directories are checked: one still missing, or a state
// directory that cannot be opened, gives an invalid descriptor with no
// error.
Descriptor openFlightsDirectory(const std::filesystem::path& dir, std::string& error,
                                bool make = true);

// The name of a flight file: its start time and seed, and a number from 2
// for the attempts after a clash ("2026-12-01-160322-seed7.flight",
// "2026-12-01-160322-seed7-2.flight").
std::string flightFileName(const std::optional<StartTime>& date, std::uint64_t seed, int attempt);

}  // namespace flightsim
