#include "app/Options.h"

#include <charconv>
#include <cmath>

#include "autopilot/Approaches.h"
#include "autopilot/PilotKeys.h"
#include "recorder/FlightFormat.h"

namespace flightsim::app {

namespace {

constexpr std::string_view usage =
    "Usage: flightsim [--seed N] [--pace SECONDS] [--vt52] [--record FILE | --no-record]\n"
    "       flightsim --demo [--approach FREQ] [--seed N] [--pace SECONDS] [--vt52]\n"
    "                 [--record FILE | --no-record]\n"
    "       flightsim --start gate|final [--approach FREQ] [--seed N] [--pace SECONDS]\n"
    "                 [--vt52] [--record FILE | --no-record]\n"
    "       flightsim --replay FILE|last [--pace SECONDS] [--vt52]\n"
    "                 [--record FILE | --no-record]\n"
    "       flightsim --logbook [--long]\n"
    "       flightsim --debrief FILE|last [--csv] [-o OUT]\n"
    "       flightsim -h | --help | --version\n"
    "Fly KORVAN 312 from the clearance briefing to the final report.\n"
    "  --demo          watch the autopilot fly the whole flight and land at the\n"
    "                  approach FREQ, each key it presses shown under the\n"
    "                  picture (when the terminal has a row to spare); any key\n"
    "                  hands you the controls from the next pass on (that key\n"
    "                  is not acted on)\n"
    "  --start POINT   practice an approach: the autopilot flies the way there\n"
    "                  unseen, and you get the controls at POINT: gate (5 nm\n"
    "                  before the gate, slowed and configured, to turn onto the\n"
    "                  final course) or final (on the ILS, just captured)\n"
    "  --approach FREQ with --demo or --start: the approach, by the frequency of\n"
    "                  its station (default 112.8, the nearest; the others:\n"
    "                  115.9 112.7 112.2 115.5 116.4)\n"
    "  --seed N        seed of the random source, 0 to 18446744073709551615\n"
    "                  (default: a fresh one each run); the same seed and the\n"
    "                  same keys fly the same flight again\n"
    "  --pace SECONDS  real time of one pass, default 0.5 (a replay: the pace\n"
    "                  it was flown at); 0 runs the passes back to back and\n"
    "                  skips the briefing pauses\n"
    "  --vt52          send the console's byte stream unchanged to standard\n"
    "                  output, for a VT52-style console (ESC Y cursor\n"
    "                  addressing, ESC E clear, ESC p/q reverse video, ESC x5/y5\n"
    "                  cursor off/on, code page 437 box glyphs); keys come from\n"
    "                  the terminal. An ordinary terminal shows it as garbage;\n"
    "                  to try it there, convert it on the way:\n"
    "                    flightsim --vt52 | flightsim-vt52-view\n"
    "                  (installed beside flightsim; tools/flightsim-vt52-view\n"
    "                  in the source tree)\n"
    "  --record FILE   record the flight to FILE, which must not exist (default:\n"
    "                  a new file in $XDG_STATE_HOME/flightsim/flights, or\n"
    "                  ~/.local/state/flightsim/flights)\n"
    "  --no-record     record nothing\n"
    "  --replay FILE   fly a recorded flight again on screen, pass for pass;\n"
    "                  \"last\" is the most recent flight. Any key hands you the\n"
    "                  controls from the next pass on (that key is not acted\n"
    "                  on), and the flight from there is recorded as a new one\n"
    "  --logbook       list the recorded flights, newest first\n"
    "  --long          with --logbook: each flight's file, seed, approach and\n"
    "                  touchdown on a second line\n"
    "  --debrief FILE  re-fly a recorded flight without a terminal and draw it\n"
    "                  as an SVG picture (default: FILE with .svg)\n"
    "  --csv           with --debrief: a table of every pass instead (default:\n"
    "                  FILE with .csv)\n"
    "  -o, --output OUT  with --debrief: write to OUT\n"
    "  -h, --help      show this text\n"
    "  --version       show the version\n"
    "Host keys, between passes, also in a demo or a replay, where they take no\n"
    "controls (at a VOR prompt + and - are signs, Escape cancels):\n"
    "  ? or F1         the keys of the phase on screen; any key goes on\n"
    "  P               pause; P again goes on\n"
    "  Escape          QUIT THE FLIGHT? (Y/N): Y ends the run, any other key\n"
    "                  goes on\n"
    "  + and -         time compression: + halves the real time of a pass,\n"
    "                  - doubles it again, from x1 (the pace) to x8 and back\n"
    "Exit status: 0 after any report, 3 after quitting with Escape and Y, 130\n"
    "after Ctrl-C, 131 after Ctrl-\\, 143 after SIGTERM, 129 after a hang-up or\n"
    "a lost terminal, 141 when the --vt52 output pipe closes, 2 for a bad\n"
    "option or a flight file that cannot be flown, 1 when there is no terminal\n"
    "to play on, a file cannot be written or the autopilot did not reach a\n"
    "practice start.\n";

constexpr std::string_view version = "flightsim " FLIGHTSIM_VERSION "\n";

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
  // The same range a flight file's pace is read in.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v) || !validPace(v))
    return std::nullopt;
  return v;
}

bool takesValue(std::string_view name) {
  return name == "--seed" || name == "--pace" || name == "--record" || name == "--replay" ||
         name == "--debrief" || name == "-o" || name == "--output" || name == "--start" ||
         name == "--approach";
}

// A frequency as the receiver takes a typed one: plain decimal, compared in
// single precision.
std::optional<float> parseFrequency(std::string_view text) {
  float v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::fixed);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string approachList() {
  std::string list;
  for (const float f : autopilot::approachFrequencies()) {
    char text[16];
    const auto res = std::to_chars(text, text + sizeof text, f, std::chars_format::fixed, 1);
    if (!list.empty()) list += ' ';
    list.append(text, res.ptr);
  }
  return list;
}

// Which options were given, for the checks of what goes with what.
struct Given {
  bool seed = false, pace = false, vt52 = false, record = false, noRecord = false;
  bool replay = false, logbook = false, debrief = false, csv = false, output = false;
  bool logbookLong = false;
  bool demo = false, start = false, approach = false;
  bool help = false, version = false;
};

// The reason the options do not go together, or "".
std::string conflict(const Given& g) {
  if (int(g.replay) + int(g.logbook) + int(g.debrief) + int(g.demo) + int(g.start) > 1)
    return "only one of --demo, --start, --replay, --logbook and --debrief at a time";
  if (g.record && g.noRecord) return "--record and --no-record contradict each other";
  if (g.logbook && (g.seed || g.pace || g.vt52 || g.record || g.noRecord || g.csv || g.output))
    return "--logbook takes no other option";
  if (g.debrief && (g.seed || g.pace || g.vt52 || g.record || g.noRecord))
    return "--debrief takes only --csv and -o";
  if (g.replay && g.seed) return "--seed does not go with --replay: the flight file has its seed";
  if (g.logbookLong && !g.logbook) return "--long goes only with --logbook";
  if ((g.csv || g.output) && !g.debrief)
    return std::string(g.csv ? "--csv" : "-o") + " goes only with --debrief";
  if (g.approach && !g.demo && !g.start) return "--approach goes only with --demo or --start";
  return {};
}

}  // namespace

