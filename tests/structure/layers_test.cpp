#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace flightsim {
namespace {

namespace fs = std::filesystem;

// Each module and the modules it may use, as CMake links them.
using Layers = std::map<std::string, std::set<std::string>>;

struct Source {
  std::string path;                        // below src/, e.g. "flight/Approach.cpp"
  std::vector<std::string> includes = {};  // the quoted ones, as written
  std::vector<std::string> system = {};    // the <bracketed> ones
};

// The standard headers that compute and hold values and touch nothing
// outside the program: every module may use them.
const std::set<std::string> pureHeaders = {
    "algorithm", "array",   "bit",         "bitset",       "charconv", "cmath",  "cstddef",
    "cstdint",   "cstring", "functional",  "iterator",     "limits",   "memory", "optional",
    "span",      "string",  "string_view", "system_error", "vector"};

// What each module may use beyond them: files, the terminal, the clock,
// the environment. A module not named here does no I/O (the game, the
// emulated console, the autopilot, the replay).
const std::map<std::string, std::set<std::string>> ioHeaders = {
    {"app",
     {"cerrno", "chrono", "cstdio", "cstdlib", "ctime", "exception", "fcntl.h", "filesystem",
      "random", "sys/stat.h", "unistd.h"}},
    {"debrief",
     {"cerrno", "cstdlib", "fcntl.h", "filesystem", "ostream", "sys/stat.h", "unistd.h"}},
    {"hosts",
     {"cerrno", "chrono", "clocale", "csignal", "cstdio", "cstdlib", "ctime", "curses.h", "fcntl.h",
      "langinfo.h", "poll.h", "sys/ioctl.h", "termios.h", "unistd.h"}},
    // Descriptors, their writes and the signal that a file-size limit sends.
    {"posix", {"cerrno", "csignal", "fcntl.h", "filesystem", "sys/types.h", "unistd.h"}},
    // The signals' numbers, for the statuses 128 + signal.
    {"state", {"csignal"}},
    {"recorder",
     {"cerrno", "chrono", "ctime", "dirent.h", "fcntl.h", "filesystem", "sys/stat.h", "sys/types.h",
      "unistd.h"}},
};

// "flight:reports sim console" lines; the layers CMake wrote.
Layers parseLayers(std::istream& in) {
  Layers layers;
  for (std::string line; std::getline(in, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::set<std::string>& uses = layers[line.substr(0, colon)];
    std::istringstream words(line.substr(colon + 1));
    for (std::string w; words >> w;) uses.insert(w);
  }
  return layers;
}

std::string moduleOf(const std::string& path) {
  const auto slash = path.find('/');
  return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

// Every include that runs against the layers, as "file: reason".
std::vector<std::string> layerViolations(const Layers& layers, const std::vector<Source>& sources) {
  std::vector<std::string> found;
  for (const Source& s : sources) {
    const std::string own = moduleOf(s.path);
    const auto layer = layers.find(own);
    if (layer == layers.end()) {
      found.push_back(s.path + ": in no module");
      continue;
    }
    for (const std::string& inc : s.includes) {
      const std::string target = moduleOf(inc);
      if (target.empty())
        found.push_back(s.path + ": " + inc + " names no module");
      else if (!layers.count(target))
        found.push_back(s.path + ": " + inc + " is in no module");
      else if (target != own && !layer->second.count(target))
        found.push_back(s.path + ": " + own + " may not use " + target + " (" + inc + ")");
    }
    const auto io = ioHeaders.find(own);
    for (const std::string& inc : s.system)
      if (!pureHeaders.count(inc) && (io == ioHeaders.end() || !io->second.count(inc)))
        found.push_back(s.path + ": " + own + " may not use <" + inc + ">");
  }
  return found;
}

// A module that reaches itself through the arrows, or nothing.
std::string cycleIn(const Layers& layers) {
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::string cycle;
  std::function<bool(const std::string&)> visit = [&](const std::string& m) {
    if (state[m] == 2) return false;
    if (state[m] == 1) {
      cycle = m;
      return true;
    }
    state[m] = 1;
    if (const auto it = layers.find(m); it != layers.end())
      for (const std::string& u : it->second)
        if (visit(u)) return true;
    state[m] = 2;
    return false;
  };
  for (const auto& [m, uses] : layers)
    if (visit(m)) return cycle;
  return {};
}

// An include line as the preprocessor reads it: blanks allowed before and
// after the '#' and before the name. Returns the name and whether it was
// quoted; nullopt for any other line.
std::optional<std::pair<std::string, bool>> includeOf(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return std::nullopt;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return std::nullopt;
  const bool quoted = line[at] == '"';
  const auto end = line.find(quoted ? '"' : '>', at + 1);
  if (end == std::string::npos) return std::nullopt;
  return std::pair{line.substr(at + 1, end - at - 1), quoted};
}

std::vector<Source> readSources(const fs::path& root) {
  std::vector<Source> sources;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    Source s{fs::relative(entry.path(), root).generic_string(), {}, {}};
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);)
      if (const auto inc = includeOf(line))
        (inc->second ? s.includes : s.system).push_back(inc->first);
    sources.push_back(std::move(s));
  }
  return sources;
}

