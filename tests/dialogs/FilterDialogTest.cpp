#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <map>

#include "DialogFixtures.h"
#include "process/Progress.h"
#include "process/ViewPyramid.h"
#include "widgets/MessageHook.h"

namespace {

class FilterDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    original.Assign(&host.page.Image);
    SetDialogParamsStorage({[this](const std::string& name) -> std::unique_ptr<TArrayStream> {
                              const auto it = stored.find(name);
                              if (it == stored.end()) return nullptr;
                              auto stream = std::make_unique<TArrayStream>();
                              stream->Write(it->second.data(), int(it->second.size()));
                              return stream;
                            },
                            [this](const std::string& name, const TArrayStream& stream) { stored[name] = stream.Data(); }});
  }
  void TearDown() override { SetDialogParamsStorage({}); }
  float Blue(int x, int y) const { return host.page.Image.Row(y)[x].b; }
  float OriginalBlue(int x, int y) const { return original.Row(y)[x].b; }

  TFakeDialogHost host;
  THdrImage original;
  std::map<std::string, std::vector<std::uint8_t>> stored;
};

TEST_F(FilterDialogTest, CancelLeavesTheImageAndTheHistoryAsBefore) {
  TBrightenDialog dialog;
  host.OpenFilter(dialog, "Brighten");
  EXPECT_NEAR(Blue(3, 3), OriginalBlue(3, 3) + 0.2f, 1e-6);  // direct preview on showing
  dialog.Move(50);
  dialog.Move(-30);
  QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(FirstDifference(host.page.Image, original), "");
  EXPECT_EQ(host.page.UndoList.Count(), 0);
  EXPECT_EQ(host.busy, 0);
}

TEST_F(FilterDialogTest, PreviewsNeverAccumulateAndOkKeepsOneStep) {
  TBrightenDialog dialog;
  host.OpenFilter(dialog, "Brighten");
  dialog.Move(30);
  dialog.Move(30);  // unchanged: no new preview
  dialog.Move(40);
  EXPECT_NEAR(Blue(5, 5), OriginalBlue(5, 5) + 0.4f, 1e-6);
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_NEAR(Blue(5, 5), OriginalBlue(5, 5) + 0.4f, 1e-6);
  ASSERT_EQ(host.page.UndoList.Count(), 1);
  EXPECT_EQ(host.page.UndoList.Current()->Caption, "Brighten");
  EXPECT_EQ(host.repeatName, "Brighten");

  host.repeat();  // "Repeat": once more, as a new step
  EXPECT_NEAR(Blue(5, 5), OriginalBlue(5, 5) + 0.8f, 1e-5);
  EXPECT_EQ(host.page.UndoList.Count(), 2);
}

TEST_F(FilterDialogTest, ChangesDuringAPreviewMakeOneMorePreviewAndCancelWaitsForIt) {
  TBrightenDialog dialog;
  host.OpenFilter(dialog, "Brighten");
  const int before = dialog.filtered;
  dialog.duringFilter = [&] {
    for (int value : {30, 40, 50}) dialog.Move(value);
  };
  dialog.Move(10);
  EXPECT_EQ(dialog.filtered - before, 2);  // 10, then only the newest value
  EXPECT_EQ(dialog.deepest, 1);
  EXPECT_NEAR(Blue(3, 3), OriginalBlue(3, 3) + 0.5f, 1e-6);

  dialog.duringFilter = [&] { QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton); };
  dialog.Move(20);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(FirstDifference(host.page.Image, original), "");
  EXPECT_EQ(host.page.UndoList.Count(), 0);
}

// Zoomed in, the part the view shows is previewed and painted before the whole work rectangle;
// when the view shows most of it, the whole goes at once.
TEST_F(FilterDialogTest, ThePartTheViewShowsIsPreviewedFirst) {
  TBrightenDialog dialog;
  host.visible = {4, 3, 14, 13};
  host.OpenFilter(dialog, "Brighten");
  EXPECT_EQ(dialog.rects, (std::vector<TRect>{{4, 3, 14, 13}, {0, 0, 40, 30}}));
  EXPECT_EQ(host.paintsNow, 1);
  EXPECT_NEAR(Blue(20, 20), OriginalBlue(20, 20) + 0.2f, 1e-6);
  EXPECT_NEAR(Blue(5, 5), OriginalBlue(5, 5) + 0.2f, 1e-6);  // once: the whole starts from the step
  dialog.rects.clear();
  host.visible = {0, 0, 30, 30};
  dialog.Move(30);
  EXPECT_EQ(dialog.rects, (std::vector<TRect>{{0, 0, 40, 30}}));
  EXPECT_NEAR(Blue(5, 5), OriginalBlue(5, 5) + 0.3f, 1e-6);
}

