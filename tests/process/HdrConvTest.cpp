/*
 * Checks the convolution filters on THdrImage. ConvolveRows, ConvolveColumns and Convolve2D are
 * single passes. The fast forms run a one-row matrix across rows and then down columns, and the
 * full forms run one 2D matrix. MicroDetails pushes each colour value away from a cross-shaped
 * mean, either linearly or in logarithms. Reference functions here restate each operation from the
 * matrix weights on a copy of the image, with neighbours clamped to the rectangle. FirstDifference
 * returns an empty string when two images match. Further tests cover the 0..1 limit, unchanged
 * alpha and outside pixels, parameters that ask for nothing, non-finite input and progress
 * reporting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ProgressLog.h"
#include "process/HdrConv.h"
#include "support/TestImages.h"

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// Values around and beyond 0..1, alpha varying too.
void FillVaried(THdrImage& image, int width, int height) {
  image.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.Row(y)[x] = Px(0.6f + 0.7f * std::sin(x * 1.3f + y * 0.4f), float((x * 5 + y * 3) % 11) / 10,
                           0.5f + 0.5f * std::cos(x * 0.7f - y * 1.1f), float((x + y) % 4) / 3);
}

// Poison outside rect: a filter that read those pixels would spread NaN inside.
void PoisonOutside(THdrImage& image, const TRect& rect) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (!PtInRect(rect, TPoint{x, y})) image.Row(y)[x] = Px(NaN, NaN, NaN, 0.25f);
}

// The definition, out of place: every weight in kernel order (rows outer, columns inner),
// neighbours clamped to the rectangle. A transposed one-row matrix runs down the columns.
void ReferenceConvolve(THdrImage& image, const TFilterMatrix& m, TRect rect, bool transposed = false) {
  // ClipToBounds trims rect to the image and returns false when nothing is left, so an empty or
  // outside rectangle leaves the image as it was.
  if (!image.ClipToBounds(rect)) return;
  THdrImage original;
  // Neighbours are read from this copy, so a pixel already written in this pass never feeds a
  // later one.
  original.Assign(&image);
  // A transposed pass uses the matrix's single row vertically: no horizontal reach, and a vertical
  // reach of the half width.
  const int rx = transposed ? 0 : m.HalfWidth(), ry = transposed ? m.HalfWidth() : m.HalfHeight();
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      float sum[3] = {0, 0, 0};
      for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx) {
          const float w = transposed ? m.GetWeight(dy + ry, 0) : m.GetWeight(dx + rx, dy + ry);
          // Neighbours are clamped into the rectangle, not the image, so pixels outside it are
          // never read. When the kernel is wider than the rectangle, a border pixel is counted
          // several times.
          const THdrPixel& p = original.Row(std::clamp(y + dy, rect.top, rect.bottom - 1))[std::clamp(
              x + dx, rect.left, rect.right - 1)];
          sum[0] += p.b * w;
          sum[1] += p.g * w;
          sum[2] += p.r * w;
        }
      THdrPixel& p = image.Row(y)[x];
      // Only the three colour channels are divided by Total and clamped to 0..1; alpha keeps its
      // copied value.
      p.b = Clamp01(sum[0] / m.Total());
      p.g = Clamp01(sum[1] / m.Total());
      p.r = Clamp01(sum[2] / m.Total());
    }
}

void ReferenceRowsThenColumns(THdrImage& image, const TFilterMatrix& m, TRect rect) {
  // The column pass reads the output of the row pass, not the original image.
  ReferenceConvolve(image, m, rect);
  ReferenceConvolve(image, m, rect, true);
}

// The cross-shaped mean of one channel at (x, y) of original, by the definition.
float ReferenceCrossMean(const THdrImage& original, const TFilterMatrix& m, const TRect& rect, int x, int y,
                         int channel) {
  auto value = [&](int px, int py) {
    const THdrPixel& p = original.Row(std::clamp(py, rect.top, rect.bottom - 1))[std::clamp(px, rect.left,
                                                                                             rect.right - 1)];
    return channel == 0 ? p.b : channel == 1 ? p.g : p.r;
  };
  // Only the first row of weights is used, in both directions. On a uniform area each direction
  // sums to value * Total, so dividing by 2 * Total returns that value.
  const int r = m.HalfWidth();
  float horizontal = 0, vertical = 0;
  for (int d = -r; d <= r; ++d) horizontal += m.GetWeight(d + r, 0) * value(x + d, y);
  for (int d = -r; d <= r; ++d) vertical += m.GetWeight(d + r, 0) * value(x, y + d);
  return (horizontal + vertical) / (2 * m.Total());
}

// Combine gets the pixel's own value and the cross mean of the untouched original. Its result is
// clamped to 0..1 for each colour channel, and alpha is not touched.
template <class Combine>
void ReferenceCombine(THdrImage& image, const TFilterMatrix& m, const TRect& rect, Combine c) {
  THdrImage original;
  original.Assign(&image);
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      THdrPixel& p = image.Row(y)[x];
      float* channels[3] = {&p.b, &p.g, &p.r};
      for (int ch = 0; ch < 3; ++ch)
        *channels[ch] = Clamp01(c(*channels[ch], ReferenceCrossMean(original, m, rect, x, y, ch)));
    }
}

using TFilter = std::function<void(THdrImage&, TRect)>;

struct TNamedFilter {
  const char* name;
  TFilter apply;
};

// Every filter form with modest parameters.
const std::vector<TNamedFilter>& EveryFilter() {
  // Built on the first call and shared by the tests below. Every radius is 2 or less.
  static const std::vector<TNamedFilter> filters = {
      {"BlurFast", [](THdrImage& i, TRect r) { BlurFast(i, r, 2); }},
      {"BlurFull", [](THdrImage& i, TRect r) { BlurFull(i, r, 2, 1); }},
      {"SoftenFast", [](THdrImage& i, TRect r) { SoftenFast(i, r, 2, 0.3f); }},
      {"SoftenFull", [](THdrImage& i, TRect r) { SoftenFull(i, r, 2, 2, 0.3f); }},
      {"GaussianBlurFast", [](THdrImage& i, TRect r) { GaussianBlurFast(i, r, 2, 0.3f); }},
      {"GaussianBlurFull", [](THdrImage& i, TRect r) { GaussianBlurFull(i, r, 1, 2, 0.3f); }},
      {"UnsharpMaskFast", [](THdrImage& i, TRect r) { UnsharpMaskFast(i, r, 2, 0.4f); }},
      {"UnsharpMaskFull", [](THdrImage& i, TRect r) { UnsharpMaskFull(i, r, 2, 2, 0.4f); }},
      {"MicroDetails", [](THdrImage& i, TRect r) { MicroDetails(i, false, r, 2, 0.5f); }},
      {"MicroDetails log", [](THdrImage& i, TRect r) { MicroDetails(i, true, r, 2, 0.5f); }},
  };
  return filters;
}

TEST(HdrConv, PassesFollowTheDefinitionInsideTheRectangleOnly) {
  // The rectangle covers columns 2 to 8 and rows 1 to 6 of the 11 x 9 image, so poisoned pixels
  // lie on every side of it.
  const TRect rect{2, 1, 9, 7};
  struct Case {
    const char* name;
    std::function<void(THdrImage&, const TFilterMatrix&, TRect)> pass;
    TFilterMatrix matrix;
    bool transposed;
  };
  // Box radius 9 spans 19 pixels and Gaussian radius 8 spans 17, more than the rectangle's 7
  // columns and 6 rows. Clamped border pixels therefore enter each sum many times.
  const Case cases[] = {
      {"rows", ConvolveRows, CreateGaussianMatrix(2, 0, KernelExponent, 3), false},
      {"rows, wider than the rectangle", ConvolveRows, CreateBoxMatrix(9, 0), false},
      {"columns", ConvolveColumns, CreateUnsharpMatrix(2, 0, KernelExponent, 1.5f), true},
      {"columns, taller than the rectangle", ConvolveColumns, CreateGaussianMatrix(8, 0, KernelExponent, 1), true},
      {"2D", Convolve2D, CreateSoftenMatrix(2, 1, KernelExponent, 2), false},
      {"2D box", Convolve2D, CreateBoxMatrix(1, 3), false},
      {"2D unsharp", Convolve2D, CreateUnsharpMatrix(2, 2, KernelExponent, 1.6f), false},
  };
  for (const Case& c : cases) {
    THdrImage image, expected;
    FillVaried(image, 11, 9);
    PoisonOutside(image, rect);
    expected.Assign(&image);
    c.pass(image, c.matrix, rect);
    ReferenceConvolve(expected, c.matrix, rect, c.transposed);
    EXPECT_EQ(FirstDifference(image, expected), "") << c.name;
  }
}

TEST(HdrConv, PassesIgnoreMatricesOfTheWrongShape) {
  THdrImage image, before;
  FillVaried(image, 6, 5);
  before.Assign(&image);
  // CreateBoxMatrix(1, 1) has three rows, but the row and column passes take only a single-row
  // matrix. Convolve2D likewise refuses a matrix of width 0.
  ConvolveRows(image, CreateBoxMatrix(1, 1), UnboundedRect);
  ConvolveColumns(image, CreateBoxMatrix(1, 1), UnboundedRect);
  Convolve2D(image, TFilterMatrix(0, 3), UnboundedRect);
  EXPECT_EQ(FirstDifference(image, before), "");
}

TEST(HdrConv, FastFormsAreRowsThenColumnsAndFullFormsOnePass) {
  const TRect rect{1, 1, 10, 8};
  // Radius 2.5 rounds up to 3 and radiusY 1.5 to 2, so the full forms use a 7 x 5 matrix.
  const float radius = 2.5f, radiusY = 1.5f, centre = 0.3f, amount = 0.7f;
  struct Case {
    const char* name;
    TFilter apply;
    TFilterMatrix matrix;
    bool fast;
  };
  // Centre 0.3 gives a factor of 12 * 0.3 + 1 = 4.6. Amount 0.7 gives an unsharp factor of 1.23 +
  // 0.7 = 1.93.
  const float c = 12 * centre + 1, u = 1.23f + amount;
  const Case cases[] = {
      {"BlurFast", [&](THdrImage& i, TRect r) { BlurFast(i, r, radius); }, CreateBoxMatrix(radius, 0), true},
      {"SoftenFast", [&](THdrImage& i, TRect r) { SoftenFast(i, r, radius, centre); },
       CreateSoftenMatrix(radius, 0, KernelExponent, c), true},
      {"GaussianBlurFast", [&](THdrImage& i, TRect r) { GaussianBlurFast(i, r, radius, centre); },
       CreateGaussianMatrix(radius, 0, KernelExponent, c), true},
      {"UnsharpMaskFast", [&](THdrImage& i, TRect r) { UnsharpMaskFast(i, r, radius, amount); },
       CreateUnsharpMatrix(radius, 0, KernelExponent, u), true},
      {"BlurFull", [&](THdrImage& i, TRect r) { BlurFull(i, r, radius, radiusY); }, CreateBoxMatrix(radius, radiusY),
       false},
      {"SoftenFull", [&](THdrImage& i, TRect r) { SoftenFull(i, r, radius, radiusY, centre); },
       CreateSoftenMatrix(radius, radiusY, KernelExponent, c), false},
      {"GaussianBlurFull", [&](THdrImage& i, TRect r) { GaussianBlurFull(i, r, radius, radiusY, centre); },
       CreateGaussianMatrix(radius, radiusY, KernelExponent, c), false},
      {"UnsharpMaskFull", [&](THdrImage& i, TRect r) { UnsharpMaskFull(i, r, radius, radiusY, amount); },
       CreateUnsharpMatrix(radius, radiusY, KernelExponent, u), false},
  };
  for (const Case& k : cases) {
    THdrImage image, expected;
    FillVaried(image, 12, 9);
    expected.Assign(&image);
    k.apply(image, rect);
    // A fast form builds its matrix from the horizontal radius alone and applies it in both
    // directions.
    if (k.fast) ReferenceRowsThenColumns(expected, k.matrix, rect);
    else ReferenceConvolve(expected, k.matrix, rect);
    EXPECT_EQ(FirstDifference(image, expected), "") << k.name;
  }
}

TEST(HdrConv, EveryFilterKeepsAUniformAreaUniformAndAlphaAsItWas) {
  const TRect rect{1, 2, 8, 7};
  for (const TNamedFilter& f : EveryFilter()) {
    THdrImage image;
    Fill(image, 9, 8, Px(0.6f, 0.25f, 0.9f, 0.5f));
    // This pixel lies outside the rectangle and has a different alpha, so any rewrite of alpha or
    // of outside pixels would show.
    image.Row(0)[0].a = 0.125f;
    THdrImage before;
    before.Assign(&image);
    f.apply(image, rect);
    // The weights divide out to 1 on a uniform area, and in MicroDetails each value equals its
    // mean. The colour must therefore hold, within float rounding.
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) {
        const THdrPixel& p = image.Row(y)[x];
        EXPECT_NEAR(p.b, 0.6f, 1e-6f) << f.name << " at " << x << ", " << y;
        EXPECT_NEAR(p.g, 0.25f, 1e-6f) << f.name << " at " << x << ", " << y;
        EXPECT_NEAR(p.r, 0.9f, 1e-6f) << f.name << " at " << x << ", " << y;
        EXPECT_EQ(p.a, 0.5f) << f.name;
      }
    // With false, the comparison covers the pixels outside the rectangle, which must keep their
    // values.
    EXPECT_EQ(FirstDifference(image, before, rect, false), "") << f.name;
  }
}

TEST(HdrConv, EveryFilterLimitsItsResultsToZeroToOne) {
  for (const TNamedFilter& f : EveryFilter()) {
    THdrImage image;
    // Blue 5, green -2 and red 1.5 lie beyond 0..1. A uniform area keeps them there under any
    // weighting, so the results come only from the final clamp.
    Fill(image, 6, 5, Px(5, -2, 1.5f));
    f.apply(image, UnboundedRect);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(image.Row(y)[x].b, 1) << f.name;
        EXPECT_EQ(image.Row(y)[x].g, 0) << f.name;
        EXPECT_EQ(image.Row(y)[x].r, 1) << f.name;
      }
  }
}

TEST(HdrConv, BorderPixelsStandInForMissingNeighbours) {
  // One row; the rectangle spans columns 1..4, with brighter pixels outside it.
  THdrImage image(6, 1);
  const float values[6] = {0.9f, 0, 0, 0.3f, 0.9f, 0.9f};
  for (int x = 0; x < 6; ++x) image.Row(0)[x] = Px(values[x], 0, 0);
  // Box radius 1 weights three pixels equally. At column 1 the left neighbour is clamped to column
  // 1 itself, so (0 + 0 + 0) / 3 = 0. At column 4 the right neighbour is column 4 again, so (0.3 +
  // 0.9 + 0.9) / 3 = 0.7. On a single row the column pass averages each pixel with itself, and
  // columns 0 and 5 lie outside the rectangle.
  BlurFast(image, {1, 0, 5, 1}, 1);
  const float expected[6] = {0.9f, 0, 0.1f, 0.4f, 0.7f, 0.9f};
  for (int x = 0; x < 6; ++x) EXPECT_FLOAT_EQ(image.Row(0)[x].b, expected[x]) << x;
}

TEST(HdrConv, SoftenWithRadiusOneChangesNothing) {
  THdrImage image, before;
  FillPattern(image, 7, 6);
  before.Assign(&image);
  // A radius-1 soften row is {0, factor, 0}, and centre 0 makes the factor 1, so each pixel is
  // divided by 1.
  SoftenFast(image, UnboundedRect, 1, 0);
  EXPECT_EQ(FirstDifference(image, before), "");
  SoftenFast(image, UnboundedRect, 0.4f, 0.5f);  // the centre weight 7 divided out again
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 7; ++x) {
      // Multiplying by 7 and dividing by 7 may round, so values are compared within float
      // tolerance.
      EXPECT_FLOAT_EQ(image.Row(y)[x].b, before.Row(y)[x].b);
      EXPECT_FLOAT_EQ(image.Row(y)[x].r, before.Row(y)[x].r);
    }
}

TEST(HdrConv, LargerUnsharpAmountSharpensLess) {
  auto overshootNextToEdge = [](float amount) {
    THdrImage image(8, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 8; ++x) image.Row(y)[x] = Px(x < 4 ? 0.2f : 0.7f, 0.5f, 0.5f);
    // A radius-1 row is {-1, 3u, -1} over 3u - 2, with u = 1.23 + amount. Column 4 holds 0.7 and
    // has 0.2 to its left. Amount 0 gives (-0.2 + 3.69 * 0.7 - 0.7) / 1.69 ≈ 0.996, and amount 1
    // gives (-0.2 + 6.69 * 0.7 - 0.7) / 4.69 ≈ 0.807. The overshoot falls from about 0.30 to 0.11.
    // All rows are equal, so the column pass adds nothing.
    UnsharpMaskFast(image, UnboundedRect, 1, amount);
    EXPECT_FLOAT_EQ(image.Row(1)[7].b, 0.7f);  // far from the edge nothing changes
    return image.Row(1)[4].b - 0.7f;
  };
  const float strong = overshootNextToEdge(0), weak = overshootNextToEdge(1);
  EXPECT_GT(weak, 0);
  EXPECT_GT(strong, weak);
}

TEST(HdrConv, CentreValuesAreLimitedToZeroToOne) {
  for (auto filter : {GaussianBlurFast, SoftenFast}) {
    THdrImage limited, beyond;
    FillPattern(limited, 12, 9);
    beyond.Assign(&limited);
    // The last argument is the centre. A centre of 5 must give the same image as the limit of 1.
    filter(limited, UnboundedRect, 2, 1);
    filter(beyond, UnboundedRect, 2, 5);
    EXPECT_EQ(FirstDifference(beyond, limited), "");
  }
}

TEST(HdrConv, ParametersThatAskForNothingChangeNothing) {
  // Each entry asks for no work: a radius that rounds to 0 or is NaN, a negative vertical radius
  // even beside a horizontal radius of 2, amount 0, a zero-width rectangle, or a rectangle right
  // of the 7-pixel-wide image.
  const std::vector<TNamedFilter> idle = {
      {"fast radius 0", [](THdrImage& i, TRect r) { GaussianBlurFast(i, r, 0, 0.5f); }},
      {"fast radius NaN", [](THdrImage& i, TRect r) { BlurFast(i, r, NaN); }},
      {"full radii 0", [](THdrImage& i, TRect r) { UnsharpMaskFull(i, r, 0, 0, 0.5f); }},
      {"full radius negative", [](THdrImage& i, TRect r) { SoftenFull(i, r, 2, -1, 0.5f); }},
      {"full radius NaN", [](THdrImage& i, TRect r) { BlurFull(i, r, NaN, 1); }},
      {"details amount 0", [](THdrImage& i, TRect r) { MicroDetails(i, false, r, 2, 0); }},
      {"details radius 0", [](THdrImage& i, TRect r) { MicroDetails(i, true, r, 0, 0.5f); }},
      {"empty rectangle", [](THdrImage& i, TRect) { GaussianBlurFull(i, {3, 3, 3, 6}, 2, 2, 0.5f); }},
      {"rectangle outside", [](THdrImage& i, TRect) { BlurFast(i, {20, 0, 30, 4}, 2); }},
  };
  for (const TNamedFilter& f : idle) {
    THdrImage image, before;
    FillVaried(image, 7, 6);
    before.Assign(&image);
    f.apply(image, UnboundedRect);
    EXPECT_EQ(FirstDifference(image, before), "") << f.name;
  }
  THdrImage empty;
  // An image with no pixels is accepted and stays empty.
  BlurFull(empty, UnboundedRect, 2, 2);
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(HdrConv, MicroDetailsMovesValuesAwayFromTheCrossMean) {
  const TRect rect{1, 0, 9, 7};
  const float amount = 0.7f;
  const TFilterMatrix matrix = CreateGaussianMatrix(2, 0, KernelExponent, 1);
  THdrImage image, expected;
  FillVaried(image, 10, 8);
  PoisonOutside(image, rect);
  expected.Assign(&image);
  MicroDetails(image, false, rect, 2, amount);
  // The mean is the cross mean over a Gaussian row of radius 2 and factor 1. The poison outside
  // shows that this mean never reads beyond the rectangle.
  ReferenceCombine(expected, matrix, rect, [&](float v, float m) { return v + (v - m) * amount; });
  EXPECT_EQ(FirstDifference(image, expected), "");
}

TEST(HdrConv, LogarithmicMicroDetailsRoundLikeTheExtendedFormula) {
  // Near-flat areas (neighbours one float step apart) put many results right next to a
  // rounding boundary; the amounts cover both the table-driven powers and the exact path.
  for (const float amount : {0.5f, 0.3f, -0.8f, 6.0f}) {
    THdrImage image, expected;
    FillVaried(image, 24, 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 12; x < 24; ++x) {
        // Neighbouring pixels alternate between 0.3 and the next float above it. Green sits one
        // float step from 0.55: downward on rows where y % 3 is 0, upward on the others.
        const float v = (x + y) % 2 ? 0.3f : std::nextafter(0.3f, 1.0f);
        image.Row(y)[x] = Px(v, std::nextafter(0.55f, float(y % 3)), 0.8f);
      }
    // Blue 0 and negative green take the branch for values at or below zero, which yields 0.
    image.Row(3)[2] = Px(0, -0.5f, 0.2f);
    expected.Assign(&image);
    MicroDetails(image, true, UnboundedRect, 1.5f, amount);
    const TFilterMatrix matrix = CreateGaussianMatrix(1.5f, 0, KernelExponent, 1);
    ReferenceCombine(expected, matrix, expected.BoundsRect(), [&](float v, float m) {
      // The formula is v * (v / m)^amount written in logarithms. long double carries more
      // precision than float for the reference.
      if (v <= 0 || m <= 0) return 0.0f;
      const long double lv = std::log(static_cast<long double>(v)), lm = std::log(static_cast<long double>(m));
      return static_cast<float>(std::exp(lv + (lv - lm) * amount));
    });
    EXPECT_EQ(FirstDifference(image, expected), "") << "amount " << amount;
  }
}

TEST(HdrConv, ProgressCountsRowsAndColumns) {
  THdrImage image;
  FillVaried(image, 300, 6);
  TProgressLog log;
  // The rectangle is 290 columns by 4 rows. The fast form logs a stage of 4 row steps and one of
  // 290 column steps. The full form and MicroDetails each log one 4-step stage.
  GaussianBlurFast(image, {0, 1, 290, 5}, 1, 0.5f);
  GaussianBlurFull(image, {0, 1, 290, 5}, 1, 1, 0.5f);
  MicroDetails(image, false, {0, 1, 290, 5}, 1, 0.5f);
  ASSERT_EQ(log.stages.size(), 4u);
  EXPECT_EQ(log.announced, 1);  // the fast form's two stages are one command's passes
  for (int i : {0, 2, 3}) {
    EXPECT_EQ(log.stages[i].steps, 4) << i;
    EXPECT_EQ(log.stages[i].positions, (std::vector<int>{0, 1, 2, 3})) << i;
  }
  const auto& columns = log.stages[1];
  // The column stage counts 290 steps. Its recorded positions start at 0, never go backwards and
  // end within the last ten columns.
  EXPECT_EQ(columns.steps, 290);
  EXPECT_EQ(columns.positions.front(), 0);
  EXPECT_TRUE(std::is_sorted(columns.positions.begin(), columns.positions.end()));
  EXPECT_LT(columns.positions.back(), 290);
  EXPECT_GT(columns.positions.back(), 280);
  for (const auto& stage : log.stages) EXPECT_TRUE(stage.ended);
}

TEST(HdrConv, NonFiniteValuesStayNearWhereTheyAre) {
  for (const TNamedFilter& f : EveryFilter()) {
    THdrImage image, clean;
    FillVaried(image, 14, 12);
    clean.Assign(&image);
    // The damaged pixels at (0, 0) and (1, 1) hold NaN, infinities and 1e38, whose weighted sums
    // can become non-finite.
    image.Row(0)[0] = Px(NaN, Inf, -Inf);
    image.Row(1)[1] = Px(Inf, NaN, 1e38f);
    f.apply(image, UnboundedRect);
    f.apply(clean, UnboundedRect);
    // Two passes of radius 2 reach at most 4 pixels away from the damaged ones.
    EXPECT_EQ(FirstDifference(image, clean, {6, 6, 14, 12}), "") << f.name;
  }
}

TEST(HdrConv, HugeRadiusOnASmallImageStaysDefined) {
  THdrImage image;
  FillVaried(image, 5, 4);
  // KernelRadius caps 1e30 at 32767, far wider than the 5 x 4 image. Nearly every neighbour is
  // then a clamped border pixel, and the result must stay within 0..1.
  GaussianBlurFast(image, UnboundedRect, 1e30f, 0.5f);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      EXPECT_GE(image.Row(y)[x].b, 0);
      EXPECT_LE(image.Row(y)[x].b, 1);
    }
}

}  // namespace
