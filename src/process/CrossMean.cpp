/*
 * For one row at a time, Means averages a horizontal and a vertical arm of taps, each summed over
 * a sliding window of rows.
 */
#include "process/CrossMean.h"

namespace {

std::vector<TTap> ArmTaps(const TFilterMatrix& matrix, bool vertical) {
  const int r = matrix.HalfWidth();
  std::vector<TTap> taps;
  for (int d = -r; d <= r; ++d)
    taps.push_back(vertical ? TTap{0, d, matrix.GetWeight(d + r, 0)} : TTap{d, 0, matrix.GetWeight(d + r, 0)});
  return taps;
}

}  // namespace

TCrossMean::TCrossMean(THdrImage& image, const TFilterMatrix& matrix, const TRect& rect, int bandTop,
                       int bandBottom)
    : horizontal(ArmTaps(matrix, false), rect.Width()), vertical(ArmTaps(matrix, true), rect.Width()),
      window(image, rect, matrix.HalfWidth(), bandTop, bandBottom), means(rect.Width()), divisor(2 * matrix.Total()) {}

const TVec4* TCrossMean::Means(int y) {
  window.Advance(y);
  const TVec4* h = horizontal.Sum(window);
  const TVec4* v = vertical.Sum(window);
  // The centre tap lies in both arms, hence the doubled total.
  for (std::size_t x = 0; x < means.size(); ++x) means[x] = (h[x] + v[x]) / divisor;
  return means.data();
}
