#include "process/ViewRaster.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/Vec4.h"
#include "process/ColourProfile.h"
#include "process/ParallelRows.h"

namespace {

constexpr float OpaqueAlpha = 0.998f;
constexpr std::uint32_t CheckerLight = 0xFFFFFFFFu, CheckerDark = 0xFFC3C3C3u;
constexpr std::uint32_t OpaqueBits = 0xFF000000u;

// Blue, green, red bytes by the display rule, alpha 255. _mm_cvtps_epi32 rounds half to even.
inline std::uint32_t PixelBytes(TVec4 v) {
  const TVec4 zero{}, top = zero + 255;
  TVec4 t = v * 255;
  t = v > 0 ? t : zero;
  t = v >= 1 ? top : t;
  const __m128i words = _mm_cvtps_epi32(std::bit_cast<__m128>(t));
  const __m128i halves = _mm_packs_epi32(words, words);
  return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(halves, halves))) | OpaqueBits;
}

inline TVec4 BytesAsValues(std::uint32_t bits) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i words = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(bits)), zero), zero);
  return std::bit_cast<TVec4>(_mm_cvtepi32_ps(words)) / 255;
}

// A pixel of alpha a over a shown one: a <= 0 keeps it, a >= 0.998 covers it, anything else
// mixes d + (s - d) * a channel by channel with d the shown value.
inline std::uint32_t PixelOver(std::uint32_t under, TVec4 colour, float a) {
  if (a <= 0) return under;
  if (a >= OpaqueAlpha) return PixelBytes(colour);
  const TVec4 d = BytesAsValues(under);
  return PixelBytes(d + (colour - d) * a);
}

inline std::uint32_t CheckerAt(int x, int y) { return ((x >> 3) + (y >> 3)) & 1 ? CheckerDark : CheckerLight; }

// The image pixels a zoomed-image pixel covers: [first, last) along one axis, never empty.
struct TSpan {
  int first, last;
};

TSpan CoveredSpan(int zoomed, float zoom, int size) {
  const int first = std::min(ImageCoordinate(zoomed, zoom), size - 1);
  const int last = zoom >= 1 ? first + 1 : std::clamp(ImageCoordinate(zoomed + 1, zoom), first + 1, size);
  return {first, last};
}

std::vector<TSpan> CoveredSpans(int from, int to, float zoom, int size) {
  std::vector<TSpan> spans(std::size_t(std::max(to - from, 0)));
  for (int i = from; i < to; ++i) spans[std::size_t(i - from)] = CoveredSpan(i, zoom, size);
  return spans;
}

class TViewRenderer {
 public:
  TViewRenderer(const THdrImage& image, bool alpha, bool premultiplied, const TViewPlacement& place,
                const TRaster32& raster, TRect area, const TColourTransform* transform)
      : image(image), alpha(alpha), premultiplied(premultiplied), place(place), raster(raster), area(area),
        transform(transform),
        columns(CoveredSpans(area.left + place.left, area.right + place.left, place.zoom, image.Width())) {}

