#pragma once
// The data of one editor page, apart from any window: its image and undo history, its name or
// file, tone state, resolution, alpha flag and metadata. The page widget owns one; the file,
// undo and script logic work on it alone, so they also run without a window.

#include <cstdint>
#include <string>
#include <vector>

#include "image/HdrImg.h"
#include "image/HdrUndo.h"
#include "io/Metadata.h"

// What an undo step saves.
enum TStepKind : int {
  skParameters = 0,  // no pixels
  skToneMapping = 1,
  skBatch = 2,
  skGeometry = 3,  // whole image, whose size may change
  skWorkRect = 4,
  skFade = 5,       // the newest step's rectangle
  skGivenRect = 6,  // the page's step rectangle
  skDrawing = 7,    // tiles saved while a stroke grows
};

// Values kept with every step: 0..3 by the page, 4..7 by the editor.
enum TStepTag : int {
  tgKind = 0,
  tgAlpha = 1,
  tgResolution = 2,  // pixels per inch times 1000
  tgToneState = 3,
  tgFadeLevel = 4,   // 100 when the step may be faded, -1 otherwise
  tgAutomatic = 5,   // 3 after the automatic tone mapping
  tgSubKind = 6,
  tgSliders = 7,
};

// What the page asks of tone mapping; the values are those of the file's range kind.
enum TToneState : std::uint8_t { tsOrdinary = 0, tsMustToneMap = 1, tsToneMapAdvised = 2 };

enum TStepSubKind : int { ssNone = 0, ssQuickSliders = 1, ssVectorScript = 2 };

inline constexpr int AutomaticMark = 3;
inline constexpr const char* NewPageBase = "New";

class TPageData {
 public:
  TPageData();
  TPageData(const TPageData&) = delete;
  TPageData& operator=(const TPageData&) = delete;

  THdrImage Image;
  TUndoList UndoList{12};
  std::string Name;  // the file's full path, or a generated name
  bool HasFile = false;
  std::uint8_t ToneState = tsOrdinary;  // a TToneState
  float Resolution = 96;       // pixels per inch
  bool Alpha = false;          // the image carries an alpha channel
  TMetadataList Metadata;
  std::vector<std::uint8_t> IccProfile;  // kept as the file had it, written back on saving
  int PictureCount = 1;                  // pictures in the file it came from; the first is this
  int SavedLevel = 0;  // the history's level at the last load or save
  TRect StepRect;      // the rectangle of the next step of kind skGivenRect
  bool InUse = false;
  // Without a window nobody can undo: steps are still recorded, but save no pixels.
  bool KeepsHistory = true;

  // Takes over image's pixels (image gets the page's old ones) as a fresh page named name.
  void SetImage(THdrImage& image, const std::string& name);
  void SetFileName(const std::string& fileName);
  // Without a file always; otherwise when the history moved since the last load or save,
  // except (strict) when the newest step is an automatic one.
  bool IsModified(bool strict) const;

  // The current step keeps line, the batch lines that repeat it on area (a rectangle of the
  // picture, or all of it).
  void RememberCommand(const std::string& line, const TRect& area);
  // Records a step of the kind over workRect (kinds 4 and 7) or the kind's own area.
  TUndoItem* PushUndo(int kind, const std::string& caption, TRect workRect);
  // As PushUndo, but a step of kind 1, 2 or 5 reuses a newest step of that kind (nothing is
  // pushed: the command works again from the state saved there). Sets the fade level.
  void PushUndoStep(int kind, const std::string& caption, TRect workRect);
  // As PushUndoStep followed by exchanging result into the image, for an operation that made
  // a new picture (a whole-image kind): the step keeps the old image itself instead of a
  // copy. result is left empty.
  void PushResultStep(int kind, const std::string& caption, THdrImage& result);
  // Restores the image from a newest step of this kind and sub-kind, or pushes a new one.
  void PushOrReuseStep(int kind, int subKind, const std::string& caption, TRect workRect);
  // Exchanges the alpha flag, resolution and tone state with those of the newest step.
  void SwapWithStep();
  void Undo();
  void Redo();

  TUndoHdrItem* CurrentStep() const;
  int CurrentStepKind() const;  // -1 without a step
  // The tab text: the file name without folder and extension, or the name; at most 20
  // characters and "...".
  std::string Caption() const;

 private:
  // Adds step with the page's values in its tags.
  TUndoItem* AddStep(std::unique_ptr<TUndoHdrItem> step, int kind, const std::string& caption);
  static bool IsReusable(int kind);
};

// base, or "base [n]" with the first n from 2 that no caption takes; a base ending with a
// "[...]" suffix loses it first.
std::string GeneratedPageName(std::string base, const std::vector<std::string>& captions);
