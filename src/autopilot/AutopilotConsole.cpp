/*
 * Every key read runs the same gates in order: the read limit, who is flying, a takeover key, the
 * stop point, and only then the autopilot's key. The read also records whose key it was, and the
 * next prompt goes to that same side. Writes keep the picture current, so the game must draw
 * before it asks for a key.
 */
#include "autopilot/AutopilotConsole.h"

#include "autopilot/ScreenRedraw.h"
#include "console/LineInput.h"

namespace flightsim::autopilot {

AutopilotConsole::AutopilotConsole(Console& inner, const ApproachChart& chart,
                                   const FlightPlan& plan)
    : AutopilotConsole(inner, chart, plan, Options{}) {}

AutopilotConsole::AutopilotConsole(Console& inner, const ApproachChart& chart,
                                   const FlightPlan& plan, Options options)
    : inner_(inner), pilot_(chart, plan), options_(options) {}

void AutopilotConsole::write(std::string_view bytes) {
  // Our copy goes stale once the other console's screen is the one being read.
  if (options_.unseen || !options_.otherScreen) own_.feed(bytes);
  if (!options_.unseen) inner_.write(bytes);
}

std::string AutopilotConsole::readKey() {
  ++reads_;
  keyWasOurs_ = false;
  // With maxReads 10, the eleventh read ends the run.
  if (options_.maxReads > 0 && reads_ > options_.maxReads) {
    lost_ = true;
    return {};
  }
  if (!flying_) return inner_.readKey();
  // The other console paces the pass and may see a key typed to take over.
  const std::string theirs = options_.unseen ? std::string() : inner_.readKey();
  if (options_.takeOverOnKey && !theirs.empty()) {
    flying_ = false;
    lastKey_.clear();
    return {};
  }
  pilot_.look(screen());
  // Checked after the look but before its key is taken, so lastKey_ still holds the previous
  // pass's key.
  if (options_.stopAt && pilot_.at(*options_.stopAt)) {
    atPoint_ = true;
    return {};
  }
  lastKey_ = pilot_.key();
  lastAnswer_.clear();
  keyWasOurs_ = true;
  return lastKey_;
}

std::optional<TypedNumber> AutopilotConsole::readNumber(std::string_view prompt, int maxChars) {
  if (!keyWasOurs_) return inner_.readNumber(prompt, maxChars);
  write(prompt);
  // Built after the prompt is written, because the echo starts at the cursor it leaves.
  LineInput input(screen().cursorRow(), screen().cursorColumn(), maxChars);
  lastAnswer_ = pilot_.answer(prompt);
  std::string echo;
  for (char c : lastAnswer_) {
    echo.clear();
    const LineInput::Status status = input.feed(c, echo);
    write(echo);
    if (status == LineInput::Status::done) return TypedNumber{input.value(), input.text()};
    if (status == LineInput::Status::cancelled) return std::nullopt;
  }
  // An answer that runs out before the input is done, the empty one included, counts as cancelled.
  return std::nullopt;
}

void AutopilotConsole::pause(int count) {
  if (!options_.unseen) inner_.pause(count);
}

void AutopilotConsole::discardTypeAhead() {
  inner_.discardTypeAhead();
}

int AutopilotConsole::interruption() const {
  // A stop at the point outranks a lost run, and only the stop is cleared by reveal().
  if (atPoint_) return handOverStatus;
  if (lost_) return lostStatus;
  return inner_.interruption();
}

void AutopilotConsole::reveal() {
  if (options_.unseen) inner_.write(redrawBytes(own_));
  options_.unseen = false;
  atPoint_ = false;
}

}  // namespace flightsim::autopilot
