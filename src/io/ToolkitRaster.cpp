/*
 * Copies float pixels into a toolkit 32-bit raster through FloatToByte, and back through the byte
 * scale table, one pixel at a time on the calling thread.
 */
#include "io/ToolkitRaster.h"

#include <new>

#include "io/CodecCommon.h"

QImage RasterOf(const THdrImage& image, TRect area, bool alpha) {
  QImage raster(area.Width(), area.Height(), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // A null raster is expected for an empty area, whose loops then run zero times; only a non-empty
  // area signals that memory ran out.
  if (raster.isNull() && !IsRectEmpty(area)) throw std::bad_alloc();
  for (int y = 0; y < area.Height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(raster.scanLine(y));
    const THdrPixel* row = image.Row(area.top + y) + area.left;
    for (int x = 0; x < area.Width(); ++x)
      line[x] = qRgba(FloatToByte(row[x].r), FloatToByte(row[x].g), FloatToByte(row[x].b),
                      alpha ? FloatToByte(row[x].a) : 255);
  }
  return raster;
}

void ReadRaster(const QImage& raster, bool alpha, THdrImage& image) {
  const float* scale = ByteScale();
  for (int y = 0; y < image.Height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(raster.constScanLine(y));
    THdrPixel* row = image.Row(y);
    for (int x = 0; x < image.Width(); ++x)
      row[x] = {scale[qBlue(line[x])], scale[qGreen(line[x])], scale[qRed(line[x])],
                alpha ? scale[qAlpha(line[x])] : 1};
  }
}
