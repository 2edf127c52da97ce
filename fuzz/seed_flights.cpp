// Writes flown flight files into the corpora of the flight and replay
// fuzzers, so that they start from real flights (keys, answers, captures,
// take-overs, every end) instead of from nothing:
//   fuzz_seed_flights RUNS.TXT FLIGHT_CORPUS REPLAY_CORPUS [COUNT]
// Each run of the stream fixture is flown again with the recorder in front.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "recorder/FlightFixtures.h"
#include "support/FlightFile.h"
#include "support/RecordedRun.h"

namespace {

// The text cut at the last line end within max bytes.
std::string wholeLines(const std::string& text, std::size_t max) {
  if (text.size() <= max) return text;
  const auto end = text.rfind('\n', max - 1);
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace flightsim;
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s RUNS.TXT FLIGHT_CORPUS REPLAY_CORPUS [COUNT]\n", argv[0]);
    return 2;
  }
  const int count = argc > 4 ? std::atoi(argv[4]) : 24;
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
    return 1;
  }
  const std::filesystem::path flightCorpus = argv[2];
  const std::filesystem::path replayCorpus = argv[3];
  std::filesystem::create_directories(flightCorpus);
  std::filesystem::create_directories(replayCorpus);
  testing::TempDir dir;
  int written = 0;
  for (std::string line; written < count && std::getline(in, line);) {
    if (line.empty() || line.front() == '#') continue;
    const auto run = testing::parseRun(line);
    if (!run) continue;
    const testing::RunInputs& inputs = run->first;
    testing::StreamConsole flown;
    flown.play(inputs);
    const std::filesystem::path file = dir / ("run" + std::to_string(written) + ".flight");
    testing::recordRun(flown, inputs.seed, file);
    const std::string text = testing::readFile(file);
    const std::string name = "flown-" + std::to_string(written);
    // The flight fuzzer: an even first byte takes the text as it is.
    testing::writeFile(flightCorpus / name, std::string(1, '\0') + wholeLines(text, 4095));
    // The replay fuzzer writes the header itself from its first byte (the
    // seed, and the start: a multiple of 4 flies from the briefing).
    const auto events = text.find("\nkey ");
    if (events != std::string::npos) {
      const auto seed = static_cast<char>(inputs.seed % 64 * 4);
      testing::writeFile(replayCorpus / name, seed + wholeLines(text.substr(events + 1), 2047));
    }
    ++written;
  }
  std::printf("%d flown flights written into %s and %s\n", written, argv[2], argv[3]);
  return written > 0 ? 0 : 1;
}
