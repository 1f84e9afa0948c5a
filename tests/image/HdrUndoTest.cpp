/*
 * Exercises the undo list on caption-only steps (capacity, position, redo discard, removal), then
 * the picture steps that act on a live THdrImage. Each picture step is made from the image before
 * the image changes. The test then changes the image and checks Undo, Redo, Fade and Restore
 * against a copy taken with Assign. Whole-image steps are expected to swap storage, so row
 * pointers are compared as well as pixel values. Partial and draw steps save rectangles; a
 * comparison given a rectangle checks inside it, or everything outside it when passed false.
 */
#include <gtest/gtest.h>

#include "image/HdrUndo.h"
#include "support/TestImages.h"

namespace {

// Builds a step that carries only a caption, so the list tests need no picture.
std::unique_ptr<TUndoItem> Step(const std::string& caption) {
  auto item = std::make_unique<TUndoItem>();
  item->Caption = caption;
  return item;
}

TEST(UndoList, CapacityKeepsTheNewestSteps) {
  // With room for three, adding a fourth step drops the oldest, so "a" is gone and the captions
  // come oldest first, joined by carriage returns.
  TUndoList list(3);
  for (const char* caption : {"a", "b", "c", "d"}) list.Add(Step(caption));
  EXPECT_EQ(list.Captions(), "b\rc\rd");
  // Position is the index of the current step: 2 is the last of three, and three Undo calls take
  // it down to -1.
  EXPECT_EQ(list.Position(), 2);
  for (int i = 0; i < 3; ++i) list.Undo();
  EXPECT_EQ(list.Position(), -1);
  EXPECT_EQ(list.Level(), 1);
  // An Undo with no step left before the position changes nothing, as the unchanged Level shows.
  list.Undo();  // nothing left
  EXPECT_EQ(list.Level(), 1);
}

TEST(UndoList, PushAfterUndoDiscardsTheRedoSteps) {
  TUndoList list(10);
  list.Add(Step("a"));
  list.Add(Step("b"));
  list.Undo();
  EXPECT_EQ(list.NextItem()->Caption, "b");
  // Adding while "b" waits to be redone throws "b" away, so "c" follows "a" directly and there is
  // nothing left to redo.
  list.Add(Step("c"));
  EXPECT_EQ(list.Captions(), "a\rc");
  EXPECT_EQ(list.NextItem(), nullptr);
  EXPECT_EQ(list.PreviousItem()->Caption, "a");
  list.Redo();  // nothing to redo
  EXPECT_EQ(list.Position(), 1);
}

TEST(UndoList, RemoveLastAndLevels) {
  TUndoList list(10);
  // On an empty list RemoveLast does nothing and the level stays 0.
  list.RemoveLast();
  EXPECT_EQ(list.Level(), 0);
  list.Add(Step("a"));
  list.Add(Step("b"));
  list.Undo();
  list.RemoveLast();  // drops "b" (redo) and "a"
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Position(), -1);
  EXPECT_EQ(list.Level(), 0);
  // Items returns nullptr for an index past the end, and an empty list's captions are the empty
  // string.
  EXPECT_EQ(list.Items(0), nullptr);
  EXPECT_EQ(TUndoList(5).Captions(), "");
}

TEST(UndoList, CapacityFollowsThePictureSize) {
  struct Case { int width, height, capacity; };
  // Larger pictures get fewer steps: 24 for small or empty sizes, 6 at 4000 by 3000 and 3 at 10000
  // by 10000.
  for (const Case& c : {Case{4000, 3000, 6}, {100, 100, 24}, {16, 16, 24}, {10000, 10000, 3}, {0, 0, 24}})
    EXPECT_EQ(UndoCapacityFor(c.width, c.height), c.capacity) << c.width << "x" << c.height;
}

TEST(UndoHdrItem, WholeImageStepSwapsStorageBothWays) {
  THdrImage image;
  FillPattern(image, 20, 10);
  THdrImage original;
  original.Assign(&image);
  TUndoList list(5);
  // The step is added before the crop, so it holds the picture the crop replaces.
  list.Add(std::make_unique<TUndoHdrItem>(image));
  // a crop: the page gets a smaller picture
  THdrImage cropped;
  Fill(cropped, 5, 4, Px(1, 0, 0));
  image.Exchange(cropped);
  const THdrPixel* croppedRow = image.Row(0);
  list.Undo();
  EXPECT_EQ(FirstDifference(image, original), "");
  const THdrPixel* restoredRow = image.Row(0);
  list.Redo();
  EXPECT_EQ(image.Width(), 5);
  // The same row pointer after Redo shows the step exchanged storage with the image rather than
  // copying pixels.
  EXPECT_EQ(image.Row(0), croppedRow);  // no pixel copied
  list.Undo();
  EXPECT_EQ(image.Row(0), restoredRow);
}

