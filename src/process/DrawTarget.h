#pragma once
// The surfaces the drawing engine writes to and their pixel rules.
//
// Colours are packed: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31. A pixel is written
// with an amount, its coverage; each surface applies the colour's alpha its own way, and the
// mask ignores it beyond "alpha 0 draws nothing". Nothing outside the clip rectangle is read or
// written.

#include <cstdint>

#include "image/HdrAlpha.h"
#include "image/HdrImg.h"

// Rows of blue, green, red, alpha bytes (the display's 32-bit images), stride in bytes between
// rows. It reads as opaque, and every pixel written gets alpha 255.
struct TRaster32 {
  std::uint8_t* bits = nullptr;
  int width = 0, height = 0, stride = 0;
  bool bottomUp = false;  // row 0 is the last in memory
};

// A colour made ready for every kind of surface.
struct TInk {
  explicit TInk(std::uint32_t colour);

  THdrPixel hdr;         // an image blends this over its pixels
  float opacity;         // a raster's amounts are scaled by alpha / 255
  float maskValue;       // a mask moves towards (colour and 0xFFFF) / 65535
  std::uint8_t b, g, r;  // a raster's target bytes
  bool visible;          // alpha above 0
};

class TDrawTarget {
 public:
  TDrawTarget() = default;
  // clip is intersected with the surface's bounds.
  TDrawTarget(const TRaster32& raster, TRect clip);
  TDrawTarget(THdrImage& image, TRect clip);
  TDrawTarget(THdrAlpha& mask, TRect clip);

  // Empty when there is nothing to draw on.
  const TRect& Clip() const { return clip; }

  // The pixel as a colour: the image's by HdrToColor, the raster's opaque, the mask's value
  // times 65535 in the low bits with alpha 255. (x, y) must lie in the clip rectangle.
  std::uint32_t ReadColour(int x, int y) const;

  void Blend(const TInk& ink, int x, int y, float amount);
  // amounts[i] for the pixel (x + i, y).
  void BlendRow(const TInk& ink, int x, int y, const float* amounts, int count);
  // The rectangle fill: every pixel from x1 to x2 (exclusive) with amount 1.
  void FillRow(const TInk& ink, int x1, int x2, int y);

 private:
  enum TKind { dtNone, dtRaster, dtImage, dtMask };

  template <class F>
  void VisitRow(int y, F f);

  TKind kind = dtNone;
  TRect clip;
  TRaster32 raster;
  THdrImage* image = nullptr;
  THdrAlpha* mask = nullptr;
};
