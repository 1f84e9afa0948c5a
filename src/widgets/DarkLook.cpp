#include "widgets/DarkLook.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

int Channel(int value, int target, double fraction) { return int(std::lrint(value + (target - value) * fraction)); }

}  // namespace

QColor Shade(const QColor& colour, double fraction) {
  const int target = fraction < 0 ? 0 : 255;
  const double amount = std::fabs(fraction);
  return QColor(Channel(colour.red(), target, amount), Channel(colour.green(), target, amount),
                Channel(colour.blue(), target, amount), colour.alpha());
}

QColor Mix(const QColor& a, const QColor& b, double amount) {
  return QColor(Channel(b.red(), a.red(), amount), Channel(b.green(), a.green(), amount),
                Channel(b.blue(), a.blue(), amount));
}

double ScreenScale() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInch() : 96;
  return dpi > 96 ? dpi / 96 : 1;
}

int Scaled(int size) { return int(std::lrint(size * ScreenScale())); }
