/*
 * Computes main window rectangles from a stored rectangle or from the work area.
 */
#include "editor/WindowPlacement.h"

#include <algorithm>

TRect FittedWindowRect(const TRect& stored, const TRect& workArea) {
  const TRect sized = BoundsToRect(stored.left, stored.top, std::max(stored.Width(), 600), std::max(stored.Height(), 400));
  return FitRectInto(sized, workArea);
}

TRect DefaultWindowRect(const TRect& workArea) {
  const int height = std::max(workArea.Height() * 3 / 4, 400);
  // A 1920 x 1080 work area gives height 810 and width 1440, centred.
  const int width = std::max(std::min(height * 16 / 9, workArea.Width()), 600);
  return FitRectInto(AlignRect(BoundsToRect(0, 0, width, height), workArea, 4), workArea);
}
