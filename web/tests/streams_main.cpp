// The byte-stream fixture replayed in the WebAssembly build: every run must
// end as recorded and send the same bytes, length and hash, as natively.
// Prints each run that differs; the exit status is the count (capped).
#include <cstdio>
#include <fstream>
#include <string>

#include "support/RecordedRun.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: streams RUNS.TXT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  int runs = 0;
  int differ = 0;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    const auto run = flightsim::testing::parseRun(line);
    if (!run) {
      std::printf("line %d is malformed\n", lineNo);
      ++differ;
      continue;
    }
    ++runs;
    const flightsim::testing::RunOutput replayed = flightsim::testing::replayRun(run->first);
    if (!(replayed == run->second)) {
      ++differ;
      std::printf("line %d, seed %llu: %llu bytes, hash %016llx; recorded %llu, %016llx\n", lineNo,
                  static_cast<unsigned long long>(run->first.seed),
                  static_cast<unsigned long long>(replayed.length),
                  static_cast<unsigned long long>(replayed.hash),
                  static_cast<unsigned long long>(run->second.length),
                  static_cast<unsigned long long>(run->second.hash));
    }
  }
  std::printf("%d runs, %d differ\n", runs, differ);
  if (runs == 0) return 2;
  return differ > 100 ? 100 : differ;
}
