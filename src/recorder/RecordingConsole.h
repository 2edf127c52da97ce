#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "recorder/Flight.h"
#include "recorder/FlightEvents.h"
#include "recorder/FlightWriter.h"
#include "state/Ending.h"
#include "state/FlightState.h"

namespace flightsim {

// A console in front of another that records the flight as the game reads
// it: each key and typed answer, the pass counted as the game's key reads
// from 1, and the capture of the approach the first time it sees it.
// Everything is passed on unchanged, so a flight is the same recorded or
// not. It must be the console the game itself calls, so that its reads are
// the game's. Until it is given a writer it records nothing.
class RecordingConsole : public Console {
 public:
  explicit RecordingConsole(Console& below) : below_(below) {}

  // The run's state, for the capture; the Sim is built on this console, so
  // it comes later.
  void watch(const FlightState& fs) { fs_ = &fs; }

  // Records into writer from now on: the keys and answers of pass `from` on
  // (1: the whole flight), and a capture seen before that.
  void record(FlightWriter writer, std::uint64_t from = 1);

  // A flight taken over from a replay at pass `from`: writer gets the
  // replayed flight's events before that pass, the capture if it came
  // before it, the take-over line, and from then on the game's own keys and
  // answers. Called from the console below while the game reads pass
  // `from`'s key (or, when the replay ran out in the middle of a prompt,
  // its answer).
  void recordTakeover(FlightWriter writer, const Flight& replayed, std::uint64_t from);
  // The same with the replayed flight's events streamed from its file
  // (replayed: what the file holds, read without its inputs).
  void recordTakeover(FlightWriter writer, const Flight& replayed, FlightEvents& events,
                      std::uint64_t from);

  // A flight the player takes over at pass from a pilot whose part is not
  // recorded (a practice start: the autopilot flies it again from the
  // seed): writer gets a capture seen before pass, the take-over line, and
  // from then on the game's keys and answers. Called from the console below
  // while the game reads pass's key.
  void recordFromHandOver(FlightWriter writer, std::uint64_t pass);

  // The player took the controls from pass on (from the demonstration
  // flight): a take-over line. Called from the console below while the game
  // reads pass's key, so that it comes after what the pass before left (a
  // capture) and before the key.
  void takeover(std::uint64_t pass);

  // Keeps what it records from now on (the keys, answers and capture of the
  // passes it records) in kept too, with a writer or without: a flight
  // that flies itself again (the demo, gone back) reads its own keys there.
  // kept must outlive this; nullptr keeps nothing more.
  void keepIn(Flight* kept) { kept_ = kept; }

  // After the run: a capture in its last pass, the touchdown for the
  // reports that show a position, the clock and the end line.
  void finish(const Ending& ending, std::optional<int> score = std::nullopt);

  // The game's key reads so far.
  std::uint64_t pass() const { return pass_; }
  const FlightWriter& writer() const { return writer_; }
  FlightWriter& writer() { return writer_; }

  void write(std::string_view bytes) override { below_.write(bytes); }
  std::string readKey() override;
  std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) override;
  void pause(int count) override { below_.pause(count); }
  void discardTypeAhead() override { below_.discardTypeAhead(); }
  int interruption() const override { return below_.interruption(); }

 private:
  // The step of the pass before may have handed the flight to the ILS.
  void noteCapture();
  void writeCapture();

  Console& below_;
  const FlightState* fs_ = nullptr;
  FlightWriter writer_;
  std::uint64_t pass_ = 0;
  // The first pass whose keys and answers are this writer's to write.
  std::uint64_t from_ = 1;
  // The key of the current pass, once the console below has given it.
  std::string key_;
  bool keyRead_ = false;
  std::optional<CaptureEvent> capture_;
  bool captureWritten_ = false;
  Flight* kept_ = nullptr;
};

}  // namespace flightsim
