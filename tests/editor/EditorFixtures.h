#pragma once
// Views and pages of a known size with pictures of known pixels, painted offscreen.

#include <QApplication>
#include <QImage>

#include "editor/HdrImgBox.h"
#include "support/TestImages.h"

// Shows the view at the given size and lets it paint.
inline void ShowSized(QWidget& widget, int width, int height) {
  widget.resize(width, height);
  widget.show();
  QApplication::processEvents();
}

// The view as it is on screen.
inline QImage Grabbed(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }
