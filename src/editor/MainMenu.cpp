/*
 * Builds the text menu in a fixed order of headers and entries, each bound to an action on
 * TMainActions and to optional enable and check rules kept in two vectors indexed by the entry's
 * index. Refresh runs every stored rule against a TMenuState and then rewrites the captions that
 * carry a name. The indexes saved in the public fields let other controls address the same
 * entries, and LinkSubmenu turns an entry into the opener of a header built after it. Rules are
 * evaluated only in Refresh, so between refreshes each entry keeps the enabled and checked state
 * it last got.
 */
#include "editor/MainMenu.h"

#include "editor/Actions.h"
#include "editor/HdrImgBox.h"
#include "io/FolderBrowse.h"
#include "script/BatchCommands.h"
#include "widgets/MenuTxt.h"
#include "widgets/MessageHook.h"

namespace {

using TState = TMenuState;

// Menu texts are taken as UTF-8 when turned into a QString.
QString T(TTextId id) { return QString::fromUtf8(Text(id)); }

// Shared enable rules: each reads one flag of the state, and Always leaves an entry enabled in
// every state.
bool Always(const TState&) { return true; }
bool Image(const TState& s) { return s.image; }
bool Editable(const TState& s) { return s.editable; }
bool Selection(const TState& s) { return s.selection; }

// The name follows the text after one space, or the bare text is used when name is empty;
// RefreshCaptions passes an empty name to drop it.
std::string WithName(TTextId id, const std::string& name) {
  return name.empty() ? Text(id) : std::string(Text(id)) + " " + name;
}

}  // namespace

// The order of the Build calls is the order of the items, so every stored entry index depends on
// it; headers with the text "-" go between the groups of headers.
TMainMenu::TMainMenu(TMainActions& a, bool withLibraryAbout, QWidget* parent) : TTextMenuLinked(parent) {
  BuildFile(a);
  BuildEdit(a);
  BuildSelection(a);
  AddHeader("-");
  BuildImage(a);
  BuildAdjustAndFilter(a);
  AddHeader("-");
  BuildView(a);
  BuildTools(a);
  BuildSettingsAndAbout(a, withLibraryAbout);
}

// Returns the new entry's index. The action is moved into a handler that ignores the handler's own
// arguments and runs it through RunSayingFailure, so a failing command is reported rather than
// leaving the menu. Both rule vectors grow together to index + 1, so they always have the same
// size; items such as separators that get a slot without going through Add keep empty rules.
int TMainMenu::Add(const QString& text, std::function<void()> action, std::function<bool(const TState&)> enabled,
                   std::function<bool(const TState&)> checked, bool opensDialog, int tag) {
  const int index = AddItem(text, tag);
  if (action) SetHandler(index, [action = std::move(action)](TVirtualRegions&, int) { RunSayingFailure(action); });
  if (opensDialog) SetOpensDialog(index);
  if (int(enabledRules.size()) <= index) {
    enabledRules.resize(std::size_t(index) + 1);
    checkedRules.resize(std::size_t(index) + 1);
  }
  enabledRules[std::size_t(index)] = std::move(enabled);
  checkedRules[std::size_t(index)] = std::move(checked);
  return index;
}

void TMainMenu::AddSeparator() { AddItem("-"); }

void TMainMenu::BuildFile(TMainActions& a) {
  AddHeader(T(txFile));
  // The trailing true marks entries that open a dialog.
  open = Add(T(txOpen), [&a] { a.Open(false); }, Always, nullptr, true);
  newImage = Add(T(txNew), [&a] { a.New(); }, Always, nullptr, true);
  duplicate = Add(T(txDuplicate), [&a] { a.Duplicate(false); }, Image);
  AddSeparator();
  properties = Add(T(txProperties), [&a] { a.Properties(); }, Image);
  AddSeparator();
  // Save needs an image with unsaved changes, so it is disabled while the image is unmodified.
  save = Add(T(txSave), [&a] { a.Save(); }, [](const TState& s) { return s.image && s.modified; });
  saveAs = Add(T(txSaveAs), [&a] { a.SaveAs(); }, Image, nullptr, true);
  AddSeparator();
  close = Add(T(txClose), [&a] { a.Close(nullptr); }, Image);
  closeAll = Add(T(txCloseAll), [&a] { a.CloseAll(); }, Image);
  AddSeparator();
  exit = Add(T(txExit), [&a] { a.Exit(); }, Always);
}

