#pragma once
// The editor's view: an overlaid view with the active tool, the selection and its operations,
// the zoom commands, the view's own keys and wheel, and the colour picker used while a dialog
// has it locked.

#include <functional>
#include <memory>

#include "editor/HdrVirtualBox.h"
#include "editor/VirtSelCtrl.h"

enum TToolKind : int { tkNone = 0, tkSelection = 1, tkScroll = 2, tkLine = 3, tkBrush = 4, tkClone = 5 };

// What the tools of kinds 2 to 5 tell the editor, with the tool: a stroke begins (0), a segment
// is about to be drawn (1), the tool moved (2), finished (3) or was cancelled (4), the tool was
// made (5).
enum TToolEvent : int {
  teStrokeBegins = 0,
  teSegment = 1,
  teMoved = 2,
  teFinished = 3,
  teCancelled = 4,
  teCreated = 5,
};

enum TZoomKind : int { zkAutomatic = 0, zkOriginal = 1, zkLarger = 2, zkSmaller = 3, zkSmallest = 4, zkLargest = 5 };

// The selection shapes; 5 is the lasso, and any shape after a transform.
inline constexpr int LassoShape = 5;

class THdrImageBox : public THdrVirtualBox {
  Q_OBJECT

 public:
  // Makes the tool object of kinds 2 to 5 for a view; set once by the editor.
  using TToolFactory = std::function<std::unique_ptr<TVirtualChild>(THdrImageBox& view, int kind)>;
  static void SetToolFactory(TToolFactory factory);

  explicit THdrImageBox(QWidget* parent = nullptr);
  ~THdrImageBox() override;

  int ToolKind() const { return toolKind; }
  TVirtualChild* Tool() const { return tool.get(); }
  // Replaces the tool object when kind differs from the current one (or the selection tool's
  // drawing object when the default shape moved between the lasso and the other shapes).
  void SetTool(int kind);
  static bool IsCursorTool(int kind) { return kind == tkLine || kind == tkBrush || kind == tkClone; }

  int DefaultShape() const { return defaultShape; }
  void SetDefaultShape(int shape);
  // "Mode expand" of the selection tool's drawing object.
  bool ModeExpand() const;
  void SetModeExpand(bool on);
  // A drawing or a drag is in progress.
  bool IsDrawing() const;

  TVirtualSelCtrl* Selection() const { return selection.get(); }
  bool SelectionShown() const { return selection && selection->IsVisible(); }
  // Shows the selection, made as a rectangle inset by a seventh of the image when there is none.
  void ShowSelection();
  void SelectAll();
  void HideSelection();
  void RemoveSelection();
  // Kinds 0..4 change the selection's shape; without a selection the kind becomes the default.
  void SetSelectionShape(int kind);
  void TransformSelection(int kind);
  bool HasMask() const { return selection && selection->HasMask(); }
  // The selection's bounding rectangle when shown and not inverted, else the whole image.
  TRect WorkRect() const;
  THdrAlpha SelectionMask(TRect& rect, bool opposite) const;
  void FillSelection(std::uint32_t colour);

  // Called by the drawing objects and the selection.
  void NotifySelection(int event, const TRect& rect);
  void CompleteSelection(int kind, TRect rect, std::vector<TPointF> points, bool preserveAspect);
  void CancelSelectionDrawing();
  // Called by the tools.
  void NotifyTool(TVirtualChild& tool, int event);

  // Arrows scroll by unit pixels, by 8 units with Shift and to the end with Ctrl; false for
  // other keys.
  bool ScrollKey(QKeyEvent& key, int unit);

  void ZoomCommand(int kind, bool atMouse);
  bool CanZoomIn() const;
  bool CanZoomOut() const;

  // Whether a wheel turn takes the keyboard focus (not while several pages are shown).
  void SetFocusOnWheel(bool on) { focusOnWheel = on; }

  std::function<void(int oldKind, int newKind)> OnToolChanged;
  // Drawing started (0), changed (2), completed (3), cancelled or hidden (4), with the
  // rectangle drawn or the remaining selection's.
  std::function<void(int event, const TRect& rect)> OnSelectionChanged;
  std::function<void(TPoint image)> OnMouseMoved;
  // A click in the image while the view is locked (a dialog picks a colour).
  std::function<void(TPoint image)> OnPickerClick;
  std::function<void(TVirtualChild& tool, int event)> OnToolEvent;
  // The wheel over a cursor tool changes its size by this much.
  std::function<void(int delta)> OnToolSize;
  // Runs after the overlays have painted.
  std::function<void(const TRaster32& bitmap, const TRect& clip)> ExtraPainter;

 protected:
  void PaintOverBitmap(const TRaster32& bitmap, const TRect& clip) override;
  void ViewMouseDown(const TViewMouse& mouse) override;
  void ViewMouseMove(const TViewMouse& mouse) override;
  void ViewKeyDown(QKeyEvent& key) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::unique_ptr<TVirtualChild> MakeTool(int kind);
  // The selection lies above the selection tool's drawing object and below any other tool.
  void OrderSelection();
  TVirtualSelCtrl& EnsureSelection();
  // The image point a zoom step keeps at the centre: the selection's centre when one is shown.
  TPoint ZoomKeepPoint(bool atMouse) const;

  int toolKind = tkNone;
  std::unique_ptr<TVirtualChild> tool;
  std::unique_ptr<TVirtualSelCtrl> selection;
  int defaultShape = 0;
  bool focusOnWheel = true;
};
