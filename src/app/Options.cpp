/*
 * Reads the command line into an Options in one pass from left to right, and builds the help and
 * version texts. Each argument is looked up in one table, whose entry says what follows the name
 * and holds the function that stores it; what was given is noted by table position. Combinations
 * are judged only after the pass, so the order of the options does not matter to them. The first
 * problem found ends the parse with a message and no Options.
 */
#include "app/Options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "autopilot/Approaches.h"
#include "autopilot/PilotKeys.h"
#include "recorder/FlightFormat.h"
#include "state/FloatChars.h"

namespace flightsim::app {

namespace {

// Ends inside an open parenthesis: usageText() puts the default frequency, the other approaches
// and the closing parenthesis right after it. A change to the last line here has to be matched
// there.
constexpr std::string_view usageHead =
    "Usage: flightsim [--seed N] [--pace SECONDS] [--vt52]\n"
    "                 [--record FILE | --no-record]\n"
    "       flightsim --demo [--approach FREQ] [--seed N] [--pace SECONDS] [--vt52]\n"
    "                 [--record FILE | --no-record]\n"
    "       flightsim --start gate|final [--approach FREQ] [--seed N]\n"
    "                 [--pace SECONDS] [--vt52] [--record FILE | --no-record]\n"
    "       flightsim --replay FILE|last [--from PASS|EVENT] [--until PASS|EVENT]\n"
    "                 [--pace SECONDS] [--vt52] [--record FILE | --no-record]\n"
    "       flightsim --challenge [--pace SECONDS] [--vt52]\n"
    "                 [--record FILE | --no-record]\n"
    "       flightsim --logbook [--long] [--approach FREQ] [--verify]\n"
    "       flightsim --debrief FILE|last [--csv] [-o OUT]\n"
    "       flightsim --debrief FILE|last [-o OUT] --compare FILE2 [FILE3 ...]|best\n"
    "       flightsim --card FILE|last\n"
    "       flightsim -h | --help | --version\n"
    "Fly KORVAN 312 from the clearance briefing to the final report.\n"
    "  --demo          watch the autopilot fly the whole flight and land at the\n"
    "                  approach FREQ, each key it presses shown under the\n"
    "                  picture (when the terminal has a row to spare); any key\n"
    "                  hands you the controls from the next pass on (that key\n"
    "                  is not acted on)\n"
    "  --start POINT   practice an approach: the autopilot flies the way there\n"
    "                  unseen, and you get the controls at POINT: gate (on the\n"
    "                  line into the gate, its middle 5 nm ahead, slowed and\n"
    "                  configured, to turn onto the final course) or final (on\n"
    "                  the ILS, just captured)\n"
    "  --approach FREQ with --demo, --start or --logbook: the approach, by the\n"
    "                  frequency of its station\n"
    "                  (default ";
// Here the default approach, the others and the rest of the options.
constexpr std::string_view usageOptions =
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
    "  --challenge     fly the daily challenge: the seed of the day (the same\n"
    "                  for every player that UTC day), from the briefing; the\n"
    "                  logbook lists these flights apart with their scores\n"
    "  --record FILE   record the flight to FILE, which must not exist (default:\n"
    "                  a new file in $XDG_STATE_HOME/flightsim/flights, or\n"
    "                  ~/.local/state/flightsim/flights)\n"
    "  --no-record     record nothing\n"
    "  --replay FILE   fly a recorded flight again on screen, pass for pass;\n"
    "                  \"last\" is the most recent flight. Any key hands you the\n"
    "                  controls from the next pass on (that key is not acted\n"
    "                  on), and the flight from there is recorded as a new one\n"
    "  --from WHERE    with --replay: start watching at WHERE, a pass number or\n"
    "                  an event (brakes-released, lift-off, climb-out-done,\n"
    "                  en-route, vor-tuned, gate, capture, 1000-ft, 500-ft,\n"
    "                  flare, touchdown, stopped), the part before it flown\n"
    "                  unseen\n"
    "  --until WHERE   with --replay: pause at WHERE, the controls offered\n"
    "  --logbook       list the recorded flights, newest first, each with the\n"
    "                  score of its approach and landing card (see --card), and\n"
    "                  their totals; the best flight of each approach is marked\n"
    "                  with *; with --approach FREQ, only the flights that\n"
    "                  captured that approach's ILS\n"
    "  --verify        with --logbook: fly every flight again and flag each\n"
    "                  whose score line disagrees with what it flies\n"
    "  --long          with --logbook: each flight's file, seed, approach and\n"
    "                  touchdown on a second line\n"
    "  --debrief FILE  re-fly a recorded flight without a terminal and draw it\n"
    "                  as an SVG picture (default: FILE with .svg)\n"
    "  --csv           with --debrief: a table of every pass instead (default:\n"
    "                  FILE with .csv)\n"
    "  -o, --output OUT  with --debrief: write to OUT; - is the standard output\n"
    "  --compare FILES with --debrief: draw these earlier flights at the same\n"
    "                  approach faintly on the approach charts and the profiles;\n"
    "                  best: the best-scored other flight of that approach in\n"
    "                  the logbook\n"
    "  --card FILE     re-fly a recorded flight without a terminal and print its\n"
    "                  approach and landing card: the score, and each criterion\n"
    "                  on a line with its value, its limit and its verdict\n"
    "  -h, --help      show this text\n"
    "  --version       show the version\n"
    "Host keys, between passes, also in a demo or a replay, where they take no\n"
    "controls (at a VOR prompt + and - are signs, Escape cancels):\n"
    "  ? or F1         the keys of the phase on screen; any key goes on\n"
    "  P               pause; P again goes on (in a demo or a replay, a key of\n"
    "                  the game's takes over at the pass on screen)\n"
    "  Escape          QUIT THE FLIGHT? (Y/N): Y ends the run, any other key\n"
    "                  goes on\n"
    "  + and -         time compression: + halves the real time of a pass,\n"
    "                  - doubles it again, from x1 (the pace) to x8 and back\n"
    "                  (in a replay from x1/4 on, for slow motion)\n"
    "Replay keys, in a replay and in a demo, which never take the controls:\n"
    "  , and .         one pass back or forward, paused there\n"
    "  < and >         ten passes back or forward\n"
    "  [ and ]         the previous or the next event\n";

// Joined from adjacent literals, so FLIGHTSIM_VERSION must itself be a string literal. The array
// lasts as long as the program, which lets versionText() return a view of it.
constexpr std::string_view version = "flightsim " FLIGHTSIM_VERSION "\n";

// Words filled into lines of at most width characters.
std::string wrapped(std::string_view text, std::size_t width) {
  // The width counts the blank before a word but not the line end. With width 5, "aa bb cc" gives
  // "aa bb" (2 + 1 + 2 = 5, which fits) and then "cc" (5 + 1 + 2 = 8, which does not). A final
  // newline is added even to an empty text.
  std::string out;
  std::size_t lineLength = 0;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    // The last word has no blank after it. Without this case npos + 1 would wrap round to 0, the
    // text would stay as it was and the loop would not end.
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    // A line that is still empty takes its word whatever the length, so a word wider than the
    // width stands alone on a line that is too long, with no empty line before it.
    if (lineLength > 0 && lineLength + 1 + word.size() > width) {
      out += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      out += ' ';
      ++lineLength;
    }
    out.append(word);
    lineLength += word.size();
  }
  return out + '\n';
}

// The help text's paragraph of exit statuses, from their one table.
std::string exitStatusParagraph() {
  std::string text = "Exit status:";
  for (const exitstatus::Meaning& m : exitstatus::meanings) {
    // "Exit status:" is 12 characters long, so a size of 12 means that no status has been added
    // yet: the first follows a blank, the later ones a comma. The number has to change with the
    // heading.
    text += text.size() > 12 ? ", " : " ";
    text += std::to_string(m.status);
    text += ' ';
    text.append(m.help);
  }
  return wrapped(text + ".", 74);
}

std::optional<std::uint64_t> parseSeed(std::string_view text) {
  std::uint64_t v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v, 10);
  // The whole text must be the number. "12x" stops before the end, "-1" and " 1" do not start with
  // a digit, and 18446744073709551616 is one too large for 64 bits; all of them are refused and
  // none is wrapped or cut short.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

std::optional<double> parsePace(std::string_view text) {
  double v = 0;
  const char* end = text.data() + text.size();
  // Fixed format leaves an exponent unread, so "5e-1" is refused because characters remain, while
  // "0.5" is taken. The test for a finite value is there for words such as "inf" and "nan", which
  // number readers of this kind accept.
  auto [ptr, ec] = floatFromChars(text.data(), end, v, std::chars_format::fixed);
  // The same range a flight file's pace is read in.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v) || !validPace(v))
    return std::nullopt;
  return v;
}

// A frequency as the receiver takes a typed one: plain decimal, compared in
// single precision.
std::optional<float> parseFrequency(std::string_view text) {
  float v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = floatFromChars(text.data(), end, v, std::chars_format::fixed);
  // Only the form is judged here. A well-formed frequency that belongs to no approach passes, and
  // --approach refuses it with a message of its own.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string frequencyText(float freq) {
  char text[16];
  // One decimal place: 110.3 is written in five characters, well within the buffer. No terminating
  // zero is relied on; the string ends where the conversion stopped.
  const auto res = floatToChars(text, text + sizeof text, freq, std::chars_format::fixed, 1);
  return std::string(text, res.ptr);
}

// The approaches' frequencies, but the one of skip.
std::string approachList(std::optional<float> skip = std::nullopt) {
  std::string list;
  for (const NavStation& st : approachStations) {
    // An empty skip equals no frequency, so a call without an argument lists every station of the
    // table.
    if (st.navFreq == skip) continue;
    if (!list.empty()) list += ' ';
    list += frequencyText(st.navFreq);
  }
  return list;
}

// What follows an option's name; fileNames: one or more, up to the next
// option.
enum class Takes { nothing, value, fileName, fileNames };

// One option: its names, what it takes, and how it sets Options (the reason
// its value is wrong, or "").
struct OptionSpec {
  std::string_view name;
  std::string_view shortName;
  Takes takes;
  // A plain function pointer, which both the templates below and lambdas without captures convert
  // to; that keeps the table a compile-time constant. An empty result means that the value was
  // stored.
  std::string (*set)(Options&, std::string_view value);
};

std::string badValue(std::string_view name, std::string_view value, std::string_view what) {
  // For --seed x this gives: bad --seed value 'x' (a whole number 0 or more).
  return "bad " + std::string(name) + " value '" + std::string(value) + "' (" + std::string(what) +
         ")";
}

template <bool Options::*field>
std::string setFlag(Options& o, std::string_view) {
  // The field is a template argument, so each flag gets a function of its own with the signature
  // the table wants. The value is ignored.
  o.*field = true;
  return {};
}

template <Mode mode>
std::string setMode(Options& o, std::string_view) {
  // A later mode option would overwrite an earlier one. That does no harm, because conflict()
  // refuses two runs at once before the Options are returned.
  o.mode = mode;
  return {};
}

template <std::optional<std::string> Options::*field>
std::string setFile(Options& o, std::string_view name) {
  // Also serves --from and --until, whose text is kept just as typed; whether it names a pass or
  // an event is not judged during parsing.
  o.*field = std::string(name);
  return {};
}

// --replay and --debrief: the flight file and what to do with it.
template <Mode mode>
std::string setFlight(Options& o, std::string_view name) {
  o.mode = mode;
  o.flight = std::string(name);
  return {};
}

// The position of an entry is its identity: Given and Named both hold it as an index. A new option
// needs its entry here, its lines in the usage text and, where it does not go with others, a test
// in conflict().
constexpr OptionSpec optionTable[] = {
    {"--seed", "", Takes::value,
     [](Options& o, std::string_view v) {
       o.seed = parseSeed(v);
       return o.seed ? std::string() : badValue("--seed", v, "a whole number 0 or more");
     }},
    {"--pace", "", Takes::value,
     [](Options& o, std::string_view v) {
       o.pace = parsePace(v);
       if (o.pace) return std::string();
       // The upper limit in the message comes from maxPace, so the text follows the constant when
       // it changes.
       std::string range = "seconds, 0 to ";
       appendDouble(range, maxPace);
       return badValue("--pace", v, range);
     }},
    {"--vt52", "", Takes::nothing, setFlag<&Options::vt52>},
    {"--challenge", "", Takes::nothing, setFlag<&Options::challenge>},
    {"--record", "", Takes::fileName, setFile<&Options::record>},
    {"--no-record", "", Takes::nothing, setFlag<&Options::noRecord>},
    {"--replay", "", Takes::fileName, setFlight<Mode::replay>},
    {"--debrief", "", Takes::fileName, setFlight<Mode::debrief>},
    {"--from", "", Takes::value, setFile<&Options::from>},
    {"--until", "", Takes::value, setFile<&Options::until>},
    {"--card", "", Takes::fileName, setFlight<Mode::card>},
    {"--compare", "", Takes::fileNames,
     [](Options& o, std::string_view v) {
       // Called once for each name of the list, so it adds to what is there where the other
       // setters replace it.
       o.compare.emplace_back(v);
       return std::string();
     }},
    {"--demo", "", Takes::nothing, setMode<Mode::demo>},
    {"--start", "", Takes::value,
     [](Options& o, std::string_view v) {
       const auto point = autopilot::practicePointNamed(v);
       if (!point) return badValue("--start", v, "gate or final");
       o.mode = Mode::practice;
       o.start = *point;
       return std::string();
     }},
    {"--approach", "", Takes::value,
     [](Options& o, std::string_view v) {
       const auto freq = parseFrequency(v);
       if (!freq)
         return badValue("--approach", v, "the frequency of an approach: " + approachList());
       if (!autopilot::approachFor(*freq))
         return "no approach at --approach " + std::string(v) +
                " (the approaches: " + approachList() + ")";
       o.approach = *freq;
       // Kept beside the frequency because the logbook filters only when the user asked for an
       // approach, and lists all flights otherwise.
       o.approachGiven = true;
       return std::string();
     }},
    {"--logbook", "", Takes::nothing, setMode<Mode::logbook>},
    {"--long", "", Takes::nothing, setFlag<&Options::logbookLong>},
    {"--verify", "", Takes::nothing, setFlag<&Options::verify>},
    {"--csv", "", Takes::nothing, setFlag<&Options::csv>},
    {"--output", "-o", Takes::fileName, setFile<&Options::output>},
    {"--help", "-h", Takes::nothing, [](Options&, std::string_view) { return std::string(); }},
    {"--version", "", Takes::nothing, [](Options&, std::string_view) { return std::string(); }},
};

constexpr std::size_t optionCount = std::size(optionTable);

// An option by its name, found in the table when the program is built: a
// name that is not there does not compile.
struct OptionName {
  std::size_t index = 0;
  // Implicit, so that g["--seed"] reads as the option it asks about.
  consteval OptionName(const char* name) {
    // Runs in the compiler only, so asking Given about an option costs a plain array access when
    // the program runs. The index is tested before the next entry is read, and reaching the throw
    // ends the constant evaluation and with it the build.
    while (optionTable[index].name != name)
      if (++index == optionCount) throw "no such option";
  }
};

// Which options were given, by their place in the table.
struct Given {
  // All false to begin with. The parser sets a place by the index it has found; the checks read it
  // by name through the operator below.
  std::array<bool, optionCount> at{};
  bool operator[](OptionName option) const { return at[option.index]; }
};

// The option an argument names and the value written into it ("--seed=5",
// "-oOUT"), or nothing when it names none.
struct Named {
  std::size_t index;
  // No value and an empty one are different: "--seed" has none and takes the next argument, while
  // "--seed=" has an empty one, which parseSeed() then refuses. The view points into argv.
  std::optional<std::string_view> value;
};

std::optional<Named> optionNamed(std::string_view arg) {
  for (std::size_t i = 0; i < optionCount; ++i) {
    const OptionSpec& entry = optionTable[i];
    // Names must match in full; an abbreviation such as "--see" finds nothing.
    if (arg == entry.name || (!entry.shortName.empty() && arg == entry.shortName))
      return Named{i, {}};
    // The equals sign must come right after the name, so "--seeds" is not read as --seed. For
    // "--pace=0.25" the name has 6 characters and the value starts at the seventh place after the
    // first, giving "0.25".
    if (arg.starts_with(entry.name) && arg.size() > entry.name.size() &&
        arg[entry.name.size()] == '=')
      return Named{i, arg.substr(entry.name.size() + 1)};
    // What follows a short name is the value as it stands, so "-o=x" means a file called "=x".
    // Short names that take nothing are left out, which makes "-hx" an unknown option.
    if (!entry.shortName.empty() && entry.takes != Takes::nothing &&
        arg.starts_with(entry.shortName))
      return Named{i, arg.substr(entry.shortName.size())};
  }
  return std::nullopt;
}

// The reason the options do not go together, or "".
std::string conflict(const Given& g) {
  const bool runs[] = {g["--replay"], g["--logbook"], g["--debrief"],
                       g["--card"],   g["--demo"],    g["--start"]};
  // Past this test at most one of the runs is set, which the later tests build on. The tests go
  // from top to bottom and only the first that applies is reported.
  if (std::count(std::begin(runs), std::end(runs), true) > 1)
    return "only one of --demo, --start, --replay, --logbook, --debrief and --card at a time";
  if (g["--record"] && g["--no-record"]) return "--record and --no-record contradict each other";
  // The options that shape or record a flight being flown. The modes that show no flight on the
  // terminal refuse them as a group.
  const bool flying =
      g["--seed"] || g["--pace"] || g["--vt52"] || g["--record"] || g["--no-record"];
  if (g["--logbook"] && (flying || g["--csv"] || g["--output"]))
    return "--logbook takes no other option";
  if (g["--long"] && !g["--logbook"]) return "--long goes only with --logbook";
  if (g["--verify"] && !g["--logbook"]) return "--verify goes only with --logbook";
  if (g["--debrief"] && flying) return "--debrief takes only --csv and -o";
  if (g["--compare"] && (!g["--debrief"] || g["--csv"]))
    return "--compare goes only with --debrief, and not with --csv";
  if (g["--card"] && (flying || g["--csv"] || g["--output"])) return "--card takes no other option";
  // The count can only be 0 or 1 here, so this asks whether any other run was chosen.
  if (g["--challenge"] && (g["--seed"] || std::count(std::begin(runs), std::end(runs), true) > 0))
    return "--challenge flies the seed of the day from the briefing: no --seed, and not with "
           "--demo, --start, --replay, --logbook, --debrief or --card";
  if (g["--replay"] && g["--seed"])
    return "--seed does not go with --replay: the flight file has its seed";
  // With both given, the message names --from alone.
  if ((g["--from"] || g["--until"]) && !g["--replay"])
    return std::string(g["--from"] ? "--from" : "--until") + " goes only with --replay";
  if ((g["--csv"] || g["--output"]) && !g["--debrief"])
    return std::string(g["--csv"] ? "--csv" : "-o") + " goes only with --debrief";
  if (g["--approach"] && !g["--demo"] && !g["--start"] && !g["--logbook"])
    return "--approach goes only with --demo, --start or --logbook";
  return {};
}

}  // namespace

