#pragma once
// Flat buttons: TSimpleButton fires a click and can be checked or act as a switch; TRectButton
// shows a text in one of three looks.

#include <QString>
#include <functional>

#include "widgets/BufferdGraphic.h"
#include "widgets/ControlPaint.h"

class TSimpleButton : public THighlightedGraphic {
 public:
  using THandler = std::function<void(TSimpleButton& sender)>;

  explicit TSimpleButton(QWidget* parent = nullptr);

  void SetOnClick(THandler handler) { onClick = std::move(handler); }
  bool Checked() const { return checked; }
  void SetChecked(bool on);
  // A switch flips its checked state on every click, before the handler runs.
  void SetToggles(bool on) { toggles = on; }
  bool Toggles() const { return toggles; }

  // As a click with the mouse: nothing happens while the button is disabled.
  void Click();

 protected:
  TDrawState State() const { return StateOf(isEnabled(), pressed && Highlighted(), Highlighted()); }
  // The background: flat until the mouse is over it, pressed or checked.
  virtual void PaintFace(QPainter& painter, TDrawState state);
  virtual void PaintContent(QPainter& painter, TDrawState state) = 0;

  void Paint(QPainter& painter) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  THandler onClick;
  bool checked = false;
  bool toggles = false;
  bool pressed = false;
};

enum TRectLook : int {
  rlPlain,   // flat, a face only under the mouse
  rlFramed,  // a face with a frame
  rlFilled,  // filled in a shade of the parent's colour
};

class TRectButton : public TSimpleButton {
 public:
  explicit TRectButton(const QString& text = QString(), QWidget* parent = nullptr);

  QString Text() const { return text; }
  void SetText(const QString& value);
  TRectLook Look() const { return look; }
  void SetLook(TRectLook value);

  QSize sizeHint() const override;

 protected:
  void PaintFace(QPainter& painter, TDrawState state) override;
  void PaintContent(QPainter& painter, TDrawState state) override;

 private:
  QString text;
  TRectLook look = rlFramed;
};
