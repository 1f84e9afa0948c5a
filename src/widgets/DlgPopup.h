#pragma once
// A borderless pop-up window: on top of everything, kept inside the screen, with a close
// button "X" at its top-right corner; it closes without a choice when it loses the focus.

#include "widgets/BufferdGraphic.h"

class TDlgPopup : public THighlightedGraphic {
 public:
  explicit TDlgPopup(QWidget* parent = nullptr);

  // Shows the pop-up under the anchor, moved as little as needed to stay on its screen.
  void PopupBelow(const QWidget& anchor);
  QRect CloseRect() const;

 protected:
  // The frame and the close button; subclasses paint their content after it.
  void Paint(QPainter& painter) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool overClose = false;
};
