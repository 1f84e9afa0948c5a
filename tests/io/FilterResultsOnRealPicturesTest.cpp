// The neighbourhood filters and the slow point adjustments give exactly the bits they gave
// before their loops were reworked for speed: each result's fingerprint, on a photograph, a
// high-dynamic-range picture with NaN and infinite values, and a noisy synthetic picture,
// was recorded from the straightforward loops and must not move.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <random>

#include "IoFixtures.h"
#include "process/Adjust.h"
#include "process/Denoise.h"
#include "process/HdrConv.h"
#include "process/ToneMap.h"

namespace {

using TOperation = std::function<void(THdrImage& image)>;

// One operation with its recorded fingerprints, in the order photo, high-dynamic-range picture,
// synthetic picture.
struct TCase {
  const char* name;
  TOperation run;
  std::uint64_t photo, hdr, synthetic;  // the fingerprints of the three results
};

// FNV-1a over every byte of every pixel: any changed bit, NaN payloads included, shows.
std::uint64_t Fingerprint(const THdrImage& image) {
  // These are the 64-bit FNV offset basis and prime. Each byte is XORed in and then multiplied,
  // wrapping modulo 2^64, so the same pixels in other places give a different hash. Only Width *
  // sizeof(THdrPixel) bytes per row are read.
  std::uint64_t hash = 0xCBF2'9CE4'8422'2325;
  for (int y = 0; y < image.Height(); ++y) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(image.Row(y));
    for (std::size_t i = 0; i < std::size_t(image.Width()) * sizeof(THdrPixel); ++i)
      hash = (hash ^ bytes[i]) * 0x100'0000'01B3;
  }
  return hash;
}

// Noise on a gradient, values a little beyond 0..1, and a pixel of each special value.
void FillNoisySynthetic(THdrImage& image) {
  // The fixed seed makes the picture the same on every run, which the recorded fingerprints need.
  // Red ramps from 0 to 1.2 across, green from 0 to 1 down, and blue is 0.5 with four times the
  // noise (0.1 to 0.9), each with noise of ±0.1.
  std::mt19937 random(5);
  std::uniform_real_distribution<float> noise(-0.1f, 0.1f);
  image.SetSize(450, 400);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      image.Row(y)[x] = Px(1.2f * x / image.Width() + noise(random), float(y) / image.Height() + noise(random),
                           0.5f + 4 * noise(random), 1);
  // One NaN and one infinity, so that the hash covers how each operation carries them.
  image.Row(40)[50].g = std::numeric_limits<float>::quiet_NaN();
  image.Row(90)[120].r = std::numeric_limits<float>::infinity();
}

// A full denoise form reads the unchanged copy of its rectangle.
void WithCopy(THdrImage& image, TRect rect, const std::function<void(const THdrImage& copy)>& form) {
  // The rectangle is clipped first, so the copy has the clipped size and its pixel (0, 0) is the
  // rectangle's corner. Since the copy is taken before form runs, the filter reads the original
  // values while it writes into image.
  image.ClipToBounds(rect);
  THdrImage copy(std::uint16_t(rect.Width()), std::uint16_t(rect.Height()));
  THdrImage::CopyRect(&image, rect, &copy, 0, 0, UnboundedRect);
  form(copy);
}

// Away from every side, so that clipped windows and rectangles both show.
constexpr TRect Inner{290, 230, 410, 370};
// Narrower and lower than the windows, and not a whole number of vectors wide.
constexpr TRect Sliver{300, 240, 303, 242}, Patch{300, 240, 307, 249};

class TFilterResultsTest : public TLibraryTest {
 protected:
  // Both files load again before each test, and a failed load stops that test. One info serves
  // both loads, since only the pictures are used.
  void SetUp() override {
    TLibraryTest::SetUp();
    TImageFileInfo info;
    ASSERT_TRUE(LoadImageFile(photo, TestData("jpeg/DSCN0010.jpg"), info));
    ASSERT_TRUE(LoadImageFile(hdr, TestData("exr/BrightRingsNanInf.exr"), info));
    FillNoisySynthetic(synthetic);
  }

