/*
 * Gives the game the recorded keys and answers before recordedBefore_ and the autopilot's from
 * there on: with 10, pass 9 is recorded and pass 10 its own.
 */
#include "replay/DemoKeys.h"

namespace flightsim {

std::string DemoKeys::key(std::uint64_t pass) {
  std::string own = pilot_.key(pass);
  if (pass >= recordedBefore_) return own;
  std::string recorded = file_.key(pass);
  if (recorded != own) stray(pass);
  return recorded;
}

SourceAnswer DemoKeys::answer(std::uint64_t pass, std::string_view prompt) {
  SourceAnswer own = pilot_.answer(pass, prompt);
  if (pass >= recordedBefore_) return own;
  SourceAnswer recorded = file_.answer(pass, prompt);
  // The prompt the recorded key opened always has its answer recorded.
  if (recorded.kind == SourceAnswer::Kind::none) return own;
  // Kinds are compared too, since a cancel and a typed answer differ whatever their texts.
  if (recorded.kind != own.kind || recorded.text != own.text) stray(pass);
  return recorded;
}

}  // namespace flightsim
