/*
 * Builds each target pixel's taps as a run in the flat items vector, with starts bounding each run
 * and sums keeping its weight total for later normalising.
 */
#include "process/Contributors.h"

#include <algorithm>
#include <cmath>

int MirrorPosition(int position, int size) {
  if (position < 0) position = -position;
  else if (position >= size) position = 2 * size - position - 1;
  // A source shorter than the kernel's reach can reflect past its other edge: clamp there.
  return std::clamp(position, 0, size - 1);
}

TContributorLists::TContributorLists(int targetSize, int sourceSize, float scale, TKernel kernel, float support,
                                     const std::function<void(int)>& onList) {
  const bool reduce = scale < 1;
  const float reach = reduce ? support / scale : support;
  starts.reserve(targetSize + 1);
  sums.reserve(targetSize);
  items.reserve(std::size_t(targetSize) * (2 * std::size_t(std::ceil(reach)) + 3));
  starts.push_back(0);
  for (int i = 0; i < targetSize; ++i) {
    const float centre = float(i) / scale;
    // Scale 0.5 with support 2 gives reach 4, so target 3, centred at source 6, tries taps 2
    // through 10.
    const int first = int(std::floor(centre - reach)), last = int(std::ceil(centre + reach));
    int sum = 0;
    for (int j = first; j <= last; ++j) {
      const float distance = centre - float(j);
      // When reducing, the kernel is stretched by 1 / scale and its height cut by scale, which
      // keeps its area and so the list's weight total.
      const float value = reduce ? kernel(distance * scale) * scale * 1000 : kernel(distance) * 1000;
      const auto weight = static_cast<std::int16_t>(std::lrint(value));
      if (weight == 0) continue;
      items.push_back({MirrorPosition(j, sourceSize), weight});
      sum += weight;
    }
    starts.push_back(int(items.size()));
    sums.push_back(sum);
    if (onList) onList(i);
  }
}
