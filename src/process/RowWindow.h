#pragma once
// The rows an in-place neighbourhood filter reads around its current row y of a rectangle:
// rows y - radius .. y as copied before they were overwritten (rows above the rectangle
// repeat its top row), and the still unprocessed image rows below (limited to the last row;
// on the last row itself, its copy). Only the rectangle's columns are held or handed out.
//
// A window may cover one band of the rectangle's rows, so that bands run side by side: it
// copies the rows beyond its band that it will read when it is made, before any band writes.

#include <memory>
#include <vector>

#include "image/HdrImg.h"
#include "process/BufferList.h"
#include "process/ParallelRows.h"

class TRowWindow {
 public:
  // rect is clipped to the image and not empty; the window goes through rows bandTop..
  // bandBottom - 1 of it (all of them without a band).
  TRowWindow(THdrImage& image, const TRect& rect, int radius);
  TRowWindow(THdrImage& image, const TRect& rect, int radius, int bandTop, int bandBottom);

  // Takes row y's unprocessed copy; rows go from the top, one call each, before row y is
  // written. The caller may then overwrite row y.
  void Advance(int y);
  // The row at offset dy (-radius..radius) from the current row.
  const THdrPixel* Row(int dy) const;
  int Radius() const { return radius; }

 private:
  THdrImage& image;
  TRect rect;
  int radius, held, y, bandBottom;
  TBufferList buffers;
  std::vector<THdrPixel> below;  // rows bandBottom.. as they were, when another band has them
};

// Runs an in-place filter over rows first..last-1 (width pixels each) in bands on the worker
// threads: make(top, bottom) builds each band's state, windows included, on the calling thread
// before any band starts; then run(state, top, bottom) works each band.
template <class Make, class Run>
void ForEachWindowBand(int first, int last, int width, Make make, Run run, TSharedProgress& progress) {
  const int count = BandCount(first, last, width);
  std::vector<decltype(make(0, 0))> states;
  for (int i = 0; i < count; ++i)
    states.push_back(make(BandTop(first, last, count, i), BandTop(first, last, count, i + 1)));
  ParallelFor(
      count, [&](int i) { run(*states[std::size_t(i)], BandTop(first, last, count, i), BandTop(first, last, count, i + 1)); },
      [&] { progress.Report(); });
  progress.Report();
}
