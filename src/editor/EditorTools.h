#pragma once
// The tools of kinds 2 to 5 as the editor makes them for a view, and the tool settings pushed
// into a tool object.

#include <memory>

#include "editor/ToolState.h"
#include "editor/VirtualChild.h"

class THdrImageBox;

// The scroll, line, brush or clone tool; null for other kinds.
std::unique_ptr<TVirtualChild> MakeEditorTool(THdrImageBox& view, int kind);

// Gives the tool its speed, width and style, size, tip, mode and pressure.
void ApplyToolState(TVirtualChild& tool, const TToolState& state);
