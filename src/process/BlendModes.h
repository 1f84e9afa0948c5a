#pragma once
// Blend modes: how a colour y laid on top combines with the pixel x below it.
//
// A mode gives only blue, green and red; how much of it the pixel takes, and what becomes
// of alpha, is the compositing step's business. Codes outside 1..23 act as bmNormal.

#include <cstdint>

#include "image/Pixel.h"

// In the order of the interface's mode list.
enum TBlendMode : int {
  bmNormal,
  bmDiffuse,  // y or x, one random choice per pixel
  bmMultiply,
  bmDarken,
  bmMinimum,
  bmGammaMinus,
  bmScreen,
  bmLighten,
  bmAddition,
  bmMaximum,
  bmGammaPlus,
  bmOverlay,
  bmSoftLight,
  bmHardLight,
  bmGammaLight,
  bmDivide,
  bmSubstract,
  bmDifference,
  bmGrainExtract,
  bmGrainMerge,
  bmHue,  // the four last work on hue, saturation and lightness of the whole colour
  bmSaturation,
  bmLuminosity,
  bmColor,
};

// Selects the mode of BlendColors for the whole program until the next call.
void SetBlendMode(int mode);
int BlendMode();

// Restarts the random choices of "Diffuse", so that a run can be repeated.
void SeedBlendRandom(std::uint64_t seed);

// y laid over x in the selected mode: the blended colour channels, with x's alpha.
THdrPixel BlendColors(const THdrPixel& y, const THdrPixel& x);

// The pixel's colour moves towards the blend by colour.alpha * opacity; alpha stays.
void BlendModeColor(THdrPixel& pixel, const THdrPixel& colour, float opacity);
// Paints the blend over the pixel as BlendOver does: alpha grows towards opaque.
void BlendModeOver(THdrPixel& pixel, const THdrPixel& colour, float opacity);
