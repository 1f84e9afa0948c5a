#pragma once
// The zoom rules of a view: the limits, the fixed steps between them and the zoom that fits an
// image into a view. Pure, so the rules are tested without a window.

inline constexpr float MinZoom = 0.1f, MaxZoom = 16;

float ClampZoom(float zoom);

// The next step up or down from zoom; false when there is none (zoom already at an end).
bool NextZoomStep(float zoom, bool larger, float& step);

// The zoom that fits width x height into the view less twice the margin; never above 1 when
// neverEnlarge.
float FitZoom(int width, int height, int viewWidth, int viewHeight, int margin, bool neverEnlarge);

// The grid spacing in image pixels for a spacing in grid units (0 pixels, 1 centimetres,
// 2 inches) at a resolution in pixels per inch.
double GridSpacingPixels(double spacing, int unit, double resolution);
// Grid lines are drawn only when they lie more than 3 screen pixels apart, the on-screen spacing
// truncated first.
bool GridVisibleAt(double spacingPixels, float zoom);
