#pragma once
// The colour well of the tool bar: the foreground and background wells (a click opens the
// colour dialog for that colour), a small black-and-white square (black foreground, white
// background), a swap symbol and a hue bar over the rest of the width (full saturation, half
// lightness; the left button gives the foreground, the right one the background).

#include <functional>

#include "widgets/BufferdGraphic.h"

class TColorPair;

enum TColorPart : int { cpNone = -1, cpForeground, cpBackground, cpBlackWhite, cpSwap, cpHueBar };

class TColorManager : public THighlightedGraphic {
 public:
  using THandler = std::function<void(TColorManager& sender)>;

  // The pair must outlive the control.
  explicit TColorManager(TColorPair& colours, QWidget* parent = nullptr);

  // Runs after either colour was changed here.
  void SetOnChange(THandler handler) { onChange = std::move(handler); }
  // Shows the pair again after it was changed elsewhere.
  void Refresh() { Invalidate(); }

  TColorPart PartAt(const QPoint& point) const;
  QRect PartRect(TColorPart part) const;
  // The hue bar's colour at a point of the control.
  QColor HueColor(int x) const;

  QSize sizeHint() const override;

 protected:
  void Paint(QPainter& painter) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void HoverChanged() override;

 private:
  void PaintWell(QPainter& painter, TColorPart part, std::uint32_t value);
  void PaintSwap(QPainter& painter, const QRect& box);
  void ChooseWellColour(TColorPart part);
  void Changed();

  TColorPair& colours;
  THandler onChange;
  TColorPart hover = cpNone;
};
