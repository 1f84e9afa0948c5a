/*
 * Implements the zoom limits, steps, fit and grid-visibility rules on plain numbers. Steps are
 * integer thousandths so that comparisons are exact.
 */
#include "editor/ZoomSteps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// In thousandths.
constexpr std::array<int, 14> Steps = {100, 250, 333, 500, 666, 750, 1000, 2000, 3000, 4000, 6000, 8000, 12000, 16000};

// The largest step not above thousandths; -1 below the first.
int StepIndexAtOrBelow(int thousandths) {
  const auto above = std::upper_bound(Steps.begin(), Steps.end(), thousandths);
  return int(above - Steps.begin()) - 1;
}

}  // namespace

float ClampZoom(float zoom) { return std::clamp(zoom, MinZoom, MaxZoom); }

bool NextZoomStep(float zoom, bool larger, float& step) {
  // Rounded to thousandths, so 0.3333 matches the 333 step.
  const int current = int(std::lrint(double(zoom) * 1000));
  const int i = StepIndexAtOrBelow(current);
  int next;
  if (larger) {
    if (i >= int(Steps.size()) - 1) return false;
    next = i + 1;
  } else {
    // Down from a step goes one below it. Between steps it goes to the one below: 1.5 gives 1.0,
    // and up from 1.5 gives 2.0.
    next = i >= 0 && Steps[std::size_t(i)] == current ? i - 1 : i;
    if (next < 0) return false;
  }
  step = float(Steps[std::size_t(next)]) / 1000;
  return true;
}

float FitZoom(int width, int height, int viewWidth, int viewHeight, int margin, bool neverEnlarge) {
  if (width <= 0 || height <= 0) return 1;
  // At least one pixel of room, so a tiny view gives a small zoom, not zero or a negative one.
  const double room = std::max(viewWidth - 2 * margin, 1), roomY = std::max(viewHeight - 2 * margin, 1);
  double zoom = std::min(room / width, roomY / height);
  if (neverEnlarge) zoom = std::min(zoom, 1.0);
  return ClampZoom(float(zoom));
}

double GridSpacingPixels(double spacing, int unit, double resolution) {
  // A missing resolution counts as 96.
  if (resolution <= 0) resolution = 96;
  switch (unit) {
    case 1: return spacing * resolution / 2.54;
    case 2: return spacing * resolution;
    default: return spacing;
  }
}

// Truncated: 2.9 x 1.5 gives 4, visible; 2 x 1.5 gives 3, hidden.
bool GridVisibleAt(double spacingPixels, float zoom) { return int(spacingPixels * zoom) > 3; }
