/*
 * Flies forty seeded runs with random keys mixed into an autopilot's, then checks the CSV and SVG
 * made from each flight record for shape and finite numbers. The simulation talks to the
 * collector, which stands on MixedKeys, which stands on the pilot's console. A single generator
 * feeds the approach, the share of random keys, the keys and answers and the simulation's seed, so
 * an added or removed draw changes the runs after it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <random>

#include "autopilot/Approaches.h"
#include "debrief/CsvTable.h"
#include "debrief/DebriefParse.h"
#include "debrief/DebriefSvg.h"
#include "debrief/PassCollector.h"
#include "program/Program.h"
#include "support/DebriefFlight.h"
#include "support/FakeConsole.h"
#include "support/PilotedRun.h"

namespace flightsim {
namespace {

const char* const keys[] = {"F", "S", "4", "6", "5", "8", "2", "W", "V", "R",
                            "L", "A", "Q", "M", "0", "B", "x", "",  "",  ""};
const char* const answers[] = {"115.9\r", "112.8\r", "9999999\r", "-999\r",   "1e30\r",
                               "-.5\r",   "\x1b",    "0\r",       "3.40282\r"};

// Between the game and the autopilot: on some passes a random key instead of
// the autopilot's, and at the prompt it opens the test console's own typing.
class MixedKeys : public Console {
 public:
  // Both consoles are held by reference and must outlive this object; randomKey returns nullopt to
  // keep the pilot's key.
  MixedKeys(Console& pilot, testing::FakeConsole& con,
            std::function<std::optional<std::string>()> randomKey)
      : pilot_(pilot), con_(con), randomKey_(std::move(randomKey)) {}

  void write(std::string_view b) override { pilot_.write(b); }
  std::string readKey() override {
    // The pilot is asked on every pass, even when its key is then dropped for a random one.
    std::string key = pilot_.readKey();
    const auto random = randomKey_();
    random_ = random.has_value();
    return random ? *random : key;
  }
  std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) override {
    // The last key decides who answers: a prompt after a random key takes the queued answer, any
    // other goes to the pilot.
    return random_ ? con_.readNumber(prompt, maxChars) : pilot_.readNumber(prompt, maxChars);
  }
  void pause(int count) override { pilot_.pause(count); }
  void discardTypeAhead() override { pilot_.discardTypeAhead(); }
  int interruption() const override { return pilot_.interruption(); }

 private:
  Console& pilot_;
  testing::FakeConsole& con_;
  std::function<std::optional<std::string>()> randomKey_;
  bool random_ = false;
};

// Whatever the player does, the picture and the table come out whole: runs
// flown by the pilot with random keys and typed answers mixed in, to every
// kind of end. Geometry attributes are all finite numbers.
TEST(DebriefRobustness, RandomFlightsGiveWholeOutputs) {
  std::mt19937 gen(20240601);
  for (int run = 0; run < 40; ++run) {
    testing::FakeConsole con;
    con.captureBytes = false;
    con.maxReads = 6000;
    const float approach = testing::stationFrequency(std::array{0, 2, 5, 7, 8, 15}[gen() % 6]);
    testing::AutopilotSeat pilot(con, approach);
    // A percentage drawn once for the run, 0 to 39: with 25, draws of 0 to 24 replace the pilot's
    // key, and with 0 none do.
    const unsigned share = gen() % 40;
    MixedKeys mixed(pilot.console(), con, [&]() -> std::optional<std::string> {
      if (gen() % 100 >= share) return std::nullopt;
      // Clearing first keeps one answer queued, since a random key need not lead to a prompt that
      // uses it up.
      con.answers.clear();
      con.answers.push_back(answers[gen() % std::size(answers)]);
      return std::string(keys[gen() % std::size(keys)]);
    });
    debrief::PassCollector collector(mixed);
    SeededRandom rnd(gen());
    Sim sim(collector, rnd);
    // The simulation needs the collector as its console, so the collector can learn of the
    // simulation only afterwards, before the run starts.
    collector.attach(sim);
    const Ending ending = runProgram(sim);
    const debrief::FlightRecord record = collector.finish(ending);
    SCOPED_TRACE("run " + std::to_string(run) + " ending " +
                 std::to_string(static_cast<int>(ending.kind)) + "/" + std::to_string(ending.code));

    const std::string csv = debrief::csvText(record);
    const auto rows = testing::csvRows(csv.substr(0, csv.size() - 1));
    ASSERT_EQ(rows.size(), record.passes.size() + 2);
    for (const auto& row : rows) ASSERT_EQ(row.size(), rows[0].size());

    const std::string svg = debrief::svgText(record, {1, "", "END"});
    // The closing tag and its newline are seven characters, so a picture cut short fails here.
    ASSERT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    for (const testing::SvgElement& e : testing::scanSvg(svg)) {
      for (const char* a : {"x", "y", "x1", "y1", "x2", "y2", "cx", "cy", "r", "width", "height"}) {
        if (!e.has(a)) continue;
        ASSERT_TRUE(std::isfinite(e.num(a))) << e.tag << " " << a << "=" << e.attrs.at(a);
      }
      if (e.has("points")) {
        for (const auto& [x, y] : testing::pointsOf(e))
          ASSERT_TRUE(std::isfinite(x) && std::isfinite(y)) << e.tag;
      }
    }
  }
}

}  // namespace
}  // namespace flightsim
