#pragma once
// Where an image goes on a larger or smaller canvas: a square of 3 x 3 cells, the chosen one
// highlighted. Its value is the anchor of AlignRect (0 top-left ... 8 bottom-right).

#include <QWidget>
#include <functional>

class TPositionControl : public QWidget {
 public:
  explicit TPositionControl(QWidget* parent = nullptr);

  int Value() const { return value; }
  // Repaints only for a new value; runs no change handler.
  void SetValue(int anchor);
  void SetOnChange(std::function<void(int anchor)> handler) { onChange = std::move(handler); }

  int Side() const { return std::min(width(), height()); }
  int CellSide() const { return (Side() - 2) / 3; }
  // The cell under a point of the control, -1 outside the square.
  int CellAt(QPoint point) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QRect CellRect(int anchor) const;

  int value = 4;
  std::function<void(int)> onChange;
};
