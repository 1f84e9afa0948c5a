#pragma once
// The base of the line, brush and clone tools: the tool's footprint, the square of its size
// around the image pixel under the mouse, outlined dashed in place of the system cursor while
// it touches the image, with four short ticks around it when it is small on screen.

#include "editor/VirtualChild.h"

class THdrImageBox;

class TVirtualCursor : public TVirtualChild {
 public:
  explicit TVirtualCursor(THdrImageBox& view);

  int Size() const { return size; }
  // At least 1.
  void SetSize(int value);
  // 0 square, 1 round; a value above 4 becomes 0.
  int Tip() const { return tip; }
  void SetTip(int value);
  // What the status bar shows while the tool works.
  virtual TRect CurrentRect() const = 0;

  TRect PaintArea() const override;
  void Paint(const TRaster32& bitmap, const TRect& clip) override;
  bool SetCursorAt(const TViewMouse& mouse) override;
  // Follow the mouse; they leave the event to others.
  bool MouseMove(const TViewMouse& mouse) override;
  bool MouseLeave() override;

 protected:
  THdrImageBox& ImageView() const { return imageView; }
  // The image pixel under the mouse, while the mouse is over the view.
  bool HasMouse() const;
  TPoint MouseImage() const;
  // The outline follows the mouse unless hidden (while a line is dragged).
  void ShowFootprint(bool on);
  TRect FootprintAt(TPoint image) const { return SquareAround(image, size); }
  // An image position (pixel centres at whole numbers) on the view's bitmap, where the engine
  // also puts pixel centres at whole numbers.
  TPointF OnBitmap(TPointF image) const;
  // Image pixels that a drawing of reach screen pixels around an image area can touch.
  TRect GrownOnScreen(const TRect& imageArea, int reach) const;

 private:
  bool FootprintShownAt(QPoint screen) const;
  int TickArm(int onScreenSize) const;
  void PaintFootprint(const TRaster32& bitmap, const TRect& clip) const;

  THdrImageBox& imageView;
  int size = 1, tip = 0;
  QPoint mouse;
  bool hasMouse = false, footprintShown = true;
};