  // Each picture is copied with Assign before the run, so no operation sees another's result. A
  // mismatch names the case and the picture.
  void ExpectFingerprints(const TCase& c) {
    const THdrImage* pictures[] = {&photo, &hdr, &synthetic};
    const std::uint64_t expected[] = {c.photo, c.hdr, c.synthetic};
    const char* names[] = {"photo", "hdr", "synthetic"};
    for (int i = 0; i < 3; ++i) {
      THdrImage image;
      image.Assign(pictures[i]);
      c.run(image);
      EXPECT_EQ(Fingerprint(image), expected[i]) << c.name << " on the " << names[i];
    }
  }

  THdrImage photo, hdr, synthetic;
};

TEST_F(TFilterResultsTest, Denoise) {
  // DenoiseFast works in place on the image alone, while DenoiseFull reads the copy that WithCopy
  // makes and writes into i.
  const TCase cases[] = {
      {"denoise fast", [](THdrImage& i) { DenoiseFast(i, 2, 5, false, false, 0.7f, 0.3f, UnboundedRect); },
       0x5DCB5ED9134038E7, 0x1ADF085FE86FCB36, 0x915080134CC493DA},
      {"denoise fast progressive high range",
       [](THdrImage& i) { DenoiseFast(i, 1, 3, true, true, 1, 0.5f, Inner); },
       0x327914E4A06E3E60, 0xCC1A96E9CD9E80DD, 0xC4D1611B0CBA6AC6},
      {"denoise fast large chroma only", [](THdrImage& i) { DenoiseFast(i, 4, 0, false, false, 0, 1, Inner); },
       0x5E38EAE4D4FB80E3, 0x7429678A7874BE5A, 0xEF13D47395A2E307},
      {"denoise full",
       [](THdrImage& i) {
         // The inner lambda captures i by reference, so the full form writes into the very image
         // that is then hashed.
         WithCopy(i, Inner, [&](const THdrImage& c) { DenoiseFull(c, i, 2, 5, false, false, 0.7f, 0.3f, Inner); });
       },
       0x81EC620AFB447967, 0x565F7B02847BAE43, 0x5F6A865884507813},
      {"denoise full progressive high range",
       [](THdrImage& i) {
         WithCopy(i, Inner, [&](const THdrImage& c) { DenoiseFull(c, i, 1, 9, true, true, 0.4f, 0.8f, Inner); });
       },
       0x2BC831DA5520629F, 0x1056D759A35EC135, 0xEB691815961B55B4},
  };
  for (const TCase& c : cases) ExpectFingerprints(c);
}

TEST_F(TFilterResultsTest, FineDenoise) {
  // The first two cases share their fingerprint on the high-dynamic-range picture, so on that
  // picture the sixth argument changes nothing.
  const TCase cases[] = {
      {"fine fast",
       [](THdrImage& i) {
         WithCopy(i, Inner, [&](const THdrImage& c) { FineDenoise(c, i, 5, false, false, false, 0.7f, 0.3f, Inner); });
       },
       0xA3635BEC4AB344B6, 0x0AF55D6B71429A9D, 0x429DADD0E64B4A89},
      {"fine full",
       [](THdrImage& i) {
         WithCopy(i, Inner, [&](const THdrImage& c) { FineDenoise(c, i, 5, false, false, true, 0.7f, 0.3f, Inner); });
       },
       0x276409C2E5836CDE, 0x0AF55D6B71429A9D, 0xC6E0EE7DEEEB314D},
      {"fine full progressive prefiltered",
       [](THdrImage& i) {
         WithCopy(i, Inner, [&](const THdrImage& c) { FineDenoise(c, i, 2, true, true, true, 1, 0.6f, Inner); });
       },
       0xE652357F0FEB3294, 0xD31FA60D7DB8F1AB, 0x72371CC110DCE6E4},
  };
  for (const TCase& c : cases) ExpectFingerprints(c);
}

