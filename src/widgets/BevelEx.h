#pragma once
// A separator line across the control (or down it when the control is taller than wide).

#include <QWidget>

enum TBevelStyle : int {
  bvLowered = 0,  // a dark line over a light one
  bvRaised = 1,   // a light line over a dark one
  bvFlat = 2,     // one line, 30 % of the text colour in the background
};

class TBevelEx : public QWidget {
 public:
  explicit TBevelEx(TBevelStyle style = bvLowered, QWidget* parent = nullptr);

  TBevelStyle Style() const { return style; }
  void SetStyle(TBevelStyle value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TBevelStyle style;
};
