/*
 * Plays a FakeConsole with the autopilot, whose answer to a prompt is queued in con.answers before
 * the key that opens the prompt is returned.
 */
#include "support/AutopilotKeys.h"

#include <memory>
#include <stdexcept>

#include "autopilot/Approaches.h"
#include "autopilot/Autopilot.h"

namespace flightsim::testing {

std::function<std::string()> autopilotKeys(FakeConsole& con, float approach,
                                           const autopilot::FlightPlan& plan) {
  const auto chart = autopilot::approachFor(approach);
  if (!chart) throw std::invalid_argument("no approach at that frequency");
  auto pilot = std::make_shared<autopilot::Autopilot>(*chart, plan);
  // Copies of this function share one pilot, so its state carries on between them; con is held by
  // reference and must outlive them.
  return [pilot, &con]() -> std::string {
    pilot->look(con.screen);
    std::string key(pilot->key());
    if (key == "V" || key == "v" || key == "R" || key == "r") {
      // Enter after the number; nothing typed cancels the prompt.
      std::string typed = pilot->answer(key == "V" || key == "v" ? "VOR FREQ " : "VOR RADIAL ");
      if (!typed.empty()) typed += '\r';
      // An answer left over from an earlier prompt must not be read for this one.
      con.answers.clear();
      con.answers.push_back(typed);
    }
    return key;
  };
}

void flyWithAutopilot(FakeConsole& con, float approach, const autopilot::FlightPlan& plan,
                      int maxReads) {
  con.maxReads = maxReads;
  con.keySource = autopilotKeys(con, approach, plan);
}

}  // namespace flightsim::testing
