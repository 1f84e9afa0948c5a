/*
 * Pushes each pixel's chroma away from neutral, or pulls it towards neutral, according to how
 * close its cb and cr lie to a reference colour's. The closeness is a Gaussian of both differences
 * scaled by amount. Invert flips both the tolerance and the weight, so colours far from the
 * reference change most.
 */
#include <algorithm>
#include <cmath>

#include "process/Adjust.h"
#include "process/ColorSpace.h"
#include "process/ParallelRows.h"

namespace {

// Away from neutral for w >= 0 (limited to 0..1); towards it for w < 0, never past it.
float MoveChroma(float c, float w) {
  // Example: c = 0.7 with w = 0.5 gives 0.8.
  if (w >= 0) return Clamp01((c - 0.5f) * w + c);
  const float moved = w * (c - 0.5f) + c;
  // If the move crosses 0.5 it stops at neutral: c = 0.7 with w = -3 gives 0.1 and becomes 0.5.
  return (moved - 0.5f) * (c - 0.5f) < 0 ? 0.5f : moved;
}

}  // namespace

void PartialDesaturate(THdrImage& image, TRect rect, const THdrPixel& color, float amount, float tolerance,
                       bool invert) {
  if (amount == 0) return;
  tolerance = std::clamp(tolerance, 1.0f, 8.0f);
  // With invert, tolerance 1..8 maps to 8..1.
  if (invert) tolerance = 9 - tolerance;
  const TYCbCr reference = RgbToYCbCr(color.r, color.g, color.b);
  auto nearness = [tolerance](float d) { return d == 0 ? 1.0f : float(std::exp(-double(tolerance) * d * d)); };
  ParallelPixels(image, rect, [&](THdrPixel& p) {
    TYCbCr c = RgbToYCbCr(p.r, p.g, p.b);
    float w = nearness(c.cb - reference.cb) * nearness(c.cr - reference.cr);
    if (invert) w = 1 - w;
    w *= amount;
    c.cb = MoveChroma(c.cb, w);
    c.cr = MoveChroma(c.cr, w);
    const TRgb rgb = YCbCrToRgb(c);
    p.r = rgb.r;
    p.g = rgb.g;
    p.b = rgb.b;
  });
}
