#pragma once
// The source of the "V-Edozi" retouch: the disc's bounding square, copied and processed,
// to be laid back over the image with RadialBlend.

#include "image/HdrImg.h"

// The processings of the retouch, in the order of its list; other codes act as rfNone.
enum TRadialFilter : int { rfNone, rfHighlights, rfShadows, rfAdjust, rfToneMapping, rfSoften, rfMicroDetails };

// The amounts of rfAdjust: luminosity, contrast and saturation in -1..1, and the gamma.
struct TRadialAdjust {
  float luminosity = 0, contrast = 0, saturation = 0, gamma = 1;
};

// centre ± radius, clipped to the image; empty for a radius <= 0.
TRect RadialSquare(const THdrImage& image, TPoint centre, int radius);

// source becomes the pixels of image's RadialSquare, processed by filter, and the square is
// returned: RadialBlend(&source, source.BoundsRect(), &target, square.left, square.top, ...)
// lays it back. An empty square leaves source empty.
TRect PrepareRadialSource(const THdrImage& image, TPoint centre, int radius, int filter, const TRadialAdjust& adjust,
                          THdrImage& source);