// Seen whole below one half, the view's reduced copy is previewed first, always from the copy
// taken before the first preview, over the blocks the work rectangle touches.
TEST_F(FilterDialogTest, TheReducedCopyIsPreviewedFirstWhenTheViewShowsTheWholeSmall) {
  TBrightenDialog dialog;
  FillPattern(host.reduced, 20, 15);
  THdrImage source, expected;
  source.Assign(&host.reduced);
  const auto brightened = [&](float amount) -> const THdrImage& {
    expected.Assign(&source);
    AddBrightness(expected, {2, 2, 8, 6}, amount);
    return expected;
  };
  host.workRect = {5, 5, 15, 11};
  host.OpenFilter(dialog, "Brighten");
  EXPECT_EQ(dialog.rects, (std::vector<TRect>{{2, 2, 8, 6}, {5, 5, 15, 11}}));
  EXPECT_EQ(dialog.scales, (std::vector<float>{0.5f, 1}));
  ASSERT_EQ(host.shownReduced.size(), 1u);
  EXPECT_EQ(FirstDifference(host.shownReduced[0], brightened(0.2f)), "");

  AddBrightness(host.reduced, host.reduced.BoundsRect(), 1);  // the view followed the preview
  dialog.Move(50);
  ASSERT_EQ(host.shownReduced.size(), 2u);
  EXPECT_EQ(FirstDifference(host.shownReduced[1], brightened(0.5f)), "");
  EXPECT_NEAR(Blue(6, 6), OriginalBlue(6, 6) + 0.5f, 1e-6);  // and the whole as always
}

// After a zoom change, the copy is reduced from the step's saved picture.
TEST_F(FilterDialogTest, AZoomChangeReducesTheStepsCopyAndAShapedSelectionWaitsForTheWhole) {
  TBrightenDialog dialog;
  FillPattern(host.reduced, 20, 15);
  host.OpenFilter(dialog, "Brighten");
  host.reducedLevel = 2;
  dialog.Move(50);
  ASSERT_EQ(host.shownReduced.size(), 2u);
  TViewPyramid pyramid;
  THdrImage expected;
  expected.Assign(&pyramid.Level(original, false, 2));
  AddBrightness(expected, expected.BoundsRect(), 0.5f);
  EXPECT_EQ(FirstDifference(host.shownReduced[1], expected), "");
  EXPECT_EQ(dialog.scales.back(), 1);
  QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);

  host.mask = THdrAlpha(10, 10);
  host.maskPlace = {0, 0, 10, 10};
  TBrightenDialog shaped;
  host.OpenFilter(shaped, "Brighten");
  EXPECT_EQ(host.shownReduced.size(), 2u);
  EXPECT_EQ(shaped.rects, (std::vector<TRect>{{0, 0, 40, 30}}));
}

// A pixel-by-pixel filter previews the whole in bands of about a million pixels; a change while
// one works stops the preview after it, and the next starts from the step.
TEST_F(FilterDialogTest, APixelwiseFilterPreviewsInBandsThatAChangeStops) {
  FillPattern(host.page.Image, 2048, 1024);
  original.Assign(&host.page.Image);
  TBrightenDialog dialog;
  dialog.PreviewInBands();
  host.OpenFilter(dialog, "Brighten");
  const TRect upper{0, 0, 2048, 512}, lower{0, 512, 2048, 1024};
  EXPECT_EQ(dialog.rects, (std::vector<TRect>{upper, lower}));
  dialog.rects.clear();
  dialog.duringFilter = [&] { dialog.Move(50); };
  dialog.Move(10);
  EXPECT_EQ(dialog.rects, (std::vector<TRect>{upper, upper, lower}));
  for (const auto& [x, y] : {std::pair{3, 3}, {200, 1000}}) EXPECT_NEAR(Blue(x, y), OriginalBlue(x, y) + 0.5f, 1e-6);
  EXPECT_FALSE(WorkCancelRequested());
}

// The editor's progress throws when the events it let through asked the work to stop.
class TStoppingReporter final : public TProgressReporter {
 public:
  TStoppingReporter() { SetProgressReporter(this); }
  ~TStoppingReporter() override { SetProgressReporter(nullptr); }
  void Begin(int) override {}
  void End() override {}
  void Step(int) override {
    if (!WorkCancelRequested()) return;
    RequestWorkCancel(false);
    throw TWorkCancelled();
  }
};

