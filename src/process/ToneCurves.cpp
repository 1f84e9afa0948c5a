/*
 * Computes the tone curves' exact values in long double through logarithms and exponentials,
 * rounding once to float at the end.
 */
#include "process/ToneCurves.h"

#include <cmath>

#include "image/Pixel.h"

float GammaExact(float x) { return Power(x, DisplayGamma); }

float ReinhardExact(float x) {
  const long double lx = x;
  return static_cast<float>(std::exp(std::log(lx / (ReinhardKey + lx)) * DisplayGamma));
}

float LocalGammaExact(float a, float b) {
  const long double c = std::log(static_cast<long double>(b));
  // b^gamma * a / b, written as exp(gamma * log b + log a - log b).
  return static_cast<float>(std::exp(c * DisplayGamma + (std::log(static_cast<long double>(a)) - c)));
}

float LocalReinhardExact(float a, float b) {
  const long double la = a, lb = b;
  return static_cast<float>(std::exp(std::log(la / (ReinhardKey + lb)) * DisplayGamma + (std::log(la) - std::log(lb))));
}
