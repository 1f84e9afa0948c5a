/*
 * Keeps the program-wide blend mode and the coin flips of Diffuse, and composites one pixel:
 * BlendColors looks up the current mode's kernel on every call, then MixColour or MixOver applies
 * the result.
 */
#include "process/BlendModes.h"

#include "process/BlendKernels.h"

namespace {

int currentMode = bmNormal;
TCoinFlips flips;

}  // namespace

TCoinFlips& DiffuseFlips() { return flips; }

void SetBlendMode(int mode) { currentMode = mode; }

int BlendMode() { return currentMode; }

void SeedBlendRandom(std::uint64_t seed) { flips = TCoinFlips(seed); }

THdrPixel BlendColors(const THdrPixel& y, const THdrPixel& x) {
  return WithBlendKernel(currentMode, [&](const auto& kernel) { return kernel(y, x); });
}

void BlendModeColor(THdrPixel& pixel, const THdrPixel& colour, float opacity) {
  const float t = colour.a * opacity;
  // When t is zero or below, the pixel stays as it is and Diffuse draws no flip.
  if (t > 0) MixColour(pixel, BlendColors(colour, pixel), t);
}

void BlendModeOver(THdrPixel& pixel, const THdrPixel& colour, float opacity) {
  const float t = colour.a * opacity;
  if (t > 0) MixOver(pixel, BlendColors(colour, pixel), t);
}