// A change while a preview works stops it: only the newest values are ever filtered through.
TEST_F(FilterDialogTest, AChangeStopsTheRunningPreview) {
  TBrightenDialog dialog;
  host.OpenFilter(dialog, "Brighten");
  const TStoppingReporter reporter;
  const int completedBefore = dialog.completed;
  dialog.duringFilter = [&] {
    dialog.Move(50);
    Progress().Step(1);
  };
  dialog.Move(10);
  EXPECT_EQ(dialog.completed - completedBefore, 1);  // the preview of 10 never finished
  EXPECT_NEAR(Blue(3, 3), OriginalBlue(3, 3) + 0.5f, 1e-6);
  EXPECT_FALSE(WorkCancelRequested());
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  EXPECT_NEAR(Blue(3, 3), OriginalBlue(3, 3) + 0.5f, 1e-6);
  EXPECT_EQ(host.page.UndoList.Count(), 1);
}

TEST_F(FilterDialogTest, WithoutDirectPreviewNothingChangesUntilPreviewOrOk) {
  TBrightenDialog dialog;
  host.OpenFilter(dialog, "Brighten");
  QCheckBox* direct = dialog.findChild<QCheckBox*>("ChkRealTime");
  QPushButton* preview = dialog.findChild<QPushButton*>("PreviewButton");
  ASSERT_TRUE(direct && preview);
  EXPECT_FALSE(preview->isEnabled());
  QTest::mouseClick(direct, Qt::LeftButton);  // off: the preview goes
  EXPECT_EQ(FirstDifference(host.page.Image, original), "");
  EXPECT_TRUE(preview->isEnabled());
  dialog.Move(60);
  EXPECT_EQ(FirstDifference(host.page.Image, original), "");
  QTest::mouseClick(preview, Qt::LeftButton);
  EXPECT_NEAR(Blue(1, 1), OriginalBlue(1, 1) + 0.6f, 1e-6);
  QTest::keyClick(&dialog, Qt::Key_Escape);  // as "Cancel"
  EXPECT_EQ(FirstDifference(host.page.Image, original), "");
  EXPECT_EQ(host.page.UndoList.Count(), 0);
}

TEST_F(FilterDialogTest, OkWithoutEffectIsCancelAndEnterIsOk) {
  TBrightenDialog dialog(0);
  host.OpenFilter(dialog, "Brighten");
  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_EQ(host.page.UndoList.Count(), 0);
  host.OpenFilter(dialog, "Brighten");
  dialog.Move(10);
  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_EQ(host.page.UndoList.Count(), 1);
  EXPECT_NEAR(Blue(2, 2), OriginalBlue(2, 2) + 0.1f, 1e-6);
}

TEST_F(FilterDialogTest, ReopenedAfterCancelShowsTheConfirmedValues) {
  {
    TBrightenDialog dialog;
    host.OpenFilter(dialog, "Brighten");
    dialog.Move(45);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    host.OpenFilter(dialog, "Brighten");
    dialog.Move(-70);
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.slider->Value(), 45);
  }
  TBrightenDialog next;  // a new run reads what the first left in the settings
  EXPECT_EQ(next.slider->Value(), 45);
}

TEST_F(FilterDialogTest, AShortStoredStreamSaysSoOnceAndKeepsTheDefaults) {
  stored["Brighten"] = {1, 2};
  std::vector<std::string> messages;
  SetMessageBoxHook([&](const std::string&, const std::string& text, int) {
    messages.push_back(text);
    return mrOk;
  });
  TBrightenDialog dialog(33);
  SetMessageBoxHook(nullptr);
  EXPECT_EQ(messages, std::vector<std::string>{"Stream error !"});
  EXPECT_EQ(dialog.slider->Value(), 33);
}

TEST_F(FilterDialogTest, OutsideAShapedSelectionThePixelsStay) {
  host.workRect = {10, 10, 30, 20};
  host.maskPlace = host.workRect;
  host.mask.SetSize(20, 10);
  host.mask.FillMaskRect({0, 0, 10, 10}, 1);  // only the left half of the work rectangle is inside
  TBrightenDialog dialog;
  host.OpenFilter(dialog, "Brighten");
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  EXPECT_NEAR(Blue(12, 12), OriginalBlue(12, 12) + 0.2f, 1e-6);
  EXPECT_EQ(Blue(25, 12), OriginalBlue(25, 12));
  EXPECT_EQ(Blue(5, 5), OriginalBlue(5, 5));
}

}  // namespace
