/*
 * Converts picture rows between the image library's sample layouts and a THdrImage's float pixels,
 * both ways. ConvertSamples picks a function that turns one sample into one pixel and passes it to
 * Convert, which walks the rows in parallel bands through ForEachRow; StoreSamples goes back
 * through LaneBytes and StoreFloats. Byte and word scaling come from tables built once, and the
 * width of each kind comes from KindBytes, which must follow the enum's order.
 */
#include "io/SampleRows.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "io/CodecCommon.h"
#include "io/FreeHdr.h"
#include "process/FixedPower.h"
#include "process/ParallelRows.h"

namespace {

// Bytes per pixel of each kind, in enum order: Rgb16 is three 2-byte words, 6; RgbaF is four
// floats, 16; Pixels is a whole THdrPixel.
constexpr std::size_t KindBytes[] = {3, 4, 2, 6, 8, 4, 12, 16, sizeof(THdrPixel)};
static_assert(std::size(KindBytes) == std::size_t(LastSampleKind) + 1);

// value / 65535 for every word, divided in double and stored as float.
const float* WordScale() {
  // Built once, on the first call, and C++ static initialisation keeps concurrent first calls from
  // band threads apart; 32768, for one, becomes about 0.500008.
  static const std::array<float, 65536> table = [] {
    std::array<float, 65536> t{};
    for (int i = 0; i < 65536; ++i) t[i] = float(i / 65535.0);
    return t;
  }();
  return table.data();
}

// Calls fn(samples of picture row y, pixel row y, width) for every row, in bands.
template <class Sample, class Pixel, class F>
void ForEachRow(const TSampleRows& samples, Pixel* const* pixels, F fn) {
  ForEachBand(0, samples.Height(), samples.Width, [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y) fn(reinterpret_cast<Sample*>(samples.Rows[y]), pixels[y], samples.Width);
  });
}

template <class Sample, class F>
void Convert(const TSampleRows& samples, THdrImage& image, F pixelOf) {
  // Sample units per pixel: Rgb16 gives 6 / 2 = 3 words, Bgra8 gives 4 / 1 = 4 bytes, and Pixels
  // gives 1.
  const std::size_t step = SampleBytes(samples.Kind) / sizeof(Sample);
  ForEachRow<const Sample>(samples, image.SharedRows()->Rows(), [&](const Sample* s, THdrPixel* row, int width) {
    // pixelOf reads the whole sample before row[x] is stored, so samples that share their memory
    // with the image's rows convert in place.
    for (int x = 0; x < width; ++x, s += step) row[x] = pixelOf(s);
  });
}

// Reverses the first three lanes and keeps the fourth, so red, green, blue become blue, green,
// red, the order of a pixel's lanes.
TVec4 Swapped(TVec4 v) { return __builtin_shufflevector(v, v, 2, 1, 0, 3); }

// Three floats and an alpha of 1.
TVec4 RgbLanes(const float* s) {
  TVec4 v{0, 0, 0, 1};
  // Only three floats are read, so an RgbF sample never reads past its 12 bytes into the next
  // pixel; lane three keeps the alpha of 1.
  std::memcpy(&v, s, 3 * sizeof(float));
  return v;
}

// FloatToByte on four lanes, in their order: NaN and values <= 0 give 0, values >= 1 give 255,
// the rest x * 255 rounded half to even, as lrint does in the default rounding mode.
std::uint32_t LaneBytes(TVec4 v) {
  const TVec4 zero{}, one = zero + 1;
  v = v > 0 ? v : zero;
  v = v >= 1 ? one : v;
  // Clamping first keeps every product in 0..255, so the two saturating packs only narrow each
  // lane to a byte, in lane order; 0.5 gives 127.5, which rounds to even, 128.
  const __m128i words = _mm_cvtps_epi32(std::bit_cast<__m128>(v * 255.0f));
  const __m128i halves = _mm_packs_epi32(words, words);
  return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(halves, halves)));
}

// Power(x, 1) on four lanes: values <= 0 give 0, NaN passes.
TVec4 PowerOne(TVec4 v) {
  const TVec4 zero{};
  // NaN compares false, so it takes the other branch and passes through unchanged.
  return v <= 0 ? zero : v;
}

void StoreBgr8(const THdrPixel* row, std::uint8_t* s, int width) {
  // Four bytes per pixel, the next pixel overwriting the fourth; the last one alone.
  for (int x = 0; x + 1 < width; ++x, s += 3) {
    const std::uint32_t bytes = LaneBytes(Load(row[x]));
    std::memcpy(s, &bytes, 4);
  }
  const std::uint32_t last = LaneBytes(Load(row[width - 1]));
  // Only three bytes here, because a four-byte store would run one byte past the end of the row.
  std::memcpy(s, &last, 3);
}

void StoreFloats(const THdrPixel* row, float* s, int width, int samples, const TFixedPower& power) {
  for (int x = 0; x < width; ++x, s += samples) {
    const THdrPixel& p = row[x];
    // With an identity power, only negatives go to 0 and the lanes are swapped into red, green,
    // blue; otherwise each colour goes through power, already in that order.
    TVec4 v = power.IsIdentity() ? Swapped(PowerOne(Load(p))) : TVec4{power(p.r), power(p.g), power(p.b), 0};
    v[3] = p.a;
    // samples is 3 for RgbF, which leaves out the alpha lane, or 4 for RgbaF.
    std::memcpy(s, &v, std::size_t(samples) * sizeof(float));
  }
}

}  // namespace

std::size_t SampleBytes(TSampleKind kind) { return KindBytes[std::size_t(kind)]; }

