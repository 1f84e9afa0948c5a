#include "process/ColorSpace.h"

#include <bit>
#include <cstdint>

#include "image/Pixel.h"


namespace {

using TVec2d = double __attribute__((vector_size(16)));
using TVec2f = float __attribute__((vector_size(8)));
using TBits2 = std::int64_t __attribute__((vector_size(16)));

TVec2d Abs(TVec2d v) { return std::bit_cast<TVec2d>(std::bit_cast<TBits2>(v) & 0x7FFF'FFFF'FFFF'FFFF); }
TVec2d Max(TVec2d a, TVec2d b) { return a > b ? a : b; }

}  // namespace

// The double sums of LuminosityGray for two pixels in the lanes of a vector; the band around
// them may be wider than its own (the weights add up to 1), which only sends more values to
// the extended sum.
void LuminosityGrays(const THdrPixel* pixels, int n, float* grays) {
  int i = 0;
  for (; i + 1 < n; i += 2) {
    const THdrPixel &p = pixels[i], &q = pixels[i + 1];
    const TVec2d r{p.r, q.r}, g{p.g, q.g}, b{p.b, q.b};
    const TVec2d sum = 0.3 * r + 0.59 * g + 0.11 * b;
    const TVec2d band = 0x1p-49 * Max(Max(Abs(r), Abs(g)), Abs(b));
    const TVec2f low = __builtin_convertvector(sum - band, TVec2f), high = __builtin_convertvector(sum + band, TVec2f);
    grays[i] = low[0] == high[0] ? low[0] : LuminosityGray(p.r, p.g, p.b);
    grays[i + 1] = low[1] == high[1] ? low[1] : LuminosityGray(q.r, q.g, q.b);
  }
  if (i < n) grays[i] = LuminosityGray(pixels[i].r, pixels[i].g, pixels[i].b);
}

float LuminosityGray(float red, float green, float blue) {
  // A double sum lies within 2^-50 of the extended one (constants included); only when a float
  // boundary falls inside that band does the extended sum decide.
  const double sum = 0.3 * red + 0.59 * green + 0.11 * blue;
  const double band = 0x1p-50 * (0.3 * std::fabs(red) + 0.59 * std::fabs(green) + 0.11 * std::fabs(blue));
  const float low = float(sum - band), high = float(sum + band);
  if (low == high) return low;
  return float(0.3L * red + 0.59L * green + 0.11L * blue);
}
