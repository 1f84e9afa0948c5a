#pragma once
// The toolkit's 32-bit rasters and the page's float pixels, both ways, eight bits a channel.

#include <QImage>

#include "image/HdrImg.h"

// The area of image (inside it) as an ARGB32 raster, or RGB32 with alpha 255 without alpha;
// a null raster for an empty area. Throws bad_alloc when the raster cannot be made.
QImage RasterOf(const THdrImage& image, TRect area, bool alpha);
// Fills image, at the raster's size already, from an ARGB32 raster; without alpha every
// pixel's alpha is 1.
void ReadRaster(const QImage& raster, bool alpha, THdrImage& image);
