/*
 * Keeps one page's image and its undo history in step. Every push tags the new step with the
 * page's alpha flag, resolution and tone state, and Undo and Redo trade those values with the
 * step's tags, so the step always holds the set that is not current. SetImage starts a fresh page,
 * and SetFileName records the history level that IsModified compares against. Steps of kinds 1, 2
 * and 5 are reused instead of pushed when the newest step has the same kind, so repeating such a
 * command starts again from the state saved there.
 */
#include "io/PageData.h"

#include <cmath>
#include <filesystem>

TPageData::TPageData() = default;

// Everything tied to the old file is reset. The undo capacity is computed from the dimensions of
// the image just taken over, so it has to come after the exchange.
void TPageData::SetImage(THdrImage& image, const std::string& name) {
  Metadata.clear();
  IccProfile.clear();
  PictureCount = 1;
  UndoList.Clear();
  HasFile = false;
  SavedLevel = 0;
  ToneState = tsOrdinary;
  Image.Exchange(image);
  Name = name;
  UndoList.Capacity = UndoCapacityFor(Image.Width(), Image.Height());
  InUse = true;
}

// Records the history level at this moment. IsModified then reports no change until a step is
// pushed, undone or redone.
void TPageData::SetFileName(const std::string& fileName) {
  HasFile = true;
  SavedLevel = UndoList.Level();
  Name = fileName;
}

// In strict mode a moved history still counts as unmodified when the newest step carries a nonzero
// automatic tag, so an automatic tone mapping on its own is not an edit.
bool TPageData::IsModified(bool strict) const {
  if (!HasFile) return true;
  if (UndoList.Level() == SavedLevel) return false;
  return !(strict && CurrentStep() && CurrentStep()->Tags[tgAutomatic] != 0);
}

// Null when there is no step, or when the newest step is not a TUndoHdrItem.
TUndoHdrItem* TPageData::CurrentStep() const { return dynamic_cast<TUndoHdrItem*>(UndoList.Current()); }

int TPageData::CurrentStepKind() const { return UndoList.Current() ? UndoList.Current()->Tags[tgKind] : -1; }

// Without history every kind gets an empty rectangle, so no pixels are saved, but drawing still
// gets a TUndoDrawItem.
TUndoItem* TPageData::PushUndo(int kind, const std::string& caption, TRect workRect) {
  std::unique_ptr<TUndoHdrItem> step;
  if (!KeepsHistory) {
    if (kind == skDrawing) step = std::make_unique<TUndoDrawItem>(Image, TRect{});
    else step = std::make_unique<TUndoHdrItem>(Image, TRect{});
    return AddStep(std::move(step), kind, caption);
  }
  switch (kind) {
    case skToneMapping:
    case skBatch:
    case skGeometry: step = std::make_unique<TUndoHdrItem>(Image); break;
    case skParameters: step = std::make_unique<TUndoHdrItem>(Image, TRect{}); break;
    // The newest step's bounds are read before the new step is added. With no step at all, the
    // fade step saves nothing.
    case skFade: step = std::make_unique<TUndoHdrItem>(Image, CurrentStep() ? CurrentStep()->Bounds() : TRect{}); break;
    case skGivenRect: step = std::make_unique<TUndoHdrItem>(Image, StepRect); break;
    case skDrawing: step = std::make_unique<TUndoDrawItem>(Image, workRect); break;
    default: step = std::make_unique<TUndoHdrItem>(Image, workRect); break;
  }
  return AddStep(std::move(step), kind, caption);
}

TUndoItem* TPageData::AddStep(std::unique_ptr<TUndoHdrItem> step, int kind, const std::string& caption) {
  step->Caption = caption;
  step->Tags[tgKind] = kind;
  step->Tags[tgAlpha] = Alpha ? 1 : 0;
  // Resolution is stored in thousandths as an integer: 72.5 ppi becomes 72500, and SwapWithStep
  // divides by 1000 to get it back.
  step->Tags[tgResolution] = int(std::nearbyint(Resolution * 1000.0));
  step->Tags[tgToneState] = ToneState;
  // The raw pointer is taken before ownership moves into the list. It stays valid for as long as
  // the list keeps the step.
  TUndoItem* added = step.get();
  UndoList.Add(std::move(step));
  return added;
}

bool TPageData::IsReusable(int kind) { return kind == skToneMapping || kind == skBatch || kind == skFade; }

