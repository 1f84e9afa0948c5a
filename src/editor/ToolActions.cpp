// The editor's answers to the scroll, line, brush and clone tools: each stroke is one drawing
// step that saves what every segment changes before it is drawn, and puts back what lies outside
// a masked selection at its end; a line is a step of its own rectangle.

#include <algorithm>

#include "editor/Actions.h"
#include "editor/EditorTools.h"
#include "editor/MainForm.h"
#include "editor/VirtClone.h"
#include "editor/VirtLine.h"
#include "editor/VirtPaint.h"
#include "process/ToolLine.h"
#include "widgets/BusyHook.h"
#include "widgets/MenuTxt.h"

namespace {

std::uint16_t* SizeOfTool(TToolState& tools, int kind) {
  switch (kind) {
    case tkLine: return &tools.lineWidth;
    case tkBrush: return &tools.brushSize;
    case tkClone: return &tools.cloneSize;
    default: return nullptr;
  }
}

}  // namespace

void TMainActions::ToolEvent(TVirtualChild& tool, int event) {
  TImageFrameChild* page = form.ActivePage();
  if (!page || &tool.View() != &page->View()) return;
  auto* stroke = dynamic_cast<TVirtualCommonPaint*>(&tool);
  switch (event) {
    case teCreated: ApplyToolState(tool, form.Tools()); break;
    case teStrokeBegins:
      if (stroke) BeginToolStroke(*page, *stroke);
      break;
    case teSegment:
      if (auto* step = dynamic_cast<TUndoDrawItem*>(page->Data().CurrentStep()); step && stroke)
        step->SaveArea(stroke->SegmentRect());
      break;
    case teMoved:
      if (auto* cursor = dynamic_cast<TVirtualCursor*>(&tool)) form.ShowSelectionText(cursor->CurrentRect());
      break;
    case teFinished:
      if (stroke) FinishToolStroke(*page, *stroke);
      else if (auto* line = dynamic_cast<TVirtualLine*>(&tool)) DrawLineOfTool(*page, *line);
      break;
    case teCancelled: form.ShowSelectionText({}); break;
    default: break;
  }
}

// The brush paints the foreground colour with the left button and the background colour with
// the right, its alpha the pressure. The step saves nothing yet, so it is pushed without the
// busy lock, which would hide the tool in the middle of its press.
void TMainActions::BeginToolStroke(TImageFrameChild& page, TVirtualCommonPaint& tool) {
  const TToolState& tools = form.Tools();
  auto* brush = dynamic_cast<TVirtualBrush*>(&tool);
  if (brush) {
    const std::uint32_t colour = brush->Button() == 0 ? tools.foreground : tools.background;
    brush->SetColour(colour | std::uint32_t(FloatToByte(PressureOf(tools.brushPressure))) << 24);
  }
  page.Data().PushUndoStep(skDrawing, Text(brush ? txBrushTool : txCloneTool), page.WorkRect());
}

// A stroke that changed nothing leaves no step.
void TMainActions::FinishToolStroke(TImageFrameChild& page, TVirtualCommonPaint& tool) {
  form.ShowSelectionText({});
  TPageData& data = page.Data();
  const TRect rect = tool.StrokeRect();
  if (IsRectEmpty(rect)) {
    if (data.CurrentStepKind() == skDrawing) data.UndoList.RemoveLast();
  } else {
    const TStampArea& area = tool.Area();
    if (TUndoHdrItem* step = data.CurrentStep(); step && area.outside)
      step->RestoreMasked(area.clip.left, area.clip.top, *area.outside);
    page.View().InvalidateImageRect(rect);
    form.ComputeHistogram();
  }
  form.RefreshStatus(ufCommand | ufMemory);
}

void TMainActions::DrawLineOfTool(TImageFrameChild& page, TVirtualLine& tool) {
  form.ShowSelectionText({});
  TPageData& data = page.Data();
  const TRect work = page.WorkRect();
  TRect rect;
  if (!IntersectRect(rect, LineToolRect(tool.Start(), tool.End(), tool.Size()), work)) return;
  data.StepRect = rect;
  PushUndoStep(skGivenRect, Text(txLineTool));
  {
    const TBusySection busy(form);
    DrawToolLine(data.Image, work, tool.Start(), tool.End(), tool.Size(), tool.Style(), form.Tools().foreground,
                 form.Tools().background);
    if (page.View().HasMask()) ApplyMaskOfSelection();
  }
  page.View().InvalidateImageRect(rect);
  form.ComputeHistogram();
  form.RefreshStatus(ufCommand | ufMemory);
}

void TMainActions::ChangeToolSize(int delta) {
  TFrameImageBox* view = form.ActiveView();
  std::uint16_t* size = view ? SizeOfTool(form.Tools(), view->ToolKind()) : nullptr;
  if (!size) return;
  *size = std::uint16_t(std::clamp(*size + delta, 1, MaxToolSize));
  ApplyToolOptions();
  form.RefreshStatus(ufToolOptions);
}

void TMainActions::ApplyToolOptions() {
  TFrameImageBox* view = form.ActiveView();
  if (view && view->Tool()) ApplyToolState(*view->Tool(), form.Tools());
}
