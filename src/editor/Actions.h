#pragma once
// Every command of the editor's window, reached from the text menu, the tool bar, the pop-up
// menus and the keys, and the protocol an image command follows: an undo step first, the
// operation on the work rectangle, the selection's mask applied, then the window refreshed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class THdrImage;
class TFrmMain;
class TImageFrameChild;
class TUndoItem;
class TVirtualChild;
class TVirtualCommonPaint;
class TVirtualLine;

// The direct commands' flags.
enum TCommandFlag : int {
  cfWholeImage = 1,     // works on the whole image, whose size may change
  cfKeepSelection = 2,  // does not hide the selection first
  cfMasksItself = 4,    // applies the selection's mask on its own
};

class TMainActions {
 public:
  explicit TMainActions(TFrmMain& form) : form(form) {}

  // The protocol.
  void BeginCommand(const std::string& name, int flags);
  void EndCommand(int flags);
  // Kinds 1, 2 and 5 reuse a newest step of the same kind.
  void PushUndoStep(int kind, const std::string& name);
  void PushOrReuseStep(int kind, int subKind, const std::string& name);

  // Files.
  // Opens fileName (or, when empty, the file the open dialog gives) into page, or into a new
  // page when page is null; asks about unsaved changes of a given page first. Refused while
  // the window is locked, unless evenIfLocked (a script whose window holds the lock).
  bool OpenImage(TImageFrameChild* page, const std::string& fileName, bool evenIfLocked = false);
  void Open(bool beside);
  void OpenFiles(const std::vector<std::string>& fileNames);
  void New();
  void Duplicate(bool synchronise);
  void Properties();
  bool Save();
  bool SaveAs();
  bool Close(TImageFrameChild* page);
  bool CloseAll();
  void Exit();
  // The save-changes question for a page: true when it may be replaced or closed.
  bool AllowChanges(TImageFrameChild& page);
  void Browse(int direction);

  // Edit.
  void Undo();
  void Redo();
  void Fade();
  void ToneMapping();
  void Histories();
  void Repeat();
  void Erase();
  void StrokeAndFill();
  void VEdozi();
  void ClearUndoHistories();
  void Copy();
  void PasteAsNewImage();

  // Selection.
  void ToggleSelection();
  void SelectAll();
  void SetSelectionShape(int shape);
  void ToggleModeExpand();
  void ToggleInvert();
  void TogglePreserveAspectRatio();
  void ToggleShowControlPoints();
  void TransformSelection(int kind);

  // Image.
  void FlipHorizontal();
  void FlipVertical();
  void Rotate(int kind);
  void Crop();
  void DisableAlphaChannel();

  // Adjust and Filter.
  void AutomaticEqualization();
  void AutomaticWhiteBalance();
  void Negative();
  // Records the command's step, then shows its parameter window.
  void OpenFilterDialog(int command);
  void OpenGeometryDialog(int command);
  void ShowScriptWindow(int command);
  // The quick sliders: luminosity, contrast, saturation -100..100 and gamma -100..100.
  void QuickAdjust(const int values[4]);

  // View.
  void Zoom(int kind);
  void ToggleGrid();
  void ToggleSnapToGrid();
  void ToggleSynchronize();

  // Tools.
  void SelectTool(int kind);
  void ToggleAutomaticToneMapping();
  void AboutProgram();
  void AboutLibrary();

  // What the scroll, line, brush and clone tools report (TToolEvent).
  void ToolEvent(TVirtualChild& tool, int event);
  // The wheel over a cursor tool: its size by delta, within 1..400.
  void ChangeToolSize(int delta);
  // The active tool takes the tool settings.
  void ApplyToolOptions();

 private:
  void OpenWholeImageDialog(int command, bool hideSelection);
  // line: the batch line that repeats the command, which its step keeps unless a shaped
  // selection limited it.
  void ImageCommand(const std::string& name, int flags, const std::function<void()>& operation,
                    const std::string& line = {});
  // An operation that makes a new picture from the image: the old image itself becomes the
  // step, so nothing is copied.
  void ResultCommand(const std::string& name, int flags,
                     const std::function<void(const THdrImage& source, THdrImage& result)>& make,
                     const std::string& line = {});
  void ToneMapAutomatically(TImageFrameChild& page);
  void ApplyMaskOfSelection();
  void RefreshAfterHistoryMove(TImageFrameChild& page, const TUndoItem& step);
  void BeginToolStroke(TImageFrameChild& page, TVirtualCommonPaint& tool);
  void FinishToolStroke(TImageFrameChild& page, TVirtualCommonPaint& tool);
  void DrawLineOfTool(TImageFrameChild& page, TVirtualLine& tool);

  TFrmMain& form;
};
