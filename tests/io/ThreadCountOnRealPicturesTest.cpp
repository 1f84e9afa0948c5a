// Every operation that spreads its rows over the worker threads gives the same bits at any
// thread count, on real pictures, over the whole picture and over a rectangle inside it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "IoFixtures.h"
#include "process/Adjust.h"
#include "process/BlendModes.h"
#include "process/Compositing.h"
#include "process/Denoise.h"
#include "process/HdrConv.h"
#include "process/Resample.h"
#include "process/RotateFree.h"
#include "process/ToneMap.h"
#include "process/Transform.h"
#include "process/ViewRaster.h"
#include "process/WorkerPool.h"

namespace {

using TOperation = std::function<void(THdrImage& image, TRect rect)>;

// One named operation that runs on an image, either over a rectangle or, for operations that
// ignore it, over the whole picture.
struct TCase {
  const char* name;
  TOperation run;
};

class TThreadCountTest : public TLibraryTest {
 protected:
  // Both pictures load once per test: the photo for 8-bit operations and the EXR for tone mapping
  // and other values outside 0 to 1.
  void SetUp() override {
    TLibraryTest::SetUp();
    TImageFileInfo info;
    ASSERT_TRUE(LoadImageFile(photo, TestData("jpeg/DSCN0010.jpg"), info));
    ASSERT_TRUE(LoadImageFile(hdr, TestData("exr/Desk.exr"), info));
  }
  void TearDown() override {
    // RunAt leaves the thread count at the last value it tried, so it is reset to 0 here to keep
    // it from carrying into later tests.
    SetThreadCount(0);
    TLibraryTest::TearDown();
  }

  // The operation on a copy of picture at 1 thread, then at 2 and 5: the same bits each time.
  void ExpectSameAtEveryCount(const THdrImage& picture, const TCase& c) {
    // The rectangle starts at 37, 21 and stays inside the picture on every side, so the operation
    // works on a region whose edges are not the picture's edges.
    const TRect rect{37, 21, picture.Width() - 50, picture.Height() - 13};
    for (const TRect area : {UnboundedRect, rect}) {
      THdrImage alone;
      // The single-thread result is the reference that the runs at 2 and 5 threads must match
      // exactly.
      RunAt(1, picture, area, c, alone);
      for (int threads : {2, 5}) {
        THdrImage shared;
        RunAt(threads, picture, area, c, shared);
        EXPECT_EQ(FirstDifference(alone, shared), "") << c.name << " at " << threads << " threads";
      }
    }
  }

  // Each run copies from the same unchanged picture, so every thread count starts from identical
  // pixels.
  static void RunAt(int threads, const THdrImage& picture, TRect area, const TCase& c, THdrImage& result) {
    SetThreadCount(threads);
    result.Assign(&picture);
    c.run(result, area);
  }

