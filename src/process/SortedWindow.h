#pragma once
// The weighted median of a window that slides along a line, without a histogram: the window's
// positions stay sorted by bin, then by position, so a median walks the window alone. The
// weights of one bin add up in position order and the bins' sums upwards in double, just as
// TCountData adds them, so both give the same float.

#include <cstdint>
#include <vector>

class TSortedWindow {
 public:
  // Holds positions first..last; bins[p] is the bin of position p, -1 when not counted.
  void Start(const std::int16_t* bins, int first, int last);
  // Drops the window's first position and takes the one after its last.
  void Slide(const std::int16_t* bins);

  // The median bin over the window's positions, weights[p - First()] weighing position p;
  // false when nothing counted (uncounted bins and NaN weights are left out).
  bool MedianBin(const std::int16_t* bins, const float* weights, int& median);
  int First() const { return first; }

 private:
  int first = 0, size = 0;
  std::vector<int> order;  // positions
  std::vector<std::int16_t> groupBins;
  std::vector<double> runningSums;  // the total after each bin
};
