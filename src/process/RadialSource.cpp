/*
 * Finds the square around a centre that lies within the image and copies that part into a separate
 * source image, which the chosen filter then turns white or black, adjusts, tone-maps, blurs or
 * gives micro details.
 */
#include "process/RadialSource.h"

#include <algorithm>
#include <cstdint>

#include "process/Adjust.h"
#include "process/HdrConv.h"
#include "process/ToneMap.h"

namespace {

void ProcessSource(THdrImage& source, int filter, const TRadialAdjust& adjust) {
  const TRect all = source.BoundsRect();
  switch (filter) {
    case rfHighlights: source.FillRectColor(all, {1, 1, 1, 1}, 1); break;
    case rfShadows: source.FillRectColor(all, {0, 0, 0, 1}, 1); break;
    case rfAdjust:
      AdjustLuminosity(source, all, adjust.luminosity);
      AdjustContrast(source, all, adjust.contrast);
      AdjustSaturation(source, all, adjust.saturation);
      GammaCorrect(source, all, adjust.gamma);
      break;
    case rfToneMapping: ToneMapGlobal(source, toJimAndRichard, false, 0, all); break;
    case rfSoften: GaussianBlurFast(source, all, 5, 0); break;
    case rfMicroDetails: MicroDetails(source, false, all, 7, 1); break;
    // Any other filter leaves the copy as it is.
    default: break;
  }
}

}  // namespace

TRect RadialSquare(const THdrImage& image, TPoint centre, int radius) {
  // A radius of 0 or less gives an empty rect.
  if (radius <= 0) return {};
  // Limited before narrowing: far-off centres and huge radii only ever meet the image bounds.
  auto coordinate = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, -99999, 99999)); };
  // Centre (10, 10) with radius 5 spans 5..15 each way before clipping; a centre x of
  // 2,000,000,000 is first clamped to 99999, so the int cannot overflow.
  TRect square{coordinate(std::int64_t(centre.x) - radius), coordinate(std::int64_t(centre.y) - radius),
               coordinate(std::int64_t(centre.x) + radius), coordinate(std::int64_t(centre.y) + radius)};
  image.ClipToBounds(square);
  return square;
}

TRect PrepareRadialSource(const THdrImage& image, TPoint centre, int radius, int filter, const TRadialAdjust& adjust,
                          THdrImage& source) {
  const TRect square = RadialSquare(image, centre, radius);
  // Cleared first, so an empty square leaves source empty.
  source.Clear();
  if (IsRectEmpty(square)) return square;
  source.SetSize(square.Width(), square.Height());
  // The square lands at (0, 0) of source, so its coordinates are offset by the returned square's
  // top-left corner.
  THdrImage::CopyRect(&image, square, &source, 0, 0, UnboundedRect);
  ProcessSource(source, filter, adjust);
  return square;
}
