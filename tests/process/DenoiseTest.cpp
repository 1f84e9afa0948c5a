#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ProgressLog.h"
#include "process/ColorSpace.h"
#include "process/CountData.h"
#include "process/Denoise.h"
#include "process/DenoiseWeights.h"
#include "process/SortedWindow.h"
#include "process/VectorExp.h"
#include "support/TestImages.h"

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(DenoiseWeights, RangeConstantAndTriangle) {
  EXPECT_EQ(RangeConstant(0), 25);
  EXPECT_EQ(RangeConstant(5), 225);
  EXPECT_EQ(RangeConstant(10), 625);
  EXPECT_EQ(TriangleWeight(0), 1);
  EXPECT_FLOAT_EQ(TriangleWeight(-0.5f), 0.25f);
  EXPECT_EQ(TriangleWeight(1), 0);
}

// The Gaussian weight must give the very floats of the extended-precision exponential.
TEST(DenoiseWeights, GaussWeightRoundsLikeTheExtendedFormula) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> difference(-1.5f, 1.5f);
  for (int k : {1, 25, 225, 625}) {
    const TGaussWeight g(k);
    EXPECT_EQ(g(0), 1);
    for (int i = 0; i < 100000; ++i) {
      const float d = difference(random);
      ASSERT_EQ(g(d), float(std::exp(-k * (static_cast<long double>(d) * d)))) << k << " " << d;
    }
    // Many at once, the odd one out included.
    float d[7], w[7];
    for (int i = 0; i < 1000; ++i) {
      for (float& v : d) v = difference(random);
      d[i % 7] = 0;
      g.Weigh(d, w, 7);
      for (int j = 0; j < 7; ++j) ASSERT_EQ(w[j], g(d[j])) << k << " " << d[j];
    }
  }
  EXPECT_TRUE(std::isnan(TGaussWeight(225)(NaN)));
}

// The vector exponential lies close enough to the true value for SettleToFloat to round it.
TEST(DenoiseWeights, VectorExponentialIsCloseToTheExtendedOne) {
  for (double x = -700; x <= 0; x += 0.0123) {
    const TVec2d e = ExpOfNegative(TVec2d{x, x * 0.5});
    for (int i = 0; i < 2; ++i) {
      const long double exact = std::exp(static_cast<long double>(i == 0 ? x : x * 0.5));
      ASSERT_LT(std::fabs((e[i] - exact) / exact), 0x1p-48L) << x;
    }
  }
  const TVec2d edges = ExpOfNegative(TVec2d{-750, NaN});
  EXPECT_EQ(edges[0], 0);
  EXPECT_TRUE(std::isnan(edges[1]));
}

// Triangle weights (useGauss false) at distance 0 weigh 1 at difference 0, 0.25 at 0.5.
TEST(CountData, MedianWhereTheRunningWeightReachesHalf) {
  TCountData counts(255, 225);
  EXPECT_TRUE(counts.IsEmpty());
  counts.AddCount(false, 0.2f, 0, 0);
  counts.AddCount(false, 0.8f, 0, 0);
  EXPECT_EQ(counts.WeightedMedian(), 0.2f);  // half is reached at the lower one
  counts.AddCount(false, 0.8f, 0.5f, 0);
  EXPECT_EQ(counts.WeightedMedian(), 0.8f);
  counts.AddCount(false, 0.2f, 0, 0.5f);  // the distance weighs like the difference
  EXPECT_EQ(counts.WeightedMedian(), 0.2f);
  counts.ResetCounts();
  EXPECT_TRUE(counts.IsEmpty());
  counts.AddCount(false, 0.6f, 0, 0);
  EXPECT_EQ(counts.WeightedMedian(), 0.6f);
}

TEST(CountData, ZeroWeightsStillMarkTheirBin) {
  TCountData counts(255, 225);
  counts.AddCount(true, 0.4f, 1, 0);  // exp(-225) is 0 in single precision
  counts.AddCount(true, 0.6f, 1, 0);
  EXPECT_FALSE(counts.IsEmpty());
  EXPECT_EQ(counts.WeightedMedian(), 0.4f);
}

