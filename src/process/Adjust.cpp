/*
 * The point adjustments work on the pixels inside a rectangle through the parallel row helpers.
 * They run either lane by lane on blue, green, red vectors through MapLanes, pixel by pixel
 * through ParallelPixels, or through MapThroughPowers with one fixed power per channel. Parameters
 * given as red, green, blue are put into blue, green, red lanes to match a pixel's layout.
 */
#include "process/Adjust.h"

#include <algorithm>
#include <vector>

#include "image/Vec4.h"
#include "process/ColorSpace.h"
#include "process/FixedPower.h"
#include "process/ParallelRows.h"

namespace {

// Blue, green and red lane by lane through f(values, parameters), the parameters in the
// same lanes; alpha stays.
template <class F>
void MapLanes(THdrImage& image, TRect rect, float red, float green, float blue, F f) {
  const TVec4 parameters{blue, green, red, 0};
  ParallelRowSpans(image, rect, [&](THdrPixel* p, int n, int) {
    for (int i = 0; i < n; ++i) StoreColour(p[i], f(Load(p[i]), parameters));
  });
}

template <class F>
void MapLanes(THdrImage& image, TRect rect, F f) {
  // The one-value form passes zero parameters and ignores them.
  MapLanes(image, rect, 0, 0, 0, [&](TVec4 v, TVec4) { return f(v); });
}

bool AnyZero(float a, float b, float c) { return a == 0 || b == 0 || c == 0; }
bool AllZero(float a, float b, float c) { return a == 0 && b == 0 && c == 0; }
bool AllOne(float a, float b, float c) { return a == 1 && b == 1 && c == 1; }

}  // namespace

void AddBrightness(THdrImage& image, TRect rect, float offset) {
  if (offset == 0) return;
  // An offset of 0 returns early; otherwise 0.8 + 0.3 clamps to 1.
  MapLanes(image, rect, [offset](TVec4 v) { return Clamp01(v + offset); });
}

void SetAlphaValue(THdrImage& image, TRect rect, float alpha) {
  const float a = Clamp01(alpha);
  ParallelPixels(image, rect, [a](THdrPixel& p) { p.a = a; });
}

void InvertColors(THdrImage& image, TRect rect) {
  // The result is not clamped: 1.2 becomes -0.2.
  MapLanes(image, rect, [](TVec4 v) { return 1 - v; });
}

void ConvertToGray(THdrImage& image, TRect rect) { ConvertToGrayMode(image, rect, gmLuminosity); }

void ConvertToGrayMode(THdrImage& image, TRect rect, int mode) {
  ParallelPixels(image, rect, [mode](THdrPixel& p) {
    float v;
    switch (mode) {
      case gmAverage: v = (p.b + p.g + p.r) / 3; break;
      case gmMinimum: v = std::min({p.b, p.g, p.r}); break;
      case gmMaximum: v = std::max({p.b, p.g, p.r}); break;
      case gmBlue: v = p.b; break;
      case gmGreen: v = p.g; break;
      case gmRed: v = p.r; break;
      // Any unknown mode falls back to luminosity.
      default: v = LuminosityGray(p.r, p.g, p.b); break;
    }
    p.b = p.g = p.r = v;
  });
}

void GammaCorrect(THdrImage& image, TRect rect, float gamma) { GammaCorrectRGB(image, rect, gamma, gamma, gamma); }

void GammaCorrectRGB(THdrImage& image, TRect rect, float red, float green, float blue) {
  if (AnyZero(red, green, blue) || AllOne(red, green, blue)) return;
  // The reciprocal is taken in long double before it is rounded to float; a gamma of 2 gives a
  // power of 0.5, so 0.25 becomes 0.5.
  auto inverse = [](float gamma) { return TFixedPower(float(1.0L / gamma)); };
  const TFixedPower powers[3] = {inverse(blue), inverse(green), inverse(red)};
  MapThroughPowers(image, rect, powers, [](int, float v) { return v; }, [](int, float, float p) { return p; });
}

