#pragma once
// Tone mapping: brings unbounded values into the displayable range with one of four operators.
//
// Both forms change only blue, green and red of the pixels in rect (clipped to the image
// first), never alpha. When the rectangle holds negative colour values, it is first shifted
// so that its smallest one becomes 0. Values are multiplied by the exposure factor before
// mapping. With luminanceOnly, the mean of the three channels is mapped instead and the
// channels are scaled alike (each at most 1); a black pixel stays black.

#include <cstdint>

#include "image/HdrImg.h"

// Operator codes; any other code acts as toLinear.
enum TToneOperator : int { toLinear = 0, toGamma = 1, toReinhard = 2, toJimAndRichard = 3 };

// 2^(exposure / 2): exposure counts half stops.
float ExposureFactor(std::int8_t exposure);

void ToneMapGlobal(THdrImage& image, int toneOperator, bool luminanceOnly, std::int8_t exposure, TRect rect);

// Maps each value against the weighted mean of its similar neighbours (within 0.3) on a cross
// of 2r + 1 pixels each way, r the radius rounded up, so that edges keep their contrast.
// Does nothing for a radius <= 0. Reports progress per row.
void ToneMapLocal(THdrImage& image, int toneOperator, bool luminanceOnly, std::int8_t exposure, TRect rect,
                  float radius);
