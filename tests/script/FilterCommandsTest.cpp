/*
 * Checks that each filter command line gives the same pixels as the filter function called with
 * the settings its window would pass, on a loaded PNG inside a work rectangle that leaves a
 * border. Each case reruns from the unchanged original, and the expected picture comes from a
 * TOperation applied to a copy of that original with the same rectangle. Small adapters bridge the
 * filter signatures: denoise reads from a cropped copy, stroke-fill gets an empty shape, retouch
 * covers the whole picture. Further tests cover lines that must change nothing, coloured layers
 * over alpha, the tone state, crop clipping and fade.
 */
#include <gtest/gtest.h>

#include <functional>

#include "io/PageFile.h"
#include "process/FilterSettings.h"
#include "process/Transform.h"
#include "script/BatchScript.h"
#include "script/FakeHost.h"

namespace {

using TOperation = std::function<void(THdrImage&, TRect)>;

// The commands run on a real photograph, within a work rectangle that leaves a border.
class FilterCommands : public ::testing::Test {
 protected:
  // The library must run before the load; original is copied after it so every run can start from
  // it.
  void SetUp() override {
    ASSERT_TRUE(StartImageLibrary());
    ASSERT_TRUE(LoadIntoPage(host.page, TestData("png/basn2c08.png")));
    original.Assign(&host.page.Image);
    host.workRect = work;
  }
  void TearDown() override { StopImageLibrary(); }

  // Runs the lines on the original picture.
  const THdrImage& Run(const std::vector<std::string>& lines) {
    // Resetting the image keeps cases from building on each other; host state such as events and
    // Alpha is not reset.
    host.page.Image.Assign(&original);
    batch.ExecuteBatchScript(lines);
    return host.page.Image;
  }
  const THdrImage& Run(const char* line) { return Run(std::vector<std::string>{line}); }
  // The original picture after the operation on the work rectangle.
  std::string DifferenceFrom(const THdrImage& result, const TOperation& operation) const {
    THdrImage expected;
    expected.Assign(&original);
    operation(expected, work);
    return FirstDifference(result, expected);
  }

