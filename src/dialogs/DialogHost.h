#pragma once
// What the dialogs need from the editor's window, which implements it: the active page with
// its image and history, the work rectangle and the selection's mask, the busy state, the
// refresh after an operation, "Repeat", and the clicks on the image while a dialog picks.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "image/HdrAlpha.h"
#include "io/PageData.h"
#include "process/DrawTarget.h"
#include "process/Shapes.h"
#include "script/ScriptHost.h"

class TDialogHost {
 public:
  virtual ~TDialogHost() = default;

  virtual QWidget* MainWindow() = 0;
  // The active page when it holds an image, else nullptr.
  virtual TPageData* ActivePageData() = 0;
  virtual TRect WorkRect() = 0;
  // The selection's coverage over rect (1 inside; swapped when opposite), rect clipped to where
  // the mask lies; an empty mask when the shown selection is a plain rectangle or there is none.
  virtual THdrAlpha SelectionMask(TRect& rect, bool opposite) = 0;

  virtual void BeginBusy() = 0;
  virtual void EndBusy() = 0;
  // The window's refresh at the end of an operation: view, histogram, menus.
  virtual void RefreshAfterApply() = 0;
  // The window's refresh after a dialog recorded a step before its work: the memory shown.
  virtual void StepRecorded() {}
  // As RefreshAfterApply after the active image changed as a whole, maybe its size: the
  // selection goes and the view fits the image again.
  virtual void RefreshAfterResize() = 0;
  // A new page with an image of the size filled with colour (packed, alpha in bits 24-31),
  // made the active one; false when there was no memory for it.
  virtual bool AddImagePage(int width, int height, std::uint32_t colour, float resolution) = 0;
  // The window's undo (steps < 0) or redo command run |steps| times, in its busy state.
  virtual void MoveInHistory(int steps) = 0;
  // Registers the command that "Repeat" runs again.
  virtual void RegisterRepeat(const std::string& name, std::function<void()> handler) = 0;
  // Clicks on the active page's image reach picker (nullptr stops the picking).
  virtual void SetImagePicker(std::function<void(TPoint image)> picker) = 0;
  // An anchor for the placement of dialogs; false when the window has none.
  virtual bool DialogAnchor(QPoint& anchor) = 0;

  // The batch script window shown with script in its editor, and status (unless empty) in the
  // status bar.
  virtual void ShowBatchScript(const std::string& script, const std::string& status) = 0;

  // What the script engines run against: the active page and the window's routines.
  virtual TScriptHost& ScriptHost() = 0;

  // The shown selection's outline and box; false without one.
  virtual bool SelectionOutline(TShapeData& shape, TRect& box) = 0;
  // Draws over the active page's view after its overlays (nullptr removes it); toBitmap maps
  // image positions onto the view's bitmap.
  using TViewPainter = std::function<void(const TRaster32& bitmap, const TRect& clip,
                                          const std::function<TPointF(TPointF)>& toBitmap, float zoom)>;
  virtual void SetViewPainter(TViewPainter painter) = 0;
  virtual void RepaintView() = 0;
  // The part of the active page's image its view shows; and the view painted at once with
  // what changed, for a preview to show before it goes on.
  virtual TRect VisibleImageRect() = 0;
  virtual void PaintViewNow() = 0;
  // Below one half the view paints from a reduced copy of the picture (level k: blocks of
  // 2^k × 2^k pixels); 0 when it paints the picture itself. The copy, up to date; and a preview
  // made on it, painted at once and shown until the picture's pixels are refreshed.
  virtual int ReducedViewLevel() = 0;
  virtual const THdrImage& ReducedView() = 0;
  virtual void ShowReducedPreview(const THdrImage& preview) = 0;
};

void SetDialogHost(TDialogHost* host);
// The editor's window; nullptr without one.
TDialogHost* DialogHost();