  // Rows top..bottom-1 of the area; copies of a renderer may work on other rows side by side.
  void RenderRows(int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
      const TSpan rows = CoveredSpan(y + place.top, place.zoom, image.Height());
      auto* out = reinterpret_cast<std::uint32_t*>(raster.bits + std::ptrdiff_t(y) * raster.stride) + area.left;
      // The mean of one pixel is that pixel with its colour no longer weighted by alpha.
      if (place.zoom >= 1 && !premultiplied)
        RenderNearestRow(image.Row(rows.first), out, y);
      else
        RenderMeanRow(rows, out, y);
      if (transform) transform->Apply(reinterpret_cast<std::uint8_t*>(out), area.Width());
    }
  }

 private:
  void RenderNearestRow(const THdrPixel* source, std::uint32_t* out, int y) {
    const int n = area.right - area.left;
    if (!alpha) {
      for (int i = 0; i < n; ++i) out[i] = PixelBytes(Load(source[columns[std::size_t(i)].first]));
      return;
    }
    const int zy = y + place.top, zx = area.left + place.left;
    for (int i = 0; i < n; ++i) {
      const THdrPixel& p = source[columns[std::size_t(i)].first];
      out[i] = PixelOver(CheckerAt(zx + i, zy), Load(p), p.a);
    }
  }

  // Sums the covered rows column by column (colours weighted by alpha when alpha is shown),
  // then each bitmap pixel's columns.
  void RenderMeanRow(TSpan rows, std::uint32_t* out, int y) {
    const int firstColumn = columns.front().first, lastColumn = columns.back().last;
    sums.assign(std::size_t(lastColumn - firstColumn), TVec4{});
    TVec4* sum = sums.data() - firstColumn;
    for (int row = rows.first; row < rows.last; ++row) {
      const THdrPixel* p = image.Row(row);
      if (alpha && !premultiplied)
        for (int x = firstColumn; x < lastColumn; ++x) sum[x] += Premultiplied(Load(p[x]));
      else
        for (int x = firstColumn; x < lastColumn; ++x) sum[x] += Load(p[x]);
    }
    const int zy = y + place.top, zx = area.left + place.left, n = area.right - area.left;
    const float rowCount = float(rows.last - rows.first);
    for (int i = 0; i < n; ++i) {
      const TSpan& span = columns[std::size_t(i)];
      TVec4 total{};
      for (int x = span.first; x < span.last; ++x) total += sum[x];
      const float count = rowCount * float(span.last - span.first);
      out[i] = alpha ? MeanOver(CheckerAt(zx + i, zy), total, count) : PixelBytes(total / count);
    }
  }

  // The weighted mean: colours by their alpha, alpha by the pixel count.
  static std::uint32_t MeanOver(std::uint32_t under, TVec4 total, float count) {
    const float a = total[3] / count;
    return a > 0 ? PixelOver(under, total / total[3], a) : under;
  }

  const THdrImage& image;
  bool alpha, premultiplied;
  TViewPlacement place;
  TRaster32 raster;
  TRect area;
  const TColourTransform* transform;
  std::vector<TSpan> columns;
  std::vector<TVec4> sums;
};

}  // namespace

int ImageCoordinate(int zoomed, float zoom) { return int(std::floor(double(zoomed) / double(zoom))); }

int ZoomedSize(int size, float zoom) { return int(std::lrint(double(size) * double(zoom))); }

namespace {

void Render(const THdrImage& image, bool alpha, bool premultiplied, const TViewPlacement& place, const TRaster32& raster,
            TRect area, const TColourTransform* transform) {
  if (image.IsEmpty() || !raster.bits || !(place.zoom > 0)) return;
  const TRect zoomedImage{-place.left, -place.top, ZoomedSize(image.Width(), place.zoom) - place.left,
                          ZoomedSize(image.Height(), place.zoom) - place.top};
  if (!IntersectRect(area, area, TRect{0, 0, raster.width, raster.height}) ||
      !IntersectRect(area, area, zoomedImage))
    return;
  // A bitmap row costs as much as the image pixels it covers: below 100 %, more than its own.
  const double cover = place.zoom >= 1 ? 1 : 1 / (double(place.zoom) * place.zoom);
  const int costWidth = int(std::min(area.Width() * cover, 1e9));
  const TViewRenderer renderer(image, alpha, premultiplied, place, raster, area, transform);
  ForEachBand(area.top, area.bottom, costWidth,
              [&](int top, int bottom) { TViewRenderer(renderer).RenderRows(top, bottom); });
}

}  // namespace

void RenderView(const THdrImage& image, bool alpha, const TViewPlacement& place, const TRaster32& raster, TRect area,
                const TColourTransform* transform) {
  Render(image, alpha, false, place, raster, area, transform);
}

void RenderViewReduced(const THdrImage& reduced, int scale, bool alpha, const TViewPlacement& place,
                       const TRaster32& raster, TRect area, const TColourTransform* transform) {
  Render(reduced, alpha, alpha, {place.zoom * float(scale), place.left, place.top}, raster, area, transform);
}
