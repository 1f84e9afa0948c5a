#pragma once
// The exact transforms: flips, quarter and half turns, crop and canvas size. They move
// pixels without changing their values.
//
// Rectangles are clipped to the image first and an empty one does nothing; so does an empty
// source. A target is always another image than its source.

#include "image/HdrImg.h"

// In place, within rect.
void FlipHorizontal(THdrImage& image, TRect rect);
void FlipVertical(THdrImage& image, TRect rect);
void Rotate180(THdrImage& image, TRect rect);

// target becomes source turned a quarter, source height x source width.
void Rotate90Clockwise(const THdrImage& source, THdrImage& target);
void Rotate90CounterClockwise(const THdrImage& source, THdrImage& target);

// target becomes the part of source within rect.
void CropInto(const THdrImage& source, THdrImage& target, TRect rect);
void CropImage(THdrImage& image, TRect rect);

// target becomes a canvas of width x height filled with colour (NoColor leaves it transparent
// black) with source placed by anchor as AlignRect places it; a smaller canvas crops. False,
// and nothing done, for a size outside 1..65535 or an empty source.
bool ResizeCanvasInto(const THdrImage& source, THdrImage& target, int width, int height, int anchor,
                      const THdrPixel& colour);
// The image moves onto a new canvas of width x height filled with colour (NoColor leaves it
// transparent black), placed by anchor as AlignRect places it; a smaller canvas crops.
// Nothing for a size outside 1..65535.
void ResizeCanvas(THdrImage& image, int width, int height, int anchor, const THdrPixel& colour);
