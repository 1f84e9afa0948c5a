/*
 * A horizontal slider with any number of thumbs on one track. Every value change goes through
 * Move, which clamps to the range (and between the neighbours when crossing is off), lets the
 * validate handler adjust the value, stores it and calls ValueChanged and the changing handler.
 * EndInteraction then calls the changed handler once per gesture if anything moved. Mouse, wheel
 * and keys each pick a target value for a thumb and call Move: the mouse by dragging or by jumping
 * to a clicked point of the track, the keys in steps of 1 or BigStep. Paint draws the track in one
 * of several modes, then the thumbs, the current one last.
 */
#include "widgets/Slider.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "widgets/DarkLook.h"

TSlider::TSlider(QWidget* parent)
    : THighlightedGraphic(parent),
      gradientFrom(Qt::black),
      gradientTo(Qt::white),
      trackHeight(Scaled(7)),
      thumbSize(Scaled(9)) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The height is the track height plus the thumb size.
  resize(Scaled(150), sizeHint().height());
}

int TSlider::AddThumb(int value) {
  thumbs.push_back(TThumb{0, 0, Shade(BaseColor, -0.7), Shade(TextColor, -0.08)});
  current = ThumbCount() - 1;
  // The new thumb becomes current, and its value and default are clamped to the range only, not
  // between its neighbours.
  thumbs[current].value = thumbs[current].defaultValue = std::clamp(value, minimum, maximum);
  Invalidate();
  return current;
}

void TSlider::SetValue(int thumb, int value) {
  Move(thumb, value);
  // Runs the changing handler and then, if the value moved, the changed handler, as one finished
  // interaction.
  EndInteraction();
}

void TSlider::SetValueQuiet(int thumb, int value) {
  // The quiet path skips the validate handler, the handlers and the modified flag.
  thumbs[thumb].value = Limited(thumb, value);
  Invalidate();
}

void TSlider::SetThumbColors(int thumb, const QColor& pen, const QColor& fill) {
  thumbs[thumb].pen = pen;
  thumbs[thumb].fill = fill;
  Invalidate();
}

void TSlider::SetMinimum(int value) {
  minimum = value;
  // Keeps maximum above minimum: SetMinimum(10) with maximum 5 makes the maximum 11.
  if (maximum <= minimum) maximum = minimum + 1;
  ClampAll();
}

void TSlider::SetMaximum(int value) {
  maximum = value;
  if (minimum >= maximum) minimum = maximum - 1;
  ClampAll();
}

void TSlider::SetRange(int low, int high) {
  // When low is not below high, the later SetMaximum wins: SetRange(5, 5) ends as 4 to 5.
  SetMinimum(low);
  SetMaximum(high);
}

int TSlider::BigStep() const {
  const double largest = std::max(std::abs(double(minimum)), std::abs(double(maximum)));
  // A tenth of the larger end's size, rounded and kept between 2 and 10: range 0..50 gives 5,
  // 0..255 gives 10, and -5..5 gives 2.
  return std::clamp(int(std::lrint(largest / 10)), 2, 10);
}

void TSlider::SetTrackMode(TTrackMode mode) {
  trackMode = mode;
  Invalidate();
}

void TSlider::SetGradient(const QColor& from, const QColor& to) {
  gradientFrom = from;
  gradientTo = to;
  Invalidate();
}

void TSlider::SetOnDrawTrack(TDrawTrack handler) {
  onDrawTrack = std::move(handler);
  Invalidate();
}

void TSlider::SetTrackHeight(int pixels) {
  trackHeight = std::max(1, pixels);
  UpdateHeight();
}

void TSlider::SetThumbSize(int pixels) {
  thumbSize = std::clamp(pixels, Scaled(4), Scaled(30));
  UpdateHeight();
}

QRect TSlider::TrackRect() const {
  // The track is inset by half a thumb at each end, so thumbs at the ends stay inside the control.
  const int inset = thumbSize / 2;
  return QRect(inset, TrackTop(), std::max(1, width() - 2 * inset), trackHeight);
}

int TSlider::PositionOf(int value) const {
  const QRect track = TrackRect();
  // Maps the range linearly onto the track's first to last pixel: a track 141 wide with range
  // 0..100 puts 50 at left + lrint(50 * 140 / 100) = left + 70.
  return track.left() + int(std::lrint(double(value - minimum) * (track.width() - 1) / (maximum - minimum)));
}

int TSlider::ValueAt(int x) const {
  const QRect track = TrackRect();
  const double fraction = double(x - track.left()) / std::max(1, track.width() - 1);
  // Points beyond the track give values outside the range; Move clamps them.
  return minimum + int(std::lrint(fraction * (maximum - minimum)));
}

QSize TSlider::sizeHint() const { return QSize(Scaled(150), trackHeight + thumbSize); }

// Centres the hinted height when the control is taller.
int TSlider::TrackTop() const { return std::max(0, (height() - sizeHint().height()) / 2); }

