#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/Ending.h"
#include "support/FakeConsole.h"

namespace flightsim::testing {

// The inputs of one whole run: the seed, the key of every pass ("" for
// none) and the keystrokes typed at each prompt, in order. After the last
// key the run is interrupted at the next key read, as Ctrl-C would.
struct RunInputs {
  std::uint64_t seed = 0;
  std::vector<std::string> keys;
  std::vector<std::string> answers;
};

// What came out: how the run ended, and the length and FNV-1a hash of every
// byte written to the console.
struct RunOutput {
  Ending ending;
  std::uint64_t length = 0;
  std::uint64_t hash = 0;
  bool operator==(const RunOutput&) const = default;
};

// One line of the fixture: seed, ending, length, hash, keys, answers.
std::string formatRun(const RunInputs& in, const RunOutput& out);
// The line back, or nothing when it is malformed.
std::optional<std::pair<RunInputs, RunOutput>> parseRun(std::string_view line);

// A FakeConsole that hashes the byte stream as it goes and gives each prompt
// exactly one answer (none left: the prompt is cancelled), so that a run
// replays from its inputs alone.
class StreamConsole : public FakeConsole {
 public:
  StreamConsole() { captureBytes = false; }
  void write(std::string_view bytes) override;
  std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) override;

  // Plays the run's inputs (which must outlive the run): its answers, its
  // keys one a pass, and after the last the interruption. Each key read's
  // place in the byte stream goes into *passStarts when given.
  void play(const RunInputs& in, std::vector<std::size_t>* passStarts = nullptr);

  std::uint64_t length = 0;
  std::uint64_t hash = 14695981039346656037ULL;
  // The answer each prompt took, in order.
  std::vector<std::string> answersTaken;
};

// A run's whole byte stream, and where in it each key read began a pass.
struct RunBytes {
  std::string stream;
  std::vector<std::size_t> passStarts;
};

// Flies the run again from its inputs; keeps its bytes in *keep if given.
RunOutput replayRun(const RunInputs& in, RunBytes* keep = nullptr);

// The screen once the pass is over (all of the stream past the last pass
// start), framed, a row a line.
std::string screenAfter(const RunBytes& run, std::size_t pass);

// Where actual first departs from expected: the pass, the byte and the two
// screens as that pass left them; "" when the streams are the same.
std::string firstDifference(const RunBytes& expected, const RunBytes& actual);

// A run's bytes in a file of their own (the pass starts on the first line),
// to compare the runs of one build with those of another.
bool saveRunBytes(const std::string& path, const RunBytes& bytes);
std::optional<RunBytes> loadRunBytes(const std::string& path);

}  // namespace flightsim::testing
