#pragma once
// The line tool's geometry and drawing: the Shift constraint, the area a line may change, and
// the line itself in one of the tool's six styles.

#include <array>
#include <cstdint>

#include "image/HdrImg.h"

// The end moved so that the line from start is horizontal (|dy| < |dx| / 2), vertical
// (|dx| < |dy| / 2) or at 45 degrees with the shorter of the two sides.
TPoint ConstrainedEnd(TPoint start, TPoint end);

// The box of the two points grown on every side by as far as a line of the width reaches.
TRect LineToolRect(TPoint start, TPoint end, int width);

// Style 0 is the segment's body filled with the background colour and outlined in the
// foreground colour (width 1: a plain line; width 2: a body of the foreground colour alone);
// styles 1 to 5 are the round wide pen in the foreground colour, in the dash styles solid to
// dash-dot-dot. Both colours are made opaque; nothing outside clip is drawn.
void DrawToolLine(THdrImage& image, const TRect& clip, TPoint start, TPoint end, int width, int style,
                  std::uint32_t foreground, std::uint32_t background);
