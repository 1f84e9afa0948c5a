// Geometric transforms on real photographs: properties that must hold on any content.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "IoFixtures.h"
#include "process/Resample.h"
#include "process/RotateFree.h"
#include "process/Transform.h"

namespace {

// Free rotation fills the areas it uncovers with this colour; a quarter turn uncovers none, so
// White must not appear in the sampled result.
constexpr THdrPixel White{1, 1, 1, 1};
// These are interpolation codes for RotateFree; ResizeImage below takes its own indices 1, 4 and
// 8.
constexpr int Nearest = 1, Bicubic = 5;

class TRealPictureTest : public TLibraryTest {
 protected:
  void Load(THdrImage& image, const std::string& relative) {
    TImageFileInfo info;
    // An ASSERT in a helper only returns from the helper, so a failed load lets the calling test
    // continue with an empty image, and the failure is still reported.
    ASSERT_TRUE(LoadImageFile(image, TestData(relative), info)) << relative;
  }
};

const char* const Photographs[] = {"jpeg/Canon_40D.jpg", "png/basn2c08.png", "jpeg/DSCN0010.jpg"};

TEST_F(TRealPictureTest, QuarterTurnBySamplingKeepsEveryPixel) {
  for (const char* name : Photographs) {
    THdrImage picture, exact, sampled;
    Load(picture, name);
    Rotate90Clockwise(picture, exact);
    sampled.Assign(&picture);
    // At exactly 90 degrees, nearest sampling lands on source pixels, so the result must match
    // Rotate90Clockwise pixel for pixel.
    ASSERT_TRUE(RotateFree(sampled, true, Nearest, 90, White));
    EXPECT_EQ(FirstDifference(sampled, exact), "") << name;
  }
}

TEST_F(TRealPictureTest, ExactTransformsUndoThemselves) {
  for (const char* name : Photographs) {
    THdrImage picture, image, turned;
    Load(picture, name);
    image.Assign(&picture);
    // The rectangle keeps a margin on every side, so the rectangle-limited operations act on an
    // inner part while the vertical flip covers the whole picture; undoing them in reverse order
    // must restore every pixel.
    const TRect rect{3, 5, picture.Width() - 2, picture.Height() - 7};
    FlipHorizontal(image, rect);
    FlipVertical(image, UnboundedRect);
    Rotate180(image, rect);
    Rotate180(image, rect);
    FlipVertical(image, UnboundedRect);
    FlipHorizontal(image, rect);
    EXPECT_EQ(FirstDifference(image, picture), "") << name;
    // Four quarter turns return the original; Exchange swaps each turned result back into image
    // for the next turn.
    for (int i = 0; i < 4; ++i) {
      Rotate90CounterClockwise(image, turned);
      image.Exchange(turned);
    }
    EXPECT_EQ(FirstDifference(image, picture), "") << name;
  }
}

// At a scale of exactly 2 every second target pixel sits on a source pixel, which kernels that
// vanish at whole distances pass on unchanged (up to the rounding of weight 1000 / 1000).
TEST_F(TRealPictureTest, DoublingKeepsTheSourcePixelsOnTheirPositions) {
  THdrImage picture;
  Load(picture, "jpeg/Canon_40D.jpg");
  for (int index : {1, 4, 8}) {
    THdrImage image;
    image.Assign(&picture);
    // A width of 2w - 1 puts target pixel 2x exactly on source pixel x; for example, w = 10 gives
    // 19 pixels, and target 18 sits on source 9.
    ASSERT_TRUE(ResizeImage(image, 2 * picture.Width() - 1, 2 * picture.Height() - 1, index));
    float worst = 0;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        const THdrPixel &p = image.Row(2 * y)[2 * x], &q = picture.Row(y)[x];
        for (float d : {p.b - q.b, p.g - q.g, p.r - q.r, p.a - q.a}) worst = std::max(worst, std::abs(d));
      }
    EXPECT_LT(worst, 1e-6f) << "index " << index;
  }
}

TEST_F(TRealPictureTest, KernelRotationClipsHighlightsOfAnHdrPhotograph) {
  THdrImage picture;
  Load(picture, "exr/Desk.exr");
  // This guards the premise: the EXR must hold values outside 0..1 for the clipping check to mean
  // anything.
  ASSERT_TRUE(picture.HasOutOfRange());
  for (int mode : {Nearest, Bicubic}) {
    THdrImage image;
    image.Assign(&picture);
    ASSERT_TRUE(RotateFree(image, true, mode, 10, White));
    // Nearest sampling only copies pixels and so keeps the out-of-range values, while the bicubic
    // kernel is expected to clip them.
    EXPECT_EQ(image.HasOutOfRange(), mode == Nearest) << "mode " << mode;
  }
}

}  // namespace
