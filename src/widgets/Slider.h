#pragma once
// The slider: one or more thumbs on a track. Thumbs are dragged, the track jumps the current
// thumb to a click, a double click restores a thumb's default, and the wheel and the keys step
// by 1 or by the big step. Values are clamped to the range (and between the neighbours with
// the no-crossing option) and may be changed by a validate handler before they apply.
//
// Events: changing on every value change; changed once at the end of an interaction that
// changed a value (button or key released, wheel step) and for every value set by program
// through SetValue. Sizes are in pixels.

#include <QColor>
#include <functional>
#include <optional>
#include <vector>

#include "widgets/BufferdGraphic.h"
#include "widgets/ControlPaint.h"

enum TTrackMode : int { tmPlain, tmFilled, tmGradient, tmHue, tmOwnerDraw };

class TSlider : public THighlightedGraphic {
 public:
  using TEvent = std::function<void(TSlider& sender, int thumb)>;
  using TValidate = std::function<int(TSlider& sender, int thumb, int value)>;
  using TDrawTrack = std::function<void(TSlider& sender, QPainter& painter, const QRect& track)>;

  // 150 wide (scaled), range 0..100, no thumb yet.
  explicit TSlider(QWidget* parent = nullptr);

  // A thumb whose value and default are value; it becomes the current thumb.
  int AddThumb(int value);
  int ThumbCount() const { return int(thumbs.size()); }
  int Value(int thumb = 0) const { return thumbs[thumb].value; }
  // Fires changing and changed when the value changes.
  void SetValue(int thumb, int value);
  // Without events, as when remembered values are put back.
  void SetValueQuiet(int thumb, int value);
  int DefaultValue(int thumb) const { return thumbs[thumb].defaultValue; }
  void SetDefaultValue(int thumb, int value) { thumbs[thumb].defaultValue = value; }
  void SetThumbColors(int thumb, const QColor& pen, const QColor& fill);
  int CurrentThumb() const { return current; }

  int Minimum() const { return minimum; }
  int Maximum() const { return maximum; }
  // Either keeps minimum < maximum by moving the other; values are clamped quietly.
  void SetMinimum(int value);
  void SetMaximum(int value);
  void SetRange(int low, int high);
  // rint(max(|minimum|, |maximum|) / 10) limited to 2..10.
  int BigStep() const;
  void SetNoCrossing(bool on) { noCrossing = on; }
  // Pressing the track moves the current thumb there (on by default).
  void SetJumping(bool on) { jumping = on; }

  TTrackMode TrackMode() const { return trackMode; }
  void SetTrackMode(TTrackMode mode);
  void SetGradient(const QColor& from, const QColor& to);
  void SetOnDrawTrack(TDrawTrack handler);
  int TrackHeight() const { return trackHeight; }
  void SetTrackHeight(int pixels);
  // Limited to 4..30 (scaled).
  int ThumbSize() const { return thumbSize; }
  void SetThumbSize(int pixels);

  // The bar the thumbs travel along, and the place of a value on it.
  QRect TrackRect() const;
  int PositionOf(int value) const;
  int ValueAt(int x) const;

  void SetOnValidate(TValidate handler) { onValidate = std::move(handler); }
  void SetOnChanging(TEvent handler) { onChanging = std::move(handler); }
  void SetOnChanged(TEvent handler) { onChanged = std::move(handler); }

  QSize sizeHint() const override;

 protected:
  // The track's strip with the thumbs' strip below it, both centred in the control's height.
  int TrackTop() const;
  virtual void PaintTrack(QPainter& painter, const QRect& track);
  virtual void PaintThumb(QPainter& painter, int thumb, TDrawState state);
  // Called after a value changed, before the changing event.
  virtual void ValueChanged(int thumb);

  void Paint(QPainter& painter) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void HoverChanged() override;

 private:
  struct TThumb {
    int value = 0;
    int defaultValue = 0;
    QColor pen;
    QColor fill;
  };

  int Limited(int thumb, int value) const;
  // Applies a value as the user gives it: limits, validation, changing event.
  void Move(int thumb, int value);
  void EndInteraction();
  int ThumbAt(const QPoint& point) const;
  // The value a slider key asks for; none for other keys.
  std::optional<int> KeyTarget(const QKeyEvent& event) const;
  void ClampAll();
  void UpdateHeight();

  std::vector<TThumb> thumbs;
  int current = -1;
  int minimum = 0;
  int maximum = 100;
  bool noCrossing = false;
  bool jumping = true;
  TTrackMode trackMode = tmPlain;
  QColor gradientFrom;
  QColor gradientTo;
  int trackHeight;
  int thumbSize;
  TValidate onValidate;
  TEvent onChanging;
  TEvent onChanged;
  TDrawTrack onDrawTrack;

  int dragged = -1;
  int grabOffset = 0;
  int hoverThumb = -1;
  bool lastPressJumped = false;
  bool modified = false;
  int wheelRest = 0;
};
