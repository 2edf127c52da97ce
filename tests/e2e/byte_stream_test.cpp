#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "support/RecordedRun.h"

namespace flightsim {
namespace {

// tests/streams/runs.txt holds whole runs, one a line: the seed, how the run
// ended (kind/code), the length and FNV-1a 64 hash of its console byte
// stream, the key of each pass and the answers typed at the prompts (see
// support/RecordedRun.h for the encoding). Replaying the inputs must give the
// same stream, byte for byte: what the game sends never changes unnoticed.
// With FLIGHTSIM_UPDATE_STREAMS=1 the lengths and hashes are written anew
// for the same inputs.
//
// The fixture keeps no bytes, so a run that differs is re-flown and told
// against the bytes of a build where it passed: FLIGHTSIM_STREAMS_SAVE=DIR
// writes every run's bytes there (run it on that build), and
// FLIGHTSIM_STREAMS_REFERENCE=DIR reports each differing run's first
// differing pass and byte, with both screens.

std::string envOr(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string bytesFile(const std::string& dir, int lineNo) {
  return dir + "/line-" + std::to_string(lineNo) + ".bytes";
}

// What a differing run is told: where it first departs from the reference,
// or, with none, the screen it ended on.
std::string mismatchReport(const testing::RunInputs& inputs, int lineNo) {
  testing::RunBytes now;
  testing::replayRun(inputs, &now);
  const std::string reference = envOr("FLIGHTSIM_STREAMS_REFERENCE");
  if (!reference.empty()) {
    const auto was = testing::loadRunBytes(bytesFile(reference, lineNo));
    if (!was) return "no reference bytes in " + bytesFile(reference, lineNo);
    return testing::firstDifference(*was, now);
  }
  return "(FLIGHTSIM_STREAMS_SAVE=DIR on a build where it passes, then "
         "FLIGHTSIM_STREAMS_REFERENCE=DIR here, shows the first differing pass and byte)\n"
         "the screen it ended on:\n" +
         testing::screenAfter(now, now.passStarts.size());
}

TEST(ByteStream, EveryRecordedRunSendsTheSameBytes) {
  std::ifstream in(FLIGHTSIM_STREAMS_FILE, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing " << FLIGHTSIM_STREAMS_FILE;
  const char* update = std::getenv("FLIGHTSIM_UPDATE_STREAMS");
  const bool rewrite = update && std::string(update) == "1";
  std::string rewritten;
  std::set<std::pair<int, int>> endings;
  const std::string save = envOr("FLIGHTSIM_STREAMS_SAVE");
  int reports = 0;  // the first few differing runs are re-flown and shown
  int runs = 0;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (line.empty() || line.front() == '#') {
      rewritten += line + '\n';
      continue;
    }
    const auto run = testing::parseRun(line);
    ASSERT_TRUE(run) << "line " << lineNo << " is malformed";
    const auto& [inputs, recorded] = *run;
    ASSERT_EQ(testing::formatRun(inputs, recorded), line) << "line " << lineNo;
    const testing::RunOutput replayed = testing::replayRun(inputs);
    rewritten += testing::formatRun(inputs, replayed) + '\n';
    ++runs;
    endings.insert({static_cast<int>(recorded.ending.kind), recorded.ending.code});
    if (!save.empty()) {
      testing::RunBytes bytes;
      testing::replayRun(inputs, &bytes);
      ASSERT_TRUE(testing::saveRunBytes(bytesFile(save, lineNo), bytes)) << bytesFile(save, lineNo);
    }
    if (rewrite) continue;
    EXPECT_EQ(replayed.ending, recorded.ending) << "line " << lineNo << ", seed " << inputs.seed;
    EXPECT_EQ(replayed.length, recorded.length) << "line " << lineNo << ", seed " << inputs.seed;
    EXPECT_EQ(replayed.hash, recorded.hash) << "line " << lineNo << ", seed " << inputs.seed;
    if (replayed != recorded && reports++ < 3)
      ADD_FAILURE() << "line " << lineNo << ", seed " << inputs.seed << ": "
                    << mismatchReport(inputs, lineNo);
  }
  if (rewrite) std::ofstream(FLIGHTSIM_STREAMS_FILE, std::ios::binary) << rewritten;

  // The runs reach every end a flight can have.
  using K = Ending::Kind;
  const std::pair<K, int> wanted[] = {
      {K::takeoffFailure, 1}, {K::takeoffFailure, 2}, {K::trimAbort, 0}, {K::outcome, 0},
      {K::outcome, 1},        {K::outcome, 2},        {K::outcome, 3},   {K::outcome, 4},
      {K::outcome, 5},        {K::outcome, 6},        {K::outcome, 7},   {K::outcome, 9},
      {K::outcome, 10},
  };
  for (const auto& [kind, code] : wanted)
    EXPECT_TRUE(endings.count({static_cast<int>(kind), code}))
        << "no run ends in kind " << static_cast<int>(kind) << " code " << code;
  EXPECT_GE(runs, 150);
}

}  // namespace
}  // namespace flightsim
