#pragma once
// The program's own look: a dark base, light text and an orange highlight, their shades, and
// sizes given for a 96-dpi screen. The controls draw themselves with these.

#include <QColor>
#include <QString>

class QApplication;

inline const QColor BaseColor(106, 103, 103);
inline const QColor TextColor(243, 240, 240);
inline const QColor HighlightColor(206, 125, 18);

// colour moved towards white by fraction (0..1), or towards black for a negative fraction.
QColor Shade(const QColor& colour, double fraction);
// a mixed into b: amount 0 gives b, 1 gives a.
QColor Mix(const QColor& a, const QColor& b, double amount);

// A size for a 96-dpi screen in pixels of the screen in use.
int Scaled(int size);
double ScreenScale();

// Thin scroll bars in the dark look, as a style sheet: a rounded handle, no arrow buttons.
QString ScrollBarStyle();

// The same look for the toolkit's own widgets: pop-up menus, message boxes, the colour dialog.
void ApplyDarkLook(QApplication& application);