TEST_F(TFilterResultsTest, FullConvolutions) {
  // Cases mix the whole image (UnboundedRect) with Inner, and window sizes from 3 to 20. "gaussian
  // 5 by 2" passes 0 as its last argument.
  const TCase cases[] = {
      {"gaussian 3", [](THdrImage& i) { GaussianBlurFull(i, UnboundedRect, 3, 3, 0.5f); },
       0x5A8C215E603A8456, 0xE770F55D5866A1B8, 0x86FD858345C8ACE0},
      {"gaussian 20", [](THdrImage& i) { GaussianBlurFull(i, Inner, 20, 20, 0.5f); },
       0x3AA95F43F3ACDDAD, 0x41DFF9A1AC421A41, 0x1FC1EDF87F94EE10},
      {"gaussian 5 by 2", [](THdrImage& i) { GaussianBlurFull(i, Inner, 5, 1.5f, 0); },
       0xF15E2F4FB848DD92, 0xF98C93D04F65B201, 0x2DAE3D70CF772D0B},
      {"soften", [](THdrImage& i) { SoftenFull(i, Inner, 4, 4, 0.3f); },
       0x68BC22FD9D361632, 0xABBDDD1D766C74E5, 0x39B065E0CC07689A},
      {"unsharp", [](THdrImage& i) { UnsharpMaskFull(i, Inner, 3, 3, 0.5f); },
       0x330A87AED5C47BD0, 0xDBCCEA1146C1E787, 0x1D94D9F5F0E4E8B7},
      {"blur", [](THdrImage& i) { BlurFull(i, Inner, 2, 6); },
       0x641BE4C4AA0E9218, 0x757E9356922661B9, 0x0FE6C382E09E74E8},
  };
  for (const TCase& c : cases) ExpectFingerprints(c);
}

TEST_F(TFilterResultsTest, LocalToneMappingAndMicroDetails) {
  // The third argument selects luminance-only mapping, in the two cases named so. The
  // exposure-like fourth argument runs from -2 to 3, and the last sets the window size.
  const TCase cases[] = {
      {"local linear", [](THdrImage& i) { ToneMapLocal(i, toLinear, false, 3, UnboundedRect, 3); },
       0xDC3A1317CF1C5E8B, 0x819535D20441C39D, 0x91D36E69766C04F5},
      {"local gamma luminance", [](THdrImage& i) { ToneMapLocal(i, toGamma, true, 1, Inner, 3); },
       0x0655A54B21BD56AB, 0xD8F37A98318A9B3C, 0xB4185EAA04E80925},
      {"local reinhard", [](THdrImage& i) { ToneMapLocal(i, toReinhard, false, -2, Inner, 9); },
       0xE62E88C834EBC75B, 0x8F2C5964A57B2440, 0xE05024E7C6E71D60},
      {"local jim and richard luminance",
       [](THdrImage& i) { ToneMapLocal(i, toJimAndRichard, true, 0, UnboundedRect, 5); },
       0x92CE0110836F5CC7, 0x8287A8215A81CB25, 0x3289535480D4DBF9},
      {"micro details", [](THdrImage& i) { MicroDetails(i, false, Inner, 3, 0.5f); },
       0x731A92F1D4240319, 0x78FB5805746791F2, 0x5A8CB6D1A59E8238},
      {"micro details log", [](THdrImage& i) { MicroDetails(i, true, UnboundedRect, 7, 0.8f); },
       0xC5595806C8956EE3, 0x25DB430E493AF7BA, 0x2C1438926DEB8A47},
  };
  for (const TCase& c : cases) ExpectFingerprints(c);
}