void TMainMenu::BuildEdit(TMainActions& a) {
  AddHeader(T(txEdit));
  undo = Add(T(txUndo), [&a] { a.Undo(); }, [](const TState& s) { return s.canUndo; });
  redo = Add(T(txRedo), [&a] { a.Redo(); }, [](const TState& s) { return s.canRedo; });
  // fadeLevel is below 0 when the newest step cannot be faded, which disables Fade;
  // RefreshCaptions builds the caption from the same level.
  fade = Add(T(txFade), [&a] { a.Fade(); }, [](const TState& s) { return s.image && s.fadeLevel >= 0; });
  histories = Add(T(txHistories), [&a] { a.Histories(); }, [](const TState& s) { return s.history; }, nullptr, true);
  AddSeparator();
  // Repeat is enabled only while a repeat name is stored.
  repeat = Add(T(txRepeat), [&a] { a.Repeat(); }, [](const TState& s) { return !s.repeatName.empty(); });
  AddSeparator();
  copy = Add(T(txCopy), [&a] { a.Copy(); }, Image);
  // Needs no open image.
  paste = Add(T(txPasteAsNewImage), [&a] { a.PasteAsNewImage(); }, Always);
  AddSeparator();
  erase = Add(T(txErase), [&a] { a.Erase(); }, Editable);
  strokeAndFill = Add(T(txStrokeAndFill), [&a] { a.StrokeAndFill(); },
                      [](const TState& s) { return s.editable && s.selection; });
  AddSeparator();
  clearHistories = Add(T(txClearUndoHistories), [&a] { a.ClearUndoHistories(); },
                       [](const TState& s) { return s.history; });
}

