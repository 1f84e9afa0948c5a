/*
 * Blends a colour over a rectangle, or a placed source image over a target, through the kernel
 * WithBlendKernel picks for mode. The two FillRectWith variants differ only in their Mix step, and
 * their rows are spread over threads except for Diffuse. RadialBlend works out one falloff amount
 * per rounded distance, so each pixel does a table lookup instead of a cosine.
 */
#include "process/Compositing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "process/BlendKernels.h"
#include "process/ParallelRows.h"

namespace {

template <void (*Mix)(THdrPixel&, const THdrPixel&, float)>
void FillRectWith(THdrImage& image, TRect rect, int mode, const THdrPixel& colour, float opacity) {
  // The negated tests also stop on NaN opacity or alpha.
  if (!(opacity > 0) || !(colour.a > 0) || !image.ClipToBounds(rect)) return;
  // Alpha 0.5 at opacity 0.8 mixes 0.4 of the blended pixel in.
  const float t = colour.a * opacity;
  SetBlendMode(mode);
  WithBlendKernel(mode, [&](const auto& kernel) {
    const auto blend = OverColour(kernel, colour);
    const auto mixRow = [&](THdrPixel* p, int n, int) {
      for (int i = 0; i < n; ++i) Mix(p[i], blend(p[i]), t);
    };
    // "Diffuse" draws its coins in pixel order, so its rows stay on one thread.
    if (mode == bmDiffuse) ForEachRowSpan(image, rect, mixRow);
    else ParallelRowSpans(image, rect, mixRow);
  });
}

// The distance of (x, y) to centre, rounded half to even.
std::int64_t RoundedDistance(std::int64_t x, std::int64_t y, const TPoint& centre) {
  const std::int64_t dx = x - centre.x, dy = y - centre.y;
  // The squares are taken in 64 bits so distant points do not overflow; an offset of (3, 4) gives
  // 5.
  return std::llrint(std::sqrt(double(dx * dx + dy * dy)));
}

// ContourProfile(d / radius, exponent) * opacity for every rounded distance d the area can
// have below radius; the farthest pixel of a rectangle is one of its corners.
std::vector<float> ContourAmounts(const TRect& area, const TPoint& centre, int radius, float exponent,
                                  float opacity) {
  std::int64_t farthest = 0;
  for (int x : {area.left, area.right - 1})
    for (int y : {area.top, area.bottom - 1}) farthest = std::max(farthest, RoundedDistance(x, y, centre));
  // With radius 100 and the farthest corner at 40, the table has 41 entries; with radius 30 it has
  // 30.
  std::vector<float> amounts(std::size_t(std::min<std::int64_t>(radius, farthest + 1)));
  for (std::size_t d = 0; d < amounts.size(); ++d)
    amounts[d] = ContourProfile(float(d) / float(radius), exponent) * opacity;
  return amounts;
}

}  // namespace

void FillRectBlend(THdrImage& image, TRect rect, int mode, const THdrPixel& colour, float opacity) {
  FillRectWith<MixColour>(image, rect, mode, colour, opacity);
}

void FillRectBlendOver(THdrImage& image, TRect rect, int mode, const THdrPixel& colour, float opacity) {
  FillRectWith<MixOver>(image, rect, mode, colour, opacity);
}

float ContourProfile(float a, float e) {
  constexpr long double pi = std::numbers::pi_v<long double>;
  // The exponent slides from e at the centre to 0.3 at the rim: e = 2 and a = 0.5 give 1.15.
  const float exponent = static_cast<float>(e - (e - 0.3L) * a);
  return static_cast<float>(std::cos(Power(a, exponent) * pi * 0.5L));
}

bool RadialBlend(const THdrImage* source, TRect sourceRect, THdrImage* target, int x, int y, float opacity,
                 float exponent, TPoint centre, int radius, TRect clip, int mode) {
  if (!(opacity > 0) || !source || !target) return false;
  TCopyArea placement;
  if (!CopyAreaOf(source, sourceRect, target, x, y, clip, placement)) return false;
  SetBlendMode(mode);
  if (radius <= 0) return true;
  const TRect& area = placement.target;
  const std::vector<float> amounts = ContourAmounts(area, centre, radius, exponent, opacity);
  WithBlendKernel(mode, [&](const auto& kernel) {
    for (int ty = area.top; ty < area.bottom; ++ty) {
      THdrPixel* t = target->Row(ty);
      // This is the source row aligned with ty, shifted so that index tx - area.left reads the
      // pixel above tx.
      const THdrPixel* s = source->Row(placement.sourceY + ty - area.top) + placement.sourceX;
      for (int tx = area.left; tx < area.right; ++tx) {
        const std::int64_t d = RoundedDistance(tx, ty, centre);
        // Since d never exceeds the farthest corner's distance, this test also keeps the table
        // index in bounds.
        if (d >= radius) continue;
        const THdrPixel& above = s[tx - area.left];
        const float amount = above.a * amounts[d];
        if (amount > 0) MixColour(t[tx], kernel(above, t[tx]), amount);
      }
    }
  });
  return true;
}
