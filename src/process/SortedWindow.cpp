/*
 * Keeps a sliding window's positions ordered by bin, ties in position order, and finds their
 * weighted median bin by walking that order. Start fills the order by insertion, and Slide removes
 * the first position and inserts the next one. MedianBin needs Start first, with weights indexed
 * from First().
 */
#include "process/SortedWindow.h"

#include <cmath>

void TSortedWindow::Start(const std::int16_t* bins, int first, int last) {
  this->first = first;
  size = last - first + 1;
  order.resize(size);
  groupBins.resize(size);
  runningSums.resize(size);
  for (int p = first, held = 0; p <= last; ++p, ++held) {
    int i = held;
    // Only strictly larger bins shift, so equal bins stay in position order.
    for (; i > 0 && bins[order[i - 1]] > bins[p]; --i) order[i] = order[i - 1];
    order[i] = p;
  }
}

void TSortedWindow::Slide(const std::int16_t* bins) {
  const int entering = first + size;
  int i = 0;
  while (order[i] != first) ++i;
  for (; i < size - 1; ++i) order[i] = order[i + 1];
  // Beyond every position held, the entering one goes after all of its bin.
  for (i = size - 1; i > 0 && bins[order[i - 1]] > bins[entering]; --i) order[i] = order[i - 1];
  order[i] = entering;
  ++first;
}

bool TSortedWindow::MedianBin(const std::int16_t* bins, const float* weights, int& median) {
  // A bin's sum grows in a register and joins the total, in double, as the next bin begins.
  const int* sorted = order.data();
  double* running = runningSums.data();
  std::int16_t* groupBin = groupBins.data();
  int groups = 0, lastBin = -1;
  float binSum = 0;
  double total = 0;
  for (int i = 0; i < size; ++i) {
    const int p = sorted[i], bin = bins[p];
    const float weight = weights[p - first];
    if (bin < 0 || std::isnan(weight)) continue;
    if (bin != lastBin) {
      if (groups > 0) running[groups - 1] = total += binSum;
      groupBin[groups++] = std::int16_t(bin);
      binSum = 0.0f;
      lastBin = bin;
    }
    binSum += weight;
  }
  if (groups == 0) return false;
  running[groups - 1] = total += binSum;
  const double half = total / 2;
  int g = 0;
  while (g < groups - 1 && !(running[g] >= half)) ++g;
  median = groupBin[g];
  return true;
}
