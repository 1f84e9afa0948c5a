#pragma once
// The tone operators written out as defined: logarithms and exponentials in long double,
// constants in single precision except the filmic ones, rounded to float once at the end.

#include <cmath>

namespace reference {

inline float AtMost1(float x) { return x > 1 ? 1 : x; }

inline long double Ln(long double x) { return std::log(x); }

inline long double Filmic(float x) { return static_cast<float>((x - 0.004L) * 1.3f); }

// Operator codes 0 linear, 1 gamma 2.2, 2 Reinhard, 3 Jim & Richard; others linear.
inline float Global(int op, float x) {
  switch (op) {
    case 1: return x <= 0 ? 0 : AtMost1(static_cast<float>(std::exp(Ln(x) * 0.4545f)));
    case 2: return x == 0 ? 0 : static_cast<float>(std::exp(Ln(x / (0.53f + static_cast<long double>(x))) * 0.4545f));
    case 3: {
      if (x <= 0.004L) return 0;
      const long double a = Filmic(x);
      return static_cast<float>(a * (6.2L * a + 0.5L) / (a * (6.2L * a + 1.7L) + 0.06L));
    }
    default: return AtMost1(x);
  }
}

inline float Local(int op, float a, float b) {
  switch (op) {
    case 1: {
      if (a == 0) return 0;
      const long double c = Ln(b);
      return AtMost1(static_cast<float>(std::exp(c * 0.4545f + (Ln(a) - c))));
    }
    case 2:
      if (a == 0) return 0;
      return AtMost1(static_cast<float>(
          std::exp(Ln(a / (0.53f + static_cast<long double>(b))) * 0.4545f + (Ln(a) - Ln(b)))));
    case 3: {
      if (a <= 0.004L || b <= 0.004L) return 0;
      const long double fa = Filmic(a), fb = Filmic(b);
      return AtMost1(static_cast<float>(fa * (6.2L * fa + 0.5L) / (fb * (6.2L * fb + 1.7L) + 0.06L)));
    }
    default: return AtMost1(a);
  }
}

}  // namespace reference
