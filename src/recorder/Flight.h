#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recorder/FlightFormat.h"
#include "state/Ending.h"

namespace flightsim {

struct RecordedKey {
  std::uint64_t pass = 0;
  char key = 0;
  bool operator==(const RecordedKey&) const = default;
};

struct RecordedAnswer {
  std::uint64_t pass = 0;
  AnswerKind kind = AnswerKind::frequency;
  // The text the player entered; empty when the prompt was cancelled.
  std::string text;
  // What the game was given: the number, or nothing for a cancel.
  std::optional<float> value;
  bool operator==(const RecordedAnswer&) const = default;
};

struct CaptureEvent {
  std::uint64_t pass = 0;
  float frequency = 0;
  bool operator==(const CaptureEvent&) const = default;
};

struct TouchdownEvent {
  std::uint64_t pass = 0;
  // Feet: along positive short of the runway, negative inside it; cross
  // positive right of the centre line.
  float along = 0;
  float cross = 0;
  bool operator==(const TouchdownEvent&) const = default;
};

struct ClockEvent {
  std::uint64_t pass = 0;
  float seconds = 0;
  bool operator==(const ClockEvent&) const = default;
};

// The score of the flight's approach and landing card, as the program
// that flew it graded it (the card itself is always flown again).
struct ScoreEvent {
  std::uint64_t pass = 0;
  int score = 0;
  bool operator==(const ScoreEvent&) const = default;
};

struct EndEvent {
  std::uint64_t pass = 0;
  Ending ending;
  bool operator==(const EndEvent&) const = default;
};

// A flight file as read: the header, the keys and answers by pass, the
// take-overs, the extra events and the end.
struct Flight {
  FlightHeader header;
  // In pass order, one key a pass at most (kept only when asked for).
  std::vector<RecordedKey> keys;
  std::vector<RecordedAnswer> answers;
  std::uint64_t keyCount = 0;
  std::uint64_t answerCount = 0;
  // The passes of the take-overs (kept with the inputs), and the first,
  // the last and how many, always.
  std::vector<std::uint64_t> takeovers;
  std::uint64_t firstTakeover = 0;
  std::uint64_t lastTakeover = 0;
  std::uint64_t takeoverCount = 0;
  std::optional<CaptureEvent> capture;
  std::optional<TouchdownEvent> touchdown;
  std::optional<ClockEvent> clock;
  std::optional<ScoreEvent> score;
  std::optional<EndEvent> end;
  // The highest pass any event names.
  std::uint64_t lastPass = 0;

  // What the game read at PASS: the key ("" when none), the answer of the
  // prompt that key opened (nullptr when none).
  std::string keyAt(std::uint64_t pass) const;
  const RecordedAnswer* answerAt(std::uint64_t pass) const;
  // The last take-over, 0 when the whole flight is the player's (or
  // nobody's).
  std::uint64_t takeover() const { return lastTakeover; }

  bool operator==(const Flight&) const = default;
};

// The whole text of a flight read with its inputs: the lines a writer
// would have written for it.
std::string flightText(const Flight& flight);

// The lines of a flight file, each with its line end.
std::string headerLines(const FlightHeader& header);
std::string keyLine(std::uint64_t pass, char key);
// text: the answer as entered, or nullopt for a cancelled prompt.
std::string answerLine(std::uint64_t pass, AnswerKind kind, std::optional<std::string_view> text);
std::string takeoverLine(std::uint64_t pass);
std::string captureLine(std::uint64_t pass, float frequency);
std::string touchdownLine(std::uint64_t pass, float along, float cross);
std::string clockLine(std::uint64_t pass, float seconds);
std::string scoreLine(std::uint64_t pass, int score);
std::string endLine(std::uint64_t pass, const Ending& ending);

// The ENDING words of an end line, and back.
std::string endingWords(const Ending& ending);
std::optional<Ending> parseEndingWords(std::string_view words);

std::string_view startPointName(StartPoint p);
std::string_view answerKindName(AnswerKind k);

}  // namespace flightsim