TEST_F(TFilterResultsTest, GammaAndHue) {
  // Point adjustments, with gamma applied to all channels at once or per channel, and hue shifted
  // by 0.1 forwards and 0.7 backwards.
  const TCase cases[] = {
      {"gamma", [](THdrImage& i) { GammaCorrect(i, UnboundedRect, 1.8f); },
       0x43CF9D09536A1D3D, 0xCE793EC89200CEC3, 0x43D90AE974C00E21},
      {"gamma per channel", [](THdrImage& i) { GammaCorrectRGB(i, Inner, 2.2f, 0.6f, 1); },
       0x3534720ECCDAAA5F, 0x003800FB3C3595E4, 0x2B373156521CECB8},
      {"hue", [](THdrImage& i) { ShiftHue(i, UnboundedRect, 0.1f); },
       0x6F8DE7D69DE2409D, 0x2FF58E58C257F987, 0x517023CC07AF225F},
      {"hue backwards", [](THdrImage& i) { ShiftHue(i, Inner, -0.7f); },
       0xF413F3F9B6F545BA, 0xEBC40EB3E6B93ADD, 0xFBF67E6F645F264F},
  };
  for (const TCase& c : cases) ExpectFingerprints(c);
}

// Rectangles smaller than the windows: every neighbour beyond them repeats a border pixel.
TEST_F(TFilterResultsTest, SmallRectangles) {
  // Several cases here, like "hue backwards", share the fingerprint 0xEBC40EB3E6B93ADD on the
  // high-dynamic-range picture, so there they give identical results. The DenoiseFast flags differ
  // between sliver and patch so that each path meets a small rectangle.
  const TCase cases[] = {
      {"denoise fast sliver", [](THdrImage& i) { DenoiseFast(i, 2, 5, false, true, 0.7f, 0.3f, Sliver); },
       0xEED3B022BDA7AF72, 0xB36A12A2E4D90DFD, 0x7F082AA3D118B0E9},
      {"denoise fast patch", [](THdrImage& i) { DenoiseFast(i, 1, 5, true, false, 0.5f, 0.9f, Patch); },
       0xC4B484C7FED4F23B, 0xEBC40EB3E6B93ADD, 0x02A2CB13695A7335},
      {"denoise full patch",
       [](THdrImage& i) {
         WithCopy(i, Patch, [&](const THdrImage& c) { DenoiseFull(c, i, 2, 5, false, false, 0.7f, 0.3f, Patch); });
       },
       0xC25E51F559A10A80, 0xAEE54FDDD0884426, 0xE901136C4138374C},
      {"fine full sliver",
       [](THdrImage& i) {
         WithCopy(i, Sliver, [&](const THdrImage& c) { FineDenoise(c, i, 5, false, true, true, 0.7f, 0.3f, Sliver); });
       },
       0x33CCDAF825A9B2B6, 0xEBC40EB3E6B93ADD, 0x867FA3773C9B803A},
      {"gaussian 20 patch", [](THdrImage& i) { GaussianBlurFull(i, Patch, 20, 20, 0.5f); },
       0x9F39D0A10C82006A, 0xEBC40EB3E6B93ADD, 0xD89BBFEC3E0B3E82},
      {"unsharp sliver", [](THdrImage& i) { UnsharpMaskFull(i, Sliver, 3, 2, 0.5f); },
       0x1FCF668CE627820E, 0xEBC40EB3E6B93ADD, 0x3D184D1EC3680200},
      {"local patch", [](THdrImage& i) { ToneMapLocal(i, toReinhard, false, 0, Patch, 4); },
       0x845653A5C4293945, 0x1CEF55B1ACC05097, 0xA4F50CB78CD73C9F},
      {"local luminance sliver", [](THdrImage& i) { ToneMapLocal(i, toGamma, true, 0, Sliver, 3); },
       0xC2FEAD28A68053CF, 0xEBC40EB3E6B93ADD, 0x8E760BEFF377E7B8},
  };
  for (const TCase& c : cases) ExpectFingerprints(c);
}

}  // namespace
