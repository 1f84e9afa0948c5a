/*
 * Converts between a size in pixels and its value in pixels, percent of base, centimetres or
 * inches, and gives each unit's number of decimals.
 */
#include "dialogs/SizeUnits.h"

#include <algorithm>
#include <cmath>

double ShownSize(int pixels, TSizeUnit unit, int base, double ppi) {
  switch (unit) {
    // A non-positive base or ppi shows 0 instead of dividing by it; for example, 300 pixels at 150
    // ppi show as 2 inches or 5.08 cm.
    case suPercent: return base > 0 ? pixels * 100.0 / base : 0;
    case suCm: return ppi > 0 ? pixels / ppi * CmPerInch : 0;
    case suInches: return ppi > 0 ? pixels / ppi : 0;
    default: return pixels;
  }
}

int SizePixels(double shown, TSizeUnit unit, int base, double ppi) {
  double pixels = shown;
  switch (unit) {
    case suPercent: pixels = base * shown / 100; break;
    case suCm: pixels = ppi * shown / CmPerInch; break;
    case suInches: pixels = ppi * shown; break;
    default: break;
  }
  // A NaN or infinite result, such as one from an infinite shown value, falls back to the smallest
  // size.
  if (!std::isfinite(pixels)) return MinSizeField;
  return int(std::clamp(std::nearbyint(pixels), double(MinSizeField), double(MaxSizeField)));
}

int SizeDecimals(TSizeUnit unit) { return unit == suPixels ? 0 : 2; }
