#pragma once
// A ring of row copies: lets a filter overwrite rows in place while still reading their
// unfiltered values. Position 0 is the oldest copy, Count() - 1 the newest.

#include <memory>
#include <vector>

#include "image/Pixel.h"

class TBufferList {
 public:
  explicit TBufferList(int rowPixels) : rowPixels(rowPixels) {}

  // count buffers holding copies of row, except the first, which the first Push overwrites.
  void Fill(const THdrPixel* row, int count);
  // Copies row into buffer index.
  void Put(int index, const THdrPixel* row);
  // Moves the oldest buffer to the end and copies row into it.
  void Push(const THdrPixel* row);

  const THdrPixel* Row(int index) const { return buffers[index].get(); }
  int Count() const { return int(buffers.size()); }

 private:
  int rowPixels;
  std::vector<std::unique_ptr<THdrPixel[]>> buffers;
};
