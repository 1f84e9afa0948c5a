/*
 * Creates the scroll, line, brush and clone tool objects for a view by tool kind. It also copies
 * the matching TToolState fields into an existing tool, choosing the fields by the tool's dynamic
 * type.
 */
#include "editor/EditorTools.h"

#include "editor/HdrImgBox.h"
#include "editor/VirtClone.h"
#include "editor/VirtLine.h"
#include "editor/VirtPaint.h"
#include "editor/VirtScroll.h"

std::unique_ptr<TVirtualChild> MakeEditorTool(THdrImageBox& view, int kind) {
  switch (kind) {
    case tkScroll: return std::make_unique<TVirtualScroll>(view);
    case tkLine: return std::make_unique<TVirtualLine>(view);
    case tkBrush: return std::make_unique<TVirtualBrush>(view);
    case tkClone: return std::make_unique<TVirtualClone>(view);
    // Other kinds, the selection tool among them, get no tool here; THdrImageBox builds its
    // selection tools itself.
    default: return nullptr;
  }
}

void ApplyToolState(TVirtualChild& tool, const TToolState& state) {
  // Tools of any other type are left unchanged. For the clone tool, its pressure setting passes
  // through PressureOf first.
  if (auto* scroll = dynamic_cast<TVirtualScroll*>(&tool)) {
    scroll->SetSpeed(state.scrollSpeed);
  } else if (auto* line = dynamic_cast<TVirtualLine*>(&tool)) {
    line->SetSize(state.lineWidth);
    line->SetStyle(state.lineStyle);
  } else if (auto* brush = dynamic_cast<TVirtualBrush*>(&tool)) {
    brush->SetSize(state.brushSize);
    brush->SetTip(state.brushTip);
  } else if (auto* clone = dynamic_cast<TVirtualClone*>(&tool)) {
    clone->SetSize(state.cloneSize);
    clone->SetTip(state.cloneTip);
    clone->SetMode(state.cloneMode);
    clone->SetPressure(PressureOf(state.clonePressure));
  }
}
