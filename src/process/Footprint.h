#pragma once
// The footprint of the brush and clone tools: a size x size coverage mask. The square tip, and
// any tip below 3 pixels, covers its whole square; the round tip is a disc of diameter size
// centred in the square, its edge softened over half a pixel.

#include "image/HdrAlpha.h"

enum TBrushTip : int { btSquare = 0, btRound = 1 };

// Sizes are limited to 1..1000.
void BuildFootprint(THdrAlpha& mask, int size, int tip);

// The footprint both tools share, built again only when the size or the tip differs from the
// last call's.
const THdrAlpha& SharedFootprint(int size, int tip);
