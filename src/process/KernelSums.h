#pragma once
// Weighted sums of a pattern of neighbours over one rectangle row. Neighbours beyond the
// rectangle's sides repeat its border pixel; rows come from a TRowWindow.

#include <vector>

#include "process/RowWindow.h"
#include "image/Vec4.h"

// A neighbour at (dx, dy) from the pixel, with its weight.
struct TTap {
  int dx, dy;
  float weight;
};

class TKernelSums {
 public:
  // Sums add the taps in the order given.
  TKernelSums(std::vector<TTap> taps, int width);

  // The sums for every pixel of the window's current row (all four lanes).
  const TVec4* Sum(const TRowWindow& window);
  // How far the taps reach up and down.
  int RadiusY() const { return radiusY; }

 private:
  // A tap resolved for the current row: pixel x reads row[x + offset].
  struct TSource {
    const THdrPixel* row;
    int offset;
    float weight;
  };

  void Accumulate(int from, int to);

  std::vector<TTap> taps;
  int width, radiusX = 0, radiusY = 0;
  std::vector<TSource> sources;
  std::vector<TVec4> sums;
};