TEST(CountData, QuantisesToItsBins) {
  struct Case {
    int bins;
    float value, median;
  };
  const Case cases[] = {
      {255, 0.31f, 79 / 255.0f},   // 79.05
      {255, 0.5f, 128 / 255.0f},   // 127.5 rounds to even
      {1000, 0.31f, 0.31f},        //
      {1000, 0.0625f, 0.062f},     // 62.5 rounds to even
      {255, 3.5f, 1},              // high-dynamic-range values count in the end bins
      {255, -0.4f, 0},             //
      {1000, 1e30f, 1},            //
      {1000, -std::numeric_limits<float>::infinity(), 0},
  };
  for (const Case& c : cases) {
    TCountData counts(c.bins, 225);
    counts.AddCount(false, c.value, 0, 0);
    EXPECT_EQ(counts.WeightedMedian(), c.median) << c.bins << " bins, " << c.value;
  }
}

TEST(CountData, NaNIsNotCounted) {
  TCountData counts(255, 225);
  counts.AddCount(false, NaN, 0, 0);
  counts.AddCount(true, 0.5f, NaN, 0);
  counts.AddCount(false, 0.5f, NaN, 0);
  EXPECT_TRUE(counts.IsEmpty());
  counts.AddCount(false, 0.2f, 0, 0);
  counts.AddCount(false, NaN, 0, 0);
  EXPECT_EQ(counts.WeightedMedian(), 0.2f);
}

// A sorted window gives the median a histogram gives for the same weights in position order,
// whatever the bins repeat or leave out and however far the weights spread.
TEST(SortedWindow, MedianMatchesTheHistogram) {
  std::mt19937 random(7);
  const float specials[] = {0, NaN, 1e-30f, 3e-8f, std::numeric_limits<float>::infinity()};
  for (const int bins : {3, 255}) {
    constexpr int Length = 400, Reach = 5;
    std::vector<std::int16_t> binOf(Length);
    for (auto& b : binOf) b = std::int16_t(std::uniform_int_distribution<int>(-1, bins)(random));
    TSortedWindow window;
    window.Start(binOf.data(), 0, 2 * Reach);
    std::vector<float> weights(2 * Reach + 1);
    for (int first = 0; first + 2 * Reach < Length; ++first) {
      if (first > 0) window.Slide(binOf.data());
      TCountData counts(bins, 225);
      for (int j = 0; j <= 2 * Reach; ++j) {
        weights[j] = random() % 8 == 0 ? specials[random() % 5] : std::uniform_real_distribution<float>(0, 1)(random);
        if (j == Reach) weights[j] = NaN;  // the centre
        counts.AddWeight(binOf[first + j], weights[j]);
      }
      int median = -1;
      ASSERT_EQ(window.MedianBin(binOf.data(), weights.data(), median), !counts.IsEmpty()) << first;
      if (!counts.IsEmpty()) {
        ASSERT_EQ(float(double(median) / bins), counts.WeightedMedian()) << bins << " " << first;
      }
    }
  }
}

// Every form of both filters behind one signature; full forms read from a copy of rect.
struct TForm {
  std::string name;
  bool median;
  std::function<void(THdrImage&, float luminance, float chrominance, TRect rect)> run;
};

// The unchanged copy of rect that the full forms read.
void CopyOf(const THdrImage& image, TRect rect, THdrImage& copy) {
  copy.Clear();
  if (!image.ClipToBounds(rect)) return;
  copy.SetSize(rect.Width(), rect.Height());
  THdrImage::CopyRect(&image, rect, &copy, 0, 0, UnboundedRect);
}

std::vector<TForm> Forms(bool hdrBins = false, int details = 5) {
  return {
      {"DenoiseFast", true,
       [=](THdrImage& i, float l, float c, TRect r) { DenoiseFast(i, 2, details, hdrBins, false, l, c, r); }},
      {"DenoiseFull", true,
       [=](THdrImage& i, float l, float c, TRect r) {
         THdrImage copy;
         CopyOf(i, r, copy);
         DenoiseFull(copy, i, 2, details, hdrBins, false, l, c, r);
       }},
      {"FineDenoise fast", false,
       [=](THdrImage& i, float l, float c, TRect r) {
         THdrImage copy;
         CopyOf(i, r, copy);
         FineDenoise(copy, i, details, false, false, false, l, c, r);
       }},
      {"FineDenoise full", false,
       [=](THdrImage& i, float l, float c, TRect r) {
         THdrImage copy;
         CopyOf(i, r, copy);
         FineDenoise(copy, i, details, false, false, true, l, c, r);
       }},
  };
}

