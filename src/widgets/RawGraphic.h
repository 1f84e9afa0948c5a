#pragma once
// A bitmap that callers draw into directly (the histogram, the curve editors), shown inside a
// border. Prepare gives the bitmap the control's inner size; the caller repaints the control
// (update()) after drawing.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

class TRawGraphic : public QWidget {
 public:
  explicit TRawGraphic(QWidget* parent = nullptr);

  QColor Color() const { return color; }
  void SetColor(const QColor& value);
  void SetBorder(int width, const QColor& colour);
  int BorderWidth() const { return borderWidth; }

  // The area inside the border, where the bitmap shows.
  QRect InnerRect() const;
  // Makes the bitmap (32-bit) as large as the inner area; true when it was made anew.
  bool Prepare();
  // On, Prepare gives the bitmap a pixel per device pixel and the screen's pixel ratio, so a
  // painter on it works in logical pixels and draws at the screen's resolution. Off (the
  // default), one bitmap pixel is one logical pixel.
  void SetDeviceResolution(bool on) { deviceResolution = on; }
  // Fills the bitmap with the control colour.
  void Clear();
  // Frees the bitmap until the next Prepare.
  void Release() { bitmap = QImage(); }
  QImage& Bitmap() { return bitmap; }

  // The inner area's size or the screen's pixel ratio changed: the bitmap wants drawing anew.
  std::function<void()> OnResized;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QImage bitmap;
  QColor color;
  QColor borderColor;
  int borderWidth = 0;
  bool deviceResolution = false;
};
