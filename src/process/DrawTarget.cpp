/*
 * Turns packed colours into TInk values and writes them through TDrawTarget onto a 32-bit raster,
 * an HDR image or a float mask. Each write first checks the ink's visibility and the clip.
 * VisitRow then wraps the target's row in an adaptor whose Blend applies the coverage amount in
 * that surface's own way. The target copies the raster description but points to the image or
 * mask, which must outlive it. A raster that fails its checks leaves the kind at dtNone, for which
 * VisitRow writes nothing.
 */
#include "process/DrawTarget.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Moves c a fraction t of the way to target, rounded to nearest: c 100, target 200, t 0.25 gives
// 125.
std::uint8_t Towards(std::uint8_t c, std::uint8_t target, float t) {
  return static_cast<std::uint8_t>(c + std::lrint((target - c) * t));
}

// Nearly opaque writes replace the pixel, so that a full colour lands exactly.
struct TRasterRow {
  std::uint8_t* row;
  void Blend(int x, const TInk& ink, float amount) const {
    // The coverage is scaled by the colour's alpha, and the negated test also drops NaN.
    const float t = amount * ink.opacity;
    if (!(t > 0)) return;
    std::uint8_t* p = row + 4 * std::ptrdiff_t(x);
    // Interpolating would fall short here: 0 towards 255 at t 0.998 rounds to 254.
    if (t >= 0.998f) {
      p[0] = ink.b, p[1] = ink.g, p[2] = ink.r;
    } else {
      p[0] = Towards(p[0], ink.b, t), p[1] = Towards(p[1], ink.g, t), p[2] = Towards(p[2], ink.r, t);
    }
    // Alpha is set to 255 on every write, which keeps the raster opaque as ReadColour assumes.
    p[3] = 255;
  }
};

struct TImageRow {
  THdrPixel* row;
  void Blend(int x, const TInk& ink, float amount) const { BlendOver(row[x], ink.hdr, amount); }
};

struct TMaskRow {
  float* row;
  void Blend(int x, const TInk& ink, float amount) const {
    if (!(amount > 0)) return;
    float& m = row[x];
    // An amount of 1 or more sets the value outright, and a smaller one interpolates: m 0.2
    // towards 1 at 0.5 gives 0.6. The colour's opacity plays no part.
    m = amount >= 1 ? ink.maskValue : m + (ink.maskValue - m) * amount;
  }
};

TRect ClipTo(TRect bounds, TRect clip) {
  TRect r;
  IntersectRect(r, bounds, clip);
  return r;
}

}  // namespace

// Blue comes from bits 16-23 and red from bits 0-7, matching the raster's byte order.
// FullMaskColor 0xFF00FFFF gives maskValue 1.
TInk::TInk(std::uint32_t c)
    : hdr(ColorToHdr(c)),
      opacity((c >> 24) / 255.0f),
      maskValue((c & 0xFFFF) / 65535.0f),
      b(c >> 16 & 0xFF),
      g(c >> 8 & 0xFF),
      r(c & 0xFF),
      visible((c >> 24) != 0) {}

TDrawTarget::TDrawTarget(const TRaster32& r, TRect c) : raster(r) {
  // The stride must hold a full row of 4-byte pixels; otherwise the kind stays dtNone.
  if (!r.bits || r.width <= 0 || r.height <= 0 || r.stride < 4 * r.width) return;
  kind = dtRaster;
  clip = ClipTo({0, 0, r.width, r.height}, c);
}

TDrawTarget::TDrawTarget(THdrImage& i, TRect c) : kind(dtImage), clip(ClipTo(i.BoundsRect(), c)), image(&i) {}

TDrawTarget::TDrawTarget(THdrAlpha& m, TRect c) : kind(dtMask), clip(ClipTo(m.BoundsRect(), c)), mask(&m) {}

template <class F>
void TDrawTarget::VisitRow(int y, F f) {
  switch (kind) {
    case dtRaster: {
      // Bottom-up rasters flip the row: with height 100, y 0 is memory row 99.
      const int memoryRow = raster.bottomUp ? raster.height - 1 - y : y;
      f(TRasterRow{raster.bits + std::ptrdiff_t(memoryRow) * raster.stride});
      break;
    }
    case dtImage: f(TImageRow{image->Row(y)}); break;
    case dtMask: f(TMaskRow{mask->Row(y)}); break;
    case dtNone: break;
  }
}

std::uint32_t TDrawTarget::ReadColour(int x, int y) const {
  switch (kind) {
    case dtRaster: {
      const int memoryRow = raster.bottomUp ? raster.height - 1 - y : y;
      const std::uint8_t* p = raster.bits + std::ptrdiff_t(memoryRow) * raster.stride + 4 * std::ptrdiff_t(x);
      // Swaps the stored blue, green, red bytes back to the red-lowest packing.
      return std::uint32_t(p[2]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]) << 16 | 0xFF000000u;
    }
    case dtImage: return HdrToColor(image->Row(y)[x]);
    case dtMask: return Opaque(FloatToWord(mask->Row(y)[x]));
    case dtNone: break;
  }
  return 0;
}

void TDrawTarget::Blend(const TInk& ink, int x, int y, float amount) {
  if (!ink.visible || !PtInRect(clip, TPoint{x, y})) return;
  VisitRow(y, [&](auto row) { row.Blend(x, ink, amount); });
}

void TDrawTarget::BlendRow(const TInk& ink, int x, int y, const float* amounts, int count) {
  if (!ink.visible || y < clip.top || y >= clip.bottom) return;
  // amounts is indexed from x, so clipped leading pixels skip their entries: with x -3 and
  // clip.left 0, pixel 0 reads amounts[3].
  const int from = std::max(x, clip.left), to = std::min(x + count, clip.right);
  VisitRow(y, [&](auto row) {
    for (int i = from; i < to; ++i) row.Blend(i, ink, amounts[i - x]);
  });
}

void TDrawTarget::FillRow(const TInk& ink, int x1, int x2, int y) {
  if (!ink.visible || y < clip.top || y >= clip.bottom) return;
  // When the span misses the clip, to is not above from and the loop writes nothing.
  const int from = std::max(x1, clip.left), to = std::min(x2, clip.right);
  VisitRow(y, [&](auto row) {
    for (int i = from; i < to; ++i) row.Blend(i, ink, 1.0f);
  });
}
