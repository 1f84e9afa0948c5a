#pragma once
// Fills and erasures limited by a coverage mask placed with its top-left corner at (x, y) on
// the image; pixels outside the mask's placement are untouched.

#include <cstdint>

#include "image/HdrAlpha.h"
#include "image/HdrImg.h"

// Paints the colour over each pixel with the mask value as opacity.
void FillThroughMask(const THdrAlpha& mask, THdrImage& image, int x, int y, std::uint32_t colour);
// Takes the mask value away from each pixel's alpha: alpha * (1 - value).
void EraseThroughMask(const THdrAlpha& mask, THdrImage& image, int x, int y);
