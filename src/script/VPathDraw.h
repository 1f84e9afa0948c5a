#pragma once
// Drawing the vector script's path on its target with the drawing engine: the fill first, then
// the outline with the scaled pen.

#include <vector>

#include "script/VPath.h"

// The path's point list turned about the centre of its bounds (positive degrees clockwise on
// the image), then scaled and offset.
std::vector<TPointF> TransformedPointList(const TVectorialPath& path);
// The pen width scaled, rounded half to even; 0 draws as a one-pixel pen.
int ScaledPenWidth(const TVectorialPath& path);

// Nothing without nodes or target, or when neither colour shows. An effectively closed path is
// filled (antialiased unless an opaque outline wider than 2 pixels covers its edge), then every
// path is outlined: curves as Bezier strokes, otherwise one node as a dot, two as a line, more
// as a polyline.
void DrawVectorialPath(const TVectorialPath& path);