// An operation that made a new picture hands it over: the step keeps the old storage itself.
TEST(UndoHdrItem, TakeOverKeepsTheOldImageWithoutACopy) {
  THdrImage image, original;
  FillPattern(image, 20, 10);
  original.Assign(&image);
  const THdrPixel* oldRow = image.Row(0);
  THdrImage rotated;
  Fill(rotated, 10, 20, Px(0, 1, 0));
  const THdrPixel* newRow = rotated.Row(0);
  int changes = 0;
  image.OnChange = [&](THdrImage&) { ++changes; };
  TUndoList list(5);
  // TakeOver moves rotated into image, leaving rotated empty and firing OnChange once, and keeps
  // the old 20 by 10 storage inside the step.
  list.Add(TUndoHdrItem::TakeOver(image, rotated));
  EXPECT_TRUE(rotated.IsEmpty());
  EXPECT_EQ(image.Row(0), newRow);
  EXPECT_EQ(changes, 1);
  auto* step = static_cast<TUndoHdrItem*>(list.Current());
  EXPECT_FALSE(step->IsPartial());
  EXPECT_EQ(step->SavedImage()->Row(0), oldRow);
  // Sixteen bytes per saved pixel: 20 × 10 × 16 = 3200.
  EXPECT_EQ(step->MemorySize(), 20 * 10 * 16);
  // The saved picture is 20 by 10 and the current one 10 by 20, so the sizes differ.
  EXPECT_FALSE(step->IsSameSize());
  list.Undo();
  EXPECT_EQ(image.Row(0), oldRow);
  EXPECT_EQ(FirstDifference(image, original), "");
  list.Redo();
  EXPECT_EQ(image.Row(0), newRow);
  EXPECT_EQ(image.Width(), 10);
  step->Restore();  // a cancelled dialog puts the old picture back
  EXPECT_EQ(FirstDifference(image, original), "");
}

TEST(UndoHdrItem, PartialStepSwapsOnlyItsArea) {
  THdrImage image, original;
  FillPattern(image, 30, 30);
  original.Assign(&image);
  TUndoHdrItem step(image, {-5, 10, 12, 20});
  // The step's area is clipped to the picture: left -5 becomes 0, leaving 12 by 10 pixels, 1920
  // bytes.
  EXPECT_EQ(step.Bounds(), (TRect{0, 10, 12, 20}));
  EXPECT_EQ(step.MemorySize(), 12 * 10 * 16);
  image.FillRect(image.BoundsRect(), Px(0, 0, 0));
  THdrImage changed;
  changed.Assign(&image);
  step.Undo();
  // After Undo the area holds the original pixels, while everything outside it keeps the black
  // fill.
  EXPECT_EQ(FirstDifference(image, original, {0, 10, 12, 20}), "");
  EXPECT_EQ(FirstDifference(image, changed, {0, 10, 12, 20}, false), "");
  step.Redo();
  EXPECT_EQ(FirstDifference(image, changed), "");
  EXPECT_TRUE(step.IsSameSize());
}

TEST(UndoHdrItem, RestoreFadeAndMaskedRestore) {
  THdrImage image;
  Fill(image, 4, 1, Px(0.2f, 0.2f, 0.2f));
  TUndoHdrItem step(image, image.BoundsRect());
  image.FillRect(image.BoundsRect(), Px(1, 1, 1));
  step.Fade(0.5f);
  // Fade(0.5) gives 1 + 0.5 × (0.2 − 1) = 0.6.
  EXPECT_FLOAT_EQ(image.Row(0)[0].g, 0.6f);  // halfway between filtered and before
  step.Restore();
  EXPECT_FLOAT_EQ(image.Row(0)[3].g, 0.2f);
  image.FillRect(image.BoundsRect(), Px(1, 1, 1));
  THdrAlpha mask(6, 3);
  mask.Row(1)[0] = 1;
  mask.Row(1)[1] = 0.5f;
  // Placed at (0, -1), mask row 1 lies on image row 0: weight 1 restores 0.2, weight 0.5 gives 0.6
  // and weight 0 leaves 1.
  step.RestoreMasked(0, -1, mask);  // the mask covers (0, -1, 6, 2)
  EXPECT_FLOAT_EQ(image.Row(0)[0].g, 0.2f);
  EXPECT_FLOAT_EQ(image.Row(0)[1].g, 0.6f);
  EXPECT_FLOAT_EQ(image.Row(0)[2].g, 1);
  image.FillRect(image.BoundsRect(), Px(1, 1, 1));
  step.RestoreMasked(1, 0, mask);  // the area is not inside the mask
  // Placed at (1, 0) the mask covers (1, 0, 7, 3), which does not hold the step's area (0, 0, 4,
  // 1), so nothing is restored.
  EXPECT_FLOAT_EQ(image.Row(0)[1].g, 1);
}

