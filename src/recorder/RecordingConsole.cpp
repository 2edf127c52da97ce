/*
 * Counts the game's key reads as passes and sends each key, typed answer and approach capture to a
 * flight writer, a kept flight or both, while the replies of the console below go back to the game
 * unchanged. Passes before from_ go through unrecorded. A take-over arrives from inside a read of
 * the console below, so writer and from_ can change between a key being asked for and being
 * returned.
 */
#include "recorder/RecordingConsole.h"

#include "reports/ReportTitles.h"

namespace flightsim {

namespace {

// The kind of answer a prompt takes, from the key that opened it.
AnswerKind answerKind(std::string_view key, std::string_view prompt) {
  if (key == "V" || key == "v") return AnswerKind::frequency;
  if (key == "R" || key == "r") return AnswerKind::radial;
  // After another key the prompt's wording decides: one containing FREQ asks for a frequency, and
  // the rest count as radials.
  return prompt.find("FREQ") != std::string_view::npos ? AnswerKind::frequency : AnswerKind::radial;
}

}  // namespace

void RecordingConsole::record(FlightWriter writer, std::uint64_t from) {
  writer_ = std::move(writer);
  from_ = from;
  // noteCapture acts on the first capture alone and does not come back to it, so one seen before
  // this writer came has to be written here.
  if (capture_ && !captureWritten_) writeCapture();
}

void RecordingConsole::recordTakeover(FlightWriter writer, const Flight& replayed,
                                      std::uint64_t from) {
  FlightEventsOf events(replayed);
  recordTakeover(std::move(writer), replayed, events, from);
}

void RecordingConsole::recordTakeover(FlightWriter writer, const Flight& replayed,
                                      FlightEvents& events, std::uint64_t from) {
  writer_ = std::move(writer);
  from_ = from;
  writer_.copyReplayed(events, from);
  // A replayed capture before from was among the events just copied, and writing capture_ too
  // would put it in the file twice. With from at 40, a capture at pass 30 counts as written and
  // one at pass 40 does not.
  captureWritten_ = replayed.capture && replayed.capture->pass < from;
  // Seen here but not in the file (it was cut short right after it).
  if (capture_ && !captureWritten_) writeCapture();
  writer_.takeover(from);
  // The replay ran out inside this pass's prompt: its key is already read.
  if (keyRead_ && pass_ == from) writer_.key(pass_, key_);
}

void RecordingConsole::recordFromHandOver(FlightWriter writer, std::uint64_t pass) {
  record(std::move(writer), pass);
  writer_.takeover(pass);
}

void RecordingConsole::takeover(std::uint64_t pass) {
  writer_.takeover(pass);
}

void RecordingConsole::writeCapture() {
  writer_.capture(capture_->pass, capture_->frequency);
  // While the writer is not recording the flag stays false, which lets a later record or
  // recordTakeover write the capture.
  captureWritten_ = writer_.recording();
}

void RecordingConsole::noteCapture() {
  if (fs_ == nullptr || capture_ || !fs_->is(Flag::approachMode)) return;
  capture_ = CaptureEvent{pass_, fs_->vorFreq};
  if (pass_ < from_) return;
  writeCapture();
  if (kept_ != nullptr) kept_->capture = capture_;
}

std::string RecordingConsole::readKey() {
  // Comes before the count goes up, so that a capture bears the pass whose step caused it: with
  // pass_ at 12, it is written as 12 and the key read next as 13.
  noteCapture();
  ++pass_;
  // False while the console below waits, so a take-over made inside that call leaves this key to
  // the write further down instead of writing it a second time.
  keyRead_ = false;
  std::string key = below_.readKey();
  key_ = key;
  keyRead_ = true;
  // Tested after the read, because a take-over inside it may have just set from_ to this very
  // pass.
  if (pass_ >= from_) {
    writer_.key(pass_, key);
    if (kept_ != nullptr && key.size() == 1) {
      kept_->keys.push_back({pass_, key[0]});
      ++kept_->keyCount;
      kept_->lastPass = pass_;
    }
  }
  return key;
}

std::optional<TypedNumber> RecordingConsole::readNumber(std::string_view prompt, int maxChars) {
  std::optional<TypedNumber> typed = below_.readNumber(prompt, maxChars);
  // A run stopped at the prompt was given no answer: the end line says why.
  if (!typed && below_.interruption() != 0) return typed;
  if (pass_ >= from_) {
    const AnswerKind kind = answerKind(key_, prompt);
    // A cancelled prompt is recorded as an answer without a value, which FileKeys plays back as a
    // cancel and not as a missing answer.
    writer_.answer(pass_, kind,
                   typed ? std::optional<std::string_view>(typed->text) : std::nullopt);
    if (kept_ != nullptr) {
      kept_->answers.push_back(
          RecordedAnswer{pass_, kind, typed ? typed->text : std::string(),
                         typed ? std::optional<float>(typed->value) : std::nullopt});
      ++kept_->answerCount;
      kept_->lastPass = pass_;
    }
  }
  return typed;
}

void RecordingConsole::finish(const Ending& ending, std::optional<int> score) {
  noteCapture();
  if (fs_ != nullptr && ending.kind == Ending::Kind::outcome && reportShowsPosition(ending.code))
    writer_.touchdown(pass_, fs_->touchdownAlong, fs_->touchdownCross);
  writer_.end(pass_, ending, fs_ != nullptr ? fs_->clockSec : 0, score);
}

}  // namespace flightsim
