#pragma once

// The program's own single-precision transcendental functions. Each returns
// the float nearest the exact value of its function (ties to even) for every
// float argument, so that a flight's numbers are the same on every machine,
// whatever C library it has. Square root is exact in IEEE arithmetic and
// stays std::sqrt.
namespace flightsim::maths {

float sin(float x);
float cos(float x);
float tan(float x);
float atan(float x);
// NaN outside [-1, 1].
float asin(float x);
// Natural logarithm: -infinity at zero, NaN below it.
float log(float x);

// A double argument would be rounded to float without a word: refused.
float sin(double) = delete;
float cos(double) = delete;
float tan(double) = delete;
float atan(double) = delete;
float asin(double) = delete;
float log(double) = delete;

}  // namespace flightsim::maths
