#include "app/FlightFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "posix/Descriptor.h"
#include "posix/Printable.h"
#include "recorder/FlightDirectory.h"
#include "recorder/FlightReader.h"
#include "recorder/Logbook.h"
#include "replay/FlightParts.h"

namespace flightsim::app {

std::filesystem::path flightsDir(const Environment& env, std::string& error) {
  std::filesystem::path dir = flightsDirectory(env.xdgStateHome, env.home, error);
  // Nothing is recorded in, listed from or flown from a directory someone
  // else could have put there (made only once a flight is recorded).
  std::string why;
  if (!dir.empty() && !openFlightsDirectory(dir, why, false) && !why.empty()) {
    error = why;
    dir.clear();
  }
  return dir;
}

std::optional<RecordTarget> recordTarget(const Options& options, const Environment& env,
                                         std::string& error) {
  RecordTarget t;
  if (options.noRecord) return t;
  if (options.record) {
    t.kind = RecordTarget::Kind::file;
    t.path = *options.record;
    // The writer refuses it too, without a race; this says so before the
    // terminal is taken.
    struct stat st {};
    if (::lstat(t.path.c_str(), &st) == 0) {
      error = shown(t.path) + " exists: a flight is never recorded over another file";
      return std::nullopt;
    }
    // Nor is a flight flown only to find there was nowhere to keep it.
    const std::filesystem::path parent = t.path.has_parent_path() ? t.path.parent_path() : ".";
    const bool there = ::stat(parent.c_str(), &st) == 0;
    if (!there || !S_ISDIR(st.st_mode)) {
      const bool missing = !there && (errno == ENOENT || errno == ENOTDIR);
      error = "cannot record to " + shown(t.path) + ": " +
              (missing ? "there is no directory " + shown(parent)
               : there ? shown(parent) + " is not a directory"
                       : shown(parent) + ": " + errnoText(errno));
      return std::nullopt;
    }
    return t;
  }
  t.kind = RecordTarget::Kind::directory;
  t.path = flightsDir(env, t.problem);
  if (t.path.empty()) t.kind = RecordTarget::Kind::none;
  return t;
}

FlightHeader newFlightHeader(std::uint64_t seed, double pace, StartPoint start, float approach) {
  FlightHeader h;
  h.program = std::string(programVersion());
  h.seed = seed;
  h.pace = pace;
  h.start = start;
  h.approach = start == StartPoint::briefing ? 0 : approach;
  h.date = localStartTime(std::time(nullptr));
  return h;
}

FlightWriter openWriter(const RecordTarget& target, const FlightHeader& header) {
  switch (target.kind) {
    case RecordTarget::Kind::file:
      return FlightWriter::toFile(target.path, header);
    case RecordTarget::Kind::directory: {
      // Checked again, and recorded into through the descriptor checked.
      std::string error;
      const Descriptor dir = openFlightsDirectory(target.path, error);
      return FlightWriter::inDirectory(dir, target.path, error, header);
    }
    case RecordTarget::Kind::none:
      break;
  }
  return {};
}

std::string recordingProblem(const RecordTarget& target, const FlightWriter& writer) {
  if (!writer.failure().empty()) return writer.failure();
  if (!target.problem.empty()) return "this flight is not recorded: " + target.problem;
  return {};
}

std::optional<LoadedFlight> loadFlight(std::string_view file, const Environment& env,
                                       std::string& error, std::uint64_t maxPass,
                                       std::string_view tooLongFor) {
  LoadedFlight loaded;
  if (file == "last") {
    const std::filesystem::path dir = flightsDir(env, error);
    if (dir.empty()) return std::nullopt;
    loaded.path = lastFlight(dir, error);
    if (loaded.path.empty()) return std::nullopt;
  } else {
    loaded.path = std::string(file);
  }
  // Checked whole first, in a fixed buffer, so that a damaged file is
  // refused before the terminal is touched; flown from the same open file.
  ReadOptions& options = loaded.options;
  options.programVersion = programVersion();
  options.keepInputs = false;
  options.maxPass = maxPass;
  options.tooLongFor = tooLongFor;
  options.startRule = cannotFlyStart;
  ReadResult read = readFlightFile(loaded.path, options, loaded.file);
  if (!read) {
    error = read.error;
    return std::nullopt;
  }
  loaded.name = shown(loaded.path);
  loaded.flight = std::move(*read.flight);
  loaded.warnings = std::move(read.warnings);
  return loaded;
}

std::unique_ptr<FlightStream> flightEvents(const LoadedFlight& loaded) {
  return std::make_unique<FlightStream>(loaded.file.get(), loaded.name, loaded.options);
}

}  // namespace flightsim::app
