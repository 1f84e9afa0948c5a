#pragma once
// What the denoise passes share: pixels in YCbCr, the check of the unchanged copy, the
// rows of that copy converted once each, and the distance of each window offset.

#include <vector>

#include "image/HdrImg.h"
#include "process/ColorSpace.h"
#include "process/Denoise.h"

inline TYCbCr PixelToYCbCr(const THdrPixel& p) { return RgbToYCbCr(p.r, p.g, p.b); }

// Colour channels only; alpha stays.
inline void StoreYCbCr(THdrPixel& p, const TYCbCr& c) {
  const TRgb rgb = YCbCrToRgb(c);
  p.r = rgb.r;
  p.g = rgb.g;
  p.b = rgb.b;
}

// Strengths raised to 0 (NaN too); false when nothing would move or no window is left.
bool PrepareRun(TDenoiseRun& run);

// Clips rect to image; false when it is empty or copy is not exactly its size.
bool CopyFits(const THdrImage& copy, const THdrImage& image, TRect& rect);

// The rows of an image in YCbCr, each converted once and kept while it lies within span
// rows of the highest row asked for.
class TYCbCrRows {
 public:
  TYCbCrRows(const THdrImage& image, int span);
  const TYCbCr* Row(int y);

 private:
  const THdrImage& image;
  int span;
  std::vector<TYCbCr> values;
  std::vector<int> rowInSlot;
};

// The normalised distance of every offset of a window reaching reachX and reachY pixels
// each way: hypot(dx, dy) / (1.5 m) with progressive, else 0.
class TWindowDistances {
 public:
  TWindowDistances(const TDenoiseRun& run, int reachX, int reachY);
  // Indexed by dx from -reachX to reachX.
  const float* Row(int dy) const { return values.data() + std::size_t(dy + reachY) * width + reachX; }

 private:
  int reachX, reachY, width;
  std::vector<float> values;
};
