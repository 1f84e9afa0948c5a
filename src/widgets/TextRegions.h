#pragma once
// Regions that are lines of text (TTextRegions) and their layout in a grid of columns
// (TTextGrid). A region whose text is "-" is a separator line and takes no clicks.

#include <vector>

#include "widgets/VirtualRegions.h"

class TTextRegions : public TVirtualRegions {
 public:
  explicit TTextRegions(QWidget* parent = nullptr);

  bool IsSeparator(int index) const { return Caption(index) == QStringLiteral("-"); }
  // The caption as shown: with "..." when the region opens a dialog.
  QString DisplayText(int index) const;
  // Text height plus 4, scaled.
  int RowHeight() const;

 protected:
  bool Clickable(int index) const override;
  void PaintRegion(QPainter& painter, int index, TDrawState state) override;
  // The parts of a text line, for subclasses that vary one of them.
  void PaintSeparator(QPainter& painter, const QRect& rect) const;
  void PaintFace(QPainter& painter, const QRect& rect, TDrawState state) const;
  QRect TextRect(const QRect& rect) const;
};

class TTextGrid : public TTextRegions {
 public:
  explicit TTextGrid(QWidget* parent = nullptr);

  int Columns() const { return columns; }
  void SetColumns(int count);
  // The height that shows every visible region.
  int PreferredHeight() const;

 protected:
  // The height of a region's row; separators take half a row.
  virtual int RegionHeight(int index) const;
  // Places the visible regions row by row, left to right.
  void LayoutRegions();

  void VisibilityChanged(int index) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The place of every region in order; empty for hidden ones.
  std::vector<QRect> Cells() const;

  int columns = 1;
};
