#pragma once
// Showing a float image on a view's 32-bit bitmap, without tone mapping: colour values are
// clipped to 0..1 and rounded to bytes (rint(v × 255), NaN as 0); with the alpha flag,
// transparent pixels are laid over an 8 × 8 checkerboard anchored at the image's top-left
// corner. From 100 % up each bitmap pixel shows the image pixel under it (nearest neighbour);
// below, the mean of the image pixels it covers, so that fine detail does not shimmer.

#include "image/HdrImg.h"
#include "process/DrawTarget.h"

class TColourTransform;

// Where a bitmap lies in the zoomed image: its pixel (x, y) is the zoomed-image pixel
// (x + left, y + top), which shows image pixel ((x + left) / zoom, (y + top) / zoom).
struct TViewPlacement {
  float zoom = 1;
  int left = 0, top = 0;
};

// The image coordinate under a zoomed-image coordinate: divided by the zoom and truncated.
int ImageCoordinate(int zoomed, float zoom);
// The zoomed size of an image dimension, rounded.
int ZoomedSize(int size, float zoom);

// Paints area (bitmap coordinates) of raster, clipped to the raster and to the zoomed image.
// Without alpha every pixel is shown opaque. A colour transform converts each row while it is
// still in the cache, checkerboard included.
void RenderView(const THdrImage& image, bool alpha, const TViewPlacement& place, const TRaster32& raster, TRect area,
                const TColourTransform* transform = nullptr);
// As RenderView from a reduced copy of the picture, each of whose pixels stands for scale ×
// scale picture pixels; with alpha its colours are weighted by alpha (premultiplied).
void RenderViewReduced(const THdrImage& reduced, int scale, bool alpha, const TViewPlacement& place,
                       const TRaster32& raster, TRect area, const TColourTransform* transform);