bool SampleKindOf(int imageType, unsigned bitsPerPixel, TSampleKind& kind) {
  switch (imageType) {
    case FIT_BITMAP:
      if (bitsPerPixel != 24 && bitsPerPixel != 32) return false;
      kind = bitsPerPixel == 24 ? TSampleKind::Bgr8 : TSampleKind::Bgra8;
      return true;
    case FIT_UINT16: kind = TSampleKind::Grey16; return true;
    case FIT_RGB16: kind = TSampleKind::Rgb16; return true;
    case FIT_RGBA16: kind = TSampleKind::Rgba16; return true;
    case FIT_FLOAT: kind = TSampleKind::GreyF; return true;
    case FIT_RGBF: kind = TSampleKind::RgbF; return true;
    case FIT_RGBAF: kind = TSampleKind::RgbaF; return true;
    default: return false;
  }
}

TSampleRows PixelRowsOf(const THdrImage& image) {
  // Each row pointer is the image's own memory, so writing through these rows changes the image.
  TSampleRows rows{TSampleKind::Pixels, image.Width(), {}};
  for (int y = 0; y < image.Height(); ++y)
    rows.Rows.push_back(reinterpret_cast<std::uint8_t*>(const_cast<THdrPixel*>(image.Row(y))));
  return rows;
}

void ConvertSamples(const TSampleRows& samples, THdrImage& image) {
  const float* byte = ByteScale();
  const float* word = WordScale();
  // Every kind has a case, so each path returns. The 16-bit samples come as red, green, blue and
  // are reversed into the pixel's blue-first order, while the bytes already come blue first.
  switch (samples.Kind) {
    case TSampleKind::Bgr8:
      return Convert<std::uint8_t>(samples, image, [byte](const std::uint8_t* p) {
        return THdrPixel{byte[p[0]], byte[p[1]], byte[p[2]], 1};
      });
    case TSampleKind::Bgra8:
      return Convert<std::uint8_t>(samples, image, [byte](const std::uint8_t* p) {
        return THdrPixel{byte[p[0]], byte[p[1]], byte[p[2]], byte[p[3]]};
      });
    case TSampleKind::Grey16:
      return Convert<std::uint16_t>(samples, image, [word](const std::uint16_t* s) {
        return THdrPixel{word[s[0]], word[s[0]], word[s[0]], 1};
      });
    case TSampleKind::Rgb16:
      return Convert<std::uint16_t>(samples, image, [word](const std::uint16_t* s) {
        return THdrPixel{word[s[2]], word[s[1]], word[s[0]], 1};
      });
    case TSampleKind::Rgba16:
      return Convert<std::uint16_t>(samples, image, [word](const std::uint16_t* s) {
        return THdrPixel{word[s[2]], word[s[1]], word[s[0]], word[s[3]]};
      });
    case TSampleKind::GreyF:
      return Convert<float>(samples, image, [](const float* s) { return THdrPixel{s[0], s[0], s[0], 1}; });
    case TSampleKind::RgbF:
      return Convert<float>(samples, image, [](const float* s) { return std::bit_cast<THdrPixel>(Swapped(RgbLanes(s))); });
    case TSampleKind::RgbaF:
      return Convert<float>(samples, image, [](const float* s) {
        TVec4 v;
        std::memcpy(&v, s, sizeof v);
        return std::bit_cast<THdrPixel>(Swapped(v));
      });
    case TSampleKind::Pixels:
      return Convert<THdrPixel>(samples, image, [](const THdrPixel* p) { return *p; });
  }
}

void StoreSamples(const THdrImage& image, const TSampleRows& samples, float gamma) {
  const THdrPixel* const* pixels = image.SharedRows()->Rows();
  // Only the four writer kinds are filled; the rows of any other kind are left untouched.
  switch (samples.Kind) {
    case TSampleKind::Bgr8:
      return ForEachRow<std::uint8_t>(samples, pixels, [](std::uint8_t* s, const THdrPixel* row, int width) {
        StoreBgr8(row, s, width);
      });
    case TSampleKind::Bgra8:
      return ForEachRow<std::uint8_t>(samples, pixels, [](std::uint8_t* s, const THdrPixel* row, int width) {
        for (int x = 0; x < width; ++x) {
          const std::uint32_t bytes = LaneBytes(Load(row[x]));
          std::memcpy(s + 4 * x, &bytes, 4);
        }
      });
    case TSampleKind::RgbF:
    case TSampleKind::RgbaF: {
      const int n = samples.Kind == TSampleKind::RgbF ? 3 : 4;
      const TFixedPower power(gamma);
      return ForEachRow<float>(samples, pixels, [n, &power](float* s, const THdrPixel* row, int width) {
        StoreFloats(row, s, width, n, power);
      });
    }
    default: return;
  }
}

bool HasOutOfRangeSamples(const TSampleRows& samples) {
  if (samples.Kind != TSampleKind::GreyF && samples.Kind != TSampleKind::RgbF && samples.Kind != TSampleKind::RgbaF)
    return false;
  const std::size_t step = SampleBytes(samples.Kind) / sizeof(float);
  // GreyF checks its one value and RgbF its three, while RgbaF skips its fourth value, alpha. NaN
  // fails both comparisons and does not count.
  const std::size_t colours = std::min<std::size_t>(step, 3);
  for (const std::uint8_t* row : samples.Rows) {
    const float* s = reinterpret_cast<const float*>(row);
    for (int x = 0; x < samples.Width; ++x, s += step)
      for (std::size_t c = 0; c < colours; ++c)
        if (s[c] < 0 || s[c] > 1) return true;
  }
  return false;
}
