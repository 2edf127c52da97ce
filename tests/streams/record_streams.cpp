// Writes the byte-stream fixture (tests/streams/runs.txt): many whole runs
// from the briefing to their ends, with random keys and typed answers and
// with the autopilot flying to the landing and mistake endings. Only the
// inputs and the stream's length and hash are kept, so the fixture replays
// without the autopilot (whose flying may change). Each run is replayed once here before it is
// written.
//
//   flightsim_record_streams > tests/streams/runs.txt
//
// With --rehash it keeps the runs of a fixture and writes each with the
// ending, length and hash this build sends for its inputs, for a change that
// is meant to change the bytes (the program's maths, say); the flying of the
// fixture's runs stays what it was:
//
//   flightsim_record_streams --rehash < tests/streams/runs.txt > new.txt
#include <array>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string_view>

#include "autopilot/Approaches.h"
#include "autopilot/Autopilot.h"
#include "program/Program.h"
#include "sim/Sim.h"
#include "state/Phase.h"
#include "state/RandomSource.h"
#include "support/RecordedRun.h"
#include "support/StrangeAnswers.h"

namespace flightsim::testing {
namespace {

using autopilot::FlightPlan;
using autopilot::TakeoffPlan;

// The autopilot as a key source: it looks at the screen, gives its key, and
// leaves the answer its key calls for at the console.
struct Pilot {
  Pilot(float approach, const FlightPlan& plan)
      : autopilot(*autopilot::approachFor(approach), plan) {}
  std::string nextKey(StreamConsole& con) {
    autopilot.look(con.screen);
    std::string key(autopilot.key());
    if (key == "V" || key == "v" || key == "R" || key == "r") {
      con.answers.clear();
      con.answers.push_back(
          autopilot.answer(key == "V" || key == "v" ? "VOR FREQ " : "VOR RADIAL "));
    }
    return key;
  }
  autopilot::Autopilot autopilot;
};

float stationFrequency(int approach) {
  return autopilot::approachFrequencies()[static_cast<std::size_t>(approach)];
}

const std::vector<std::string> departureKeys = {"F", "f", "4", "6", "B", "b", "8", "2", "L",
                                                "l", "W", "w", "S", "s", "x", "5", "V", "%"};
const std::vector<std::string> flightKeys = {"F", "f", "S", "s", "4", "6", "5", "8", "2", "W", "w",
                                             "V", "v", "R", "r", "L", "l", "A", "a", "Q", "q", "M",
                                             "m", "0", "B", "b", "x", "9", "!", "*", ".", ","};
// In this order: the fixture's runs draw from it by index.
const std::vector<std::string> typedAnswers = [] {
  std::vector<std::string> a = answersWithStrangeOnes(
      {"115.9\r", "112.7\r", "112.2\r", "115.5\r", "116.4\r", "112.8\r", "113.8\r"});
  for (const char* more : {"238\r", "28\r", "12", "359.9\r"}) a.push_back(more);
  return a;
}();

// A key source that may end the run: returns the key, or nullopt to stop.
using Keys = std::function<std::string(const Sim&, StreamConsole&)>;

struct Recorder {
  std::mt19937_64 gen{20270105};

  std::string pick(const std::vector<std::string>& from) { return from[gen() % from.size()]; }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(gen) < p; }

  // A random key of the phase now running; a prompt key may bring an answer.
  std::string randomKey(const Sim& sim, StreamConsole& con) {
    if (sim.phase == Phase::departure) return pick(departureKeys);
    std::string key = pick(flightKeys);
    if ((key == "V" || key == "v" || key == "R" || key == "r") && chance(0.85)) {
      con.answers.clear();
      con.answers.push_back(pick(typedAnswers));
    }
    return key;
  }

  void record(std::uint64_t seed, int maxPasses,
              const std::function<void(Sim&, StreamConsole&, Keys&)>& setUp) {
    StreamConsole con;
    SeededRandom random(seed);
    Sim sim(con, random);
    Keys keys;
    setUp(sim, con, keys);
    RunInputs in;
    in.seed = seed;
    con.keySource = [&]() -> std::string {
      if (con.reads > maxPasses) {
        con.interruptWith = 130;
        return {};
      }
      std::string key = keys(sim, con);
      in.keys.push_back(key);
      return key;
    };
    RunOutput out;
    out.ending = runProgram(sim);
    out.length = con.length;
    out.hash = con.hash;
    in.answers = con.answersTaken;
    if (!(replayRun(in) == out)) {
      std::cerr << "run of seed " << seed << " does not replay the same\n";
      std::exit(1);
    }
    std::cout << formatRun(in, out) << "\n";
  }

