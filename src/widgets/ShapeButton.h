#pragma once
// A flat button that draws one of the selection shapes. As a switch it flips between two
// shapes (the brush tip: square or round), each state in its own colour.

#include "widgets/Buttons.h"

// Numbered as the selection shapes of the tool settings.
enum TButtonShape : int { bsRectangle, bsEllipse, bsRoundRect, bsLosange, bsTriangle, bsLasso };

class TShapeButton : public TSimpleButton {
 public:
  explicit TShapeButton(TButtonShape shape = bsRectangle, QWidget* parent = nullptr);

  // The shape drawn in either state.
  void SetShape(TButtonShape shape);
  // Makes the button a switch: unchecked it draws off, checked it draws on.
  void SetSwitchShapes(TButtonShape off, TButtonShape on);
  TButtonShape Shape() const { return Checked() ? shapeOn : shapeOff; }

  // The fill of the shape: 30 % of the text colour in the background unchecked, 50 % checked.
  QColor ShapeColor() const;

 protected:
  void PaintFace(QPainter& painter, TDrawState state) override;
  void PaintContent(QPainter& painter, TDrawState state) override;

 private:
  TButtonShape shapeOff;
  TButtonShape shapeOn;
};
