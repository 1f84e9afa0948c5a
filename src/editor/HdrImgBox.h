#pragma once
// The editor's view: an overlaid view with the active tool, the selection, the zoom commands,
// the view's own keys and wheel, and the colour picker used while a dialog has it locked.

#include <functional>
#include <memory>

#include "editor/HdrVirtualBox.h"

enum TToolKind : int { tkNone = 0, tkSelection = 1, tkScroll = 2, tkLine = 3, tkBrush = 4, tkClone = 5 };

enum TZoomKind : int { zkAutomatic = 0, zkOriginal = 1, zkLarger = 2, zkSmaller = 3, zkSmallest = 4, zkLargest = 5 };

// What the view needs to know of a selection object.
class TViewSelection : public TVirtualChild {
 public:
  using TVirtualChild::TVirtualChild;
  // The selection's bounding rectangle in image pixels.
  virtual TRect SelectionRect() const = 0;
};

class THdrImageBox : public THdrVirtualBox {
  Q_OBJECT

 public:
  // Makes the tool object of a kind for a view; set once by the editor.
  using TToolFactory = std::function<std::unique_ptr<TVirtualChild>(THdrImageBox& view, int kind)>;
  static void SetToolFactory(TToolFactory factory);

  explicit THdrImageBox(QWidget* parent = nullptr);
  ~THdrImageBox() override;

  int ToolKind() const { return toolKind; }
  TVirtualChild* Tool() const { return tool.get(); }
  // Replaces the tool object when kind differs from the current one.
  void SetTool(int kind);
  static bool IsCursorTool(int kind) { return kind == tkLine || kind == tkBrush || kind == tkClone; }

  int DefaultShape() const { return defaultShape; }
  void SetDefaultShape(int shape) { defaultShape = shape; }

  TViewSelection* Selection() const { return selection.get(); }
  bool SelectionShown() const { return selection && selection->IsVisible(); }
  void SetSelection(std::unique_ptr<TViewSelection> newSelection);
  void RemoveSelection();
  void HideSelection();

  void ZoomCommand(int kind, bool atMouse);
  bool CanZoomIn() const;
  bool CanZoomOut() const;

  // Whether a wheel turn takes the keyboard focus (not while several pages are shown).
  void SetFocusOnWheel(bool on) { focusOnWheel = on; }

  std::function<void(int oldKind, int newKind)> OnToolChanged;
  std::function<void()> OnSelectionChanged;
  std::function<void(TPoint image)> OnMouseMoved;
  // A click in the image while the view is locked (a dialog picks a colour).
  std::function<void(TPoint image)> OnPickerClick;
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
  // The image point a zoom step keeps at the centre: the selection's centre when one is shown.
  TPoint ZoomKeepPoint(bool atMouse) const;
  bool ScrollKey(QKeyEvent& key);

  int toolKind = tkNone;
  std::unique_ptr<TVirtualChild> tool;
  std::unique_ptr<TViewSelection> selection;
  int defaultShape = 0;
  bool focusOnWheel = true;
};
