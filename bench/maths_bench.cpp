// The cost of one call of each of the program's own float functions, on
// arguments of the sizes the game passes (angles in radians up to 2 pi,
// ratios, logarithms of tangents).
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

#include "maths/Maths.h"

namespace {

using namespace flightsim;

template <float (*F)(float)>
void call(benchmark::State& state, float lo, float hi) {
  std::array<float, 256> args{};
  for (std::size_t i = 0; i < args.size(); ++i) {
    args[i] = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(args.size());
  }
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(F(args[i]));
    i = (i + 1) % args.size();
  }
}

float sinF(float x) {
  return maths::sin(x);
}
float cosF(float x) {
  return maths::cos(x);
}
float tanF(float x) {
  return maths::tan(x);
}
float atanF(float x) {
  return maths::atan(x);
}
float asinF(float x) {
  return maths::asin(x);
}
float logF(float x) {
  return maths::log(x);
}

void BM_MathsSin(benchmark::State& s) {
  call<sinF>(s, -6.3f, 6.3f);
}
void BM_MathsCos(benchmark::State& s) {
  call<cosF>(s, -6.3f, 6.3f);
}
void BM_MathsTan(benchmark::State& s) {
  call<tanF>(s, -1.5f, 1.5f);
}
void BM_MathsAtan(benchmark::State& s) {
  call<atanF>(s, -20.0f, 20.0f);
}
void BM_MathsAsin(benchmark::State& s) {
  call<asinF>(s, -1.0f, 1.0f);
}
void BM_MathsLog(benchmark::State& s) {
  call<logF>(s, 0.01f, 100.0f);
}
BENCHMARK(BM_MathsSin);
BENCHMARK(BM_MathsCos);
BENCHMARK(BM_MathsTan);
BENCHMARK(BM_MathsAtan);
BENCHMARK(BM_MathsAsin);
BENCHMARK(BM_MathsLog);

}  // namespace
