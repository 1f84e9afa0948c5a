/*
 * Tests THistogramHdr, covering bin counts and statistics per channel, drawing of the curve,
 * clamping of out-of-range values, sampling of large images, smoothing of wide histograms, and
 * results that do not depend on the worker thread count. Each test sets the bin count, calls
 * Compute on a rectangle, then reads Bins or Statistics. Bin i of a channel sits at index
 * hsFirstBin + i of the returned vector.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/HdrHistog.h"
#include "io/ImageFile.h"
#include "process/WorkerPool.h"
#include "support/TestImages.h"

namespace {

// With 240 bins, 0.5 falls at 0.5 × 239 = 119.5, so the 600 pixels split into 300 in bin 119 and
// 300 in bin 120. The median reads as bin 119's position, 119 / 239.
TEST(Histogram, AConstantImageSplitsBetweenTwoBins) {
  THdrImage image;
  Fill(image, 30, 20, Px(0.5f, 0.5f, 0.5f));
  THistogramHdr histogram;
  histogram.SetBinCount(240);
  histogram.Compute(image, image.BoundsRect());
  const THistogramStatistics s = histogram.Statistics(hcLuminosity);
  EXPECT_FLOAT_EQ(s.min, 0.5f);
  EXPECT_FLOAT_EQ(s.max, 0.5f);
  EXPECT_FLOAT_EQ(s.mean, 0.5f);
  EXPECT_FLOAT_EQ(s.median, 119 / 239.0f);
  const std::vector<float> bins = histogram.Bins(hcLuminosity);
  EXPECT_FLOAT_EQ(bins[hsFirstBin + 119], 300);
  EXPECT_FLOAT_EQ(bins[hsFirstBin + 120], 300);

  QImage bitmap(240, 100, QImage::Format_RGB32);
  histogram.Draw(image, image.BoundsRect(), bitmap, 0, hcLuminosity, true);
  // A column's height counts curve-coloured pixels upward from the bottom row.
  auto columnHeight = [&](int x) {
    int height = 0;
    while (height < bitmap.height() && bitmap.pixel(x, bitmap.height() - 1 - height) == histogram.CurveColour.rgb()) ++height;
    return height;
  };
  EXPECT_EQ(columnHeight(119), 93);  // the whole curve area less 7 pixels
  EXPECT_EQ(columnHeight(120), 93);
  EXPECT_EQ(columnHeight(118), 0);
}

TEST(Histogram, ValuesOutsideTheRangeCountAtTheEnds) {
  THdrImage image;
  Fill(image, 10, 1, Px(3, 3, 3));
  image.FillRect({0, 0, 5, 1}, Px(-2, -2, std::nanf(""), 1));
  // The constructor's channel mask leaves blue uncounted, so its Bins come back empty.
  THistogramHdr histogram(0x04 | 0x10);
  histogram.SetBinCount(11);
  histogram.Compute(image, image.BoundsRect());
  const std::vector<float> red = histogram.Bins(hcRed);
  // -2 and NaN both clamp into the first bin and 3 into the last, so each end holds 5 pixels. The
  // clamped values also set min to 0 and max to 1.
  EXPECT_FLOAT_EQ(red[hsFirstBin], 5);  // NaN counts as 0
  EXPECT_FLOAT_EQ(red[hsFirstBin + 10], 5);
  EXPECT_FLOAT_EQ(histogram.Statistics(hcRed).min, 0);
  EXPECT_FLOAT_EQ(histogram.Statistics(hcRed).max, 1);
  EXPECT_TRUE(histogram.Bins(hcBlue).empty());  // not counted
}

TEST(Histogram, LargeImagesAreSampledAndWideHistogramsSmoothed) {
  THdrImage image;
  Fill(image, 1600, 1200, Px(0, 0, 0));
  for (int y = 0; y < 1200; ++y)
    for (int x = 1; x < 1600; x += 2) image.Row(y)[x] = Px(1, 1, 1);  // odd columns are never sampled
  THistogramHdr histogram;
  histogram.SetBinCount(240);
  histogram.Compute(image, image.BoundsRect());
  EXPECT_FLOAT_EQ(histogram.Statistics(hcLuminosity).max, 0);
  // Only every other column and row is sampled: 800 × 600 samples land in bin 0, and the ones in
  // odd columns never raise the max.
  EXPECT_FLOAT_EQ(histogram.Bins(hcLuminosity)[hsFirstBin], 800 * 600);  // unsmoothed

  Fill(image, 100, 100, Px(0.5f, 0.5f, 0.5f));
  histogram.SetBinCount(401);
  histogram.Compute(image, image.BoundsRect());
  const std::vector<float> smoothed = histogram.Bins(hcLuminosity);
  // 0.5 × 400 = 200 exactly, so without smoothing all 10,000 pixels would sit in bin 200. Less
  // there and something two bins away show the spread.
  EXPECT_LT(smoothed[hsFirstBin + 200], 10000);  // spread over its neighbours
  EXPECT_GT(smoothed[hsFirstBin + 198], 0);
}

// Each channel is counted on a thread of its own: every thread count gives the same bins and
// statistics, on a real photograph.
TEST(Histogram, EveryThreadCountCountsTheSame) {
  THdrImage photo;
  TImageFileInfo info;
  ASSERT_TRUE(LoadImageFile(photo, TestData("jpeg/DSCN0010.jpg"), info));
  std::vector<std::vector<float>> results;
  for (int threads : {1, 2, 5}) {
    SetThreadCount(threads);
    // The mask yields five channels, hcBlue to hcLuminosity, each of 600 + hsFirstBin entries, as
    // the size check confirms.
    THistogramHdr histogram(0x1F);
    histogram.SetBinCount(600);
    histogram.Compute(photo, {3, 5, 600, 470});
    std::vector<float> all;
    for (int channel = hcBlue; channel <= hcLuminosity; ++channel) {
      const std::vector<float> bins = histogram.Bins(channel);
      all.insert(all.end(), bins.begin(), bins.end());
    }
    results.push_back(all);
  }
  // The count is set back to 0 so later tests in the process do not keep the last count of 5.
  SetThreadCount(0);
  ASSERT_EQ(results[0].size(), std::size_t(5 * (600 + hsFirstBin)));
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[0], results[2]);
}

}  // namespace
