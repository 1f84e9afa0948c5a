#pragma once
// Which source pixels make each target pixel of one dimension of the resampler, with
// integer weights (thousandths of the kernel value).

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "image/Kernels.h"

struct TContributor {
  int position;
  std::int16_t weight;
};

// Positions before the start reflect without repeating the edge (-1 reads 1), positions past
// the end with it (size reads size - 1).
int MirrorPosition(int position, int size);

class TContributorLists {
 public:
  // One list per target pixel 0..targetSize - 1, for a source of sourceSize pixels at the
  // given scale factor (positive); the kernel reaches support pixels (positive, bounded) each
  // way, widened by 1 / scale when the scale is below 1. Weights that round to 0 are left out.
  // onList(i) is called after list i is made.
  TContributorLists(int targetSize, int sourceSize, float scale, TKernel kernel, float support,
                    const std::function<void(int)>& onList = {});

  std::span<const TContributor> Of(int target) const {
    return {items.data() + starts[target], items.data() + starts[target + 1]};
  }
  int WeightSum(int target) const { return sums[target]; }

 private:
  std::vector<TContributor> items;
  std::vector<int> starts, sums;
};
