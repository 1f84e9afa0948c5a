#pragma once
// A control made of rectangular regions that each act like a small button: the control tracks
// the region under the mouse and the pressed one, paints every region in its state and, on a
// click, runs the region's handler (or the control's own) with the region's index.

#include <QString>
#include <functional>
#include <vector>

#include "widgets/BufferdGraphic.h"
#include "widgets/ControlPaint.h"

enum TRegionFlag : unsigned {
  rfEnabled = 1,
  rfChecked = 2,
  rfOpensDialog = 4,  // the caption is shown with "..." appended
  rfToggles = 8,      // a click flips the checked state before the handler runs
  rfVisible = 16,
};

class TVirtualRegions : public THighlightedGraphic {
 public:
  using THandler = std::function<void(TVirtualRegions& sender, int index)>;

  explicit TVirtualRegions(QWidget* parent = nullptr);

  int AddRegion(const QRect& rect, const QString& text, int tag = 0);
  int RegionCount() const { return int(regions.size()); }

  // Runs on a click of this region instead of the control's click handler.
  void SetHandler(int index, THandler handler);
  void SetOnClick(THandler handler) { onClick = std::move(handler); }

  void SetEnabled(int index, bool on);
  void SetChecked(int index, bool on);
  void SetCaption(int index, const QString& text);
  void SetFlag(int index, TRegionFlag flag, bool on);
  bool IsEnabled(int index) const { return HasFlag(index, rfEnabled); }
  bool IsChecked(int index) const { return HasFlag(index, rfChecked); }
  bool HasFlag(int index, TRegionFlag flag) const { return (regions[index].flags & flag) != 0; }
  QString Caption(int index) const { return regions[index].text; }
  int Tag(int index) const { return regions[index].tag; }
  QRect RegionRect(int index) const { return regions[index].rect; }

  // The visible region at a point, or -1.
  int RegionAt(const QPoint& point) const;
  int HoverIndex() const { return hover; }
  int PressedIndex() const { return pressed; }

  // As a click on the region: runs its handler when it is enabled.
  void Click(int index);

 protected:
  virtual void PaintRegion(QPainter& painter, int index, TDrawState state) = 0;
  // Called after a region's flags or caption changed; repaints the region by default.
  virtual void RegionChanged(int index);
  // Called after a region was shown or hidden; repaints the region by default.
  virtual void VisibilityChanged(int index);
  // A click of an enabled region; runs the handler by default.
  virtual void RegionClicked(int index);
  // Regions that take no clicks, such as separators.
  virtual bool Clickable(int index) const;

  void SetRegionRect(int index, const QRect& rect);
  void SetRegionVisible(int index, bool on);

  void Paint(QPainter& painter) override;
  void HoverChanged() override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct TRegion {
    QRect rect;
    QString text;
    int tag = 0;
    unsigned flags = rfEnabled | rfVisible;
    THandler handler;
  };

  void SetHover(int index);
  void InvalidateRegion(int index);

  std::vector<TRegion> regions;
  THandler onClick;
  int hover = -1;
  int pressed = -1;
};
