#pragma once
// A drop-down of two parts: the main part shows a value and acts on a click of its own, the
// arrow part at the right opens a pop-up.

#include "widgets/BufferdGraphic.h"
#include "widgets/ControlPaint.h"

enum TDropPart : int { dpNone, dpMain, dpArrow };

class TSimpleDropDown : public THighlightedGraphic {
 public:
  explicit TSimpleDropDown(QWidget* parent = nullptr);

  TDropPart PartAt(const QPoint& point) const;
  QRect PartRect(TDropPart part) const;

 protected:
  virtual void MainClicked() = 0;
  virtual void ArrowClicked() = 0;
  virtual void PaintMain(QPainter& painter, const QRect& area, TDrawState state) = 0;

  void Paint(QPainter& painter) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void HoverChanged() override;

 private:
  TDrawState PartState(TDropPart part) const;

  TDropPart hover = dpNone;
  TDropPart pressed = dpNone;
};