// A picture with noise in luma and chroma and varying alpha.
void FillNoisy(THdrImage& image, int width, int height, unsigned seed = 3) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> noise(-0.08f, 0.08f);
  image.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.Row(y)[x] = Px(0.5f + noise(random), 0.4f + noise(random), 0.45f + noise(random),
                           float((x + y) % 5) / 4);
}

TYCbCr YCbCrOf(const THdrPixel& p) { return RgbToYCbCr(p.r, p.g, p.b); }

TEST(Denoise, NoStrengthChangesNothing) {
  THdrImage image, before;
  FillNoisy(image, 20, 16);
  before.Assign(&image);
  for (const TForm& form : Forms()) {
    form.run(image, 0, 0, UnboundedRect);
    form.run(image, -0.5f, -1, UnboundedRect);
    form.run(image, NaN, 0, UnboundedRect);
    EXPECT_EQ(FirstDifference(image, before), "") << form.name;
  }
}

// Outside the rectangle nothing changes, inside alpha stays and the noise calms down.
TEST(Denoise, ChangesOnlyTheColourInsideTheRectangle) {
  THdrImage original;
  FillNoisy(original, 30, 24);
  const TRect rect{4, 3, 26, 20};
  for (const TForm& form : Forms()) {
    THdrImage image;
    image.Assign(&original);
    form.run(image, 0.7f, 0.3f, rect);
    EXPECT_EQ(FirstDifference(image, original, rect, false), "") << form.name;
    EXPECT_NE(FirstDifference(image, original, rect, true), "") << form.name;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) ASSERT_EQ(image.Row(y)[x].a, original.Row(y)[x].a) << form.name;
  }
}

TEST(Denoise, UniformAreaStaysUniform) {
  for (bool hdrBins : {false, true}) {
    // the median forms may move a value by half a bin
    const float step = hdrBins ? 1 / 1000.0f : 1 / 255.0f;
    for (const TForm& form : Forms(hdrBins)) {
      THdrImage image;
      Fill(image, 17, 13, Px(0.3f, 0.62f, 0.55f, 0.5f));
      form.run(image, 1, 1, UnboundedRect);
      const THdrPixel first = image.Row(0)[0];
      for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) ASSERT_TRUE(SameColor(image.Row(y)[x], first)) << form.name;
      const float tolerance = form.median ? 1.8f * step : 1e-4f;
      EXPECT_NEAR(first.b, 0.3f, tolerance) << form.name;
      EXPECT_NEAR(first.g, 0.62f, tolerance) << form.name;
      EXPECT_NEAR(first.r, 0.55f, tolerance) << form.name;
      EXPECT_EQ(first.a, 0.5f);
    }
  }
}

// With luminance 1 a flat gray area takes its luma from the median bin, so the value is
// quantised to the bins; chroma stays where chrominance is 0.
TEST(Denoise, MedianFormsQuantiseToTheirBins) {
  struct Case {
    bool hdrBins;
    float expected;
  };
  for (const Case& c : {Case{false, 79 / 255.0f}, Case{true, 0.31f}})
    for (const TForm& form : Forms(c.hdrBins)) {
      if (!form.median) continue;
      THdrImage image;
      Fill(image, 9, 7, Px(0.31f, 0.31f, 0.31f));
      form.run(image, 1, 0, UnboundedRect);
      const THdrPixel& p = image.Row(3)[4];
      EXPECT_NEAR(p.g, c.expected, 1e-5) << form.name;
      EXPECT_NEAR(p.b, c.expected, 1e-5) << form.name;
    }
}

TEST(Denoise, MedianFormsRemoveASingleBrightPixel) {
  for (const TForm& form : Forms()) {
    if (!form.median) continue;
    THdrImage image;
    Fill(image, 11, 11, Px(0.2f, 0.2f, 0.2f));
    image.Row(5)[5] = Px(1, 1, 1);
    form.run(image, 1, 0, UnboundedRect);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 11; ++x) ASSERT_NEAR(image.Row(y)[x].g, 0.2f, 1e-5) << form.name << " " << x << ", " << y;
  }
}