std::string usageText() {
  return std::string(usageHead) + frequencyText(defaultApproach) +
         ", the nearest; the others:\n                  " + approachList(defaultApproach) + ")\n" +
         std::string(usageOptions) + exitStatusParagraph();
}

std::string_view versionText() {
  return version;
}

std::string_view programVersion() {
  // The bare version, without the program's name or a newline, as it goes into the header of a new
  // flight and to the flight file reader.
  return FLIGHTSIM_VERSION;
}

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
  Options o;
  Given g;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      // The end of the options; the program takes no other arguments.
      if (i + 1 < argc) {
        error = "unexpected argument " + std::string(argv[i + 1]) + " after --";
        return std::nullopt;
      }
      break;
    }
    std::optional<Named> named = optionNamed(arg);
    // An option without a value refuses one written into it, so "--demo=yes" is reported as
    // unknown, with the argument in full.
    if (!named || (optionTable[named->index].takes == Takes::nothing && named->value)) {
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
    const OptionSpec& entry = optionTable[named->index];
    // The name as the user wrote it, for the messages.
    const std::string_view name =
        named->value ? arg.substr(0, arg.size() - named->value->size()) : arg;
    // "--seed=5" loses its value to give "--seed=", then the sign to give "--seed"; "-oOUT" gives
    // "-o" in the first step.
    const std::string_view shownName = name.ends_with('=') ? name.substr(0, name.size() - 1) : name;
    // Both names of an option share one place, so "-o a --output b" counts as given twice. The
    // message then shows both names, since the user may have typed either.
    if (g.at[named->index]) {
      error = entry.shortName.empty()
                  ? std::string(shownName) + " given twice"
                  : std::string(entry.shortName) + " (" + std::string(entry.name) + ") given twice";
      return std::nullopt;
    }
    g.at[named->index] = true;
    if (entry.takes != Takes::nothing && !named->value) {
      if (i + 1 >= argc) {
        error = std::string(shownName) + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken whatever it starts with; "-o -" for the standard output depends
      // on that. Moving i on keeps the loop from reading it again as an option.
      named->value = argv[++i];
    }
    // File names only: an empty value for the other options goes on to the setter, which may word
    // its own refusal.
    if ((entry.takes == Takes::fileName || entry.takes == Takes::fileNames) &&
        named->value->empty()) {
      error = std::string(shownName) + " needs a file name";
      return std::nullopt;
    }
    if (std::string why = entry.set(o, named->value.value_or("")); !why.empty()) {
      error = std::move(why);
      return std::nullopt;
    }
    // The other names of the list, up to the next option.
    while (entry.takes == Takes::fileNames && i + 1 < argc && argv[i + 1][0] != '-' &&
           argv[i + 1][0] != '\0') {
      // The first name went through the checks above and the rest are added here. In "--compare a
      // b best --csv", a is the value, b and best are added by this loop, and --csv ends it. The
      // result is not looked at, as the setter of --compare gives no reason to refuse.
      entry.set(o, argv[++i]);
    }
  }
  // Settled before conflict(), so help is shown even beside options that do not go together. The
  // pass over the arguments is complete by now, so an unknown option or a bad value is still
  // refused. With both given, help wins.
  if (g["--help"] || g["--version"]) {
    o.mode = g["--help"] ? Mode::help : Mode::version;
    return o;
  }
  if (const std::string why = conflict(g); !why.empty()) {
    error = why;
    return std::nullopt;
  }
  return o;
}

double flightPace(const Options& options) {
  // A given pace of 0 is a value like any other and is kept; only a pace that was not given falls
  // back to the default.
  return options.pace.value_or(defaultPace);
}

double replayPace(const Options& options, double recorded) {
  return options.pace.value_or(recorded);
}

}  // namespace flightsim::app
