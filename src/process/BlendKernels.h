#pragma once
// The blend modes as inlinable kernels, for loops that choose their mode once.
//
// A kernel k gives k(y, x): the colour channels of y laid over x, with x's alpha. Kernels of
// modes that gain from a fixed top colour also have a TOverColour(y), a function of x alone.
// The thresholds 0.0001 and 0.9999 are compared in extended precision; Power is the
// extended-precision power (fixed exponents go through TFixedPower, which rounds alike).

#include <algorithm>
#include <cmath>

#include "image/Pixel.h"
#include "process/BlendModes.h"
#include "process/CoinFlips.h"
#include "process/ColorSpace.h"
#include "process/FixedPower.h"

namespace blend {

inline constexpr long double Low = 0.0001L, High = 0.9999L;

inline float RaisedToLow(float y) { return y < Low ? float(Low) : y; }
inline float LoweredToHigh(float y) { return y > High ? float(High) : y; }

inline float Normal(float, float y) { return y; }
inline float Multiply(float x, float y) { return x * y; }
inline float Darken(float x, float y) { return std::max(1 - (1 - x) / RaisedToLow(y), 0.0f); }
inline float Minimum(float x, float y) { return std::min(x, y); }
inline float Screen(float x, float y) { return 1 - (1 - x) * (1 - y); }
inline float Lighten(float x, float y) { return std::min(x / (1 - LoweredToHigh(y)), 1.0f); }
inline float Addition(float x, float y) { return std::min(x + y, 1.0f); }
inline float Maximum(float x, float y) { return std::max(x, y); }
inline float Overlay(float x, float y) { return Clamp01(((1 - x) * (2 * y) + x) * x); }

// The root of a value below 0 is taken as 0, so that high-dynamic-range pixels stay finite.
inline float SoftLight(float x, float y) {
  const float g = y <= 0.5f ? x - x * x : float(std::sqrt(static_cast<long double>(std::max(x, 0.0f))) - x);
  return Clamp01(x + (2 * y - 1) * g);
}

inline float HardLight(float x, float y) {
  return y <= 0.5f ? Clamp01(2 * x * y) : Clamp01(1 - (1 - y) * 2 * (1 - x));
}

inline float Divide(float x, float y) { return std::min(x / RaisedToLow(y), 1.0f); }
inline float Substract(float x, float y) { return std::max(x - y, 0.0f); }
inline float Difference(float x, float y) { return std::fabs(x - y); }
inline float GrainExtract(float x, float y) { return Clamp01(x - y + 0.5f); }
inline float GrainMerge(float x, float y) { return Clamp01(x + y - 0.5f); }

// The power modes: Blend(x, y, power) with power(base) = Power(base, Exponent(y)).

struct TGammaMinus {
  static float Exponent(float y) { return RaisedToLow(y); }
  template <class P>
  static float Blend(float x, float y, const P& power) {
    return y > High ? x : 1 - power(1 - x);
  }
};

struct TGammaPlus {
  static float Exponent(float y) { return 1 - LoweredToHigh(y); }
  template <class P>
  static float Blend(float x, float y, const P& power) {
    return y < Low ? x : power(x);
  }
};

struct TGammaLight {
  static float Exponent(float y) { return y <= 0.5f ? 2 * y : (1 - y) * 2; }
  template <class P>
  static float Blend(float x, float y, const P& power) {
    if (y <= 0.5f) return y <= Low ? 0 : 1 - power(1 - x);
    return y < High ? power(x) : 1;
  }
};

// The whole-colour modes combine hue, saturation and lightness of x (below) and y (above).

inline THsl Hue(const THsl& x, const THsl& y) { return {y.h, x.s, x.l}; }
inline THsl Saturation(const THsl& x, const THsl& y) { return {x.h, y.s, x.l}; }
inline THsl Luminosity(const THsl& x, const THsl& y) { return {x.h, x.s, y.l}; }
inline THsl Color(const THsl& x, const THsl& y) { return {y.h, y.s, x.l}; }

}  // namespace blend

inline THdrPixel ColourWithAlpha(const TRgb& rgb, float alpha) { return {rgb.b, rgb.g, rgb.r, alpha}; }

template <float (*F)(float x, float y)>
struct TChannelKernel {
  THdrPixel operator()(const THdrPixel& y, const THdrPixel& x) const {
    return {F(x.b, y.b), F(x.g, y.g), F(x.r, y.r), x.a};
  }
};

template <class Formula>
struct TPowerKernel {
  THdrPixel operator()(const THdrPixel& y, const THdrPixel& x) const {
    return {Channel(x.b, y.b), Channel(x.g, y.g), Channel(x.r, y.r), x.a};
  }

