#include "process/ColorSpace.h"


float LuminosityGray(float red, float green, float blue) {
  // A double sum lies within 2^-50 of the extended one (constants included); only when a float
  // boundary falls inside that band does the extended sum decide.
  const double sum = 0.3 * red + 0.59 * green + 0.11 * blue;
  const double band = 0x1p-50 * (0.3 * std::fabs(red) + 0.59 * std::fabs(green) + 0.11 * std::fabs(blue));
  const float low = float(sum - band), high = float(sum + band);
  if (low == high) return low;
  return float(0.3L * red + 0.59L * green + 0.11L * blue);
}
