// Denoise filters and blend modes on real photographs: properties that must hold on any content.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "IoFixtures.h"
#include "process/BlendModes.h"
#include "process/ColorSpace.h"
#include "process/Compositing.h"
#include "process/Denoise.h"

namespace {

class TDenoiseBlendPictureTest : public TLibraryTest {
 protected:
  // Loads a picture from the shared test data and fails with its path when it cannot be read.
  void Load(THdrImage& image, const std::string& relative) {
    TImageFileInfo info;
    ASSERT_TRUE(LoadImageFile(image, TestData(relative), info)) << relative;
  }
};

// Sum of the chroma steps between horizontal neighbours inside rect.
double ChromaRoughness(const THdrImage& image, const TRect& rect) {
  // Compares each pixel with its left neighbour, so x starts one past the left edge and the first
  // column has no pair.
  double sum = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left + 1; x < rect.right; ++x) {
      const THdrPixel &p = image.Row(y)[x], &q = image.Row(y)[x - 1];
      const TYCbCr a = RgbToYCbCr(p.r, p.g, p.b), b = RgbToYCbCr(q.r, q.g, q.b);
      sum += std::fabs(a.cb - b.cb) + std::fabs(a.cr - b.cr);
    }
  return sum;
}

double MeanLuma(const THdrImage& image, const TRect& rect) {
  double sum = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const THdrPixel& p = image.Row(y)[x];
      sum += RgbToYCbCr(p.r, p.g, p.b).y;
    }
  // Divides by the area, 160 × 120 = 19,200 pixels for the rectangle used below.
  return sum / (double(rect.Width()) * rect.Height());
}

// Every form calms the chroma of a photograph at the dialogs' defaults, keeps its overall
// brightness, and touches nothing but the colour inside the rectangle.
TEST_F(TDenoiseBlendPictureTest, DenoiseCalmsChromaAndKeepsBrightness) {
  THdrImage picture;
  Load(picture, "jpeg/DSCN0010.jpg");
  const TRect rect{200, 150, 360, 270};
  THdrImage copy;
  copy.SetSize(rect.Width(), rect.Height());
  // copy holds the 160 by 120 area at the origin and is passed unchanged to the full and fine
  // forms as their first argument.
  THdrImage::CopyRect(&picture, rect, &copy, 0, 0, UnboundedRect);
  const std::function<void(THdrImage&)> forms[] = {
      [&](THdrImage& i) { DenoiseFast(i, 2, 5, false, false, 0.7f, 0.3f, rect); },
      [&](THdrImage& i) { DenoiseFull(copy, i, 2, 5, false, false, 0.7f, 0.3f, rect); },
      [&](THdrImage& i) { FineDenoise(copy, i, 5, false, false, false, 0.7f, 0.3f, rect); },
      [&](THdrImage& i) { FineDenoise(copy, i, 5, true, true, true, 0.7f, 0.3f, rect); },
  };
  // Both reference measures come from the untouched picture, before any form runs.
  const double roughness = ChromaRoughness(picture, rect), luma = MeanLuma(picture, rect);
  for (int form = 0; form < 4; ++form) {
    THdrImage image;
    // Each form works on a fresh copy, so no form sees another's result.
    image.Assign(&picture);
    forms[form](image);
    // Roughness must end below 80% of its value on the untouched picture, and mean luma may move
    // at most 0.01.
    EXPECT_LT(ChromaRoughness(image, rect), 0.8 * roughness) << "form " << form;
    EXPECT_NEAR(MeanLuma(image, rect), luma, 0.01) << "form " << form;
    EXPECT_EQ(FirstDifference(image, picture, rect, false), "") << "form " << form;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) ASSERT_EQ(image.Row(y)[x].a, picture.Row(y)[x].a);
  }
}

// Blends that are identities for their colour keep every byte of a photograph.
TEST_F(TDenoiseBlendPictureTest, NeutralBlendsKeepEveryByte) {
  THdrImage picture;
  Load(picture, "jpeg/DSCN0010.jpg");
  constexpr THdrPixel White{1, 1, 1, 1}, Black{0, 0, 0, 1}, Gray{0.5f, 0.5f, 0.5f, 1};
  struct Case {
    int mode;
    THdrPixel colour;
  };
  // Each mode is paired with the colour that makes it an identity, such as multiply by white,
  // screen with black and grain merge with mid grey.
  const Case cases[] = {
      {bmMultiply, White},  {bmScreen, Black},       {bmDarken, White},      {bmMinimum, White},
      {bmGammaMinus, White}, {bmLighten, Black},     {bmAddition, Black},    {bmMaximum, Black},
      {bmGammaPlus, Black}, {bmDivide, White},       {bmSubstract, Black},   {bmSoftLight, Gray},
      {bmGrainExtract, Gray}, {bmGrainMerge, Gray},
  };
  for (const Case& c : cases) {
    THdrImage image;
    image.Assign(&picture);
    // Painted at full opacity over the whole picture.
    FillRectBlendOver(image, UnboundedRect, c.mode, c.colour, 1);
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) {
        const THdrPixel &p = image.Row(y)[x], &q = picture.Row(y)[x];
        // Comparing packed 8-bit colours lets float differences smaller than one byte step pass.
        ASSERT_EQ(HdrToColor(p), HdrToColor(q)) << "mode " << c.mode << " at " << x << ", " << y;
      }
  }
}

}  // namespace