  static float Channel(float x, float y) {
    const float e = Formula::Exponent(y);
    return Formula::Blend(x, y, [e](float base) { return Power(base, e); });
  }

  class TOverColour {
   public:
    explicit TOverColour(const THdrPixel& y)
        : y(y), b(Formula::Exponent(y.b)), g(Formula::Exponent(y.g)), r(Formula::Exponent(y.r)) {}
    THdrPixel operator()(const THdrPixel& x) const {
      return {Formula::Blend(x.b, y.b, b), Formula::Blend(x.g, y.g, g), Formula::Blend(x.r, y.r, r), x.a};
    }

   private:
    THdrPixel y;
    TFixedPower b, g, r;
  };
};

template <THsl (*Mix)(const THsl& x, const THsl& y)>
struct THslKernel {
  THdrPixel operator()(const THdrPixel& y, const THdrPixel& x) const {
    return ColourWithAlpha(HslToRgb(Mix(RgbToHsl(x.r, x.g, x.b), RgbToHsl(y.r, y.g, y.b))), x.a);
  }

  class TOverColour {
   public:
    explicit TOverColour(const THdrPixel& y) : y(RgbToHsl(y.r, y.g, y.b)) {}
    THdrPixel operator()(const THdrPixel& x) const {
      return ColourWithAlpha(HslToRgb(Mix(RgbToHsl(x.r, x.g, x.b), y)), x.a);
    }

   private:
    THsl y;
  };
};

// y or x, all three channels together.
struct TDiffuseKernel {
  TCoinFlips& flips;
  THdrPixel operator()(const THdrPixel& y, const THdrPixel& x) const {
    return flips.Next() ? THdrPixel{y.b, y.g, y.r, x.a} : x;
  }
};

// The process-wide random choices of "Diffuse".
TCoinFlips& DiffuseFlips();

// Calls f(kernel) with the kernel of mode; codes outside 1..23 give "Normal".
template <class F>
decltype(auto) WithBlendKernel(int mode, F&& f) {
  using namespace blend;
  switch (mode) {
    case bmDiffuse: return f(TDiffuseKernel{DiffuseFlips()});
    case bmMultiply: return f(TChannelKernel<Multiply>{});
    case bmDarken: return f(TChannelKernel<Darken>{});
    case bmMinimum: return f(TChannelKernel<Minimum>{});
    case bmGammaMinus: return f(TPowerKernel<TGammaMinus>{});
    case bmScreen: return f(TChannelKernel<Screen>{});
    case bmLighten: return f(TChannelKernel<Lighten>{});
    case bmAddition: return f(TChannelKernel<Addition>{});
    case bmMaximum: return f(TChannelKernel<Maximum>{});
    case bmGammaPlus: return f(TPowerKernel<TGammaPlus>{});
    case bmOverlay: return f(TChannelKernel<Overlay>{});
    case bmSoftLight: return f(TChannelKernel<SoftLight>{});
    case bmHardLight: return f(TChannelKernel<HardLight>{});
    case bmGammaLight: return f(TPowerKernel<TGammaLight>{});
    case bmDivide: return f(TChannelKernel<Divide>{});
    case bmSubstract: return f(TChannelKernel<Substract>{});
    case bmDifference: return f(TChannelKernel<Difference>{});
    case bmGrainExtract: return f(TChannelKernel<GrainExtract>{});
    case bmGrainMerge: return f(TChannelKernel<GrainMerge>{});
    case bmHue: return f(THslKernel<Hue>{});
    case bmSaturation: return f(THslKernel<Saturation>{});
    case bmLuminosity: return f(THslKernel<Luminosity>{});
    case bmColor: return f(THslKernel<Color>{});
    default: return f(TChannelKernel<Normal>{});
  }
}

// The kernel as a function of the pixel below, for one colour laid over many pixels.
template <class Kernel>
auto OverColour(const Kernel& kernel, const THdrPixel& y) {
  if constexpr (requires { typename Kernel::TOverColour; }) {
    return typename Kernel::TOverColour(y);
  } else {
    return [kernel, y](const THdrPixel& x) { return kernel(y, x); };
  }
}

// The compositing steps: the pixel takes the blended colour by t, as BlendColor and
// BlendOver take a colour whose alpha is t.
inline void MixColour(THdrPixel& pixel, const THdrPixel& blended, float t) {
  BlendColor(pixel, {blended.b, blended.g, blended.r, t}, 1);
}

inline void MixOver(THdrPixel& pixel, const THdrPixel& blended, float t) {
  BlendOver(pixel, {blended.b, blended.g, blended.r, t}, 1);
}
