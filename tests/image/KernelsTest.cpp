/*
 * Checks each resampling kernel, a function from a distance t to a weight, against values worked
 * out by hand at the centre, inside and on the branch limits, and checks the Lanczos window's
 * small offset from zero at whole distances.
 */
#include <gtest/gtest.h>

#include "image/Kernels.h"

namespace {

// One case holds a name for the failure message, the kernel, the distance and the expected weight;
// for example Hermite at 0.25 gives 2 × 0.25³ − 3 × 0.25² + 1 = 0.84375.
struct TKernelCase {
  const char* name;
  TKernel kernel;
  float t, expected;
};

// Values worked out by hand from each formula, at the centre, inside and on the branch limits.
const TKernelCase KernelCases[] = {
    {"Box", BoxKernel, 0, 1},
    {"Box", BoxKernel, 0.5f, 1},
    {"Box", BoxKernel, -0.5f, 0},
    {"Box", BoxKernel, 0.51f, 0},
    {"Bilinear", BilinearKernel, -0.25f, 0.75f},
    {"Bilinear", BilinearKernel, 1, 0},
    {"Hermite", HermiteKernel, 0.25f, 0.84375f},
    {"Hermite", HermiteKernel, 0.5f, 0.5f},
    {"Hermite", HermiteKernel, 1, 0},
    {"Bell", BellKernel, 0, 0.75f},
    {"Bell", BellKernel, 0.5f, 0.5f},
    {"Bell", BellKernel, -1, 0.125f},
    {"Bell", BellKernel, 1.5f, 0},
    {"Bicubic", BicubicKernel, 0, 1},
    {"Bicubic", BicubicKernel, 0.5f, 0.625f},
    {"Bicubic", BicubicKernel, 1, 0},
    {"Bicubic", BicubicKernel, -1.5f, -0.125f},
    {"Bicubic", BicubicKernel, 2, 0},
    {"Spline", SplineKernel, 0, 2.0f / 3},
    {"Spline", SplineKernel, 1, 1.0f / 6},
    {"Spline", SplineKernel, 1.5f, 0.125f / 6},
    {"Spline", SplineKernel, 2, 0},
    {"Lagrange", LagrangeKernel, 0, 1},
    {"Lagrange", LagrangeKernel, 0.5f, 0.5625f},
    {"Lagrange", LagrangeKernel, 1, 0},
    {"Lagrange", LagrangeKernel, -1.5f, -0.0625f},
    {"Mitchell", MitchellKernel, 0, 8.0f / 9},
    {"Mitchell", MitchellKernel, 1, 1.0f / 18},
    {"Mitchell", MitchellKernel, 2, 0},
    {"Lanczos", LanczosKernel, 0, 1},
    {"Lanczos", LanczosKernel, 0.5f, 0.6104221f},
    {"Lanczos", LanczosKernel, -1.5f, -0.1411164f},
    {"Lanczos", LanczosKernel, 2.5f, 0.0304799f},
    {"Lanczos", LanczosKernel, 3, 0},
};

TEST(Kernels, FormulaValues) {
  // Each value must agree within 1e-6, tight enough to tell the branch limits apart, such as Box
  // giving 1 at 0.5 but 0 at 0.51 and at -0.5.
  for (const auto& c : KernelCases)
    EXPECT_NEAR(c.kernel(c.t), c.expected, 1e-6f) << c.name << " at " << c.t;
}

// The window constant 3.1416 is not pi, so the zero crossings miss the integers slightly.
TEST(Kernels, LanczosIsNotZeroAtWholeDistances) {
  // The expected residues are about -1.9e-6 at 1 and 1.0e-6 at 2, each checked to 1e-7.
  EXPECT_NE(LanczosKernel(1), 0.0f);
  EXPECT_NEAR(LanczosKernel(1), -0.0000019f, 0.0000001f);
  EXPECT_NEAR(LanczosKernel(2), 0.0000010f, 0.0000001f);
}

}  // namespace
