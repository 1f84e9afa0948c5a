#include "process/Adjust.h"

#include <algorithm>

#include "process/ColorSpace.h"
#include "process/FixedPower.h"

namespace {

template <class FR, class FG, class FB>
void MapChannels(THdrImage& image, TRect rect, const FR& red, const FG& green, const FB& blue) {
  ForEachPixel(image, rect, [&](THdrPixel& p) {
    p.r = red(p.r);
    p.g = green(p.g);
    p.b = blue(p.b);
  });
}

// One channel function per parameter, made by make(parameter).
template <class Make>
void MapChannelsWith(THdrImage& image, TRect rect, float red, float green, float blue, Make make) {
  MapChannels(image, rect, make(red), make(green), make(blue));
}

bool AnyZero(float a, float b, float c) { return a == 0 || b == 0 || c == 0; }
bool AllZero(float a, float b, float c) { return a == 0 && b == 0 && c == 0; }
bool AllOne(float a, float b, float c) { return a == 1 && b == 1 && c == 1; }

}  // namespace

void AddBrightness(THdrImage& image, TRect rect, float offset) {
  if (offset == 0) return;
  auto add = [offset](float v) { return Clamp01(v + offset); };
  MapChannels(image, rect, add, add, add);
}

void SetAlphaValue(THdrImage& image, TRect rect, float alpha) {
  const float a = Clamp01(alpha);
  ForEachPixel(image, rect, [a](THdrPixel& p) { p.a = a; });
}

void InvertColors(THdrImage& image, TRect rect) {
  auto invert = [](float v) { return 1 - v; };
  MapChannels(image, rect, invert, invert, invert);
}

void ConvertToGray(THdrImage& image, TRect rect) { ConvertToGrayMode(image, rect, gmLuminosity); }

void ConvertToGrayMode(THdrImage& image, TRect rect, int mode) {
  ForEachPixel(image, rect, [mode](THdrPixel& p) {
    float v;
    switch (mode) {
      case gmAverage: v = (p.b + p.g + p.r) / 3; break;
      case gmMinimum: v = std::min({p.b, p.g, p.r}); break;
      case gmMaximum: v = std::max({p.b, p.g, p.r}); break;
      case gmBlue: v = p.b; break;
      case gmGreen: v = p.g; break;
      case gmRed: v = p.r; break;
      default: v = LuminosityGray(p.r, p.g, p.b); break;
    }
    p.b = p.g = p.r = v;
  });
}

void GammaCorrect(THdrImage& image, TRect rect, float gamma) { GammaCorrectRGB(image, rect, gamma, gamma, gamma); }

void GammaCorrectRGB(THdrImage& image, TRect rect, float red, float green, float blue) {
  if (AnyZero(red, green, blue) || AllOne(red, green, blue)) return;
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
  MapChannelsWith(image, rect, red, green, blue, [](float p) {
    return [p](float v) { return Clamp01(p > 0 ? v + p * (1 - v) : v + p * v); };
  });
}

void AdjustContrast(THdrImage& image, TRect rect, float amount) { AdjustContrastRGB(image, rect, amount, amount, amount); }

void AdjustContrastRGB(THdrImage& image, TRect rect, float red, float green, float blue) {
  if (AllZero(red, green, blue)) return;
  MapChannelsWith(image, rect, red, green, blue,
                  [](float p) { return [p](float v) { return Clamp01((v - 0.5f) * p + v); }; });
}

void AdjustSaturation(THdrImage& image, TRect rect, float amount) {
  AdjustSaturationRGB(image, rect, amount, amount, amount);
}

void AdjustSaturationRGB(THdrImage& image, TRect rect, float red, float green, float blue) {
  if (AllZero(red, green, blue)) return;
  ForEachPixel(image, rect, [=](THdrPixel& p) {
    const float gray = LuminosityGray(p.r, p.g, p.b);
    p.r = Clamp01((p.r - gray) * red + p.r);
    p.g = Clamp01((p.g - gray) * green + p.g);
    p.b = Clamp01((p.b - gray) * blue + p.b);
  });
}

void ShiftHue(THdrImage& image, TRect rect, float shift) {
  shift = std::clamp(shift, -1.0f, 1.0f);
  ForEachPixel(image, rect, [shift](THdrPixel& p) {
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
