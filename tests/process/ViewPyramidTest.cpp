#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "process/ViewPyramid.h"
#include "process/ViewRaster.h"
#include "support/TestImages.h"

namespace {

std::vector<std::uint32_t> Shown(const THdrImage& image, bool alpha, float zoom, TViewPyramid* pyramid) {
  const int width = ZoomedSize(image.Width(), zoom), height = ZoomedSize(image.Height(), zoom);
  std::vector<std::uint32_t> bits(std::size_t(width) * height);
  const TRaster32 raster{reinterpret_cast<std::uint8_t*>(bits.data()), width, height, width * 4};
  const int level = TViewPyramid::LevelFor(zoom);
  if (pyramid)
    RenderViewReduced(pyramid->Level(image, alpha, level), 1 << level, alpha, {zoom, 0, 0}, raster,
                      {0, 0, width, height}, nullptr);
  else
    RenderView(image, alpha, {zoom, 0, 0}, raster, {0, 0, width, height});
  return bits;
}

// Values and alphas with few bits, so that every sum is exact in either order.
void FillPattern(THdrImage& image, int seed) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const int k = x * 7 + y * 13 + seed;
      image.Row(y)[x] = Px(float(k % 64) / 64, float(k % 29) / 32, float(k % 5) / 4, float(k % 3) / 2);
    }
}

bool SameLevel(const THdrImage& a, const THdrImage& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row(y), b.Row(y), sizeof(THdrPixel) * a.Width()) != 0) return false;
  return true;
}

TEST(ViewPyramid, EachHalvingOfTheZoomGoesOneLevelDeeper) {
  const std::pair<float, int> cases[] = {{4, 0},    {1, 0},     {0.51f, 0}, {0.5f, 1}, {0.3f, 1},
                                         {0.25f, 2}, {0.2f, 2}, {0.125f, 3}, {0.01f, 6}, {0, 0}};
  for (const auto& [zoom, level] : cases) EXPECT_EQ(TViewPyramid::LevelFor(zoom), level) << zoom;
}

// At a power of two the reduced copy shows what the picture's own means show, bit for bit.
TEST(ViewPyramid, AtAPowerOfTwoTheViewShowsThePicturesOwnMeans) {
  THdrImage image(32, 24);
  FillPattern(image, 0);
  for (const bool alpha : {false, true})
    for (const float zoom : {0.5f, 0.25f, 0.125f}) {
      TViewPyramid pyramid;
      EXPECT_EQ(Shown(image, alpha, zoom, &pyramid), Shown(image, alpha, zoom, nullptr)) << alpha << " at " << zoom;
    }
}

TEST(ViewPyramid, AnEdgeOfOddSizeIsTheMeanOfWhatIsThere) {
  THdrImage image(3, 3);
  FillPattern(image, 1);
  TViewPyramid pyramid;
  const THdrImage& level = pyramid.Level(image, false, 1);
  ASSERT_EQ(level.Width(), 2);
  ASSERT_EQ(level.Height(), 2);
  auto red = [&](int x, int y) { return image.Row(y)[x].r; };
  EXPECT_FLOAT_EQ(level.Row(0)[0].r, (red(0, 0) + red(1, 0) + red(0, 1) + red(1, 1)) / 4);
  EXPECT_FLOAT_EQ(level.Row(0)[1].r, (red(2, 0) + red(2, 1)) / 2);
  EXPECT_FLOAT_EQ(level.Row(1)[1].r, red(2, 2));
}

// Only what was said to change is made again, and then the levels equal fresh ones.
TEST(ViewPyramid, ChangedPixelsReachEveryLevelOnceInvalidated) {
  THdrImage image(45, 27);
  FillPattern(image, 2);
  TViewPyramid kept;
  kept.Level(image, true, 3);
  const TRect changed{9, 5, 20, 11};
  image.FillRect(changed, Px(1, 0.5f, 0.25f, 1));
  TViewPyramid fresh;
  EXPECT_FALSE(SameLevel(kept.Level(image, true, 3), fresh.Level(image, true, 3))) << "nothing was said yet";
  kept.Invalidate(changed);
  for (int level = 1; level <= 3; ++level)
    EXPECT_TRUE(SameLevel(kept.Level(image, true, level), fresh.Level(image, true, level))) << level;
  EXPECT_FALSE(SameLevel(kept.Level(image, false, 1), fresh.Level(image, true, 1))) << "without alpha, unweighted";
}

// A preview shown in place of a level stays until the pixels under it are invalidated; the
// levels below are made from it. A pyramid that had no levels yet takes it too.
TEST(ViewPyramid, AReplacedLevelStaysUntilItsPixelsChange) {
  THdrImage image(40, 24);
  FillPattern(image, 3);
  for (const bool madeBefore : {true, false}) {
    TViewPyramid pyramid, fresh;
    if (madeBefore) pyramid.Level(image, false, 3);
    THdrImage preview(20, 12);
    FillPattern(preview, 9);
    pyramid.Replace(1, preview);
    EXPECT_TRUE(SameLevel(pyramid.Level(image, false, 1), preview)) << madeBefore;
    TViewPyramid fromPreview;
    EXPECT_TRUE(SameLevel(pyramid.Level(image, false, 2), fromPreview.Level(preview, false, 1))) << madeBefore;
    pyramid.Invalidate(image.BoundsRect());
    EXPECT_TRUE(SameLevel(pyramid.Level(image, false, 2), fresh.Level(image, false, 2))) << madeBefore;
  }
}

// A preview of another size than its level (the picture changed since it was taken) is dropped:
// the levels stay the picture's.
TEST(ViewPyramid, ALatePreviewIsDropped) {
  THdrImage image(45, 27);
  FillPattern(image, 3);
  THdrImage preview(5, 5);  // level 2 of the picture is 12 x 7
  preview.FillRect(preview.BoundsRect(), Px(1, 1, 1, 1));
  TViewPyramid cleared;
  cleared.Level(image, false, 2);
  cleared.Clear();
  cleared.Replace(2, preview);
  TViewPyramid resized, fresh;
  resized.Level(image, false, 2);
  resized.Replace(2, preview);
  EXPECT_TRUE(SameLevel(resized.Level(image, false, 2), fresh.Level(image, false, 2)));
  EXPECT_TRUE(SameLevel(cleared.Level(image, false, 2), fresh.Level(image, false, 2)));
  resized.Replace(0, preview);
  resized.Replace(9, preview);
  EXPECT_TRUE(SameLevel(resized.Level(image, false, 1), fresh.Level(image, false, 1)));
}

}  // namespace
