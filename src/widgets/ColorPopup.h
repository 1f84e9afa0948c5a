#pragma once
// The colour drop-down's pop-up: a row with the current background colour and a grid of 5 rows
// by 8 columns of fixed colours. Choosing a colour closes the pop-up and passes the colour on.

#include <cstdint>
#include <functional>
#include <optional>

#include "widgets/DlgPopup.h"

class TColorPopup : public TDlgPopup {
 public:
  using THandler = std::function<void(std::uint32_t colour)>;

  static constexpr int Rows = 5;
  static constexpr int Columns = 8;
  // The cell of the background colour comes after the grid's cells.
  static constexpr int BackgroundCell = Rows * Columns;

  explicit TColorPopup(QWidget* parent = nullptr);

  void SetOnChoose(THandler handler) { onChoose = std::move(handler); }
  // The colour of the first row; without one that row shows no colour.
  void SetBackgroundColor(std::optional<std::uint32_t> colour);

  // The grid's cells row by row, then the background cell; -1 outside them.
  int CellAt(const QPoint& point) const;
  QRect CellRect(int cell) const;
  std::uint32_t CellColor(int cell) const;

 protected:
  void Paint(QPainter& painter) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void HoverChanged() override;

 private:
  THandler onChoose;
  std::optional<std::uint32_t> background;
  int hover = -1;
};
