#pragma once

#include <cstdint>

namespace flightsim {

// Uniform numbers in [0, 1). randomLast repeats the number drawn last; before
// any draw it gives the source's starting value.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual float randomNext() = 0;
  virtual float randomLast() const = 0;
};

// A 64-bit PCG step: small, fast and repeatable from its seed.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed);
  float randomNext() override;
  float randomLast() const override { return last_; }

 private:
  float draw();
  std::uint64_t state_;
  float last_;
};

}  // namespace flightsim
