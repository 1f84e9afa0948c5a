#pragma once
// The settings of the filter windows and the operation each makes of them. A window and its
// batch command both call these, so the two give the same pixels from the same values.
// Values are kept as the controls hold them (slider steps, percent, hundredths); the
// conversion to the operation's parameters happens here only.

#include <array>
#include <cstdint>

#include "image/HdrImg.h"
#include "process/Adjust.h"
#include "process/RadialSource.h"
#include "process/Shapes.h"
#include "process/ToneMap.h"

// The margin of the automatic equalization and white balance.
inline constexpr float AutomaticMargin = 0.2f;

// A gamma slider: -100..100 to 0.2..5, 0 giving 1.
double SliderGamma(int s);

// Shadows and highlights: an amount (intensity or level) -100..100 and a threshold, 0..128
// for the shadows and 128..255 for the highlights.
struct TLevelsSettings {
  std::array<int, 2> amount{0, 0};
  std::array<int, 2> threshold{128, 128};
  bool HasEffect() const { return amount[0] != 0 || amount[1] != 0; }
};
void ApplyLinearLevels(THdrImage& image, TRect rect, const TLevelsSettings& s);
void ApplyExponentialLevels(THdrImage& image, TRect rect, const TLevelsSettings& s);

// The histogram window's levels: "Luminosity" for every colour, then each colour its own.
enum TLevelsEntry : int { leLuminosity = 0, leRed, leGreen, leBlue };
using TChannelLevels = std::array<TLevelsChannel, 4>;
bool HasEffect(const TChannelLevels& levels);
void ApplyChannelLevels(THdrImage& image, TRect rect, const TChannelLevels& levels);

// Noise size 0 "Small" .. 3 "Very big"; strengths in percent; details 0..10.
struct TDenoiseSettings {
  int noiseSize = 1;
  int luminance = 70, chrominance = 30;
  int details = 5;
  bool progressive = false, highDensity = false, full = false;
};
// The full form reads from copy, the unchanged pixels of the clipped rectangle; without it
// only the fast form works.
void ApplyDenoise(const THdrImage* copy, THdrImage& image, TRect rect, const TDenoiseSettings& s);

struct TFineDenoiseSettings {
  int luminance = 70, chrominance = 30;
  int details = 5;
  bool progressive = false, prefilter = false, full = false;
};
// Reads from copy as the full denoise does; nothing without it.
void ApplyFineDenoise(const THdrImage* copy, THdrImage& image, TRect rect, const TFineDenoiseSettings& s);

// Exposure -8..8 stops, offset in hundredths -50..50, bilateral radius 1..30.
struct TToneMapSettings {
  int toneOperator = toGamma;
  int exposure = 0;
  int offset = 0;
  bool luminanceOnly = false, whiteBalance = false, bilateral = false;
  int radius = 3;
};
void ApplyToneMapping(THdrImage& image, TRect rect, const TToneMapSettings& s);

// A packed colour (red in the low byte) laid over with a blend mode 0..23 at opacity 0..100;
// over the alpha channel's transparency when overAlpha.
struct TColoredLayerSettings {
  std::uint32_t colour = 0xFFFFFF;
  int opacity = 50;
  int mode = 0;
  bool overAlpha = false;
  bool HasEffect() const { return opacity > 0; }
};
void ApplyColoredLayer(THdrImage& image, TRect rect, const TColoredLayerSettings& s);

// The six swatches of the partial desaturation, packed: red, green, blue, yellow, magenta, cyan.
inline constexpr std::array<std::uint32_t, 6> SwatchColours{0x0000FF, 0x00FF00, 0xFF0000,
                                                            0x00FFFF, 0xFF00FF, 0xFFFF00};

// A swatch 0..5, intensity -200..200 percent, details 0..10.
struct TPartialDesaturateSettings {
  int swatch = 0;
  int intensity = 0;
  int details = 3;
  bool invert = false;
};
void ApplyPartialDesaturate(THdrImage& image, TRect rect, const TPartialDesaturateSettings& s);

// "V-Edozi": the disc of radius 10..1000 around a picked centre, processed by a filter of the
// retouch list (the adjustment takes luminosity, contrast and saturation in percent and a
// gamma slider), laid back with blend mode 0..23, contour 0..12 and amount 0..100 percent.
struct TRadialRetouchSettings {
  TPoint centre{-1, -1};
  int filter = rfAdjust;
  int mode = 0;
  std::array<int, 4> adjust{0, 0, 0, 0};
  int radius = 50, contour = 3, amount = 90;
  bool HasEffect() const { return centre.x >= 0 && centre.y >= 0; }
};
// before: the image's pixels before the retouch, which the disc is taken from.
void ApplyRadialRetouch(const THdrImage& before, THdrImage& image, const TRadialRetouchSettings& s);

// "Stroke and fill": the shape filled with a packed colour at alpha 10..100 percent, then
// outlined with a packed colour, width 1..30 and line style 0..4 (solid, dash, dot,
// dash-dot, dash-dot-dot).
struct TStrokeFillSettings {
  bool stroke = true;
  std::uint32_t strokeColour = 0x000000;
  int width = 1, style = 0;
  bool fill = true;
  std::uint32_t fillColour = 0xFFFFFF;
  int alpha = 100;
  bool HasEffect() const { return stroke || fill; }
};
// box: the shape's bounds in the image. The stroke may reach beyond it.
void ApplyStrokeFill(THdrImage& image, const TShapeData& shape, TRect box, const TStrokeFillSettings& s);
