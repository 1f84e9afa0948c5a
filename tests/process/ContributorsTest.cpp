/*
 * Checks the per-target lists of source positions and integer weights used for resampling.
 * MirrorPosition reflects positions that fall outside the source back inside it. TContributorLists
 * builds one list per target pixel from a kernel, its support and a scale, and WeightSum gives
 * each list's total. In every listed case the weights sum to 1000.
 */
#include <gtest/gtest.h>

#include <vector>

#include "process/Contributors.h"

namespace {

using TList = std::vector<std::pair<int, int>>;  // (position, weight)

// Flattens one target's list into (position, weight) pairs for direct comparison.
TList ListOf(const TContributorLists& lists, int target) {
  TList list;
  for (const TContributor& c : lists.Of(target)) list.emplace_back(c.position, c.weight);
  return list;
}

TEST(Contributors, MirrorPosition) {
  const struct {
    int position, size, expected;
  } cases[] = {
      {0, 6, 0}, {5, 6, 5}, {-1, 6, 1}, {-2, 6, 2}, {6, 6, 5}, {7, 6, 4},
      // A single reflection still outside the source is clamped.
      {-3, 2, 1}, {3, 2, 0}, {4, 2, 0}, {-1, 1, 0}, {1, 1, 0}, {-2, 1, 0},
  };
  // Examples from the cases: in size 6, -1 maps to 1 while 6 maps to 5 and 7 to 4. Sizes 1 and 2
  // show clamping after one reflection.
  for (const auto& c : cases)
    EXPECT_EQ(MirrorPosition(c.position, c.size), c.expected) << c.position << " of " << c.size;
}

TEST(Contributors, ListsOfEnlargingAndReducing) {
  const struct {
    const char* what;
    int targetSize, sourceSize;
    float scale;
    TKernel kernel;
    float support;
    int target;
    TList expected;
    int sum;
  } cases[] = {
      // Centre 0.5: the kernel reaches position -1, which reads 1.
      {"bicubic at the left edge", 11, 6, 2, BicubicKernel, 2, 1, {{1, -125}, {0, 625}, {1, 625}, {2, -125}}, 1000},
      // Centre 4.5: position 6 reads 5.
      {"bicubic at the right edge", 11, 6, 2, BicubicKernel, 2, 9, {{3, -125}, {4, 625}, {5, 625}, {5, -125}}, 1000},
      // 937.5 and 62.5 round to even.
      {"halves round to even", 17, 2, 16, BilinearKernel, 1, 1, {{0, 938}, {1, 62}}, 1000},
      {"halves round to even", 17, 2, 16, BilinearKernel, 1, 3, {{0, 812}, {1, 188}}, 1000},
      // Lanczos values near the whole distances round to 0 and are left out.
      {"lanczos on a source pixel", 3, 2, 2, LanczosKernel, 3, 0, {{0, 1000}}, 1000},
      // Reducing by 2 widens the triangle to 2 source pixels each way at half the height.
      {"bilinear reduced", 3, 5, 0.5f, BilinearKernel, 1, 1, {{1, 250}, {2, 500}, {3, 250}}, 1000},
      {"bilinear reduced at the edge", 3, 5, 0.5f, BilinearKernel, 1, 0, {{1, 250}, {0, 500}, {1, 250}}, 1000},
  };
  for (const auto& c : cases) {
    // The arguments are the target size, source size, scale, kernel and support, in that order.
    const TContributorLists lists(c.targetSize, c.sourceSize, c.scale, c.kernel, c.support);
    EXPECT_EQ(ListOf(lists, c.target), c.expected) << c.what;
    EXPECT_EQ(lists.WeightSum(c.target), c.sum) << c.what;
  }
}

TEST(Contributors, ShortSourcesStayInside) {
  for (int sourceSize : {1, 2})
    for (auto [kernel, support] : {std::pair{TKernel(BilinearKernel), 1.0f}, {LanczosKernel, 3.0f}})
      for (int targetSize : {1, 2, 3, 7}) {
        // The scale lines up the end pixels, (target - 1) / (source - 1), except when either size
        // is 1, where the plain ratio avoids dividing by zero.
        const float scale = targetSize == 1 || sourceSize == 1 ? float(targetSize) / sourceSize
                                                               : float(targetSize - 1) / (sourceSize - 1);
        const TContributorLists lists(targetSize, sourceSize, scale, kernel, support);
        for (int i = 0; i < targetSize; ++i) {
          // Every list must be non-empty and in range, even when Lanczos support 3 reaches far
          // beyond a 1- or 2-pixel source.
          EXPECT_FALSE(lists.Of(i).empty());
          for (const TContributor& c : lists.Of(i)) {
            EXPECT_GE(c.position, 0);
            EXPECT_LT(c.position, sourceSize);
          }
        }
      }
}

TEST(Contributors, ReportsEachList) {
  std::vector<int> reported;
  // The callback must receive each target index once, in order.
  const TContributorLists lists(4, 9, 0.375f, BellKernel, 1.5f, [&](int i) { reported.push_back(i); });
  EXPECT_EQ(reported, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