void ContrastSCurve(THdrImage& image, TRect rect, float amount) { ContrastSCurveRGB(image, rect, amount, amount, amount); }

// Both halves of the curve are one power: of 2v below the middle, of 2(1 - v) above it.
void ContrastSCurveRGB(THdrImage& image, TRect rect, float red, float green, float blue) {
  if (AnyZero(red, green, blue) || AllOne(red, green, blue)) return;
  const TFixedPower powers[3] = {TFixedPower(blue), TFixedPower(green), TFixedPower(red)};
  MapThroughPowers(
      image, rect, powers, [](int, float v) { return v <= 0.5f ? 2 * v : (1 - v) * 2; },
      [](int, float v, float p) { return v <= 0.5f ? p * 0.5f : 1 - p * 0.5f; });
}

void AdjustLuminosity(THdrImage& image, TRect rect, float amount) {
  AdjustColorBalance(image, rect, amount, amount, amount);
}

void AdjustColorBalance(THdrImage& image, TRect rect, float red, float green, float blue) {
  if (AllZero(red, green, blue)) return;
  MapLanes(image, rect, red, green, blue, [](TVec4 v, TVec4 p) {
    // Lane by lane: with p 0.5, v 0.4 moves half way to 1, giving 0.7; with p -0.5 it loses half,
    // giving 0.2; a lane with p 0 stays as it is.
    return Clamp01(p > 0 ? v + p * (1 - v) : v + p * v);
  });
}

void AdjustContrast(THdrImage& image, TRect rect, float amount) { AdjustContrastRGB(image, rect, amount, amount, amount); }

void AdjustContrastRGB(THdrImage& image, TRect rect, float red, float green, float blue) {
  if (AllZero(red, green, blue)) return;
  // With p 0.5, v 0.75 becomes 0.875 and v 0.25 becomes 0.125, so values spread away from 0.5.
  MapLanes(image, rect, red, green, blue, [](TVec4 v, TVec4 p) { return Clamp01((v - 0.5f) * p + v); });
}

void AdjustSaturation(THdrImage& image, TRect rect, float amount) {
  AdjustSaturationRGB(image, rect, amount, amount, amount);
}

void AdjustSaturationRGB(THdrImage& image, TRect rect, float red, float green, float blue) {
  if (AllZero(red, green, blue)) return;
  // Clipped here first because the gray buffer below is sized from the rectangle's width.
  if (!image.ClipToBounds(rect)) return;
  const TVec4 amounts{blue, green, red, 0};
  ForEachBand(rect.top, rect.bottom, rect.Width(), [&](int top, int bottom) {
    // Each band gets its own buffer, so threads never share one, and it is reused for every row of
    // the band.
    std::vector<float> grays(std::size_t(rect.Width()));
    ForEachRowSpan(image, TRect{rect.left, top, rect.right, bottom}, [&](THdrPixel* p, int n, int) {
      LuminosityGrays(p, n, grays.data());
      // With gray 0.5, value 0.7 and amount 1: (0.7 - 0.5) * 1 + 0.7 = 0.9.
      for (int i = 0; i < n; ++i) StoreColour(p[i], Clamp01((Load(p[i]) - grays[i]) * amounts + Load(p[i])));
    });
  });
}

void ShiftHue(THdrImage& image, TRect rect, float shift) {
  // Limiting shift to one turn either way lets a single add or subtract of one turn bring a hue in
  // 0..1 back into range.
  shift = std::clamp(shift, -1.0f, 1.0f);
  ParallelPixels(image, rect, [shift](THdrPixel& p) {
    THsl hsl = RgbToHsl(p.r, p.g, p.b);
    hsl.h += shift;
    if (hsl.h < 0) hsl.h += 1;
    else if (hsl.h > 1) hsl.h -= 1;
    const TRgb rgb = HslToRgb(hsl);
    p.r = rgb.r;
    p.g = rgb.g;
    p.b = rgb.b;
  });
}