TEST(UndoHdrItem, ShrinkKeepsPixelPositions) {
  THdrImage image, original;
  FillPattern(image, 10, 10);
  original.Assign(&image);
  TUndoHdrItem step(image, {2, 2, 8, 8});
  // Shrink intersects the saved area (2, 2, 8, 8) with (4, 0, 20, 6), giving (4, 2, 8, 6); the
  // kept pixels stay at their image positions.
  step.Shrink({4, 0, 20, 6});
  EXPECT_EQ(step.Bounds(), (TRect{4, 2, 8, 6}));
  image.FillRect(image.BoundsRect(), Px(0, 0, 0));
  step.Restore();
  EXPECT_TRUE(SameColor(image.Row(3)[5], original.Row(3)[5]));
  // Pixel (3, 3) lies outside the shrunk area, so Restore leaves it black.
  EXPECT_EQ(image.Row(3)[3].r, 0);
  step.Shrink({0, 0, 1, 1});
  // A rectangle that misses the area empties it and leaves no memory held.
  EXPECT_TRUE(IsRectEmpty(step.Bounds()));
  EXPECT_EQ(step.MemorySize(), 0);
}

TEST(UndoDrawItem, TilesAreSavedOnceWhenFirstTouched) {
  THdrImage image, original;
  FillPattern(image, 250, 150);
  original.Assign(&image);
  TUndoDrawItem step(image, {50, 50, 1000, 1000});
  // The draw area is clipped to the 250 by 150 picture.
  EXPECT_EQ(step.DrawArea(), (TRect{50, 50, 250, 150}));
  step.SaveArea({60, 60, 70, 70});
  // Saving the same spot twice adds no second tile.
  step.SaveArea({60, 60, 70, 70});
  ASSERT_EQ(step.SubList->Count(), 1);
  // The expected bounds fit 100-pixel tiles on a grid from the picture's corner, clipped to the
  // draw area: the first save touches tile (0, 0), so the bounds are (50, 50, 100, 100).
  EXPECT_EQ(step.Bounds(), (TRect{50, 50, 100, 100}));
  step.SaveArea({90, 90, 210, 110});  // reaches three tile columns of two rows
  // On that grid, x from 90 to 210 reaches tile columns 0, 100 and 200, and y from 90 to 110
  // reaches rows 0 and 100: six tiles, one already held.
  EXPECT_EQ(step.SubList->Count(), 6);
  EXPECT_EQ(step.Bounds(), (TRect{50, 50, 250, 150}));

  image.FillRect(image.BoundsRect(), Px(1, 1, 1));
  THdrImage painted;
  painted.Assign(&image);
  step.Undo();
  EXPECT_EQ(FirstDifference(image, original, step.Bounds()), "");
  EXPECT_EQ(FirstDifference(image, painted, step.Bounds(), false), "");
  step.Redo();
  EXPECT_EQ(FirstDifference(image, painted), "");
  // Fade(1) returns the saved area fully to its saved pixels.
  step.Fade(1);
  EXPECT_EQ(FirstDifference(image, original, step.Bounds()), "");
}

TEST(UndoDrawItem, EmptyDrawAreaHasNoTiles) {
  THdrImage image;
  FillPattern(image, 10, 10);
  // The draw area lies wholly outside the 10 by 10 picture, so it is empty, SaveArea creates no
  // SubList and Undo has nothing to put back.
  TUndoDrawItem step(image, {20, 20, 30, 30});
  step.SaveArea({0, 0, 10, 10});
  EXPECT_FALSE(step.SubList);
  EXPECT_TRUE(IsRectEmpty(step.Bounds()));
  step.Undo();
}

}  // namespace
