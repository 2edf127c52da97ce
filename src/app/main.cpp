// flightsim: options, the terminal host, the run and its exit status.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "hosts/CursesConsole.h"
#include "hosts/Finish.h"
#include "hosts/RawConsole.h"
#include "program/Program.h"
#include "sim/Sim.h"
#include "state/Ending.h"
#include "state/RandomSource.h"

namespace {

constexpr std::string_view version = "flightsim " FLIGHTSIM_VERSION;

constexpr std::string_view usage =
    "Usage: flightsim [--seed N] [--pace SECONDS] [--vt52]\n"
    "       flightsim -h | --help | --version\n"
    "Fly KORVAN 312 from the clearance briefing to the final report.\n"
    "  --seed N        seed of the random source, 0 to 18446744073709551615\n"
    "                  (default: a fresh one each run); the same seed and the\n"
    "                  same keys fly the same flight again\n"
    "  --pace SECONDS  real time of one pass, default 0.5; 0 runs the passes\n"
    "                  back to back and skips the briefing pauses\n"
    "  --vt52          send the console's byte stream unchanged to standard\n"
    "                  output, for a VT52-style console (ESC Y cursor\n"
    "                  addressing, ESC E clear, ESC p/q reverse video, ESC x5/y5\n"
    "                  cursor off/on, code page 437 box glyphs); keys come from\n"
    "                  the terminal. An ordinary terminal shows it as garbage;\n"
    "                  to try it there, convert it on the way:\n"
    "                    flightsim --vt52 | flightsim-vt52-view\n"
    "                  (installed beside flightsim; tools/flightsim-vt52-view\n"
    "                  in the source tree)\n"
    "  -h, --help      show this text\n"
    "  --version       show the version\n"
    "Host keys, between passes (at a VOR prompt + and - are signs, Escape cancels):\n"
    "  ? or F1         the keys of the phase on screen; any key goes on\n"
    "  P               pause; P again goes on\n"
    "  Escape          QUIT THE FLIGHT? (Y/N): Y ends the run, any other key\n"
    "                  goes on\n"
    "  + and -         time compression: + halves the real time of a pass,\n"
    "                  - doubles it again, from x1 (the pace) to x8 and back\n"
    "Exit status: 0 after any report, 3 after quitting with Escape and Y, 130\n"
    "after Ctrl-C, 131 after Ctrl-\\, 143 after SIGTERM, 129 after a hang-up or\n"
    "a lost terminal, 141 when the --vt52 output pipe closes, 2 for a bad\n"
    "option, 1 when there is no terminal to play on.\n";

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
    } else if (name == "--help" || name == "-h") {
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

// Writes text to standard output; false (with errno) when it did not all go.
bool writeOut(std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written && !std::ferror(stdout);
}

// The help or version text, status 1 when it could not be written.
int printText(std::string_view text, const char* what) {
  errno = 0;
  if (writeOut(text)) return 0;
  const int err = errno;
  std::fprintf(stderr, "flightsim: cannot write the %s: %s\n", what,
               err != 0 ? std::strerror(err) : "write error");
  return 1;
}

bool closed(int fd) {
  return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

std::unique_ptr<flightsim::TerminalHost> openHost(const Options& o, std::string& error) {
  if (closed(STDOUT_FILENO)) {
    error = "standard output is closed";
    return nullptr;
  }
  if (o.vt52) return flightsim::RawConsole::open(STDOUT_FILENO, STDIN_FILENO, o.pace, error);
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
  if (options->help) return printText(usage, "help text");
  if (options->version) return printText(std::string(version) + "\n", "version");
  flightsim::SeededRandom random(options->seed ? *options->seed : freshSeed());
  std::unique_ptr<flightsim::TerminalHost> host = openHost(*options, error);
  if (!host) {
    std::fprintf(stderr, "flightsim: %s\n", error.c_str());
    return statusNoTerminal;
  }
  auto sim = std::make_unique<flightsim::Sim>(*host, random);
  try {
    const flightsim::Ending ending = flightsim::runProgram(*sim);
    return flightsim::finishRun(*host, ending.kind != flightsim::Ending::Kind::interrupted,
                                ending.exitStatus());
  } catch (const std::exception& e) {
    // Out of memory and the like: the terminal is restored all the same.
    host->close(false);
    std::fprintf(stderr, "flightsim: %s\n", e.what());
    return 1;
  }
}
