#include "state/RandomSource.h"

namespace flightsim {

SeededRandom::SeededRandom(std::uint64_t seed) : state_(seed * 2 + 1) {
  // The starting value depends on the seed, so the same seed flies the same
  // flight and different seeds drift to different sides.
  last_ = draw();
}

float SeededRandom::draw() {
  // PCG-XSH-RR output on a 64-bit LCG.
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  std::uint32_t x = static_cast<std::uint32_t>(((state_ >> 18u) ^ state_) >> 27u);
  std::uint32_t rot = static_cast<std::uint32_t>(state_ >> 59u);
  std::uint32_t out = (x >> rot) | (x << ((32u - rot) & 31u));
  // 24 bits fill a float's mantissa exactly, so the result is below 1.0.
  return static_cast<float>(out >> 8) * (1.0f / 16777216.0f);
}

float SeededRandom::randomNext() {
  last_ = draw();
  return last_;
}

}  // namespace flightsim
