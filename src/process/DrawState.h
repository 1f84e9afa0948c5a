#pragma once
// The drawing engine's program-wide state and the pieces its parts share. Users of the engine
// go through DrawEngine.h.

#include "process/DrawEngine.h"

TDrawTarget& CurrentTarget();
TPen& PenState();

// The pen's footprint around a point, by which lines are clipped.
int PenExtent(const TPen& pen);
bool IsWidePen(const TPen& pen);

// One of the two 12-bit colours of a two-colour value (four bits per channel, red lowest, each
// times 17), with the value's alpha.
std::uint32_t TwoColourPart(std::uint32_t colour, bool second);

// A dot of the given kind with the current target and pen.
void PlotDotOfKind(int kind, std::uint32_t colour, float x, float y);