void TSlider::PaintTrack(QPainter& painter, const QRect& track) {
  const bool enabled = isEnabled();
  painter.fillRect(track, FieldColor());
  switch (trackMode) {
    case tmFilled: {
      if (thumbs.empty()) break;
      // With one thumb the fill runs from the track's start to the thumb; with more it runs from
      // the first thumb to the last.
      const int from = thumbs.size() > 1 ? PositionOf(thumbs.front().value) : track.left();
      const int to = PositionOf(thumbs.back().value);
      painter.fillRect(QRect(from, track.top(), to - from + 1, track.height()),
                       enabled ? Mix(HighlightColor, BaseColor, 0.75) : Shade(BaseColor, -0.1));
      break;
    }
    case tmGradient: {
      QLinearGradient gradient(track.topLeft(), track.topRight());
      gradient.setColorAt(0, gradientFrom);
      gradient.setColorAt(1, gradientTo);
      painter.fillRect(track, gradient);
      break;
    }
    case tmHue: {
      QLinearGradient gradient(track.topLeft(), track.topRight());
      for (int i = 0; i <= 6; ++i) gradient.setColorAt(i / 6.0, QColor::fromHslF(i / 6.0 * 0.9999, 1, 0.5));
      painter.fillRect(track, gradient);
      break;
    }
    case tmOwnerDraw:
      if (onDrawTrack) onDrawTrack(*this, painter, track);
      break;
    case tmPlain:
      break;
  }
  // Colour tracks are veiled when disabled; the filled mode already uses its own disabled colour.
  if (!enabled && (trackMode == tmGradient || trackMode == tmHue)) painter.fillRect(track, DisabledVeil());
  DrawFrame(painter, track, FrameColor());
}

void TSlider::PaintThumb(QPainter& painter, int thumb, TDrawState state) {
  const TThumb& t = thumbs[thumb];
  const double x = PositionOf(t.value) + 0.5;
  // The thumb is a pentagon pointing up: its tip reaches 2 scaled pixels into the track's bottom,
  // its shoulders lie half a thumb lower and its body ends a thumb's size below the track.
  const double top = TrackRect().bottom() + 1 - Scaled(2);
  const double half = thumbSize / 2.0;
  const double bottom = TrackRect().bottom() + 1 + thumbSize;
  QPainterPath path;
  path.moveTo(x, top);
  path.lineTo(x + half, top + half + 0.5);
  path.lineTo(x + half, bottom - 0.5);
  path.lineTo(x - half, bottom - 0.5);
  path.lineTo(x - half, top + half + 0.5);
  path.closeSubpath();
  QColor fill = t.fill;
  if (state == dsHover) fill = Shade(fill, 0.5);
  // While the slider has focus, the current thumb is highlighted so the keys' target is visible;
  // disabled overrides this.
  if (state == dsPressed || (hasFocus() && thumb == current)) fill = HighlightColor;
  if (state == dsDisabled) fill = Mix(t.fill, BaseColor, 0.35);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(state == dsDisabled ? Shade(BaseColor, -0.4) : t.pen, 1));
  painter.setBrush(fill);
  painter.drawPath(path);
  painter.restore();
}

void TSlider::ValueChanged(int) {}

void TSlider::Paint(QPainter& painter) {
  PaintTrack(painter, TrackRect());
  // The current thumb last, so it lies on top of the others.
  for (int i = 0; i < ThumbCount(); ++i)
    if (i != current) PaintThumb(painter, i, StateOf(isEnabled(), i == dragged, i == hoverThumb));
  if (current >= 0) PaintThumb(painter, current, StateOf(isEnabled(), current == dragged, current == hoverThumb));
}

void TSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || thumbs.empty()) return THighlightedGraphic::mousePressEvent(event);
  const QPoint point = event->position().toPoint();
  const int hit = ThumbAt(point);
  // Records whether the press missed every thumb, for the double click that may follow.
  lastPressJumped = hit < 0;
  if (hit >= 0) {
    dragged = current = hit;
    // The pointer's distance from the thumb's centre is kept, so grabbing a thumb off-centre does
    // not make it jump.
    grabOffset = point.x() - PositionOf(Value(hit));
  } else if (jumping) {
    // With jumping off, a press on the bare track starts no drag and changes nothing.
    dragged = current;
    grabOffset = 0;
    Move(current, ValueAt(point.x()));
  }
  Invalidate();
}

void TSlider::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (dragged >= 0) {
    // While dragging, the hover thumb is not updated.
    Move(dragged, ValueAt(point.x() - grabOffset));
  } else {
    const int hit = ThumbAt(point);
    if (hit != hoverThumb) {
      hoverThumb = hit;
      Invalidate();
    }
  }
}

void TSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return THighlightedGraphic::mouseReleaseEvent(event);
  dragged = -1;
  Invalidate();
  // A drag calls the changed handler once at release, however many moves it made.
  EndInteraction();
}

void TSlider::mouseDoubleClickEvent(QMouseEvent* event) {
  const int hit = ThumbAt(event->position().toPoint());
  // The first click of a double click on the track has just brought a thumb here.
  if (event->button() != Qt::LeftButton || hit < 0 || lastPressJumped) return mousePressEvent(event);
  current = hit;
  Move(hit, DefaultValue(hit));
  EndInteraction();
}

