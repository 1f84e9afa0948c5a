#pragma once
// The base of the drawn controls: a control paints into a bitmap of its own size and copies it
// to the screen, so a repaint only renews the parts the control invalidated. The highlighted
// form adds the mouse-over state.

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QWidget>

class QPainter;

class TBufferdGraphic : public QWidget {
 public:
  explicit TBufferdGraphic(QWidget* parent = nullptr);

  // The control's own background (its palette's window colour); the dark base by default.
  QColor Color() const { return palette().color(QPalette::Window); }
  void SetColor(const QColor& value);

  // Marks the whole control or a part of it to be drawn again at the next paint.
  void Invalidate();
  void Invalidate(const QRect& area);

 protected:
  // Draws the control; the painter is clipped to the area being renewed, which is already
  // filled with Color().
  virtual void Paint(QPainter& painter) = 0;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QImage buffer;
  QRegion stale;
};

class THighlightedGraphic : public TBufferdGraphic {
 public:
  explicit THighlightedGraphic(QWidget* parent = nullptr);

  // The mouse is over an enabled control.
  bool Highlighted() const { return hovered && isEnabled(); }

 protected:
  // Called when the mouse enters or leaves; repaints the whole control by default.
  virtual void HoverChanged();

  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool hovered = false;
};
