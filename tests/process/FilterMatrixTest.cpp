/*
 * Checks TFilterMatrix and its builders. The matrix is a grid of float weights indexed by column
 * and row, and the builders fill it with box, soften, Gaussian or unsharp kernels from a
 * horizontal radius, a vertical radius, an exponent and a centre or unsharp factor. A vertical
 * radius of 0 gives a single row, which the filters use as a one-dimensional kernel. Total is the
 * divisor a filter applies. For the box, soften and Gaussian kernels here it equals the sum of the
 * weights, but the unsharp builder derives its centre weight from the negative outer weights.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "image/Pixel.h"
#include "process/FilterMatrix.h"

namespace {

// Flattens row by row, so weight (col, row) lands at index row * Width + col.
std::vector<float> Weights(const TFilterMatrix& m) {
  std::vector<float> weights;
  for (int row = 0; row < m.Height(); ++row)
    for (int col = 0; col < m.Width(); ++col) weights.push_back(m.GetWeight(col, row));
  return weights;
}

TEST(FilterMatrix, StartsEmptyAndIndexesRowByRow) {
  TFilterMatrix m(5, 3);
  EXPECT_EQ(m.HalfWidth(), 2);
  EXPECT_EQ(m.HalfHeight(), 1);
  // A matrix whose weights are all zero still reports a Total of 1, not its zero sum.
  EXPECT_EQ(m.Total(), 1);
  EXPECT_EQ(m.SumOfWeights(), 0);
  m.SetWeight(4, 1, 2.5f);
  m.SetWeight(0, 2, 1);
  EXPECT_EQ(Weights(m)[1 * 5 + 4], 2.5f);
  EXPECT_EQ(m.SumOfWeights(), 3.5f);
}

TEST(FilterMatrix, RadiusOneRowsOfEveryBuilder) {
  const float centre = 0.5f, amount = 0.5f;
  // With 0.5 for both inputs, the factors are 7 and 1.73. The Gaussian row is then {1, 14, 1} with
  // Total 16, and the unsharp row is {-1, 5.19, -1} with Total 3.19.
  const float centreFactor = 12 * centre + 1, unsharpFactor = 1.23f + amount;
  struct Case {
    const char* name;
    TFilterMatrix matrix;
    std::vector<float> weights;
    float total;
  };
  const Case cases[] = {
      {"box", CreateBoxMatrix(1, 0), {1, 1, 1}, 3},
      {"soften", CreateSoftenMatrix(1, 0, KernelExponent, centreFactor), {0, centreFactor, 0}, centreFactor},
      {"gaussian", CreateGaussianMatrix(1, 0, KernelExponent, centreFactor), {1, 2 * centreFactor, 1},
       2 * centreFactor + 2},
      {"unsharp", CreateUnsharpMatrix(1, 0, KernelExponent, unsharpFactor), {-1, 3 * unsharpFactor, -1},
       3 * unsharpFactor - 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.matrix.Height(), 1) << c.name;
    EXPECT_EQ(Weights(c.matrix), c.weights) << c.name;
    EXPECT_FLOAT_EQ(c.matrix.Total(), c.total) << c.name;
  }
}

TEST(FilterMatrix, RadiiRoundUp) {
  struct Case {
    float radius;
    int columns;
  };
  // Width is 2 * ceil(radius) + 1: 0.1 and 1 give 3, 1.01 rounds up to 2 for 5, and 2.5 gives 7.
  // Zero and negative radii give a single column.
  for (const Case& c : {Case{0.1f, 3}, {1, 3}, {1.01f, 5}, {2.5f, 7}, {0, 1}, {-3, 1}})
    EXPECT_EQ(CreateBoxMatrix(c.radius, 0).Width(), c.columns) << c.radius;
  // The vertical radius 0.5 rounds up to 1, which gives 3 rows.
  EXPECT_EQ(CreateGaussianMatrix(2, 0.5f, KernelExponent, 1).Height(), 3);
}

TEST(FilterMatrix, KernelRadiusIsDefinedForAnyFloat) {
  EXPECT_EQ(KernelRadius(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(KernelRadius(-std::numeric_limits<float>::infinity()), 0);
  // Infinity and huge values are capped at 32767. 32766.5 rounds up to the same cap, and NaN and
  // -infinity both give 0.
  EXPECT_EQ(KernelRadius(std::numeric_limits<float>::infinity()), 32767);
  EXPECT_EQ(KernelRadius(1e30f), 32767);
  EXPECT_EQ(KernelRadius(32766.5f), 32767);
}

TEST(FilterMatrix, GaussianWeightsFallWithDistanceInsideTheDisc) {
  // Radius 3 along a row: (3 - |d|)^1.69 + 1.
  const TFilterMatrix row = CreateGaussianMatrix(3, 0, KernelExponent, 1);
  const float expected[] = {1, 2, 4.2265670f, 7.4022838f, 4.2265670f, 2, 1};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(row.GetWeight(i, 0), expected[i]) << i;

  // A 5 x 5 disc of radius 2: corners lie beyond it, the edge middles on it.
  const TFilterMatrix disc = CreateGaussianMatrix(2, 2, KernelExponent, 1);
  // Corner (0, 0) is 2√2 ≈ 2.83 from the centre, beyond radius 2, so its weight is 0. The edge
  // middle (2, 0) lies at distance 2, which gives 0^1.69 + 1 = 1.
  EXPECT_EQ(disc.GetWeight(0, 0), 0);
  EXPECT_EQ(disc.GetWeight(4, 4), 0);
  EXPECT_EQ(disc.GetWeight(2, 0), 1);
  EXPECT_EQ(disc.GetWeight(0, 2), 1);
  EXPECT_FLOAT_EQ(disc.GetWeight(1, 1), 1.4050228f);  // (2 - sqrt 2)^1.69 + 1
  EXPECT_FLOAT_EQ(disc.GetWeight(2, 2), 4.2265670f);
  EXPECT_EQ(disc.Total(), disc.SumOfWeights());
}

TEST(FilterMatrix, SoftenDiscKeepsOnlyItsCentreAtRadiusOne) {
  const TFilterMatrix m = CreateSoftenMatrix(1, 1, KernelExponent, 7);
  // Only the centre keeps a weight: the factor 7. All eight neighbours are 0.
  EXPECT_EQ(Weights(m), (std::vector<float>{0, 0, 0, 0, 7, 0, 0, 0, 0}));
  EXPECT_EQ(m.Total(), 7);
}

TEST(FilterMatrix, UnsharpCentreBalancesTheNegativeWeights) {
  const float factor = 1.23f + 0.2f;
  const TFilterMatrix m = CreateUnsharpMatrix(2, 1, KernelExponent, factor);
  float outer = 0;
  for (int row = 0; row < m.Height(); ++row)
    for (int col = 0; col < m.Width(); ++col)
      if (col != 2 || row != 1) outer += m.GetWeight(col, row);
  // before is the sum of every negative weight: the outer weights plus the centre's own weight
  // from before it was replaced, -(2^exponent + 1).
  const float before = outer + -(Power(2, KernelExponent) + 1);
  // The centre becomes -(before + 1) * factor. On a radius-1 row, before = -1 - 2 - 1 = -4, so the
  // centre is 3 * factor, which matches the unsharp row in the radius-one test.
  EXPECT_FLOAT_EQ(m.GetWeight(2, 1), -(before + 1) * factor);
  EXPECT_FLOAT_EQ(m.Total(), outer + m.GetWeight(2, 1));
}

}  // namespace
