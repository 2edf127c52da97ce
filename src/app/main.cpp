// flightsim: options, the terminal host, the run and its exit status.
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "hosts/CursesConsole.h"
#include "hosts/RawConsole.h"
#include "program/Program.h"
#include "sim/Sim.h"
#include "state/RandomSource.h"

namespace {

constexpr std::string_view version = "flightsim " FLIGHTSIM_VERSION;

constexpr std::string_view usage =
    "Usage: flightsim [--seed N] [--pace SECONDS] [--vt52]\n"
    "       flightsim --help | --version\n"
    "Fly KORVAN 312 from the clearance briefing to the final report.\n"
    "  --seed N        seed of the random source, 0 to 18446744073709551615\n"
    "                  (default: a fresh one each run); the same seed and the\n"
    "                  same keys fly the same flight again\n"
    "  --pace SECONDS  real time of one pass, default 0.5; 0 runs the passes\n"
    "                  back to back and skips the briefing pauses\n"
    "  --vt52          send the console's byte stream unchanged to standard\n"
    "                  output, for a VT52-style terminal; keys come from the\n"
    "                  terminal\n"
    "  --help          show this text\n"
    "  --version       show the version\n";

constexpr int statusNoTerminal = 1;
constexpr int statusBadOption = 2;

struct Options {
  std::optional<std::uint64_t> seed;
  double pace = 0.5;
  bool vt52 = false;
  bool help = false;
  bool version = false;
};

std::optional<std::uint64_t> parseSeed(std::string_view text) {
  std::uint64_t v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v, 10);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

std::optional<double> parsePace(std::string_view text) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::fixed);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v) || v < 0)
    return std::nullopt;
  return v;
}

// Options or the reason they are wrong.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view name = arg;
    std::optional<std::string_view> value;
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const bool takesValue = name == "--seed" || name == "--pace";
    if (takesValue && !value) {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return std::nullopt;
      }
      value = argv[++i];
    } else if (!takesValue && value) {
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
    if (name == "--seed") {
      o.seed = parseSeed(*value);
      if (!o.seed) {
        error = "bad --seed value '" + std::string(*value) + "' (a whole number 0 or more)";
        return std::nullopt;
      }
    } else if (name == "--pace") {
      const auto pace = parsePace(*value);
      if (!pace) {
        error = "bad --pace value '" + std::string(*value) + "' (seconds, 0 or more)";
        return std::nullopt;
      }
      o.pace = *pace;
    } else if (name == "--vt52") {
      o.vt52 = true;
    } else if (name == "--help") {
      o.help = true;
    } else if (name == "--version") {
      o.version = true;
    } else {
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
  }
  return o;
}

std::uint64_t freshSeed() {
  try {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
  } catch (...) {
    // No entropy source: the clock differs from run to run as well.
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
  }
}

std::unique_ptr<flightsim::TerminalHost> openHost(const Options& o, std::string& error) {
  if (o.vt52) return flightsim::RawConsole::open(o.pace, error);
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal (or use --vt52)";
    return nullptr;
  }
  return flightsim::CursesConsole::open(stdout, stdin, o.pace, error);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<Options> options = parseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "flightsim: %s\n%.*s", error.c_str(), static_cast<int>(usage.size()),
                 usage.data());
    return statusBadOption;
  }
  if (options->help) {
    std::fwrite(usage.data(), 1, usage.size(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("%.*s\n", static_cast<int>(version.size()), version.data());
    return 0;
  }
  flightsim::SeededRandom random(options->seed ? *options->seed : freshSeed());
  std::unique_ptr<flightsim::TerminalHost> host = openHost(*options, error);
  if (!host) {
    std::fprintf(stderr, "flightsim: %s\n", error.c_str());
    return statusNoTerminal;
  }
  auto sim = std::make_unique<flightsim::Sim>(*host, random);
  try {
    const flightsim::Ending ending = flightsim::runProgram(*sim);
    host->close(ending.kind != flightsim::Ending::Kind::interrupted);
    return ending.exitStatus();
  } catch (const std::exception& e) {
    // Out of memory and the like: the terminal is restored all the same.
    host->close(false);
    std::fprintf(stderr, "flightsim: %s\n", e.what());
    return 1;
  }
}
