#pragma once
// The cross-shaped mean of similar neighbours (local tone mapping): on a horizontal and a
// vertical arm of 2r + 1 pixels each, only neighbours whose value lies within a range of
// the pixel's own count, and the mean divides by their weights alone. The pixel counts in
// both arms. Neighbours beyond the rectangle repeat its border pixels.

#include <span>
#include <vector>

#include "image/HdrImg.h"
#include "process/RowWindow.h"
#include "image/Vec4.h"

class TBilateralMean {
 public:
  // rect is clipped to the image and not empty; weights has 2r + 1 entries. With luminance,
  // values are the means of the three channels; otherwise every colour channel must lie
  // within the range. The means are asked for rows bandTop..bandBottom - 1.
  TBilateralMean(THdrImage& image, const TRect& rect, std::span<const float> weights, float range, bool luminance,
                 int bandTop, int bandBottom);

  // The means of row y's pixels, from unprocessed values: per channel, or the mean of the
  // channel means in every lane. Rows go from the band's top, one call each, before any write.
  const TVec4* Means(int y);
  // Row y's unprocessed pixels.
  const THdrPixel* Row() const { return window.Row(0); }

 private:
  template <class Samples>
  void SumRow(int y);

  TRowWindow window;
  std::vector<float> weights;
  float range;
  bool luminance;
  int width, radius, top, bottom;
  std::vector<TVec4> padded;  // the current row's samples, r border copies on each side
  std::vector<TVec4> sums, weightSums;
  std::vector<const float*> columns;           // the vertical arm's samples, from the top
  std::vector<std::vector<TVec4>> sampleRows;  // with luminance, the samples of rows...
  std::vector<int> sampledRow;                 // ... by their index modulo 2r + 1
};