void TPageData::PushUndoStep(int kind, const std::string& caption, TRect workRect) {
  // A reusable kind that matches the newest step pushes nothing and leaves that step's fade level
  // untouched. The area kinds 4 to 7 get fade level 100; the parameter and whole-image kinds get
  // -1.
  if (IsReusable(kind) && CurrentStepKind() == kind) return;
  const bool fades = kind == skWorkRect || kind == skFade || kind == skGivenRect || kind == skDrawing;
  PushUndo(kind, caption, workRect)->Tags[tgFadeLevel] = fades ? 100 : -1;
}

void TPageData::PushResultStep(int kind, const std::string& caption, THdrImage& result) {
  if (IsReusable(kind) && CurrentStepKind() == kind) {
    Image.Exchange(result);  // the step holds the image it started from already
  } else if (!KeepsHistory) {
    // Without history the step saves no pixels, so the old image is exchanged into result and then
    // dropped by the Clear below.
    PushUndo(kind, caption, TRect{})->Tags[tgFadeLevel] = -1;
    Image.Exchange(result);
  } else {
    // The step is built from both images at once instead of first copying Image. result is cleared
    // afterwards in every branch.
    AddStep(TUndoHdrItem::TakeOver(Image, result), kind, caption)->Tags[tgFadeLevel] = -1;
  }
  result.Clear();
}

void TPageData::PushOrReuseStep(int kind, int subKind, const std::string& caption, TRect workRect) {
  // On a match the image is restored from that step, so repeated runs of the same sub-kind each
  // start from the same saved state instead of stacking steps.
  if (CurrentStepKind() == kind && UndoList.Current()->Tags[tgSubKind] == subKind) {
    CurrentStep()->Restore();
    return;
  }
  PushUndoStep(kind, caption, workRect);
  // The sub-kind goes on whichever step is now newest. If PushUndoStep reused an existing step of
  // a reusable kind, that step's old sub-kind is overwritten.
  UndoList.Current()->Tags[tgSubKind] = subKind;
}

void TPageData::SwapWithStep() {
  TUndoItem* step = UndoList.Current();
  if (!step) return;
  // The current values are captured before being replaced, so the page and the step trade them;
  // two calls in a row restore both.
  const int alpha = Alpha ? 1 : 0, resolution = int(std::nearbyint(Resolution * 1000.0)), tone = ToneState;
  Alpha = step->Tags[tgAlpha] > 0;
  Resolution = step->Tags[tgResolution] / 1000.0f;
  ToneState = std::uint8_t(step->Tags[tgToneState]);
  step->Tags[tgAlpha] = alpha;
  step->Tags[tgResolution] = resolution;
  step->Tags[tgToneState] = tone;
}

void TPageData::Undo() {
  // The swap must run before moving back, while the step being undone is still the current one.
  SwapWithStep();
  UndoList.Undo();
}

void TPageData::Redo() {
  // Comparing positions skips the swap when there was nothing to redo. After a real redo, the
  // newly current step holds the values to take.
  const int before = UndoList.Position();
  UndoList.Redo();
  if (UndoList.Position() != before) SwapWithStep();
}

std::string TPageData::Caption() const {
  // Only a file name is cut to its stem; a generated name is shown whole. A stem of 25 characters
  // keeps its first 20 and gains "...", making 23 in all.
  std::string caption = HasFile ? std::filesystem::path(Name).stem().string() : Name;
  if (caption.size() > 20) caption = caption.substr(0, 20) + "...";
  return caption;
}

std::string GeneratedPageName(std::string base, const std::vector<std::string>& captions) {
  const std::size_t open = base.find('[');
  // A trailing "[...]" is removed together with the space before it, but only when the first '['
  // is at index 2 or later: "Photo [3]" becomes "Photo", while "A[1]" is left unchanged.
  if (!base.empty() && base.back() == ']' && open != std::string::npos && open >= 2) {
    const std::size_t blank = base.rfind(' ', open);
    base.erase(blank == std::string::npos ? open : blank);
  }
  auto taken = [&](const std::string& name) {
    for (const std::string& caption : captions)
      if (caption == name) return true;
    return false;
  };
  if (!taken(base)) return base;
  // Numbering starts at 2, so with "New" and "New [2]" both taken the result is "New [3]". The
  // loop always ends because the captions are finite.
  for (int n = 2;; ++n) {
    std::string name = base + " [" + std::to_string(n) + "]";
    if (!taken(name)) return name;
  }
}

void TPageData::RememberCommand(const std::string& line, const TRect& area) {
  TUndoItem* step = UndoList.Current();
  if (!step) return;
  step->Command = line;
  // A command over the whole picture is stored with an empty rectangle, the form that stands for
  // all of it.
  step->CommandArea = area == Image.BoundsRect() ? TRect{} : area;
}
