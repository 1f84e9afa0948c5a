#include "process/ToolLine.h"

#include <cmath>
#include <cstdlib>

#include "process/DrawEngine.h"
#include "process/Shapes.h"

TPoint ConstrainedEnd(TPoint start, TPoint end) {
  const int dx = end.x - start.x, dy = end.y - start.y;
  const int ax = std::abs(dx), ay = std::abs(dy);
  // Doubled, so that the halves stay exact.
  if (2 * ay < ax) return {end.x, start.y};
  if (2 * ax < ay) return {start.x, end.y};
  const int side = std::min(ax, ay);
  return {start.x + (dx < 0 ? -side : side), start.y + (dy < 0 ? -side : side)};
}

// A square end turned by 45° reaches half the width times the square root of two past its
// point, and its soft edge one pixel more: what undo must put back.
TRect LineToolRect(TPoint start, TPoint end, int width) {
  const int grow = int(std::ceil(width * std::sqrt(0.5))) + 1;
  TRect box = NormalizeRect(start, end);
  return {box.left - grow, box.top - grow, box.right + 1 + grow, box.bottom + 1 + grow};
}

void DrawToolLine(THdrImage& image, const TRect& clip, TPoint start, TPoint end, int width, int style,
                  std::uint32_t foreground, std::uint32_t background) {
  const std::uint32_t colour = Opaque(foreground);
  SetDrawTarget(image, clip);
  if (style == 0) {
    TShapeData line;
    line.penColor = width == 2 ? 0 : colour;
    line.fillColor = width == 2 ? colour : Opaque(background);
    line.smooth = true;
    DrawThickSegment(line, width, float(start.x), float(start.y), float(end.x), float(end.y));
    return;
  }
  ApplyPen(style - 1, width, true);
  ResetDashPhase();
  DrawLine(true, colour, float(start.x), float(start.y), float(end.x), float(end.y));
}
