#pragma once

#include <string>
#include <vector>

namespace flightsim::testing {

// Typed answers at the number prompts that no frequency or radial is: too
// large, negative, malformed, edited, cancelled with Escape, or with more
// typed after the Enter ('\r' Enter, 27 Escape, 127 Backspace).
inline const std::vector<std::string>& strangeAnswers() {
  static const std::vector<std::string> answers = {"9999999\r",
                                                   "-999\r",
                                                   "-0\r",
                                                   "0\r",
                                                   ".\r",
                                                   "\r\x1b",
                                                   "abc\x1b",
                                                   "1e30\r",
                                                   "\x7f\x7f"
                                                   "12\r",
                                                   "-.5\r",
                                                   "3.40282\r",
                                                   "\x1b",
                                                   "+.\r1\r"};
  return answers;
}

// Good answers first, then the strange ones.
inline std::vector<std::string> answersWithStrangeOnes(std::vector<std::string> good) {
  for (const std::string& a : strangeAnswers()) good.push_back(a);
  return good;
}

}  // namespace flightsim::testing