void TMainMenu::BuildSelection(TMainActions& a) {
  AddHeader(T(txSelection));
  showSelection = Add(T(txShowTheSelection), [&a] { a.ToggleSelection(); }, Image);
  selectAll = Add(T(txSelectAll), [&a] { a.SelectAll(); }, Image);
  AddSeparator();
  // This entry has no action of its own; it only opens the shape submenu linked at the end of this
  // method.
  shapeEntry = Add(T(txShape), nullptr, [](const TState& s) { return s.image && (s.selection || s.selectionTool); });
  // Expand mode is offered only for the selection tool's drawn shapes, not for the lasso.
  modeExpand = Add(T(txModeExpand), [&a] { a.ToggleModeExpand(); },
                   [](const TState& s) { return s.image && s.selectionTool && !s.lassoTool; },
                   [](const TState& s) { return s.modeExpand; });
  AddSeparator();
  // These three toggles need a shown selection.
  invert = Add(T(txInvert), [&a] { a.ToggleInvert(); }, Selection, [](const TState& s) { return s.inverted; });
  preserveAspect = Add(T(txPreserveAspectRatio), [&a] { a.TogglePreserveAspectRatio(); }, Selection,
                       [](const TState& s) { return s.preserveAspect; });
  showControlPoints = Add(T(txShowControlPoints), [&a] { a.ToggleShowControlPoints(); }, Selection,
                          [](const TState& s) { return s.showControlPoints; });
  AddSeparator();
  transform = Add(T(txTransform), nullptr, Selection);

  shapeHeader = AddHeader(T(txSelectionShape));
  // The shape numbers 0 to 4 follow this array and are passed both to SetSelectionShape and as the
  // tag; the checked rule compares with the state's shape, so at most one shape entry is checked
  // at a time.
  const TTextId shapes[] = {txRectangle, txEllipse, txRoundRectangle, txLosange, txTriangle};
  auto shapeEnabled = [](const TState& s) { return s.image && (s.selection || s.selectionTool); };
  for (int shape = 0; shape < 5; ++shape)
    shapeEntries[shape] = Add(T(shapes[shape]), [&a, shape] { a.SetSelectionShape(shape); }, shapeEnabled,
                              [shape](const TState& s) { return s.shape == shape; }, false, shape);
  AddSeparator();
  // Unlike the other shapes, the lasso is disabled while a selection object exists, even with a
  // shown selection.
  shapeEntries[LassoShape] = Add(T(txLasso), [&a] { a.SetSelectionShape(LassoShape); },
                                 [](const TState& s) { return s.image && !s.selectionObject; },
                                 [](const TState& s) { return s.shape == LassoShape; }, false, LassoShape);
  // Links the Shape entry to the header built just above, which makes the shape entries its
  // submenu.
  LinkSubmenu(shapeEntry, shapeHeader);

  transformHeader = AddHeader(T(txTransformSelection));
  // Each kind goes both to TransformSelection and into the tag; a separator goes before kind 2 so
  // the two flips stand apart from the three rotations. These entries are kept in no field.
  const std::pair<TTextId, int> transforms[] = {{txFlipVertcal, 0}, {txFlipHorizontal, 1}, {txRotate90DegCw, 2},
                                                {txRotate90DegCcw, 3}, {txRotate180Deg, 4}};
  for (const auto& [text, kind] : transforms) {
    if (kind == 2) AddSeparator();
    Add(T(text), [&a, kind = kind] { a.TransformSelection(kind); }, Selection, nullptr, false, kind);
  }
  LinkSubmenu(transform, transformHeader);
}

void TMainMenu::BuildImage(TMainActions& a) {
  AddHeader(T(txImage));
  flipHorizontal = Add(T(txFlipHorizontal), [&a] { a.FlipHorizontal(); }, Image);
  flipVertical = Add(T(txFlipVertcal), [&a] { a.FlipVertical(); }, Image);
  AddSeparator();
  rotateCw = Add(T(txRotate90DegCw), [&a] { a.Rotate(trQuarterRight); }, Image);
  rotateCcw = Add(T(txRotate90DegCcw), [&a] { a.Rotate(trQuarterLeft); }, Image);
  rotate180 = Add(T(txRotate180Deg), [&a] { a.Rotate(trHalf); }, Image);
  AddSeparator();
  // The text id tells OpenGeometryDialog which geometry window to open.
  imageSize = Add(T(txImageSize), [&a] { a.OpenGeometryDialog(txImageSize); }, Editable, nullptr, true);
  canvasSize = Add(T(txCanvasSize), [&a] { a.OpenGeometryDialog(txCanvasSize); }, Editable, nullptr, true);
  rotateFree = Add(T(txRotateFree), [&a] { a.OpenGeometryDialog(txRotateFree); }, Editable, nullptr, true);
  // Crop needs a shown selection that is not inverted.
  crop = Add(T(txCrop), [&a] { a.Crop(); }, [](const TState& s) { return s.selection && !s.inverted; });
  AddSeparator();
  disableAlpha = Add(T(txDisableAlphaChannel), [&a] { a.DisableAlphaChannel(); },
                     [](const TState& s) { return s.image && s.alphaChannel; });
}

