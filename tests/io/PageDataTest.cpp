/*
 * Tests for a page's naming, its caption and its undo history. Most tests hand the page a
 * patterned picture through SetImage and then push steps of the different kinds. Each step's kind
 * decides what it saves: no pixels, the whole picture or one rectangle. Undo and Redo exchange the
 * saved pixels and page values with the live ones. The page counts as modified whenever its
 * history level differs from the level it was loaded or saved at.
 */
#include <gtest/gtest.h>

#include "io/PageData.h"
#include "support/TestImages.h"

namespace {

// SetImage exchanges pixels with its argument, so the local image gets the page's old, empty
// buffer back and is dropped at the end of this helper.
void GivePicture(TPageData& page, int width, int height) {
  THdrImage image;
  FillPattern(image, width, height);
  page.SetImage(image, "New");
}

// A free base name comes back unchanged; a taken one gets " [n]" with the lowest n from 2 upward
// that no existing name uses.
TEST(PageData, GeneratedNamesTakeTheFirstFreeNumber) {
  EXPECT_EQ(GeneratedPageName("New", {}), "New");
  EXPECT_EQ(GeneratedPageName("New", {"New"}), "New [2]");
  EXPECT_EQ(GeneratedPageName("New", {"New", "New [2]"}), "New [3]");
  // The name of a duplicate is cut back to its base "New" before counting, so with 2 and 3 taken
  // the next free number is 4.
  EXPECT_EQ(GeneratedPageName("New [2]", {"New", "New [2]", "New [3]"}), "New [4]");  // a duplicate's name
  EXPECT_EQ(GeneratedPageName("photo", {"New"}), "photo");
  // A bracket at the very start is part of the base name rather than a suffix, so "[x]" counts as
  // its own base and becomes "[x] [2]".
  EXPECT_EQ(GeneratedPageName("[x]", {"[x]"}), "[x] [2]");  // "[" too early to be a suffix
}

// Without a file, the caption is Name; once a file is set, it is the file's stem with no folder
// and no extension, cut to 20 characters plus "..." when longer.
TEST(PageData, CaptionsShowTheFileNameShortened) {
  TPageData page;
  page.Name = "New [2]";
  EXPECT_EQ(page.Caption(), "New [2]");
  page.SetFileName("/pictures/holiday.jpeg");
  EXPECT_EQ(page.Caption(), "holiday");
  page.SetFileName("/p/abcdefghijklmnopqrstuvwxy.png");  // 25 characters
  EXPECT_EQ(page.Caption(), "abcdefghijklmnopqrst...");
}

// A new picture clears the history and the tone state; for a picture of 4000 x 3000 the history
// holds 6 steps.
TEST(PageData, SetImageStartsAFreshHistorySizedByThePicture) {
  TPageData page;
  GivePicture(page, 10, 10);
  page.PushUndo(skWorkRect, "a", UnboundedRect);
  page.ToneState = 2;
  THdrImage large(4000, 3000);
  page.SetImage(large, "New [2]");
  EXPECT_EQ(page.UndoList.Count(), 0);
  EXPECT_EQ(page.UndoList.Capacity, 6);
  EXPECT_EQ(page.ToneState, 0);
  EXPECT_EQ(page.Image.Width(), 4000);
  EXPECT_EQ(large.Width(), 10);  // the old pixels went back
  EXPECT_TRUE(page.InUse);
}

// The loop pushes one step per case onto the same page, so CurrentStep is always the step just
// pushed and the last one checked is the drawing step.
TEST(PageData, EachKindSavesItsArea) {
  TPageData page;
  GivePicture(page, 50, 40);
  page.StepRect = {1, 2, 3, 4};
  struct Case { int kind; TRect saved; bool whole; };
  // Parameter and drawing steps save no rectangle, the tone-mapping, batch and geometry kinds save
  // the whole 50 x 40 picture, work-rect and fade steps save the rectangle passed in, and a
  // given-rect step saves StepRect instead.
  const Case cases[] = {
      {skParameters, {}, false},         {skToneMapping, {0, 0, 50, 40}, true}, {skBatch, {0, 0, 50, 40}, true},
      {skGeometry, {0, 0, 50, 40}, true}, {skWorkRect, {5, 5, 20, 20}, false}, {skFade, {5, 5, 20, 20}, false},
      {skGivenRect, {1, 2, 3, 4}, false}, {skDrawing, {}, false},
  };
  for (const Case& c : cases) {
    page.PushUndo(c.kind, "step", {5, 5, 20, 20});
    TUndoHdrItem* step = page.CurrentStep();
    EXPECT_EQ(step->Bounds(), c.saved) << c.kind;
    EXPECT_EQ(step->IsPartial(), !c.whole) << c.kind;
    EXPECT_EQ(step->Tags[tgKind], c.kind);
  }
  EXPECT_NE(dynamic_cast<TUndoDrawItem*>(page.CurrentStep()), nullptr);
  EXPECT_EQ(static_cast<TUndoDrawItem*>(page.CurrentStep())->DrawArea(), (TRect{5, 5, 20, 20}));
}

// Pushing a second batch step reuses the first, so the count stays 1; work-rect steps are never
// merged, so two more make 3.
TEST(PageData, StepsOfKindsOneTwoAndFiveAreReused) {
  TPageData page;
  GivePicture(page, 8, 8);
  page.PushUndoStep(skBatch, "Batch script", UnboundedRect);
  page.PushUndoStep(skBatch, "Batch script", UnboundedRect);
  EXPECT_EQ(page.UndoList.Count(), 1);
  EXPECT_EQ(page.UndoList.Current()->Tags[tgFadeLevel], -1);
  page.PushUndoStep(skWorkRect, "Negative", UnboundedRect);
  page.PushUndoStep(skWorkRect, "Negative", UnboundedRect);
  EXPECT_EQ(page.UndoList.Count(), 3);
  EXPECT_EQ(page.UndoList.Current()->Tags[tgFadeLevel], 100);
}

// A result step takes ownership of the new picture, leaving the argument empty, and keeps the old
// buffer itself rather than a copy, as the row pointers show.
TEST(PageData, AResultStepKeepsTheOldImageOrReusesTheBatchStep) {
  TPageData page;
  GivePicture(page, 8, 6);
  page.Resolution = 150;
  const THdrPixel* oldRow = page.Image.Row(0);
  THdrImage turned;
  Fill(turned, 6, 8, Px(1, 0, 0));
  page.PushResultStep(skGeometry, "Rotate", turned);
  EXPECT_TRUE(turned.IsEmpty());
  EXPECT_EQ(page.Image.Width(), 6);
  ASSERT_EQ(page.UndoList.Count(), 1);
  EXPECT_EQ(page.CurrentStep()->SavedImage()->Row(0), oldRow);
  EXPECT_EQ(page.CurrentStepKind(), skGeometry);
  // The resolution is kept in the step's tags scaled by 1000: 150 becomes 150000.
  EXPECT_EQ(page.CurrentStep()->Tags[tgResolution], 150000);
  EXPECT_EQ(page.CurrentStep()->Tags[tgFadeLevel], -1);
  page.Undo();
  EXPECT_EQ(page.Image.Row(0), oldRow);
  page.Redo();
  // A batch run keeps one step with the picture it started from.
  page.PushUndoStep(skBatch, "Batch script", UnboundedRect);
  const THdrPixel* batchStart = page.CurrentStep()->SavedImage()->Row(0);
  Fill(turned, 3, 3, Px(0, 0, 1));
  // A batch result reuses the open batch step, so the step still holds the picture from before the
  // batch started and the count stays 2.
  page.PushResultStep(skBatch, "Batch script", turned);
  EXPECT_EQ(page.UndoList.Count(), 2);
  EXPECT_EQ(page.Image.Width(), 3);
  EXPECT_EQ(page.CurrentStep()->SavedImage()->Row(0), batchStart);
}

// Without a window nobody can undo: every step is recorded with its values, but no pixels.
TEST(PageData, APageWithoutHistorySavesNoPixels) {
  // With KeepsHistory off, every step still records its kind and raises the level, but MemorySize
  // stays 0 because no pixels are kept.
  TPageData page;
  page.KeepsHistory = false;
  GivePicture(page, 50, 40);
  for (int kind = skParameters; kind <= skDrawing; ++kind) {
    page.PushUndo(kind, "step", {5, 5, 20, 20});
    EXPECT_EQ(page.UndoList.Current()->MemorySize(), 0) << kind;
    EXPECT_EQ(page.CurrentStepKind(), kind);
  }
  const int level = page.UndoList.Level();
  THdrImage resized;
  Fill(resized, 25, 20, Px(1, 1, 1));
  page.PushResultStep(skGeometry, "Resize", resized);
  EXPECT_EQ(page.Image.Width(), 25);
  EXPECT_EQ(page.UndoList.Level(), level + 1);
  EXPECT_EQ(page.UndoList.MemorySize(), 0);
}

// Pushing the same kind and sub-kind again reuses the step and first puts back its saved pixels,
// so the red fill is gone; a different sub-kind starts a new step.
TEST(PageData, PushOrReuseStepStartsAgainFromTheSavedState) {
  TPageData page;
  GivePicture(page, 8, 8);
  THdrImage before;
  before.Assign(&page.Image);
  page.PushOrReuseStep(skWorkRect, ssVectorScript, "Vector script", UnboundedRect);
  page.Image.FillRect(UnboundedRect, Px(1, 0, 0));
  page.PushOrReuseStep(skWorkRect, ssVectorScript, "Vector script", UnboundedRect);
  EXPECT_EQ(page.UndoList.Count(), 1);
  EXPECT_EQ(FirstDifference(page.Image, before), "");
  EXPECT_EQ(page.UndoList.Current()->Tags[tgSubKind], ssVectorScript);
  page.PushOrReuseStep(skWorkRect, ssQuickSliders, "Adjust", UnboundedRect);
  EXPECT_EQ(page.UndoList.Count(), 2);
}

TEST(PageData, UndoAndRedoExchangeThePageValues) {
  TPageData page;
  GivePicture(page, 8, 8);
  page.Resolution = 300;
  page.ToneState = 1;
  page.PushUndo(skGeometry, "Disable alpha channel", UnboundedRect);
  page.Alpha = true;
  page.Resolution = 72.5f;
  page.ToneState = 0;
  page.Undo();
  EXPECT_FALSE(page.Alpha);
  EXPECT_FLOAT_EQ(page.Resolution, 300);
  EXPECT_EQ(page.ToneState, 1);
  page.Redo();
  EXPECT_TRUE(page.Alpha);
  EXPECT_FLOAT_EQ(page.Resolution, 72.5f);
  EXPECT_EQ(page.ToneState, 0);
  // Redo at the top of the history changes nothing.
  page.Redo();  // nothing to redo: the values stay
  EXPECT_TRUE(page.Alpha);
}

// A page without a file always counts as modified; after that, it counts as modified only when it
// is away from the saved level, and IsModified(true) ignores steps marked AutomaticMark.
TEST(PageData, ModifiedUnlessAtTheSavedLevelOrAutomatic) {
  TPageData page;
  GivePicture(page, 8, 8);
  EXPECT_TRUE(page.IsModified(false));  // no file
  page.SetFileName("/tmp/a.png");
  EXPECT_FALSE(page.IsModified(false));
  page.PushUndo(skToneMapping, "Automatic tone mapping", UnboundedRect)->Tags[tgAutomatic] = AutomaticMark;
  EXPECT_TRUE(page.IsModified(false));
  EXPECT_FALSE(page.IsModified(true));
  page.PushUndo(skWorkRect, "Negative", UnboundedRect);
  EXPECT_TRUE(page.IsModified(true));
  page.Undo();
  // Two undos bring the level back to where the file was set, so the page is unmodified again.
  page.Undo();
  EXPECT_FALSE(page.IsModified(false));
}

}  // namespace
