#pragma once
// Point adjustments: each pixel of a rectangle changes from its own values.
//
// Shared rules: the rectangle is clipped to the image first and an empty clip does nothing;
// only blue, green and red change (SetAlphaValue alone writes alpha); results are limited to
// 0..1 where an operation says so, other values outside 0..1 pass through. Per-channel
// parameters come as red, green, blue; the one-value forms use one value for all three.
// Percentages of the interface arrive divided by 100, hue shifts in turns.

#include "image/HdrImg.h"

void AddBrightness(THdrImage& image, TRect rect, float offset);
void SetAlphaValue(THdrImage& image, TRect rect, float alpha);
void InvertColors(THdrImage& image, TRect rect);

// The three channels become the luminosity gray.
void ConvertToGray(THdrImage& image, TRect rect);
enum TGrayMode : int { gmLuminosity, gmAverage, gmMinimum, gmMaximum, gmBlue, gmGreen, gmRed };
void ConvertToGrayMode(THdrImage& image, TRect rect, int mode);

// v^(1 / gamma); nothing when a gamma is 0 or all are 1.
void GammaCorrect(THdrImage& image, TRect rect, float gamma);
void GammaCorrectRGB(THdrImage& image, TRect rect, float red, float green, float blue);

// An S curve through 0, 0.5 and 1; nothing when an amount is 0 or all are 1.
void ContrastSCurve(THdrImage& image, TRect rect, float amount);
void ContrastSCurveRGB(THdrImage& image, TRect rect, float red, float green, float blue);

// Towards 1 for positive amounts, towards 0 for negative ones.
void AdjustLuminosity(THdrImage& image, TRect rect, float amount);
void AdjustColorBalance(THdrImage& image, TRect rect, float red, float green, float blue);

void AdjustContrast(THdrImage& image, TRect rect, float amount);
void AdjustContrastRGB(THdrImage& image, TRect rect, float red, float green, float blue);

// Away from (or towards) the pixel's luminosity gray.
void AdjustSaturation(THdrImage& image, TRect rect, float amount);
void AdjustSaturationRGB(THdrImage& image, TRect rect, float red, float green, float blue);

// Turns the hue by shift turns (-1..1).
void ShiftHue(THdrImage& image, TRect rect, float shift);

// One channel's levels: values at or below inLow give outLow, at or above inHigh give outHigh,
// and the range between follows a power curve of 1 / gamma.
struct TLevelsChannel {
  float gamma = 1, inLow = 0, inHigh = 1, outLow = 0, outHigh = 1;
};
// Leaves every value as it is.
bool IsNeutral(const TLevelsChannel& c);

// Nothing when a gamma is 0, a range is empty or inverted, or every channel is neutral.
void Levels(THdrImage& image, TRect rect, const TLevelsChannel& all);
void LevelsRGB(THdrImage& image, TRect rect, const TLevelsChannel& blue, const TLevelsChannel& green,
               const TLevelsChannel& red);

// Values between low and high are stretched around middle, linearly or by a power of
// 1 / amount; nothing unless 0 <= low <= middle <= high <= 1, low < high and amount != 0.
void LevelsLinear(THdrImage& image, TRect rect, float low, float high, float middle, float amount);
void LevelsExponential(THdrImage& image, TRect rect, float low, float high, float middle, float amount);

// Stretch the range measured inside the rectangle less a margin (0..0.3 of each side): of the
// pixel means, or of each channel on its own.
void AutoEqualize(THdrImage& image, TRect rect, float margin);
void AutoWhiteBalance(THdrImage& image, TRect rect, float margin);

// Desaturates (amount < 0) or saturates the colours whose chroma is near the reference colour's,
// or with invert the colours far from it; tolerance 1..8 sharpens the nearness.
void PartialDesaturate(THdrImage& image, TRect rect, const THdrPixel& color, float amount, float tolerance,
                       bool invert);
