#pragma once
// The tone operators as functions of a value (global form), or of a value and the local mean
// around it (local form); both arguments come already multiplied by the exposure factor.
// They are defined through logarithms and exponentials in extended precision, rounded to
// single precision; the fast paths here give the same floats (see PowerCurve.h).
//
// Curves with a fast path split their work into a branch-free Estimate and a Settle that
// rounds it, or falls back to the exact formula (see MapValues in PowerCurve.h).

#include <algorithm>

#include "process/PowerCurve.h"

inline constexpr float DisplayGamma = 0.4545f;  // "Gamma 2.2" and "Reinhard"
inline constexpr float ReinhardKey = 0.53f;
// "Jim & Richard": values up to the black point map to 0, the rest is pre-scaled.
inline constexpr long double FilmicBlack = 0.004L;
inline constexpr float FilmicPreScale = 1.3f;

inline float LimitTo1(float x) { return x > 1 ? 1 : x; }

// The extended-precision definitions, for the values a fast path cannot settle.
float GammaExact(float x);
float ReinhardExact(float x);
float LocalGammaExact(float a, float b);
float LocalReinhardExact(float a, float b);

// (x - black point) * pre-scale, rounded to single.
inline float FilmicScaled(float x) { return static_cast<float>((x - FilmicBlack) * FilmicPreScale); }
inline long double FilmicNumerator(long double a) { return a * (6.2L * a + 0.5L); }
inline long double FilmicDenominator(long double a) { return a * (6.2L * a + 1.7L) + 0.06L; }

// One-argument functions.

struct TLinearCurve {
  float operator()(float x) const { return LimitTo1(x); }
};

class TGammaCurve {
 public:
  // x^0.4545, at most 1.
  float operator()(float x) const { return Settle(x, Estimate(x)); }
  double Estimate(float x) const { return power(x); }
  float Settle(float x, double estimate) const {
    if (x <= 0) return 0;
    return LimitTo1(SettleToFloat(estimate, [x] { return GammaExact(x); }));
  }

 private:
  TPowerCurve power{DisplayGamma};
};

class TReinhardCurve {
 public:
  // (x / (0.53 + x))^0.4545
  float operator()(float x) const { return Settle(x, Estimate(x)); }
  double Estimate(float x) const { return power(x / (double(ReinhardKey) + x)); }
  float Settle(float x, double estimate) const {
    if (x == 0) return 0;
    return SettleToFloat(estimate, [x] { return ReinhardExact(x); });
  }

 private:
  TPowerCurve power{DisplayGamma};
};

struct TJimRichardCurve {
  float operator()(float x) const {
    if (x <= FilmicBlack) return 0;
    const float a = FilmicScaled(x);
    return static_cast<float>(FilmicNumerator(a) / FilmicDenominator(a));
  }
};

// Two-argument functions: a the value, b its local mean; every result is at most 1.

struct TLocalLinearCurve {
  float operator()(float a, float) const { return LimitTo1(a); }
};

class TLocalGammaCurve {
 public:
  // b^0.4545 * a / b
  float operator()(float a, float b) const { return Settle(a, b, Estimate(a, b)); }
  double Estimate(float a, float b) const { return a * power(b); }
  float Settle(float a, float b, double estimate) const {
    if (a == 0) return 0;
    return LimitTo1(SettleToFloat(estimate, [a, b] { return LocalGammaExact(a, b); }));
  }

 private:
  TPowerCurve power{double(DisplayGamma) - 1};
};

class TLocalReinhardCurve {
 public:
  // (a / (0.53 + b))^0.4545 * a / b
  float operator()(float a, float b) const { return Settle(a, b, Estimate(a, b)); }
  double Estimate(float a, float b) const { return power(a / (double(ReinhardKey) + b)) * (double(a) / b); }
  float Settle(float a, float b, double estimate) const {
    if (a == 0) return 0;
    return LimitTo1(SettleToFloat(estimate, [a, b] { return LocalReinhardExact(a, b); }));
  }

 private:
  TPowerCurve power{DisplayGamma};
};

struct TLocalJimRichardCurve {
  float operator()(float a, float b) const {
    if (a <= FilmicBlack || b <= FilmicBlack) return 0;
    return LimitTo1(static_cast<float>(FilmicNumerator(FilmicScaled(a)) / FilmicDenominator(FilmicScaled(b))));
  }
};

