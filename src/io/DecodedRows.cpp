/*
 * Turns the interleaved rows a decoder hands out, as bytes, words or floats, into a freshly
 * laid-out THdrPixel picture. For integer samples, TRowFiller builds one table of colour values
 * per call, indexed by sample value, so the PQ or HLG curve is evaluated largest + 1 times rather
 * than once per pixel. Float samples go through the curve one by one. Rows are filled in parallel
 * bands that all read the same const filler, and the result reaches the caller's image only once
 * every row is done.
 */
#include "io/DecodedRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "io/CodecCommon.h"
#include "process/ParallelRows.h"

namespace {

// 10000 / 203 ≈ 49.26 is the linear value a full PQ signal reaches.
constexpr double ReferenceWhiteNits = 203, PqPeakNits = 10000;
// The linear light of an HLG signal of 0.75, the reference white.
constexpr double HlgReferenceWhite = 0.26496256;

// AsCoded returns the value unchanged.
float Transferred(float value, TTransfer transfer) {
  switch (transfer) {
    case TTransfer::Pq: return PqToLinear(value);
    case TTransfer::Hlg: return HlgToLinear(value);
    case TTransfer::AsCoded: break;
  }
  return value;
}

// Every integer sample's colour value, worked out once: a transfer function costs two powers.
std::vector<float> ColourTable(const TInterleavedRows& source) {
  // Example: largest 1023 gives 1024 entries, entry 1023 being Transferred(1.0).
  std::vector<float> table(std::size_t(source.largest) + 1);
  for (std::size_t v = 0; v < table.size(); ++v) table[v] = Transferred(float(v / double(source.largest)), source.transfer);
  return table;
}

class TRowFiller {
 public:
  // Float samples need no table, so theirs stays empty.
  explicit TRowFiller(const TInterleavedRows& source)
      : source(source), colours(source.type == TSampleType::Float ? std::vector<float>{} : ColourTable(source)) {}

  // Each pixel spans channels samples; the three colour samples fill THdrPixel's first three
  // fields in reverse order (sample 2 first), and with fewer than four channels alpha is 1.
  void Fill(int y, int width, THdrPixel* out) const {
    const std::uint8_t* row = source.pixels + std::size_t(y) * source.stride;
    for (int x = 0; x < width; ++x) {
      const std::size_t first = std::size_t(x) * source.channels;
      const float a = source.channels == 4 ? Alpha(row, first + 3) : 1.0f;
      out[x] = THdrPixel{Colour(row, first + 2), Colour(row, first + 1), Colour(row, first), a};
    }
  }

 private:
  // A decoder may leave bits above largest set; they are cut, never read past the table.
  std::uint32_t Integer(const std::uint8_t* row, std::size_t index) const {
    // Byte samples are read at index, word samples at 2 × index in native byte order.
    std::uint16_t word = row[index];
    if (source.type == TSampleType::Word) std::memcpy(&word, row + 2 * index, 2);
    // Example: with largest 1023 a sample of 0xFFFF becomes 1023, the last table entry.
    return std::min<std::uint32_t>(word, std::uint32_t(source.largest));
  }
  float Real(const std::uint8_t* row, std::size_t index) const {
    float value;
    std::memcpy(&value, row + 4 * index, 4);
    return value;
  }
  float Colour(const std::uint8_t* row, std::size_t index) const {
    // Float colours are not clamped here; PqToLinear and HlgToLinear clamp to 0..1 themselves, and
    // AsCoded passes them as they are.
    if (source.type == TSampleType::Float) return Transferred(Real(row, index), source.transfer);
    return colours[Integer(row, index)];
  }
  // Alpha never goes through the transfer curve: integers are scaled linearly, floats are kept.
  float Alpha(const std::uint8_t* row, std::size_t index) const {
    if (source.type == TSampleType::Float) return Real(row, index);
    return float(Integer(row, index) / double(source.largest));
  }

  const TInterleavedRows& source;
  std::vector<float> colours;
};

}  // namespace

bool FillFromInterleaved(THdrImage& image, int width, int height, const TInterleavedRows& source,
                         const TRowMaker& rows) {
  // largest must be 1..65535 because the table holds largest + 1 entries and Integer's words
  // cannot exceed 65535; on refusal image is left as it was.
  if (!FitsHdrImage(width, height) || !source.pixels || source.largest <= 0 || source.largest > 65535) return false;
  const TRowFiller filler(source);
  THdrImage picture;
  picture.Adopt(std::uint16_t(width), std::uint16_t(height), rows(std::uint16_t(width), std::uint16_t(height)));
  ForEachBand(0, height, width, [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y) filler.Fill(y, width, picture.Row(y));
  });
  // The swap comes after every band is filled, so image never holds a half-filled picture.
  image.Exchange(picture);
  return true;
}

float PqToLinear(float coded) {
  constexpr double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128;
  constexpr double c1 = 3424.0 / 4096, c2 = 2413.0 / 4096 * 32, c3 = 2392.0 / 4096 * 32;
  const double e = std::pow(std::clamp(double(coded), 0.0, 1.0), 1 / m2);
  // Coded 1 gives e = 1, where (1 − c1) / (c2 − c3) is exactly 1, so light is 1 and the result
  // 10000 / 203 ≈ 49.26; coded 0 gives 0.
  const double light = std::pow(std::max(e - c1, 0.0) / (c2 - c3 * e), 1 / m1);
  return float(light * PqPeakNits / ReferenceWhiteNits);
}

float HlgToLinear(float coded) {
  constexpr double a = 0.17883277, b = 0.28466892, c = 0.55991073;
  const double e = std::clamp(double(coded), 0.0, 1.0);
  // Example: 0.75 gives (exp(1.063) + 0.28467) / 12 ≈ 0.265, so about 1 after the division; a full
  // signal of 1 gives 1 / 0.26496 ≈ 3.77; 0.5 gives 0.25 / 3 ≈ 0.083.
  const double light = e <= 0.5 ? e * e / 3 : (std::exp((e - c) / a) + b) / 12;
  return float(light / HlgReferenceWhite);
}
