/*
 * Row buffers live as owned arrays in a vector; Push recycles the oldest array instead of
 * allocating.
 */
#include "process/BufferList.h"

#include <algorithm>

void TBufferList::Fill(const THdrPixel* row, int count) {
  buffers.clear();
  for (int i = 0; i < count; ++i) {
    buffers.push_back(std::make_unique_for_overwrite<THdrPixel[]>(rowPixels));
    // Buffer 0 is left unset; the first Push rotates it last and fills it.
    if (i > 0) std::copy_n(row, rowPixels, buffers.back().get());
  }
}

void TBufferList::Push(const THdrPixel* row) {
  std::rotate(buffers.begin(), buffers.begin() + 1, buffers.end());
  std::copy_n(row, rowPixels, buffers.back().get());
}

void TBufferList::Put(int index, const THdrPixel* row) { std::copy_n(row, rowPixels, buffers[index].get()); }
