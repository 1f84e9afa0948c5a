#pragma once
// The raster drawing engine: one current target and one current pen for the whole program (which
// is single-threaded), points, lines, rectangles and polygons, aliased or antialiased.
//
// Shared rules: colours are packed (red in bits 0-7, green 8-15, blue 16-23, alpha 24-31) and
// alpha 0 draws nothing; a mask target takes (colour and 0xFFFF) / 65535 as its value, so
// FullMaskColor draws the value 1. Positions are floats with pixel centres at whole numbers.
// Nothing outside the clip rectangle is read or written. Without a target nothing is drawn.

#include <cstdint>
#include <functional>
#include <span>

#include "image/Geometry.h"
#include "process/DrawTarget.h"
#include "process/LineWalk.h"

enum TDotKind : int {
  dkAliased,     // the nearest pixel
  dkInvert,      // the nearest pixel's colour exclusive-or the colour's
  dkSmooth,      // bilinear splat over four pixels
  dkTwoColour,   // dkSmooth with one of two 12-bit colours, by dash phase
  dkDoubleLine,  // a 4 x 4 block, the inner 2 x 2 full
  dkSoft,        // a 4 x 4 tent
  dkWidePen      // a round or square pen of the pen width
};

enum TLineStyle : int { lsSolid, lsDash, lsDot, lsDashDot, lsDashDotDot, lsCustom, lsNone };

// The full value on a mask target.
inline constexpr std::uint32_t FullMaskColor = 0xFF00FFFF;
// The view's outlines: drawn with dkDoubleLine through StrokeWith, a grey line under a white one.
inline constexpr std::uint32_t OverlayColor = 0xFFFFF777;

struct TPen {
  int dotKind = dkSmooth;
  int width = 3;  // 1..1000
  bool round = true;
  int lineStyle = lsSolid;
  std::uint8_t dashMask = 255;  // bit i set: the points of phase i are drawn
  int dashPhase = 0;            // 0..7
  float softness = -1;          // below 0: DefaultSoftness(width)
  // Where a wide pen stands in its dot spacing and in its dash phase.
  unsigned widePoint = 0;
  int widePhasePoint = 0;
};

// Each selects the target and clip rectangle (the unbounded rectangle for the whole target) and
// resets the pen to its defaults.
void SetDrawTarget(THdrImage& image, TRect clip);
void SetDrawTarget(THdrAlpha& mask, TRect clip);
void SetDrawTarget(const TRaster32& raster, TRect clip);

const TPen& CurrentPen();
// Puts back a pen taken from CurrentPen.
void RestorePen(const TPen& pen);

// Values outside 0..6 are ignored.
void SetDotKind(int kind);
// 0 (and less) acts as 1, above 1000 as 1000.
void SetPenWidth(int width);
void SetPenRound(bool round);
// Also selects the style's dash mask; values outside 0..6 are ignored.
void SetLineStyle(int style);
// Only in lsCustom.
void SetDashMask(std::uint8_t mask);
// The inner radius fraction of the round wide pen: below 0 the default, above 1 becomes 1.
void SetPenSoftness(float softness);
float DefaultSoftness(int width);
// Width 1 selects dkSmooth, any other the wide pen of that roundness.
void ApplyPen(int style, int width, bool round);

int GetDashPhase();
// Only the low three bits count.
void SetDashPhase(int phase);
// Also restarts the wide pen's dot spacing and dash phase.
void ResetDashPhase();

// One dot of the current kind, without any dash test.
void PlotDot(std::uint32_t colour, float x, float y);

// Lines walk with WalkLine and plot a dot at each point; a solid line of a one-pixel pen always
// uses dkSmooth. Only the points that can reach the clip are walked, and the dash state runs on
// along the others, so a clip never changes what is drawn inside it. Dashed lines draw the points whose phase bit is set, the phase advancing by
// one per point; the wide pen places its dots every width / 10 + 1 points and stretches the
// phases with its width.
void DrawLine(bool includeEnd, std::uint32_t colour, float x1, float y1, float x2, float y2);
// Each point to the next without its end, and the last to the first when closed; nothing with
// fewer than 2 points.
void DrawPolyline(std::span<const TPointF> points, std::uint32_t colour, bool closed);
// Pairs of points, each a line with its end; nothing for fewer than 2 points or an odd count.
void DrawSegments(std::span<const TPointF> points, std::uint32_t colour);
void DrawCross(std::uint32_t colour, float x, float y, float size);

// Runs drawing(colour) once; with dkDoubleLine twice: the first 12-bit colour in double-line
// dots, then the second in antialiased points with the same dashes.
void StrokeWith(const std::function<void(std::uint32_t colour)>& drawing, std::uint32_t colour);

void PaintRect(TRect rect, std::uint32_t colour);
// Antialiased, the edges at fractional positions (right and bottom exclusive).
void FillRectSmooth(std::uint32_t colour, TRectF rect);

// Even-odd fills; a polygon with a point that is not finite or lies beyond
// MaxPolygonCoordinate is not filled. Boundaries belong to the shape: the square (0, 0)-(10, 10)
// covers columns and rows 0 to 10.
inline constexpr float MaxPolygonCoordinate = 1e12f;
void FillPolygon(std::span<const TPointF> points, std::uint32_t colour);
void FillPolygonSmooth(std::span<const TPointF> points, std::uint32_t colour);
void FillPolygonAny(std::span<const TPointF> points, std::uint32_t colour, bool smooth);
