/*
 * Colour arithmetic, dpi scaling, and the palette and style sheet of the dark look. Shade and Mix
 * share Channel, a rounded straight step between two channel values. The scroll bar style and the
 * palette derive every shade they use from BaseColor, TextColor and HighlightColor.
 */
#include "widgets/DarkLook.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QStyleFactory>
#include <cmath>

namespace {

// Moves value towards target by fraction and rounds to the nearest integer: value 100, target 255
// and fraction 0.2 give 100 + 155 × 0.2 = 131.
int Channel(int value, int target, double fraction) { return int(std::lrint(value + (target - value) * fraction)); }

}  // namespace

QColor Shade(const QColor& colour, double fraction) {
  // A negative fraction darkens and a positive one lightens, and the alpha is kept:
  // Shade(BaseColor, -0.3) takes red 106 to 106 × 0.7 ≈ 74.
  const int target = fraction < 0 ? 0 : 255;
  const double amount = std::fabs(fraction);
  return QColor(Channel(colour.red(), target, amount), Channel(colour.green(), target, amount),
                Channel(colour.blue(), target, amount), colour.alpha());
}

QColor Mix(const QColor& a, const QColor& b, double amount) {
  // Each channel starts at b and moves towards a, and the result is opaque whatever the alpha of
  // either input.
  return QColor(Channel(b.red(), a.red(), amount), Channel(b.green(), a.green(), amount),
                Channel(b.blue(), a.blue(), amount));
}

double ScreenScale() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInch() : 96;
  // Only screens above 96 dpi scale up: 144 dpi gives 1.5, while a lower dpi or no screen at all
  // gives 1.
  return dpi > 96 ? dpi / 96 : 1;
}

// Scaled(12) gives 18 on a 144-dpi screen.
int Scaled(int size) { return int(std::lrint(size * ScreenScale())); }

// On a background darker than the base, so they read as a groove.
QString ScrollBarStyle() {
  const QString background = Shade(BaseColor, -0.3).name(), handle = Shade(BaseColor, 0.25).name();
  // %2 serves both thickness rules and %6 both minimum handle lengths, so each pair follows one
  // scaled value.
  return QString("QScrollBar { background: %1; border: none; }"
                 "QScrollBar:horizontal { height: %2px; } QScrollBar:vertical { width: %2px; }"
                 "QScrollBar::handle { background: %3; border-radius: %4px; margin: %5px; }"
                 "QScrollBar::handle:horizontal { min-width: %6px; } QScrollBar::handle:vertical { min-height: %6px; }"
                 "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %7; }"
                 "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
                 "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
      .arg(background)
      .arg(Scaled(12))
      .arg(handle)
      .arg(Scaled(3))
      .arg(Scaled(2))
      .arg(Scaled(24))
      .arg(HighlightColor.name());
}

void ApplyDarkLook(QApplication& application) {
  // Fusion paints with the application palette, so the roles set below colour the toolkit's own
  // widgets.
  application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QPalette palette;
  palette.setColor(QPalette::Window, BaseColor);
  palette.setColor(QPalette::WindowText, TextColor);
  palette.setColor(QPalette::Base, Shade(BaseColor, -0.3));
  palette.setColor(QPalette::AlternateBase, Shade(BaseColor, -0.2));
  palette.setColor(QPalette::Text, TextColor);
  palette.setColor(QPalette::Button, Shade(BaseColor, 0.05));
  palette.setColor(QPalette::ButtonText, TextColor);
  palette.setColor(QPalette::BrightText, Qt::white);
  palette.setColor(QPalette::Highlight, HighlightColor);
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::ToolTipBase, Shade(BaseColor, -0.45));
  palette.setColor(QPalette::ToolTipText, TextColor);
  palette.setColor(QPalette::PlaceholderText, Mix(TextColor, BaseColor, 0.5));
  palette.setColor(QPalette::Light, Shade(BaseColor, 0.2));
  palette.setColor(QPalette::Midlight, Shade(BaseColor, 0.1));
  palette.setColor(QPalette::Mid, Shade(BaseColor, -0.2));
  palette.setColor(QPalette::Dark, Shade(BaseColor, -0.4));
  palette.setColor(QPalette::Shadow, Shade(BaseColor, -0.7));
  // Disabled text lies 40% of the way from the base to the text colour: red 106 + 137 × 0.4 ≈ 161.
  const QColor disabled = Mix(TextColor, BaseColor, 0.4);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, disabled);
  application.setPalette(palette);
}
