#pragma once
// Holds one control of fixed width and scrolls it up and down when the room is shorter than
// the control's smallest height. It is as wide as the control, plus the scroll bar while that
// is shown, so the control never loses width to the bar.

#include <QScrollArea>

class TVerticalScroller : public QScrollArea {
 public:
  explicit TVerticalScroller(QWidget* content, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  // The bar coming or going changes the width the scroller asks for.
  bool eventFilter(QObject* watched, QEvent* event) override;
};