TEST(Layers, IncludeLinesAreReadAsThePreprocessorReadsThem) {
  struct Case {
    const char* line;
    const char* name;  // "" for no include
    bool quoted;
  };
  const Case cases[] = {
      {"#include \"flight/Rhumb.h\"", "flight/Rhumb.h", true},
      {"#  include \"hosts/TerminalHost.h\"", "hosts/TerminalHost.h", true},
      {"  #\tinclude\t\"console/Screen.h\"  // why", "console/Screen.h", true},
      {"#include <curses.h>", "curses.h", false},
      {"# include<cstdio>", "cstdio", false},
      {"#pragma once", "", false},
      {"// #include \"flight/Rhumb.h\"", "", false},
      {"#include_next <x.h>", "", false},
  };
  for (const Case& c : cases) {
    const auto inc = includeOf(c.line);
    if (*c.name == '\0') {
      EXPECT_FALSE(inc) << c.line;
      continue;
    }
    ASSERT_TRUE(inc) << c.line;
    EXPECT_EQ(inc->first, c.name) << c.line;
    EXPECT_EQ(inc->second, c.quoted) << c.line;
  }
}

TEST(Layers, TheCheckFindsEachKindOfWrongInclude) {
  const Layers layers = {{"state", {}}, {"console", {"state"}}, {"flight", {"console", "state"}}};
  struct Case {
    const char* what;
    Source source;
    std::size_t violations;
  };
  const Case cases[] = {
      {"down an arrow", {"flight/Loop.cpp", {"console/Screen.h", "state/FlightState.h"}}, 0},
      {"inside the module", {"console/Screen.cpp", {"console/Screen.h"}}, 0},
      {"up against an arrow", {"state/Sim.h", {"console/Console.h"}}, 1},
      {"two layers down with no arrow", {"console/X.h", {"flight/Rhumb.h"}}, 1},
      {"a module that is none", {"flight/Loop.cpp", {"support/FakeConsole.h"}}, 1},
      {"a header without its module", {"flight/Loop.cpp", {"Rhumb.h"}}, 1},
      {"a file in no module", {"autopilot/Pilot.cpp", {"state/FlightState.h"}}, 1},
      {"the game computing", {"flight/Loop.cpp", {}, {"cmath", "optional"}}, 0},
      {"the game drawing with curses", {"flight/Loop.cpp", {}, {"curses.h"}}, 1},
      {"the game printing", {"console/X.cpp", {}, {"cstdio", "iostream"}}, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(layerViolations(layers, {c.source}).size(), c.violations) << c.what;

  EXPECT_EQ(cycleIn(layers), "");
  Layers loop = layers;
  loop["state"].insert("flight");
  EXPECT_NE(cycleIn(loop), "");
}

// The includes in src/ follow the modules' links, and the links have no
// cycle: each layer depends only on layers below it.
TEST(Layers, EveryIncludeInSrcFollowsTheModulesLinks) {
  std::ifstream file(FLIGHTSIM_LAYERS_FILE);
  ASSERT_TRUE(file.good()) << FLIGHTSIM_LAYERS_FILE;
  const Layers layers = parseLayers(file);
  ASSERT_GE(layers.size(), 11u);
  EXPECT_EQ(cycleIn(layers), "");
  const std::vector<Source> sources = readSources(fs::path(FLIGHTSIM_SOURCE_DIR) / "src");
  ASSERT_GE(sources.size(), 50u);
  std::string all;
  for (const std::string& v : layerViolations(layers, sources)) all += v + "\n";
  EXPECT_EQ(all, "");
}

}  // namespace
}  // namespace flightsim