std::string_view usageText() {
  return usage;
}

std::string_view versionText() {
  return version;
}

std::string_view programVersion() {
  return FLIGHTSIM_VERSION;
}

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
  Options o;
  Given g;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string_view name = arg;
    std::optional<std::string_view> value;
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (takesValue(name) && !value) {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return std::nullopt;
      }
      value = argv[++i];
    } else if (!takesValue(name) && value) {
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
    const bool file = name == "--record" || name == "--replay" || name == "--debrief" ||
                      name == "-o" || name == "--output";
    if (file && value->empty()) {
      error = std::string(name) + " needs a file name";
      return std::nullopt;
    }
    if (name == "--seed") {
      o.seed = parseSeed(*value);
      if (!o.seed) {
        error = "bad --seed value '" + std::string(*value) + "' (a whole number 0 or more)";
        return std::nullopt;
      }
      g.seed = true;
    } else if (name == "--pace") {
      o.pace = parsePace(*value);
      if (!o.pace) {
        error = "bad --pace value '" + std::string(*value) + "' (seconds, 0 to ";
        appendDouble(error, maxPace);
        error += ")";
        return std::nullopt;
      }
      g.pace = true;
    } else if (name == "--vt52") {
      o.vt52 = g.vt52 = true;
    } else if (name == "--record") {
      o.record = std::string(*value);
      g.record = true;
    } else if (name == "--no-record") {
      o.noRecord = g.noRecord = true;
    } else if (name == "--replay" || name == "--debrief") {
      o.flight = std::string(*value);
      (name == "--replay" ? g.replay : g.debrief) = true;
    } else if (name == "--demo") {
      g.demo = true;
    } else if (name == "--start") {
      const auto point = autopilot::practicePointNamed(*value);
      if (!point) {
        error = "bad --start value '" + std::string(*value) + "' (gate or final)";
        return std::nullopt;
      }
      o.start = *point;
      g.start = true;
    } else if (name == "--approach") {
      const auto freq = parseFrequency(*value);
      if (!freq) {
        error = "bad --approach value '" + std::string(*value) +
                "' (the frequency of an approach: " + approachList() + ")";
        return std::nullopt;
      }
      if (!autopilot::approachFor(*freq)) {
        error = "no approach at --approach " + std::string(*value) +
                " (the approaches: " + approachList() + ")";
        return std::nullopt;
      }
      o.approach = *freq;
      g.approach = true;
    } else if (name == "--logbook") {
      g.logbook = true;
    } else if (name == "--long") {
      o.logbookLong = g.logbookLong = true;
    } else if (name == "--csv") {
      o.csv = g.csv = true;
    } else if (name == "-o" || name == "--output") {
      o.output = std::string(*value);
      g.output = true;
    } else if (name == "--help" || name == "-h") {
      g.help = true;
    } else if (name == "--version") {
      g.version = true;
    } else {
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
  }
  if (g.help || g.version) {
    o.mode = g.help ? Mode::help : Mode::version;
    return o;
  }
  if (const std::string why = conflict(g); !why.empty()) {
    error = why;
    return std::nullopt;
  }
  o.mode = g.replay    ? Mode::replay
           : g.logbook ? Mode::logbook
           : g.debrief ? Mode::debrief
           : g.demo    ? Mode::demo
           : g.start   ? Mode::practice
                       : Mode::play;
  return o;
}

}  // namespace flightsim::app
