// The terminal hosts and a flight flown on one.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <exception>
#include <random>

#include "app/Runs.h"
#include "card/Card.h"
#include "debrief/PassCollector.h"
#include "flight/NavDatabase.h"
#include "hosts/CursesConsole.h"
#include "hosts/Finish.h"
#include "hosts/RawConsole.h"
#include "program/Program.h"
#include "recorder/Challenge.h"
#include "sim/Sim.h"
#include "state/RandomSource.h"

namespace flightsim::app {

namespace {

bool closed(int fd) {
  return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

}  // namespace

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

std::unique_ptr<TerminalHost> openTerminal(bool vt52, double pace, std::string& error) {
  if (closed(STDOUT_FILENO)) {
    error = "standard output is closed";
    return nullptr;
  }
  std::unique_ptr<TerminalHost> host;
  if (vt52) {
    host = RawConsole::open(STDOUT_FILENO, STDIN_FILENO, pace, error);
  } else if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal (or use --vt52)";
    return nullptr;
  } else {
    host = CursesConsole::open(stdout, stdin, pace, error);
  }
  if (host) host->setApproaches(approachStations);
  return host;
}

std::optional<autopilot::ApproachChart> approachChart(const Options& options) {
  std::optional<autopilot::ApproachChart> chart = autopilot::approachFor(options.approach);
  if (!chart) say("no approach at that frequency");
  return chart;
}

std::optional<TerminalFlight> takeTerminal(const Options& options, const Environment& env,
                                           int& status) {
  std::string error;
  std::optional<RecordTarget> target = recordTarget(options, env, error);
  if (!target) {
    say(error);
    status = exitstatus::badOption;
    return std::nullopt;
  }
  TerminalFlight flight;
  flight.target = std::move(*target);
  flight.seed = options.challenge ? challengeSeedAt(std::time(nullptr))
                : options.seed    ? *options.seed
                                  : freshSeed();
  flight.pace = flightPace(options);
  flight.vt52 = options.vt52;
  flight.host = openTerminal(options.vt52, flight.pace, error);
  if (!flight.host) {
    say(error);
    status = exitstatus::failed;
    return std::nullopt;
  }
  return flight;
}

int flyRecorded(TerminalFlight& flight, RecordingConsole& rec) {
  const int status = flyOnTerminal(*flight.host, rec, flight.seed);
  // After the terminal is given back, never over the picture.
  if (const std::string problem = recordingProblem(flight.target, rec.writer()); !problem.empty())
    say(problem);
  else if (!flight.vt52 && !rec.writer().path().empty())
    sayCard(rec.writer().path());
  return status;
}

int flyOnTerminal(TerminalHost& host, RecordingConsole& rec, std::uint64_t seed,
                  std::optional<Ending>* ending) {
  SeededRandom random(seed);
  try {
    // The samples of the approach and landing card, taken as the game
    // reads its keys; they pass everything on unchanged.
    debrief::PassCollector collector(rec);
    auto sim = std::make_unique<Sim>(collector, random);
    collector.attach(*sim);
    rec.watch(sim->fs);
    const Ending ended = runProgram(*sim);
    std::optional<int> score;
    if (const std::optional<card::Card> c = card::gradeFlight(collector.finish(ended))) {
      score = c->score;
    }
    rec.finish(ended, score);
    if (ending != nullptr) *ending = ended;
    return finishRun(host, ended.kind != Ending::Kind::interrupted, ended.exitStatus());
  } catch (const std::exception& e) {
    // Out of memory and the like: the terminal is restored all the same,
    // and the recording keeps what it had.
    host.close(false);
    say(e.what());
    return exitstatus::failed;
  }
}

}  // namespace flightsim::app