  std::uint64_t seed() { return gen() % 1000000; }
};

void recordAll() {
  Recorder r;
  std::cout << "# seed ending length fnv1a64 keys answers: see tests/e2e/byte_stream_test.cpp\n";

  // Random keys from the briefing on.
  for (int i = 0; i < 40; ++i) {
    const double share = 0.05 + 0.02 * i;
    r.record(r.seed(), 200 + 10 * i, [&](Sim&, StreamConsole&, Keys& keys) {
      keys = [&r, share](const Sim& sim, StreamConsole& con) {
        return r.chance(share) ? r.randomKey(sim, con) : std::string{};
      };
    });
  }

  // The takeoff pilot, each way wrong, with random keys among its own;
  // after the hand-over random keys fly on.
  for (int i = 0; i < 48; ++i) {
    TakeoffPlan plan;
    switch (i % 8) {
      case 1:
        plan.lowerFlaps = false;
        break;
      case 2:
        plan.rotateAtKnots = 100 + 5 * (i % 5);
        break;
      case 3:
        plan.steerKey = "6";
        break;
      case 4:
        plan.steerKey = "4";
        break;
      case 5:
        plan.raiseWheels = false;
        break;
      case 6:
        plan.raiseFlaps = false;
        break;
      case 7:
        plan.reduceThrust = false;
        break;
      default:
        break;
    }
    const double noise = (i / 8) * 0.03;
    r.record(r.seed(), 700, [&r, plan, noise](Sim&, StreamConsole&, Keys& keys) {
      FlightPlan flight;
      flight.takeoff = plan;
      auto pilot = std::make_shared<Pilot>(112.8f, flight);
      keys = [&r, pilot, noise](const Sim& s, StreamConsole& con) {
        std::string key = pilot->nextKey(con);
        if (s.phase == Phase::flight) return r.chance(0.3) ? r.randomKey(s, con) : std::string{};
        if (r.chance(noise)) return r.randomKey(s, con);
        return key;
      };
    });
  }

  // The flight pilot to each ending.
  const std::vector<std::function<void(FlightPlan&)>> mistakes = {
      [](FlightPlan&) {},
      [](FlightPlan& p) { p.diveEnRoute = true; },
      [](FlightPlan& p) {
        p.flareLever = 5;
        p.flarePitch = 2;
      },
      [](FlightPlan& p) { p.flare = false; },
      [](FlightPlan& p) { p.flareAtFeet = 150; },
      [](FlightPlan& p) { p.flareAtFeet = 90; },
      [](FlightPlan& p) {
        p.flareAtFeet = 90;
        p.lowerGear = false;
      },
      [](FlightPlan& p) { p.lowerGear = false; },
      [](FlightPlan& p) { p.aimCrossFeet = 150; },
      [](FlightPlan& p) { p.reverse = false; },
      [](FlightPlan& p) { p.missedAtFeet = 15; },
      [](FlightPlan& p) { p.missedAtFeet = 500; },
  };
  const std::array approaches = {0, 1, 2, 3, 4, 5};
  for (std::size_t m = 0; m < mistakes.size(); ++m) {
    for (int k = 0; k < (m == 0 ? 6 : 3); ++k) {
      FlightPlan plan;
      const int approach = approaches[(m + static_cast<std::size_t>(k) * 2) % approaches.size()];
      mistakes[m](plan);
      r.record(r.seed(), 20000, [plan, approach](Sim&, StreamConsole&, Keys& keys) {
        auto pilot = std::make_shared<Pilot>(stationFrequency(approach), plan);
        keys = [pilot](const Sim&, StreamConsole& con) { return pilot->nextKey(con); };
      });
    }
  }

  // The pilot for a stretch or up to the capture, then a share of random
  // keys and answers, as the soak test flies.
  for (int i = 0; i < 60; ++i) {
    const int approach = approaches[r.gen() % approaches.size()];
    const bool untilCapture = r.gen() % 2 == 0;
    const int pilotPasses = static_cast<int>(r.gen() % 1500);
    const double share = 0.05 + 0.01 * static_cast<double>(r.gen() % 60);
    r.record(r.seed(), 6000,
             [&r, approach, untilCapture, pilotPasses, share](Sim&, StreamConsole&, Keys& keys) {
               auto pilot = std::make_shared<Pilot>(stationFrequency(approach), FlightPlan{});
               keys = [&r, pilot, untilCapture, pilotPasses, share](const Sim& s,
                                                                    StreamConsole& c) {
                 std::string key = pilot->nextKey(c);
                 const bool pilotOnly =
                     untilCapture ? !s.fs.is(Flag::approachMode) : c.reads < pilotPasses;
                 if (pilotOnly || !r.chance(share)) return key;
                 return r.randomKey(s, c);
               };
             });
  }
}

// The fixture on standard input, each run with this build's output.
int rehashAll() {
  for (std::string line; std::getline(std::cin, line);) {
    if (line.empty() || line[0] == '#') {
      std::cout << line << "\n";
      continue;
    }
    const auto run = parseRun(line);
    if (!run) {
      std::cerr << "not a run: " << line << "\n";
      return 1;
    }
    std::cout << formatRun(run->first, replayRun(run->first)) << "\n";
  }
  return 0;
}

}  // namespace
}  // namespace flightsim::testing

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--rehash") return flightsim::testing::rehashAll();
  if (argc != 1) {
    std::cerr << "usage: flightsim_record_streams [--rehash < FIXTURE]\n";
    return 2;
  }
  flightsim::testing::recordAll();
  return 0;
}