  THdrImage photo, hdr;
};

// Runs a full denoise form with the unchanged copy of rect that it reads.
void WithCopy(THdrImage& image, TRect rect, const std::function<void(const THdrImage& copy)>& form) {
  // Clipping first turns UnboundedRect into the picture's real bounds, so the copy gets a finite
  // size.
  image.ClipToBounds(rect);
  THdrImage copy(std::uint16_t(rect.Width()), std::uint16_t(rect.Height()));
  // The copy is placed at 0, 0, holding the original pixels of rect that the denoise form reads
  // while it writes into image.
  THdrImage::CopyRect(&image, rect, &copy, 0, 0, UnboundedRect);
  form(copy);
}

TEST_F(TThreadCountTest, ToneMapping) {
  const TCase cases[] = {
      {"global per channel", [](THdrImage& i, TRect r) { ToneMapGlobal(i, toJimAndRichard, false, 1, r); }},
      {"global luminance", [](THdrImage& i, TRect r) { ToneMapGlobal(i, toReinhard, true, -2, r); }},
      {"local per channel", [](THdrImage& i, TRect r) { ToneMapLocal(i, toGamma, false, 0, r, 4); }},
      {"local luminance", [](THdrImage& i, TRect r) { ToneMapLocal(i, toJimAndRichard, true, 2, r, 9); }},
  };
  // Tone mapping runs only on the EXR picture, whose values go beyond 1.
  for (const TCase& c : cases) ExpectSameAtEveryCount(hdr, c);
}

TEST_F(TThreadCountTest, PointAdjustments) {
  const TCase cases[] = {
      {"contrast", [](THdrImage& i, TRect r) { AdjustContrastRGB(i, r, 0.2f, -0.3f, 0.5f); }},
      {"brightness", [](THdrImage& i, TRect r) { AddBrightness(i, r, -0.1f); }},
      {"balance", [](THdrImage& i, TRect r) { AdjustColorBalance(i, r, 0.3f, -0.2f, 0.1f); }},
      {"saturation", [](THdrImage& i, TRect r) { AdjustSaturationRGB(i, r, 0.4f, 0.2f, -0.5f); }},
      {"negative", [](THdrImage& i, TRect r) { InvertColors(i, r); }},
      {"gamma", [](THdrImage& i, TRect r) { GammaCorrectRGB(i, r, 2.2f, 1.8f, 0.7f); }},
      {"s curve", [](THdrImage& i, TRect r) { ContrastSCurve(i, r, 1.6f); }},
      {"hue", [](THdrImage& i, TRect r) { ShiftHue(i, r, 0.2f); }},
      {"grey", [](THdrImage& i, TRect r) { ConvertToGrayMode(i, r, gmAverage); }},
      {"levels", [](THdrImage& i, TRect r) { Levels(i, r, {1.4f, 0.1f, 0.9f, 0, 1}); }},
      {"white balance", [](THdrImage& i, TRect r) { AutoWhiteBalance(i, r, 0.2f); }},
      {"partial desaturate",
       [](THdrImage& i, TRect r) { PartialDesaturate(i, r, Px(0.2f, 0.5f, 0.7f), -0.8f, 3, false); }},
  };
  // Point adjustments run on both pictures, so values inside and outside 0 to 1 are both compared.
  for (const TCase& c : cases) {
    ExpectSameAtEveryCount(photo, c);
    ExpectSameAtEveryCount(hdr, c);
  }
}

TEST_F(TThreadCountTest, ConvolutionAndMicroDetails) {
  const TCase cases[] = {
      {"gaussian fast", [](THdrImage& i, TRect r) { GaussianBlurFast(i, r, 10, 0.5f); }},
      {"gaussian full", [](THdrImage& i, TRect r) { GaussianBlurFull(i, r, 4, 2, 0.5f); }},
      {"unsharp fast", [](THdrImage& i, TRect r) { UnsharpMaskFast(i, r, 3, 0.5f); }},
      {"blur full", [](THdrImage& i, TRect r) { BlurFull(i, r, 1, 6); }},
      {"micro details", [](THdrImage& i, TRect r) { MicroDetails(i, false, r, 7, 0.8f); }},
      {"micro details log", [](THdrImage& i, TRect r) { MicroDetails(i, true, r, 3, 0.5f); }},
  };
  for (const TCase& c : cases) ExpectSameAtEveryCount(photo, c);
}

TEST_F(TThreadCountTest, ResamplingAndRotation) {
  // These operations take no rectangle and change the picture's size, so both areas give the same
  // run; the odd target sizes keep the rows from dividing evenly between threads.
  const TCase cases[] = {
      {"resize down", [](THdrImage& i, TRect) { ResizeImage(i, i.Width() / 3, i.Height() / 2, 8); }},
      {"resize up", [](THdrImage& i, TRect) { ResizeImage(i, i.Width() * 2 + 1, i.Height() + 7, 4); }},
      {"rotate grown", [](THdrImage& i, TRect) { RotateFree(i, true, 5, 17, Px(1, 0, 0, 1)); }},
      {"rotate kept", [](THdrImage& i, TRect) { RotateFree(i, false, 9, -33, NoColor); }},
  };
  for (const TCase& c : cases) ExpectSameAtEveryCount(hdr, c);
}

TEST_F(TThreadCountTest, BlendFills) {
  const TCase cases[] = {
      {"multiply over", [](THdrImage& i, TRect r) { FillRectBlendOver(i, r, bmMultiply, Px(0.3f, 0.6f, 0.9f), 0.7f); }},
      {"soft light", [](THdrImage& i, TRect r) { FillRectBlend(i, r, bmSoftLight, Px(0.8f, 0.2f, 0.5f), 0.5f); }},
      {"colour", [](THdrImage& i, TRect r) { FillRectBlend(i, r, bmColor, Px(0.1f, 0.9f, 0.4f), 1); }},
  };
  for (const TCase& c : cases) ExpectSameAtEveryCount(photo, c);
}

TEST_F(TThreadCountTest, Denoise) {
  const TCase cases[] = {
      {"fast", [](THdrImage& i, TRect r) { DenoiseFast(i, 2, 5, false, false, 0.7f, 0.3f, r); }},
      {"fast progressive", [](THdrImage& i, TRect r) { DenoiseFast(i, 1, 3, true, true, 1, 0.5f, r); }},
      {"full",
       [](THdrImage& i, TRect r) {
         // The full and fine forms read the unchanged copy and write into i.
         WithCopy(i, r, [&](const THdrImage& c) { DenoiseFull(c, i, 1, 5, false, false, 0.7f, 0.3f, r); });
       }},
      {"fine",
       [](THdrImage& i, TRect r) {
         WithCopy(i, r, [&](const THdrImage& c) { FineDenoise(c, i, 5, false, false, false, 0.7f, 0.3f, r); });
       }},
      {"fine prefiltered",
       [](THdrImage& i, TRect r) {
         WithCopy(i, r, [&](const THdrImage& c) { FineDenoise(c, i, 4, true, true, false, 0.5f, 0.5f, r); });
       }},
  };
  for (const TCase& c : cases) ExpectSameAtEveryCount(photo, c);
}

// The view's bitmap, at zooms that show pixels whole, averaged and with the checkerboard.
TEST_F(TThreadCountTest, ViewRepaint) {
  // A half-transparent grey block and a strip at alpha 0.3 make the checkerboard show through when
  // the view draws alpha.
  THdrImage picture;
  picture.Assign(&photo);
  FillRectBlendOver(picture, {100, 100, 300, 260}, bmNormal, Px(0.5f, 0.5f, 0.5f, 0.4f), 1);
  SetAlphaValue(picture, {0, 0, 90, 480}, 0.3f);
  for (const float zoom : {0.37f, 1.0f, 2.5f})
    for (const bool alpha : {false, true}) {
      std::vector<std::vector<std::uint32_t>> bitmaps;
      for (int threads : {1, 2, 5}) {
        SetThreadCount(threads);
        // Each bitmap is 700 x 500 pixels of 4 bytes, with a stride of 700 * 4, and starts zeroed,
        // so pixels that are left unwritten take part in the comparison too.
        std::vector<std::uint32_t> bits(700 * 500, 0);
        const TRaster32 raster{reinterpret_cast<std::uint8_t*>(bits.data()), 700, 500, 700 * 4};
        RenderView(picture, alpha, {zoom, 13, 7}, raster, {0, 0, 700, 500});
        bitmaps.push_back(bits);
      }
      // The runs at 2 and 5 threads must match the single-thread bitmap exactly at every zoom,
      // with alpha shown and without.
      EXPECT_EQ(bitmaps[0], bitmaps[1]) << zoom << ' ' << alpha;
      EXPECT_EQ(bitmaps[0], bitmaps[2]) << zoom << ' ' << alpha;
    }
}

}  // namespace
