#pragma once
// The shared drawing vocabulary of the controls: the colours of each state and the small marks
// (check, chevron, cross), so every control shows hover, pressed, checked and disabled alike.

#include <QColor>
#include <QRect>
#include <QRectF>

class QPainter;

enum TDrawState : int { dsNormal, dsHover, dsPressed, dsDisabled };
enum TChevron : int { chLeft, chRight, chUp, chDown };

// The face of a button or region; checked faces carry the highlight colour.
QColor FaceColor(TDrawState state, bool checked);
QColor CaptionColor(TDrawState state);
// Sunken fields: colour wells, slider tracks, the status bar.
QColor FieldColor();
QColor FrameColor();
// Laid over colourful areas (gradients, hue bars) of a disabled control.
QColor DisabledVeil();

TDrawState StateOf(bool enabled, bool pressed, bool hover);

void DrawCheckMark(QPainter& painter, const QRect& box, const QColor& colour);
void DrawChevron(QPainter& painter, const QRect& box, TChevron direction, const QColor& colour);
void DrawCross(QPainter& painter, const QRect& box, const QColor& colour);
// A one-pixel frame just inside the rectangle, as thick as a whole number of device pixels and
// lying on device pixels at any scale factor.
void DrawFrame(QPainter& painter, const QRect& box, const QColor& colour);
// A logical rectangle with its edges moved to the nearest device pixel boundaries.
QRectF OnDevicePixels(const QRect& box, qreal ratio);
