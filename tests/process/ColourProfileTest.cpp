/*
 * Tests the colour-profile helpers against LittleCMS. Profiles are built in memory with lcms2 and
 * serialised to bytes. DescribeProfile reports whether the bytes parse and which colour space they
 * hold. DisplayTransform and MakeDisplayTransform build an 8-bit BGRA converter towards the
 * display profile, and an empty display profile is treated as sRGB. The last test measures that
 * converter against an lcms2 transform over a lattice of colours.
 */
#include <gtest/gtest.h>

#include <lcms2.h>

#include "process/ColourProfile.h"

namespace {

// The first call, with a null buffer, only reports the size; the second fills a buffer of that
// size. The handle is closed here, so callers hand over ownership.
TProfileBytes Saved(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  TProfileBytes bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

// Builds an RGB profile whose green primary lies beyond sRGB's. The shared tone curve can be freed
// once the profile is saved.
TProfileBytes WideProfile() {
  cmsCIExyY white = {0.3127, 0.3290, 1.0};
  cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
  cmsToneCurve* curves[3] = {gamma, gamma, gamma};
  TProfileBytes bytes = Saved(cmsCreateRGBProfile(&white, &primaries, curves));
  cmsFreeToneCurve(gamma);
  return bytes;
}

TProfileBytes GreyProfile() {
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
  TProfileBytes bytes = Saved(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
  cmsFreeToneCurve(gamma);
  return bytes;
}

TEST(ColourProfile, ADescriptionSaysWhatTheProfileIsAndWhetherTheViewCanUseIt) {
  const TProfileDescription srgb = DescribeProfile(Saved(cmsCreate_sRGBProfile()));
  EXPECT_TRUE(srgb.readable && srgb.rgb);
  EXPECT_EQ(srgb.colourSpace, "RGB");
  EXPECT_FALSE(srgb.description.empty());
  const TProfileDescription grey = DescribeProfile(GreyProfile());
  EXPECT_TRUE(grey.readable);
  EXPECT_FALSE(grey.rgb);
  EXPECT_EQ(grey.colourSpace, "GRAY");
  TProfileBytes strange = WideProfile();
  strange[16] = 0xA5;  // a colour space no enumeration knows
  const TProfileDescription unknown = DescribeProfile(strange);
  EXPECT_FALSE(unknown.rgb);
  // An unknown colour space cannot be converted, so no transform is made.
  EXPECT_EQ(DisplayTransform(strange, {}), nullptr);
  TProfileBytes cut = WideProfile();
  // Cut to 60 bytes, the data is shorter than an ICC header. Together with empty bytes and 600
  // repeated bytes, every one of these inputs must read as unreadable.
  cut.resize(60);
  for (const TProfileBytes& broken : {TProfileBytes{}, cut, TProfileBytes(600, 0xAB)})
    EXPECT_FALSE(DescribeProfile(broken).readable);
}

TEST(ColourProfile, OnlyAnRgbProfileOtherThanTheDisplaysConvertsAndItsTransformIsKept) {
  const TProfileBytes wide = WideProfile(), srgb = Saved(cmsCreate_sRGBProfile());
  // No transform is made when: there is no image profile, the image profile equals the display's,
  // the image profile is grey or unreadable, or the display profile is grey.
  EXPECT_EQ(DisplayTransform({}, srgb), nullptr);
  EXPECT_EQ(DisplayTransform(wide, wide), nullptr);
  EXPECT_EQ(DisplayTransform(GreyProfile(), {}), nullptr);
  EXPECT_EQ(DisplayTransform(TProfileBytes(600, 0xAB), {}), nullptr);
  EXPECT_EQ(DisplayTransform(wide, GreyProfile()), nullptr);
  const auto toSrgb = DisplayTransform(wide, {});
  ASSERT_NE(toSrgb, nullptr);
  // Asking again for the same pair returns the same pointer, so the transform is kept rather than
  // rebuilt.
  EXPECT_EQ(DisplayTransform(wide, {}), toSrgb);
  std::uint8_t pixels[8] = {30, 200, 100, 77, 255, 255, 255, 255};  // blue, green, red, alpha
  toSrgb->Apply(pixels, 2);
  EXPECT_LT(pixels[2], 100);  // a wide-gamut green is greener than sRGB's: the red falls
  EXPECT_EQ(pixels[3], 77);
  EXPECT_EQ(std::vector<int>(pixels + 4, pixels + 7), (std::vector<int>{255, 255, 255}));  // white stays white
}

// The view's own tables against LittleCMS, both ways between a wide and a narrow space, over a
// lattice of byte values that includes both ends of each channel.
TEST(ColourProfile, TheViewsConversionLandsWithinALevelOfLittleCms) {
  const TProfileBytes wide = WideProfile(), srgb = Saved(cmsCreate_sRGBProfile());
  // Both directions are covered: wide to the default sRGB display, and sRGB to wide.
  for (const auto& [from, to] : {std::pair{wide, TProfileBytes{}}, std::pair{srgb, wide}}) {
    const auto view = MakeDisplayTransform(from, to);
    ASSERT_NE(view, nullptr);
    cmsHPROFILE in = cmsOpenProfileFromMem(from.data(), cmsUInt32Number(from.size()));
    cmsHPROFILE out = to.empty() ? cmsCreate_sRGBProfile() : cmsOpenProfileFromMem(to.data(), cmsUInt32Number(to.size()));
    // The reference uses perceptual intent and copies alpha through, in the same BGRA layout that
    // Apply uses.
    cmsHTRANSFORM reference = cmsCreateTransform(in, TYPE_BGRA_8, out, TYPE_BGRA_8, INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA);
    std::vector<std::uint8_t> ours;
    // The steps 15, 5 and 3 all divide 255, so 0 and 255 occur in every channel. That gives 18 ×
    // 52 × 86 = 80496 pixels.
    for (int b = 0; b < 256; b += 15)
      for (int g = 0; g < 256; g += 5)
        for (int r = 0; r < 256; r += 3) ours.insert(ours.end(), {std::uint8_t(b), std::uint8_t(g), std::uint8_t(r), 200});
    std::vector<std::uint8_t> theirs = ours;
    view->Apply(ours.data(), int(ours.size() / 4));
    cmsDoTransform(reference, theirs.data(), theirs.data(), cmsUInt32Number(theirs.size() / 4));
    int worst = 0;
    // Every byte is compared, alpha included.
    for (std::size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(int(ours[i]) - int(theirs[i])));
    EXPECT_LE(worst, 1);
    cmsDeleteTransform(reference);
    cmsCloseProfile(out);
    cmsCloseProfile(in);
  }
}

}  // namespace