void TSlider::wheelEvent(QWheelEvent* event) {
  if (current < 0) return event->ignore();
  const QPoint delta = event->angleDelta();
  // Wheel deltas add up in 120ths, the horizontal one used when the vertical is zero: three 40s
  // make one step on the third event, and -150 makes one step down and leaves -30.
  wheelRest += delta.y() != 0 ? delta.y() : delta.x();
  const int steps = wheelRest / 120;
  wheelRest %= 120;
  if (steps == 0) return;
  const Qt::KeyboardModifiers keys = event->modifiers();
  int value = Value(current);
  // Ctrl sends the thumb straight to the end in the wheel's direction.
  if (keys & Qt::ControlModifier)
    value = steps > 0 ? maximum : minimum;
  else
    value += steps * ((keys & Qt::ShiftModifier) ? BigStep() : 1);
  Move(current, value);
  EndInteraction();
}

void TSlider::keyPressEvent(QKeyEvent* event) {
  const std::optional<int> target = current >= 0 ? KeyTarget(*event) : std::nullopt;
  if (!target) return event->ignore();
  // A key press only moves; the changed handler runs at the release, and releases from auto-repeat
  // are skipped, so holding a key gives one changed call.
  Move(current, *target);
}

void TSlider::keyReleaseEvent(QKeyEvent* event) {
  // Keys the slider does not use are ignored and go on to the parent.
  if (current < 0 || !KeyTarget(*event)) return event->ignore();
  if (!event->isAutoRepeat()) EndInteraction();
}

void TSlider::focusInEvent(QFocusEvent* event) {
  THighlightedGraphic::focusInEvent(event);
  Invalidate();
}

void TSlider::focusOutEvent(QFocusEvent* event) {
  THighlightedGraphic::focusOutEvent(event);
  Invalidate();
}

void TSlider::HoverChanged() {
  if (!Highlighted()) hoverThumb = -1;
  Invalidate();
}

int TSlider::Limited(int thumb, int value) const {
  int low = minimum, high = maximum;
  if (noCrossing) {
    // Without crossing, a thumb stays between its neighbours, equal values allowed: with values
    // 10, 30 and 50, thumb 1 is held to 10..50.
    if (thumb > 0) low = std::max(low, Value(thumb - 1));
    if (thumb + 1 < ThumbCount()) high = std::min(high, Value(thumb + 1));
  }
  return std::clamp(value, low, high);
}

void TSlider::Move(int thumb, int value) {
  int limited = Limited(thumb, value);
  // The validator's answer is limited again, so it cannot leave the range or pass a neighbour.
  if (onValidate) limited = Limited(thumb, onValidate(*this, thumb, limited));
  // The moved thumb becomes current even when its value does not change.
  current = thumb;
  if (limited == Value(thumb)) return;
  thumbs[thumb].value = limited;
  modified = true;
  Invalidate();
  ValueChanged(thumb);
  if (onChanging) onChanging(*this, thumb);
}

void TSlider::EndInteraction() {
  if (!modified) return;
  modified = false;
  if (onChanged) onChanged(*this, current);
}

int TSlider::ThumbAt(const QPoint& point) const {
  const int reach = thumbSize / 2;
  auto distance = [&](int i) { return std::abs(point.x() - PositionOf(Value(i))); };
  // Only horizontal distance counts. The current thumb wins when within half a thumb, so of
  // stacked thumbs the last one used is grabbed; otherwise the nearest within reach wins, a tie
  // going to the lower index.
  if (current >= 0 && distance(current) <= reach) return current;
  int best = -1;
  for (int i = 0; i < ThumbCount(); ++i)
    if (distance(i) <= reach && (best < 0 || distance(i) < distance(best))) best = i;
  return best;
}

std::optional<int> TSlider::KeyTarget(const QKeyEvent& event) const {
  const int value = Value(current);
  const bool shift = event.modifiers() & Qt::ShiftModifier;
  const bool control = event.modifiers() & Qt::ControlModifier;
  switch (event.key()) {
    case Qt::Key_PageUp:
      return value + BigStep();
    case Qt::Key_PageDown:
      return value - BigStep();
    case Qt::Key_End:
      return maximum;
    case Qt::Key_Home:
      return minimum;
    case Qt::Key_Left:
    case Qt::Key_Up:
      return control ? minimum : value - (shift ? BigStep() : 1);
    case Qt::Key_Right:
    case Qt::Key_Down:
      return control ? maximum : value + (shift ? BigStep() : 1);
    default:
      return std::nullopt;
  }
}

void TSlider::ClampAll() {
  // Clamps without handlers or the modified flag, in index order, so with crossing off each thumb
  // is limited by the already clamped one before it.
  for (int i = 0; i < ThumbCount(); ++i) thumbs[i].value = Limited(i, thumbs[i].value);
  Invalidate();
}

void TSlider::UpdateHeight() {
  updateGeometry();
  // Only the height follows the hint; the width stays as it is.
  resize(width(), sizeHint().height());
  Invalidate();
}
