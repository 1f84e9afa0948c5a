#pragma once
// A container that lines its child controls up in a row or a column: each child keeps its
// size along the line and fills the container across it, inside the borders and the margin.
// Showing, hiding or resizing a child lays the line out again, unless layout is suspended.

#include <QColor>
#include <QWidget>

enum TPanelsDirection : int { pdRow, pdColumn };
enum TBorderSide : unsigned { bdLeft = 1, bdTop = 2, bdRight = 4, bdBottom = 8 };

class TCustomMultiPanels : public QWidget {
 public:
  explicit TCustomMultiPanels(QWidget* parent = nullptr);

  QColor Color() const { return palette().color(QPalette::Window); }
  void SetColor(const QColor& colour);

  TPanelsDirection Direction() const { return direction; }
  void SetDirection(TPanelsDirection value);
  // Sides as a bit set of TBorderSide; the width in pixels.
  void SetBorders(unsigned sides, int width);
  unsigned Borders() const { return borders; }
  int BorderWidth() const { return borderWidth; }
  // Space between the borders and the children, in pixels.
  void SetMargin(int value);
  int Margin() const { return margin; }
  // Where the first child starts along the line, after border and margin.
  void SetOffset(int value);
  int Offset() const { return offset; }
  void SetSpacing(int value);
  int Spacing() const { return spacing; }
  // The last visible child takes the rest of the line.
  void SetStretchLast(bool on);

  // Nested: changes in between cause one layout, at the last resume.
  void SuspendLayout() { ++suspended; }
  void ResumeLayout();
  void LayoutControls();

  // The area inside borders and margin.
  QRect InnerRect() const;
  // The visible children in line order.
  QList<QWidget*> LinedControls() const;

 protected:
  // The space between two children.
  virtual int Gap() const { return spacing; }
  // A child's size along the line.
  virtual int LineSize(const QWidget* child) const;
  // Draws the background and the borders.
  virtual void PaintPanel(QPainter& painter);

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TPanelsDirection direction = pdRow;
  unsigned borders = 0;
  int borderWidth = 0;
  int margin = 0;
  int offset = 0;
  int spacing = 0;
  bool stretchLast = false;
  int suspended = 0;
  bool pending = false;
  bool laying = false;
};