void TMainMenu::BuildAdjustAndFilter(TMainActions& a) {
  // Each dialog entry hands its own text id to OpenFilterDialog and needs an editable image; the
  // returned index is kept only for Histogram and Contrast S-curve.
  auto dialog = [&](TTextId text) {
    return Add(T(text), [&a, text] { a.OpenFilterDialog(text); }, Editable, nullptr, true);
  };
  AddHeader(T(txAdjust));
  automaticEqualization = Add(T(txAutomaticEqualization), [&a] { a.AutomaticEqualization(); }, Editable);
  automaticWhiteBalance = Add(T(txAutomaticWhiteBalance), [&a] { a.AutomaticWhiteBalance(); }, Editable);
  AddSeparator();
  for (TTextId text : {txBrightnessColorBalance, txContrastLinear, txSaturation, txHue, txLevelsLinear}) dialog(text);
  AddSeparator();
  histogram = dialog(txHistogram);
  dialog(txGammaCorrect);
  sCurve = dialog(txContrastSCurve);
  dialog(txLevelsExponential);

  AddHeader(T(txFilter));
  negative = Add(T(txNegative), [&a] { a.Negative(); }, Editable);
  dialog(txGrayscale);
  dialog(txColoredLayer);
  AddSeparator();
  for (TTextId text : {txSoften, txBlur, txGaussianBlur}) dialog(text);
  AddSeparator();
  for (TTextId text : {txUnsharpMask, txMicroDetails, txDenoise, txFineDenoise, txPartialDesaturate}) dialog(text);
}

void TMainMenu::BuildView(TMainActions& a) {
  AddHeader(T(txView));
  // Original size and Zoom auto are disabled while already in the state they would give and
  // checked in it; at zoom 1 Original size is checked and disabled.
  originalSize = Add(T(txOriginalSize), [&a] { a.Zoom(zkOriginal); },
                     [](const TState& s) { return s.image && s.zoom != 1; },
                     [](const TState& s) { return s.image && s.zoom == 1; }, false, zkOriginal);
  zoomAuto = Add(T(txZoomAuto), [&a] { a.Zoom(zkAutomatic); }, [](const TState& s) { return s.image && !s.autoZoom; },
                 [](const TState& s) { return s.image && s.autoZoom; }, false, zkAutomatic);
  zoomIn = Add(T(txZoomIn), [&a] { a.Zoom(zkLarger); }, [](const TState& s) { return s.image && s.canZoomIn; }, nullptr,
               false, zkLarger);
  zoomOut = Add(T(txZoomOut), [&a] { a.Zoom(zkSmaller); }, [](const TState& s) { return s.image && s.canZoomOut; },
                nullptr, false, zkSmaller);
  AddSeparator();
  showGrid = Add(T(txShowGrid), [&a] { a.ToggleGrid(); }, Image, [](const TState& s) { return s.gridShown; });
  // Snapping is enabled only while the grid is shown.
  snapToGrid = Add(T(txSnapToGrid), [&a] { a.ToggleSnapToGrid(); }, [](const TState& s) { return s.gridShown; },
                   [](const TState& s) { return s.snapping; });
  AddSeparator();
  synchronize = Add(T(txSynchronizeImages), [&a] { a.ToggleSynchronize(); }, [](const TState& s) { return s.partner; },
                    [](const TState& s) { return s.synchronised; });
}

