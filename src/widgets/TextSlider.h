#pragma once
// A slider whose track is a caption above a thin two-tone bar. The caption is a format text
// filled with the value by the display mode, which also decides the value read back:
//   0  the caption as it is; the value itself
//   2  the integer value;    the value / 100
//   4  the gamma as a float; 1 - 0.8 v / minimum below 0, 1 + 4 v / maximum from 0
//      (0.2 ... 1 ... 5 over -100..100)
//   other modes: the integer value; the value itself

#include <QString>

#include "widgets/Slider.h"

enum TSliderDisplay : int { sdCaption = 0, sdPercent = 2, sdGamma = 4 };

class TTextSlider : public TSlider {
 public:
  // A track 18 pixels high (scaled).
  explicit TTextSlider(QWidget* parent = nullptr);

  QString Caption() const { return caption; }
  void SetCaption(const QString& format);
  int DisplayMode() const { return displayMode; }
  void SetDisplayMode(int mode);

  // The caption as shown, and the value of the first thumb as the display mode reads it.
  QString CaptionText() const;
  double DisplayValue() const;

 protected:
  void PaintTrack(QPainter& painter, const QRect& track) override;

 private:
  QString caption;
  int displayMode = 0;
};