// Luminance 0 keeps every pixel's luma; chroma moves towards the neighbours'.
TEST(Denoise, LuminanceZeroSmoothsOnlyChroma) {
  THdrImage original;
  FillNoisy(original, 24, 20);
  auto chromaSpread = [](const THdrImage& image) {
    double spread = 0;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 1; x < image.Width(); ++x)
        spread += std::fabs(YCbCrOf(image.Row(y)[x]).cr - YCbCrOf(image.Row(y)[x - 1]).cr);
    return spread;
  };
  for (const TForm& form : Forms()) {
    THdrImage image;
    image.Assign(&original);
    form.run(image, 0, 1, UnboundedRect);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 24; ++x)
        ASSERT_NEAR(YCbCrOf(image.Row(y)[x]).y, YCbCrOf(original.Row(y)[x]).y, 1e-5) << form.name;
    EXPECT_LT(chromaSpread(image), 0.5 * chromaSpread(original)) << form.name;
  }
}

// One row, 0.2 then four times 0.8: the fast form lets the end pixel stand in for the
// neighbours beyond it, so the first pixel keeps its value; the square form clips its
// window, so the first pixel sees only 0.8.
TEST(Denoise, EdgePixels) {
  THdrImage row;
  Fill(row, 5, 1, Px(0.8f, 0.8f, 0.8f));
  row.Row(0)[0] = Px(0.2f, 0.2f, 0.2f);
  THdrImage fast, full;
  fast.Assign(&row);
  full.Assign(&row);
  DenoiseFast(fast, 2, 0, false, false, 1, 0, UnboundedRect);
  DenoiseFull(row, full, 2, 0, false, false, 1, 0, UnboundedRect);
  EXPECT_NEAR(fast.Row(0)[0].g, 0.2f, 1e-5);
  EXPECT_NEAR(fast.Row(0)[1].g, 0.8f, 1e-5);
  EXPECT_NEAR(full.Row(0)[0].g, 0.8f, 1e-5);
}

// Two pixels of equal luma whose blue chroma differs by d: each sees only the other, with
// weight (1 - d)^2. At 0.98 that is 0.0004, too thin to trust, so the chroma stays.
TEST(Denoise, FineFormKeepsAChannelWhoseWeightsSumToAtMostAThousandth) {
  struct Case {
    float cbRight;
    bool moves;
  };
  for (const Case& c : {Case{0.99f, false}, Case{0.95f, true}}) {
    THdrImage image;
    image.SetSize(2, 1);
    const float cbLeft = 0.01f;
    for (int x = 0; x < 2; ++x) {
      const TRgb rgb = YCbCrToRgb({0.5f, x == 0 ? cbLeft : c.cbRight, 0.5f});
      image.Row(0)[x] = Px(rgb.b, rgb.g, rgb.r);
    }
    THdrImage copy;
    CopyOf(image, UnboundedRect, copy);
    FineDenoise(copy, image, 5, false, false, true, 0.7f, 0.5f, UnboundedRect);
    const float cb = YCbCrOf(image.Row(0)[0]).cb;
    const float expected = c.moves ? cbLeft + (YCbCrOf(copy.Row(0)[1]).cb - cbLeft) * 0.5f : cbLeft;
    EXPECT_NEAR(cb, expected, 1e-3) << c.cbRight;
    EXPECT_NEAR(YCbCrOf(image.Row(0)[0]).y, 0.5f, 1e-3);
  }
}

// High-dynamic-range values count in the end bins: a flat area at 3 (or -0.5) is pulled to 1
// (or 0) at full luminance, and nothing reads outside the histogram.
TEST(Denoise, HighDynamicRangeValuesStayInsideTheHistogram) {
  for (bool hdrBins : {false, true}) {
    for (const TForm& form : Forms(hdrBins)) {
      if (!form.median) continue;
      for (float value : {3.0f, -0.5f}) {
        THdrImage image;
        Fill(image, 8, 6, Px(value, value, value));
        form.run(image, 1, 0, UnboundedRect);
        EXPECT_NEAR(image.Row(2)[3].g, value > 1 ? 1 : 0, 1e-5) << form.name << " " << value;
      }
    }
  }
}

// A NaN pixel keeps its own value and is not counted by its neighbours.
TEST(Denoise, NaNDoesNotSpread) {
  for (const TForm& form : Forms()) {
    THdrImage image;
    Fill(image, 9, 9, Px(0.2f, 0.2f, 0.2f));
    image.Row(4)[4] = Px(NaN, 0.5f, 0.5f);
    form.run(image, 0.7f, 0.3f, UnboundedRect);
    EXPECT_TRUE(std::isnan(image.Row(4)[4].b)) << form.name;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) {
        if (x == 4 && y == 4) continue;
        ASSERT_NEAR(image.Row(y)[x].g, 0.2f, 0.01f) << form.name << " " << x << ", " << y;
      }
  }
}

