#pragma once
// The status bar: text panels side by side, each starting where the one before ends, the last
// reaching to the bar's end. A new text repaints only its own panel, and only when it differs.

#include <QString>
#include <vector>

#include "widgets/BufferdGraphic.h"
#include "widgets/MultiPanels.h"

enum TTextAlignment : int { taLeft = 0, taRight = 1, taCenter = 2 };

class TTextBar : public TBufferdGraphic {
 public:
  explicit TTextBar(QWidget* parent = nullptr);

  // Width in pixels; returns the panel's index.
  int AddPanel(int width);
  int PanelCount() const { return int(panels.size()); }
  void SetAlignment(int index, TTextAlignment alignment);
  void SetText(int index, const QString& text);
  QString Text(int index) const { return panels[index].text; }
  QRect PanelRect(int index) const;
  // Border lines as a bit set of TBorderSide.
  void SetBorders(unsigned sides);

 protected:
  void Paint(QPainter& painter) override;

 private:
  struct TPanel {
    int width = 0;
    TTextAlignment alignment = taLeft;
    QString text;
  };

  std::vector<TPanel> panels;
  unsigned borders = bdTop;
};
