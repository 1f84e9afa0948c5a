#pragma once
// The rows an in-place neighbourhood filter reads around its current row y of a rectangle:
// rows y - radius .. y as copied before they were overwritten (rows above the rectangle
// repeat its top row), and the still unprocessed image rows below (limited to the last row;
// on the last row itself, its copy). Only the rectangle's columns are held or handed out.

#include "image/HdrImg.h"
#include "process/BufferList.h"

class TRowWindow {
 public:
  // rect is clipped to the image and not empty.
  TRowWindow(THdrImage& image, const TRect& rect, int radius);

  // Takes row y's unprocessed copy; rows go from the top, one call each, before row y is
  // written. The caller may then overwrite row y.
  void Advance(int y);
  // The row at offset dy (-radius..radius) from the current row.
  const THdrPixel* Row(int dy) const;
  int Radius() const { return radius; }

 private:
  THdrImage& image;
  TRect rect;
  int radius, held, y;
  TBufferList buffers;
};
