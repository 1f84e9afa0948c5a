#pragma once
// The panel bar: sections (TPanelItem) stacked along the bar, down the side panel or across the
// tool bar. Each section has a fixed size along the bar and holds any controls, lined up in its
// own direction. Hidden sections leave no gap; a section may ask for a separator line in the
// middle of the gap before it.

#include <vector>

#include "widgets/MultiPanels.h"

class TPanelItem : public TCustomMultiPanels {
 public:
  explicit TPanelItem(int size, bool separatorBefore, QWidget* parent = nullptr);

  // The section's fixed size along the bar, in pixels.
  int Size() const { return size; }
  void SetSize(int value);
  bool SeparatorBefore() const { return separatorBefore; }

 private:
  int size;
  bool separatorBefore;
};

class TPanelBar : public TCustomMultiPanels {
 public:
  // A row 30 pixels high (scaled); set the column direction for a side panel.
  explicit TPanelBar(QWidget* parent = nullptr);

  // A new section (its controls in a row until told otherwise); returns its index.
  int AddItem(int size, bool visible, bool separatorBefore);
  TPanelItem* ItemAt(int index) const { return items[index]; }
  int ItemCount() const { return int(items.size()); }
  // The sizes of the visible sections with their gaps: what the bar needs along its line.
  int ContentSize() const;

 protected:
  // Border width + 7 (scaled).
  int Gap() const override;
  int LineSize(const QWidget* child) const override;
  void PaintPanel(QPainter& painter) override;

 private:
  std::vector<TPanelItem*> items;
};
