/*
 * Feeds written output to an emulated screen and answers key and number reads from queues the test
 * fills. Typed answers pass through LineInput, whose echo goes to the same screen.
 */
#include "support/FakeConsole.h"

#include "console/LineInput.h"

namespace flightsim::testing {

void FakeConsole::write(std::string_view b) {
  screen.feed(b);
  if (captureBytes) bytes.append(b);
}

std::string FakeConsole::readKey() {
  ++reads;
  if (maxReads > 0 && reads > maxReads) {
    interruptWith = 124;
    return {};
  }
  if (!keys.empty()) {
    std::string k = keys.front();
    keys.pop_front();
    return k;
  }
  if (keySource) return keySource();
  return {};
}

std::optional<TypedNumber> FakeConsole::readNumber(std::string_view prompt, int maxChars) {
  prompts.emplace_back(prompt);
  promptMaxChars.push_back(maxChars);
  write(prompt);
  // Built after the prompt is written, because it starts from the cursor position the prompt
  // leaves.
  LineInput input(screen.cursorRow(), screen.cursorColumn(), maxChars);
  while (!answers.empty()) {
    // An answer without a finishing keystroke runs on into the next one; keystrokes after the
    // finishing one are dropped.
    std::string typed = answers.front();
    answers.pop_front();
    for (char c : typed) {
      std::string echo;
      auto status = input.feed(c, echo);
      write(echo);
      if (status == LineInput::Status::done) return TypedNumber{input.value(), input.text()};
      if (status == LineInput::Status::cancelled) return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace flightsim::testing