void TMainMenu::BuildTools(TMainActions& a) {
  AddHeader(T(txTools));
  toneMapping = Add(T(txToneMapping), [&a] { a.ToneMapping(); },
                    [](const TState& s) { return s.image && s.toneMapping; }, nullptr, true);
  vedozi = Add(T(txVEdozi), [&a] { a.VEdozi(); }, Editable, nullptr, true);
  AddSeparator();
  // First and Previous share one rule and Next and Last the other, each tag being the browse
  // direction.
  auto previous = [](const TState& s) { return s.image && s.previousFile; };
  auto next = [](const TState& s) { return s.image && s.nextFile; };
  firstImage = Add(T(txFirstImage), [&a] { a.Browse(bdFirst); }, previous, nullptr, false, bdFirst);
  previousImage = Add(T(txPreviouseImage), [&a] { a.Browse(bdPrevious); }, previous, nullptr, false, bdPrevious);
  nextImage = Add(T(txNextImage), [&a] { a.Browse(bdNext); }, next, nullptr, false, bdNext);
  lastImage = Add(T(txLastImage), [&a] { a.Browse(bdLast); }, next, nullptr, false, bdLast);
  AddSeparator();
  vectorScript = Add(T(txVectorScript), [&a] { a.ShowScriptWindow(txVectorScript); }, Editable);
  batchScript = Add(T(txBatchScript), [&a] { a.ShowScriptWindow(txBatchScript); }, Always);

  AddHeader(T(txToolPalette));
  const TTextId tools[] = {txSelectionTool, txScrollTool, txLineTool, txBrushTool, txCloneTool};
  // The loop runs over tool kinds from tkSelection to tkClone, and tools[kind - 1] lines the five
  // texts up with kinds that start at 1, so toolEntries[0] stays -1. The selection and scroll
  // tools need only an image, the others an editable one; Image is wrapped in std::function so
  // both branches of ?: have one type.
  for (int kind = tkSelection; kind <= tkClone; ++kind)
    toolEntries[kind] = Add(T(tools[kind - 1]), [&a, kind] { a.SelectTool(kind); },
                            kind <= tkScroll ? std::function<bool(const TState&)>(Image) : Editable,
                            [kind](const TState& s) { return s.image && s.tool == kind; }, false, kind);
}

void TMainMenu::BuildSettingsAndAbout(TMainActions& a, bool withLibraryAbout) {
  AddHeader("-");
  AddHeader(T(txSettings));
  automaticToneMapping = Add(T(txAutomaticToneMapping), [&a] { a.ToggleAutomaticToneMapping(); }, Always,
                             [](const TState& s) { return s.autoToneMapping; });
  AddHeader("-");
  AddHeader(T(txAbout));
  // Caption is the About text followed by a space and the program's name.
  Add(QString::fromStdString(std::string(Text(txAbout)) + " " + Text(txQuintavelioMini)), [&a] { a.AboutProgram(); },
      Always);
  // The library entry exists only when the window asks for it.
  if (withLibraryAbout)
    Add(QString::fromStdString(std::string(Text(txAbout)) + " " + Text(txFreeImage)), [&a] { a.AboutLibrary(); },
        Always);
}

// Undo and Redo carry the step's name only while the step is available.
void TMainMenu::RefreshCaptions(const TState& s) {
  SetCaption(undo, QString::fromStdString(WithName(txUndo, s.canUndo ? s.undoName : "")));
  SetCaption(redo, QString::fromStdString(WithName(txRedo, s.canRedo ? s.redoName : "")));
  SetCaption(repeat, QString::fromStdString(WithName(txRepeat, s.repeatName)));
  std::string fadeCaption = Text(txFade);
  // At level 100 or more the caption is the Fade text, the step's name and "..."; from 0 to 99 it
  // is the step's name alone; below 0 the plain Fade text stays.
  if (s.fadeLevel >= 100) fadeCaption += " " + s.fadeName + "...";
  else if (s.fadeLevel >= 0) fadeCaption = s.fadeName;
  SetCaption(fade, QString::fromStdString(fadeCaption));
  // The same entry reads Hide or Show depending on whether a selection is shown.
  SetCaption(showSelection, T(s.selection ? txHideTheSelection : txShowTheSelection));
}

// Entries without a rule keep whatever enabled and checked state they had; captions are rewritten
// after the rules on every refresh.
void TMainMenu::Refresh(const TState& state) {
  for (int index = 0; index < int(enabledRules.size()); ++index) {
    if (enabledRules[std::size_t(index)]) SetEnabled(index, enabledRules[std::size_t(index)](state));
    if (checkedRules[std::size_t(index)]) SetChecked(index, checkedRules[std::size_t(index)](state));
  }
  RefreshCaptions(state);
}
