/*
 * Stands between the game and the console below and feeds the game keys from a queue of parts. A
 * key read starts each pass: it picks the part that flies it and returns that part's key, after
 * pacing by the console below when the pass is watched. Prompts and pauses rely on the pass and
 * part that the last key read settled. When the parts are over, the player takes the controls or
 * the run stops, which the game learns through interruption().
 */
#include "replay/ReplayConsole.h"

#include "console/LineInput.h"
#include "terminal/Repaint.h"

namespace flightsim {

void ReplayConsole::addPart(KeySource& part) {
  // The first part decides whether the run begins unseen.
  if (parts_.empty()) hidden_ = !part.watched();
  parts_.push_back(&part);
}

// Call this after the first addPart(), which sets hidden_ afresh from its part and would undo the
// hiding done here.
void ReplayConsole::watchFrom(std::uint64_t pass) {
  watchFrom_ = pass;
  hidden_ = true;
}

bool ReplayConsole::seek(const PassHook& hook) {
  if (!hook) return false;
  seekTo_ = hook(pass_);
  if (!seekTo_) return false;
  // What the game draws on its way out is no pass's picture.
  hidden_ = true;
  return true;
}

void ReplayConsole::write(std::string_view bytes) {
  if (hidden_)
    own_.feed(bytes);
  else
    below_.write(bytes);
}

// Does nothing once the picture is out, so callers need not check. The game's bytes went to own_
// while hidden, so the whole picture is painted to catch up.
void ReplayConsole::show() {
  if (!hidden_) return;
  hidden_ = false;
  below_.write(repaint(own_));
}

// part_ only moves forward, so a part that declines a pass is passed over for good. Several parts
// can be skipped in one pass.
KeySource* ReplayConsole::current() {
  while (part_ < parts_.size() && !parts_[part_]->flies(pass_, picture())) ++part_;
  return part_ < parts_.size() ? parts_[part_] : nullptr;
}

bool ReplayConsole::handOverNow(HandOver::Reason reason, bool inPrompt) {
  // Past the end, no part is asked for an answer or a stop status again.
  part_ = parts_.size();
  show();
  if (after_ == After::stop) {
    stopped_ = statusPartsOver;
    return false;
  }
  player_ = true;
  handOver_ = HandOver{pass_, reason, inPrompt};
  if (tell_) tell_(*handOver_);
  return true;
}

std::string ReplayConsole::readKey() {
  ++pass_;
  if (stopped_ != 0 || seekTo_) return {};
  // A key typed at watched pass 7 sets the flag, pass 7 still returns the part's key, and the
  // player flies from pass 8.
  if (!player_ && takeOverNext_) handOverNow(HandOver::Reason::key, false);
  if (player_) return below_.readKey();
  KeySource* part = current();
  if (part == nullptr) {
    if (!handOverNow(HandOver::Reason::partsOver, false)) return {};
    return below_.readKey();
  }
  if (part->watched() && watching()) {
    show();
    if (seek(before_)) return {};
    const std::string typed = below_.readKey();
    // An interruption during the wait comes before the second hook and before any take-over.
    if (below_.interruption() != 0) return {};
    if (seek(after_hook_)) return {};
    if (!typed.empty() && after_ == After::player) takeOverNext_ = true;
  }
  return part->key(pass_);
}

std::optional<TypedNumber> ReplayConsole::readNumber(std::string_view prompt, int maxChars) {
  if (interruption() != 0) return std::nullopt;
  if (player_) return below_.readNumber(prompt, maxChars);
  const SourceAnswer answer =
      part_ < parts_.size() ? parts_[part_]->answer(pass_, prompt) : SourceAnswer{};
  if (answer.kind == SourceAnswer::Kind::none) {
    if (!handOverNow(HandOver::Reason::partsOver, true)) return std::nullopt;
    return below_.readNumber(prompt, maxChars);
  }
  return type(prompt, maxChars, answer);
}

std::optional<TypedNumber> ReplayConsole::type(std::string_view prompt, int maxChars,
                                               const SourceAnswer& a) {
  write(prompt);
  // The prompt must be written first, because the input begins where it left the cursor.
  LineInput line(picture().cursorRow(), picture().cursorColumn(), maxChars);
  std::string echo;
  const auto press = [&](char c) {
    echo.clear();
    const LineInput::Status status = line.feed(c, echo);
    write(echo);
    return status;
  };
  if (a.kind == SourceAnswer::Kind::typed) {
    for (char c : a.text) press(c);
    if (press(LineInput::enter) == LineInput::Status::done)
      return TypedNumber{line.value(), line.text()};
  }
  // A cancel; or an answer that is no number after all, left as Escape
  // leaves it.
  press(LineInput::escape);
  return std::nullopt;
}

void ReplayConsole::pause(int count) {
  if (interruption() != 0) return;
  if (player_ || (part_ < parts_.size() && parts_[part_]->watched() && watching())) {
    show();
    below_.pause(count);
  }
}

int ReplayConsole::interruption() const {
  // The console below comes first, so a real signal is reported even in a run that has already
  // stopped.
  if (const int status = below_.interruption()) return status;
  if (stopped_ != 0) return stopped_;
  if (seekTo_) return statusSeeking;
  if (player_ || part_ >= parts_.size()) return 0;
  return parts_[part_]->stoppedBy(pass_);
}

}  // namespace flightsim