  // The picture is 32 x 32, so this leaves 3 columns on each side and 5 rows at top and bottom.
  const TRect work{3, 5, 29, 27};
  TFakeHost host;
  TBatchScript batch{host};
  THdrImage original;
};

// The unchanged work rectangle the denoise filters read from, as the window's step saves it.
template <class Settings, void (*Apply)(const THdrImage*, THdrImage&, TRect, const Settings&)>
TOperation FromCopy(Settings s) {
  // The copy is taken before any change, so the filter reads unchanged pixels while writing into
  // the image.
  return [s](THdrImage& image, TRect rect) {
    THdrImage copy;
    CropInto(image, copy, rect);
    Apply(&copy, image, rect, s);
  };
}

template <class Settings, void (*Apply)(THdrImage&, TRect, const Settings&)>
TOperation With(Settings s) {
  // For filters that work in place on the rectangle.
  return [s](THdrImage& image, TRect rect) { Apply(image, rect, s); };
}

// The work rectangle as a rectangular selection.
TOperation StrokeFill(TStrokeFillSettings s) {
  return [s](THdrImage& image, TRect rect) { ApplyStrokeFill(image, TShapeData{}, rect, s); };
}

TOperation Retouch(TRadialRetouchSettings s) {
  // The full copy lets the retouch read the picture unchanged while writing over it; the rectangle
  // is not used.
  return [s](THdrImage& image, TRect) {
    THdrImage before;
    before.Assign(&image);
    ApplyRadialRetouch(before, image, s);
  };
}

TEST_F(FilterCommands, GiveTheirWindowsPixelsForTheSameSettings) {
  TChannelLevels histogram;
  histogram[leRed] = {1.5f, 0.1f, 0.9f, 0, 1};
  histogram[leLuminosity] = {0.8f, 0, 1, 0.05f, 1};
  struct Case {
    const char* line;
    TOperation expected;
  };
  // Out-of-range values are clamped, as in "levels 300 500 -200 -9" giving (100, -100) and (128,
  // 128). "255,0,0" packs to 0x0000FF, red in the low byte. In "red=0.1,0.9,0,1,1.5" the last
  // value becomes the first field, and empty fields in "luminosity=,,0.05,,0.8" keep their
  // defaults.
  const Case cases[] = {
      {"denoise", FromCopy<TDenoiseSettings, ApplyDenoise>({})},
      {"denoise big 50 60 8 progressive hdr full", FromCopy<TDenoiseSettings, ApplyDenoise>({2, 50, 60, 8, true, true, true})},
      {"finedenoise", FromCopy<TFineDenoiseSettings, ApplyFineDenoise>({})},
      {"finedenoise 80 20 3 prefilter full", FromCopy<TFineDenoiseSettings, ApplyFineDenoise>({80, 20, 3, false, true, true})},
      {"levels 30 100 -20 200", With<TLevelsSettings, ApplyLinearLevels>({{30, -20}, {100, 200}})},
      {"levels 300 500 -200 -9", With<TLevelsSettings, ApplyLinearLevels>({{100, -100}, {128, 128}})},  // clamped
      {"levelscurve -50 64 40", With<TLevelsSettings, ApplyExponentialLevels>({{-50, 40}, {64, 128}})},
      {"histogram red=0.1,0.9,0,1,1.5 luminosity=,,0.05,,0.8",
       [histogram](THdrImage& i, TRect r) { ApplyChannelLevels(i, r, histogram); }},
      {"tonemap", With<TToneMapSettings, ApplyToneMapping>({})},
      {"tonemap reinhard 2 0.15 5 luminosity bilateral whitebalance",
       With<TToneMapSettings, ApplyToneMapping>({toReinhard, 2, 15, true, true, true, 5})},
      {"tonemap linear 20 -1", With<TToneMapSettings, ApplyToneMapping>({toLinear, 8, -50})},  // clamped
      {"coloredlayer", With<TColoredLayerSettings, ApplyColoredLayer>({})},
      {"coloredlayer 255,0,0 70 2", With<TColoredLayerSettings, ApplyColoredLayer>({0x0000FF, 70, 2})},
      {"pdesaturate 80", With<TPartialDesaturateSettings, ApplyPartialDesaturate>({0, 80, 3})},
      {"pdesaturate cyan -150 7 invert", With<TPartialDesaturateSettings, ApplyPartialDesaturate>({5, -150, 7, true})},
      {"grayscale", [](THdrImage& i, TRect r) { ConvertToGrayMode(i, r, 0); }},
      {"grayscale maximum", [](THdrImage& i, TRect r) { ConvertToGrayMode(i, r, 3); }},
      {"grayscale red", [](THdrImage& i, TRect r) { ConvertToGrayMode(i, r, 6); }},
      {"autoequalize", [](THdrImage& i, TRect r) { AutoEqualize(i, r, 0.2f); }},
      {"strokefill", StrokeFill({})},
      {"strokefill 0000ff 3 1 00ff00 50", StrokeFill({true, 0x0000FF, 3, 1, true, 0x00FF00, 50})},
      {"strokefill nofill 0000ff 45 9", StrokeFill({true, 0x0000FF, 30, 4, false})},  // clamped
      // The retouch works on the whole picture, as its window does.
      {"vedozi 16 12 highlights", Retouch({{16, 12}, rfHighlights})},
      {"vedozi 10 20 soften 6 30 5 70", Retouch({{10, 20}, rfSoften, 6, {}, 30, 5, 70})},
      {"vedozi 31 0 adjust 0 2000 3 90 20 -30 40 50", Retouch({{31, 0}, rfAdjust, 0, {20, -30, 40, 50}, 1000})},
  };
  for (const Case& c : cases) {
    const THdrImage& result = Run(c.line);
    // A line the script ignored would equal the untouched original, so each case must change
    // something before the comparison counts.
    EXPECT_NE(FirstDifference(result, original), "") << c.line << " changed nothing";
    EXPECT_EQ(DifferenceFrom(result, c.expected), "") << c.line;
  }
}

TEST_F(FilterCommands, LeaveThePictureAloneWhenAValueDoesNotRead) {
  // Missing or unreadable values, unknown mode words and crops that leave no area all keep the
  // picture as it was.
  const char* lines[] = {
      "levels",  // neutral, as the window's "Ok" without a change
      "levels 10 abc",
      "levelscurve 0.5",
      "histogram",
      "histogram alpha=0.1",
      "histogram red=0.1,x",
      "denoise 50 fast",
      "finedenoise 1.5",
      "tonemap gamma 1.5",
      "coloredlayer 12345",
      "coloredlayer ffffff 0",
      "pdesaturate purple",
      "grayscale sepia",
      "crop 1 2 3",
      "crop 40 40 10 10",
      "crop 0 0 -4 10",
      "vedozi",
      "vedozi 5",
      "vedozi 32 5",
      "vedozi 5 -1",
      "vedozi 5 5 sharpen",
      "strokefill nostroke nofill",
      "strokefill 0000ff wide",
  };
  for (const char* line : lines) EXPECT_EQ(FirstDifference(Run(line), original), "") << line;
}

TEST_F(FilterCommands, ColouredLayerDrawsOverTransparencyOnAPageWithAlpha) {
  // Alpha rises across each row from 0, so drawing over transparency shows. By default the layer
  // follows the page's alpha flag; "noalpha" turns that off, and the two results differ.
  host.page.Alpha = true;
  for (int y = 0; y < original.Height(); ++y)
    for (int x = 0; x < original.Width(); ++x) original.Row(y)[x].a = float(x) / original.Width();
  THdrImage over;
  over.Assign(&Run("coloredlayer ff0000 40 6"));
  EXPECT_EQ(DifferenceFrom(over, With<TColoredLayerSettings, ApplyColoredLayer>({0xFF0000, 40, 6, true})), "");
  const THdrImage& plain = Run("coloredlayer ff0000 40 6 noalpha");
  EXPECT_EQ(DifferenceFrom(plain, With<TColoredLayerSettings, ApplyColoredLayer>({0xFF0000, 40, 6, false})), "");
  EXPECT_NE(FirstDifference(over, plain), "");
}

TEST_F(FilterCommands, ToneMappingLeavesThePageToneMapped) {
  host.page.ToneState = 1;
  // The page's tone state goes from 1 to 0 after the command.
  Run("tonemap jimrichard");
  EXPECT_EQ(host.page.ToneState, 0);
}

TEST_F(FilterCommands, CropKeepsTheRectangleClippedToThePicture) {
  struct Case {
    const char* line;
    TRect kept;
  };
  // Crop takes X Y W H and clips to the picture: (4, 6, 10, 8) keeps (4, 6)-(14, 14), a negative
  // corner is cut to 0, and a size beyond the picture stops at 32.
  const Case cases[] = {{"crop 4 6 10 8", {4, 6, 14, 14}}, {"crop -5 -5 10 10", {0, 0, 5, 5}}, {"crop 20 0 99 99", {20, 0, 32, 32}}};
  for (const Case& c : cases) {
    // Events are cleared per case, so each crop must hide the selection and refresh with refit
    // once.
    host.events.clear();
    const THdrImage& result = Run(c.line);
    THdrImage expected;
    CropInto(original, expected, c.kept);
    EXPECT_EQ(FirstDifference(result, expected), "") << c.line;
    EXPECT_EQ(host.events, (std::vector<std::string>{"hide selection", "refresh refit"})) << c.line;
  }
}

TEST_F(FilterCommands, FadeMovesThePreviousCommandBackTowardsThePictureBeforeIt) {
  THdrImage inverted, resized;
  inverted.Assign(&Run("negative"));
  resized.Assign(&Run("resize 64 64"));
  // Fade 30 keeps 30 percent of the change: the image is faded back toward the picture before it
  // with weight 1 - 0.3 = 0.7.
  const TOperation fadedBy30 = [&](THdrImage& image, TRect rect) {
    InvertColors(image, rect);
    THdrImage before;
    CropInto(original, before, rect);
    THdrImage::FadeRect(&before, &image, rect.left, rect.top, 1 - 30 / 100.0f);
  };
  EXPECT_EQ(DifferenceFrom(Run({"negative", "fade 30"}), fadedBy30), "");
  EXPECT_EQ(FirstDifference(Run({"negative", "fade 0"}), original), "");
  EXPECT_EQ(FirstDifference(Run({"negative", "fade"}), inverted), "");  // all of it stays
  // "fade 0" after "grey" returns only to the inverted picture, not to the original.
  EXPECT_EQ(FirstDifference(Run({"negative", "grey", "fade 0"}), inverted), "");  // only the previous one
  EXPECT_EQ(FirstDifference(Run("fade 50"), original), "");
  // After a resize the fade leaves the resized picture as it is.
  EXPECT_EQ(FirstDifference(Run({"resize 64 64", "fade 50"}), resized), "");
}

}  // namespace
