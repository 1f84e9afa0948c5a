/*
 * Converts the filter windows' control values (percent, slider steps, hundredths) into the
 * parameters of the image operations and calls those operations on the given rectangle. Each Apply
 * function depends only on its arguments, apart from ApplyStrokeFill, which also sets the drawing
 * engine's target and pen.
 */
#include "process/FilterSettings.h"

#include <algorithm>
#include <cmath>

#include "process/Compositing.h"
#include "process/Denoise.h"
#include "process/DrawEngine.h"
#include "process/HdrConv.h"

// Negative values scale by 125 and positive ones by 25: -100 gives 0.2, 0 gives 1, 50 gives 3 and
// 100 gives 5.
double SliderGamma(int s) { return s < 0 ? s / 125.0 + 1 : s / 25.0 + 1; }

namespace {

float OverByte(int value) { return value / 255.0f; }

}  // namespace

void ApplyLinearLevels(THdrImage& image, TRect rect, const TLevelsSettings& s) {
  // The first pass gets 0 and the shadow threshold, the second the highlight threshold and 1, each
  // with its percent amount as a fraction.
  LevelsLinear(image, rect, 0, OverByte(s.threshold[0]), 0, s.amount[0] / 100.0f);
  LevelsLinear(image, rect, OverByte(s.threshold[1]), 1, 1, s.amount[1] / 100.0f);
}

void ApplyExponentialLevels(THdrImage& image, TRect rect, const TLevelsSettings& s) {
  const float low = OverByte(s.threshold[0]), high = OverByte(s.threshold[1]);
  LevelsExponential(image, rect, 0, low, low, float(SliderGamma(s.amount[0])));
  // The highlight pass takes the reciprocal: an amount of 50 gives 1/3 where the shadow pass would
  // get 3.
  LevelsExponential(image, rect, high, 1, high, float(1 / SliderGamma(s.amount[1])));
}

bool HasEffect(const TChannelLevels& levels) {
  return std::any_of(levels.begin(), levels.end(), [](const TLevelsChannel& c) { return !IsNeutral(c); });
}

void ApplyChannelLevels(THdrImage& image, TRect rect, const TChannelLevels& levels) {
  // The luminosity entry is applied to all colours before the per-channel pass.
  Levels(image, rect, levels[leLuminosity]);
  LevelsRGB(image, rect, levels[leBlue], levels[leGreen], levels[leRed]);
}

void ApplyDenoise(const THdrImage* copy, THdrImage& image, TRect rect, const TDenoiseSettings& s) {
  // Noise sizes 0..3 become 1..4.
  const int noise = s.noiseSize + 1;
  const float l = s.luminance / 100.0f, c = s.chrominance / 100.0f;
  // Without full, the fast form works in place and needs no copy. With full and a null copy,
  // nothing happens.
  if (!s.full) return DenoiseFast(image, noise, s.details, s.highDensity, s.progressive, l, c, rect);
  if (copy) DenoiseFull(*copy, image, noise, s.details, s.highDensity, s.progressive, l, c, rect);
}

void ApplyFineDenoise(const THdrImage* copy, THdrImage& image, TRect rect, const TFineDenoiseSettings& s) {
  if (copy)
    FineDenoise(*copy, image, s.details, s.prefilter, s.progressive, s.full, s.luminance / 100.0f,
                s.chrominance / 100.0f, rect);
}

void ApplyToneMapping(THdrImage& image, TRect rect, const TToneMapSettings& s) {
  const auto stops = std::int8_t(s.exposure);
  if (s.bilateral) ToneMapLocal(image, s.toneOperator, s.luminanceOnly, stops, rect, float(s.radius));
  else ToneMapGlobal(image, s.toneOperator, s.luminanceOnly, stops, rect);
  // Hundredths become a fraction: an offset of 25 adds 0.25.
  if (s.offset != 0) AddBrightness(image, rect, s.offset / 100.0f);
  if (s.whiteBalance) AutoWhiteBalance(image, rect, AutomaticMargin);
}

void ApplyColoredLayer(THdrImage& image, TRect rect, const TColoredLayerSettings& s) {
  const THdrPixel colour = ColorToHdr(Opaque(s.colour));
  const float amount = s.opacity / 100.0f;
  if (s.overAlpha) FillRectBlendOver(image, rect, s.mode, colour, amount);
  else FillRectBlend(image, rect, s.mode, colour, amount);
}

void ApplyPartialDesaturate(THdrImage& image, TRect rect, const TPartialDesaturateSettings& s) {
  // Out-of-range swatches are clamped to the first or last one. Details 10 becomes 10 / 1.42 + 1,
  // about 8.04.
  const std::uint32_t colour = SwatchColours[std::size_t(std::clamp(s.swatch, 0, 5))];
  PartialDesaturate(image, rect, ColorToHdr(Opaque(colour)), s.intensity / 100.0f, s.details / 1.42f + 1,
                    s.invert);
}

void ApplyRadialRetouch(const THdrImage& before, THdrImage& image, const TRadialRetouchSettings& s) {
  if (!s.HasEffect()) return;
  const TRadialAdjust amounts{s.adjust[0] / 100.0f, s.adjust[1] / 100.0f, s.adjust[2] / 100.0f,
                              float(SliderGamma(s.adjust[3]))};
  THdrImage source;
  const TRect square = PrepareRadialSource(before, s.centre, s.radius, s.filter, amounts, source);
  if (source.IsEmpty()) return;
  // Contour 0..12 becomes 1..4, and the amount becomes a fraction.
  RadialBlend(&source, source.BoundsRect(), &image, square.left, square.top, s.amount / 100.0f, s.contour * 0.25f + 1,
              s.centre, s.radius, UnboundedRect, s.mode);
}

void ApplyStrokeFill(THdrImage& image, const TShapeData& shape, TRect box, const TStrokeFillSettings& s) {
  // Selecting the target resets the pen, which is why ApplyPen comes later. The fill is drawn
  // before the stroke, so the outline lies on top of it.
  SetDrawTarget(image, UnboundedRect);
  const TShapeBox drawn = BoxOfRect(box);
  if (s.fill) {
    TShapeData filled = shape;
    // A pen colour of 0 has alpha 0, so the fill pass draws no outline.
    filled.penColor = 0;
    // Percent becomes an alpha byte: 100 gives 255 and 10 gives lrint(25.5) = 26.
    const auto opacity = std::uint32_t(std::lrint(s.alpha * 255 / 100.0));
    filled.fillColor = (s.fillColour & 0xFFFFFFu) | opacity << 24;
    filled.kind == skPolygon ? DrawPolygonShape(filled, drawn) : DrawShape(filled, drawn);
  }
  if (!s.stroke) return;
  // Width 1 selects the smooth dot, and any other width selects the round wide pen.
  ApplyPen(s.style, s.width, true);
  std::vector<TPointF> outline;
  ShapeOutline(shape, drawn, outline);
  // The outline is closed, and the stroke colour is made opaque, so it is always visible.
  StrokeWith([&](std::uint32_t c) { DrawPolyline(outline, c, true); }, Opaque(s.strokeColour));
}