// The full forms take their neighbours and the value to move from the copy.
TEST(Denoise, FullFormsReadTheCopy) {
  THdrImage copy;
  Fill(copy, 10, 8, Px(0.4f, 0.4f, 0.4f));
  for (bool median : {true, false}) {
    THdrImage image;
    FillNoisy(image, 10, 8);
    if (median) {
      DenoiseFull(copy, image, 1, 5, true, false, 0.5f, 0.5f, UnboundedRect);
    } else {
      FineDenoise(copy, image, 5, false, false, true, 0.5f, 0.5f, UnboundedRect);
    }
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) ASSERT_NEAR(image.Row(y)[x].g, 0.4f, 1e-4) << median << " " << x << ", " << y;
  }
}

TEST(Denoise, FullFormsRefuseACopyOfAnotherSize) {
  THdrImage image, before, copy;
  FillNoisy(image, 12, 10);
  before.Assign(&image);
  Fill(copy, 12, 10, Px(0.5f, 0.5f, 0.5f));
  const TRect rect{0, 0, 12, 9};
  DenoiseFull(copy, image, 2, 5, false, false, 0.7f, 0.3f, rect);
  FineDenoise(copy, image, 5, true, false, true, 0.7f, 0.3f, rect);
  DenoiseFull(THdrImage(), image, 2, 5, false, false, 0.7f, 0.3f, UnboundedRect);
  EXPECT_EQ(FirstDifference(image, before), "");
  // clipped to the image, the rectangle is the copy's size again
  DenoiseFull(copy, image, 2, 5, false, false, 0.7f, 0.3f, {-5, 0, 12, 30});
  EXPECT_NE(FirstDifference(image, before), "");
}

TEST(Denoise, ProgressiveWindowsWeighNearNeighboursMore) {
  THdrImage original;
  FillNoisy(original, 20, 20);
  THdrImage plain, progressive;
  plain.Assign(&original);
  progressive.Assign(&original);
  DenoiseFull(original, plain, 2, 5, false, false, 0.7f, 0.3f, UnboundedRect);
  DenoiseFull(original, progressive, 2, 5, false, true, 0.7f, 0.3f, UnboundedRect);
  EXPECT_NE(FirstDifference(plain, progressive), "");
}

TEST(Denoise, PrefilterBlursBeforeTheMean) {
  THdrImage original;
  FillNoisy(original, 20, 20);
  THdrImage plain, prefiltered;
  plain.Assign(&original);
  prefiltered.Assign(&original);
  FineDenoise(original, plain, 5, false, false, false, 0.7f, 0.3f, UnboundedRect);
  FineDenoise(original, prefiltered, 5, true, false, false, 0.7f, 0.3f, UnboundedRect);
  EXPECT_NE(FirstDifference(plain, prefiltered), "");
}

TEST(Denoise, FastFormReportsRowsThenColumnsAndTheSquareFormsRows) {
  THdrImage image, copy;
  FillNoisy(image, 12, 7);
  const TRect rect{2, 1, 12, 7};
  TProgressLog log;
  DenoiseFast(image, 1, 5, false, false, 0.7f, 0.3f, rect);
  ASSERT_EQ(log.stages.size(), 2u);
  EXPECT_EQ(log.announced, 1);  // one command's progress runs over both
  EXPECT_EQ(log.stages[0].steps, 6);
  EXPECT_EQ(log.stages[1].steps, 10);
  EXPECT_EQ(log.stages[1].positions.back(), 9);
  Fill(copy, 10, 6, Px(0.5f, 0.5f, 0.5f));
  DenoiseFull(copy, image, 1, 5, false, false, 0.7f, 0.3f, rect);
  FineDenoise(copy, image, 5, false, false, false, 0.7f, 0.3f, rect);
  ASSERT_EQ(log.stages.size(), 4u);
  EXPECT_EQ(log.announced, 1);
  for (int stage : {2, 3}) {
    EXPECT_EQ(log.stages[stage].steps, 6);
    EXPECT_EQ(log.stages[stage].positions, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  }
  for (const auto& stage : log.stages) EXPECT_TRUE(stage.ended);
}

}  // namespace
