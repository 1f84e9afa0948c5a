#pragma once
// Laying a colour or a second image over the image in one of the blend modes.
//
// Rectangles are clipped to the images first and an empty clip does nothing. Each operation
// selects its mode with SetBlendMode before its pixel loop.

#include "image/HdrImg.h"

// Every pixel of rect gets BlendModeColor (alpha kept), or BlendModeOver (alpha grows), with
// colour and opacity. Nothing when opacity <= 0 or colour.alpha <= 0.
void FillRectBlend(THdrImage& image, TRect rect, int mode, const THdrPixel& colour, float opacity);
void FillRectBlendOver(THdrImage& image, TRect rect, int mode, const THdrPixel& colour, float opacity);

// The falloff of the radial blend at a = distance / radius: 1 at a = 0, falling to 0 at
// a = 1; a larger exponent e keeps the full amount further out.
float ContourProfile(float a, float e);

// Lays sourceRect of source over target with its top-left at (x, y), within clip, as
// CopyRect places it. A target pixel whose distance to centre, rounded, is below radius
// gets BlendModeColor with the source pixel and ContourProfile(distance / radius, exponent)
// * opacity; the others stay. False, and nothing done, when opacity <= 0, an image is absent
// or empty, or nothing of the source lands inside clip.
bool RadialBlend(const THdrImage* source, TRect sourceRect, THdrImage* target, int x, int y, float opacity,
                 float exponent, TPoint centre, int radius, TRect clip, int mode);
