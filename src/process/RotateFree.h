#pragma once
// Free rotation through the sampler: each target pixel reads the source at its position
// turned back about the centres. With y growing downwards a positive angle (degrees) turns
// the picture clockwise. Modes are the sampler's (1 "Nearest" .. 9 "Lanczos", 0 preview);
// kernel modes limit every channel to 0..1.
//
// The background fills what the turned picture leaves uncovered; NoColor keeps the unturned
// pixel underneath there instead, and then the size stays too.

#include "image/HdrImg.h"

// Angle 0 makes target a copy. With enlarge (and a real background) the target grows to hold
// the whole turned picture. False, target untouched, for an empty source, an angle that is
// not finite, or a grown size beyond 65535. source and target are different images.
bool RotateFreeInto(const THdrImage& source, THdrImage& target, bool enlarge, int mode, float angle,
                    const THdrPixel& background);

// False, without change, for an angle of 0 and where RotateFreeInto fails. The image is
// replaced once the new one is complete.
bool RotateFree(THdrImage& image, bool enlarge, int mode, float angle, const THdrPixel& background);
