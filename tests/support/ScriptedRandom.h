#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "state/RandomSource.h"

namespace flightsim::testing {

// A random source that hands out chosen numbers in order, then repeats the
// last one. randomLast starts at the given starting value.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(float start = 0.5f, std::initializer_list<float> next = {})
      : last_(start), next_(next) {}

  float randomNext() override {
    if (pos_ < next_.size()) last_ = next_[pos_++];
    ++draws;
    return last_;
  }
  float randomLast() const override { return last_; }

  std::size_t draws = 0;

 private:
  float last_;
  std::vector<float> next_;
  std::size_t pos_ = 0;
};

}  // namespace flightsim::testing
