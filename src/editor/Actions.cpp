/*
 * Carries out the editor's commands on the active page. Image commands go through one sequence:
 * BeginCommand hides the selection when needed and pushes an undo step, the operation runs under a
 * busy section with failures reported, the selection's mask puts back the pixels outside the
 * shape, and EndCommand repaints, recomputes the histogram and refreshes the status. ResultCommand
 * instead builds a new image and pushes it as a result step. Undo and Redo share
 * RefreshAfterHistoryMove, which picks a whole-image or step-sized repaint from the step's kind.
 * The window commands check for an image and a window not already shown before opening it.
 */
#include "editor/Actions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include "dialogs/DlgCustomFilter.h"
#include "dialogs/DlgMiscForms.h"
#include "editor/MainForm.h"
#include "io/FreeHdr.h"
#include "io/PageFile.h"
#include "io/ToolkitRaster.h"
#include "process/Adjust.h"
#include "process/FilterSettings.h"
#include "process/MaskFill.h"
#include "process/Transform.h"
#include "script/BatchCommands.h"
#include "script/FilterCommands.h"
#include "widgets/BusyHook.h"
#include "widgets/MenuTxt.h"
#include "widgets/MessageHook.h"
#include "widgets/SliderListBox.h"

namespace {

// Kinds whose steps may change the whole image or its size; moving through them needs a full
// refresh.
bool IsWholeImageKind(int kind) { return kind == skToneMapping || kind == skBatch || kind == skGeometry; }

// The gamma slider: 0.2 at -100, 1 at 0, 5 at 100.
float QuickGamma(int value) { return value < 0 ? 1 + 0.8f * value / 100 : 1 + 4.0f * value / 100; }

// Empty when the gamma has no exact line.
std::string QuickSlidersLine(const int values[4]) {
  // For example, a value of -50 gives 1 - 0.4 = 0.6, and 50 gives 3.
  const float gamma = QuickGamma(values[3]);
  const std::string gammaLine = values[3] == 0 ? std::string() : ExponentLine("gamma", gamma, gamma, gamma);
  // A non-zero gamma with no line makes the whole result empty, so no partial script is
  // remembered.
  if (values[3] != 0 && gammaLine.empty()) return {};
  return ScriptLines({PercentLine("luminosity", values[0]), PercentLine("contrast", values[1]),
                      PercentLine("saturate", values[2]), gammaLine});
}

std::int32_t PackSliders(const int values[4]) {
  std::uint32_t packed = 0;
  // Each value is cast to a signed byte and stored in byte i, so -100..100 fit; for example, -1
  // becomes 0xFF in its byte.
  for (int i = 0; i < 4; ++i) packed |= std::uint32_t(std::uint8_t(std::int8_t(values[i]))) << (8 * i);
  return std::int32_t(packed);
}

// Neutral values take back a newest quick-slider step; others apply again from the state
// before it, in four passes over the whole picture.
void ApplyQuickSliders(TPageData& data, TRect workRect, const int values[4], TCommandProgress& progress) {
  const bool neutral = values[0] == 0 && values[1] == 0 && values[2] == 0 && values[3] == 0;
  if (neutral) {
    // Only a newest step made by the quick sliders is taken back; neutral values after any other
    // step change nothing.
    if (data.CurrentStepKind() == skWorkRect && data.UndoList.Current()->Tags[tgSubKind] == ssQuickSliders) {
      // The step's saved pixels are put back before the step is dropped from the list.
      data.CurrentStep()->Restore();
      data.UndoList.RemoveLast();
    }
    return;
  }
  data.PushOrReuseStep(skWorkRect, ssQuickSliders, Text(txAdjust), workRect);
  // The step keeps the four values packed into one tag.
  data.UndoList.Current()->Tags[tgSliders] = PackSliders(values);
  THdrImage& image = data.Image;
  const TRect all = image.BoundsRect();
  // Four passes, one for each adjustment below, for the progress display.
  progress.SetPasses(4);
  AdjustLuminosity(image, all, values[0] / 100.0f);
  AdjustContrast(image, all, values[1] / 100.0f);
  AdjustSaturation(image, all, values[2] / 100.0f);
  GammaCorrect(image, all, QuickGamma(values[3]));
}

// A file copied in a file manager, or its name copied as text, opens that file.
std::string PastedFileName() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return "";
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile().toStdString();
  if (!data->hasText()) return "";
  const QString text = data->text().trimmed();
  const QUrl url(text);
  // Text that parses as a file URL gives its local path; any other text is taken as a file name as
  // it stands.
  return (url.isLocalFile() ? url.toLocalFile() : text).toStdString();
}

}  // namespace

// Protocol.

void TMainActions::PushUndoStep(int kind, const std::string& name) {
  TImageFrameChild* page = form.ActivePage();
  if (!page) return;
  {
    // The busy section spans only the saving of the step; the memory status is refreshed after it
    // ends.
    const TBusySection busy(form);
    page->Data().PushUndoStep(kind, name, page->WorkRect());
  }
  form.RefreshStatus(ufMemory);
}

void TMainActions::PushOrReuseStep(int kind, int subKind, const std::string& name) {
  TImageFrameChild* page = form.ActivePage();
  if (!page) return;
  {
    const TBusySection busy(form);
    page->Data().PushOrReuseStep(kind, subKind, name, page->WorkRect());
  }
  form.RefreshStatus(ufMemory);
}

void TMainActions::BeginCommand(const std::string& name, int flags) {
  TFrameImageBox* view = form.ActiveView();
  // Whole-image commands hide the selection unless cfKeepSelection is set; their steps use
  // skGeometry, and all others use skWorkRect.
  if ((flags & cfWholeImage) && !(flags & cfKeepSelection)) view->HideSelection();
  PushUndoStep(flags & cfWholeImage ? skGeometry : skWorkRect, name);
}

// The newest step puts back every pixel outside the selection's mask.
void TMainActions::ApplyMaskOfSelection() {
  TImageFrameChild* page = form.ActivePage();
  TUndoHdrItem* step = page->Data().CurrentStep();
  TRect area = page->WorkRect();
  // area is passed by reference, and afterwards its corner places the outside mask in the image.
  const THdrAlpha outside = page->View().SelectionMask(area, true);
  // With no step or an empty mask, the result stays as it is.
  if (step && !outside.IsEmpty()) step->RestoreMasked(area.left, area.top, outside);
}

void TMainActions::EndCommand(int flags) {
  TImageFrameChild* page = form.ActivePage();
  // A whole-image command may change the size, so the selection is removed and the page is told of
  // a new image; otherwise only the work rectangle is repainted.
  if (flags & cfWholeImage) {
    page->View().RemoveSelection();
    page->ImageChanged();
  } else {
    page->View().InvalidateImageRect(page->WorkRect());
  }
  form.ComputeHistogram();
  form.RefreshStatus(flags & cfWholeImage ? ufWholeImageCommand : ufCommand);
}

// A step that cannot be saved stops the command before anything changed; an operation that
// fails on the way is said, and its step keeps what it had changed undoable.
void TMainActions::ImageCommand(const std::string& name, int flags, const std::function<void()>& operation,
                                const std::string& line) {
  if (!form.HasImage()) return;
  // shaped: a mask limits a command that is not whole-image, so its batch line would not repeat
  // it, and an empty line is remembered instead.
  const bool whole = flags & cfWholeImage, shaped = !whole && form.ActiveView()->HasMask();
  const TRect area = whole ? form.ActiveImage()->BoundsRect() : form.WorkRect();
  BeginCommand(name, flags);
  form.ActivePage()->Data().RememberCommand(shaped ? std::string() : line, area);
  {
    const TBusySection busy(form);
    RunSayingFailure(operation);
    // Commands flagged whole-image or cfMasksItself skip this; for the others, the pixels outside
    // the shape are put back from the step.
    if (!(flags & (cfWholeImage | cfMasksItself)) && form.ActiveView()->HasMask()) ApplyMaskOfSelection();
  }
  EndCommand(flags);
}

void TMainActions::ResultCommand(const std::string& name, int flags,
                                 const std::function<void(const THdrImage&, THdrImage&)>& make, const std::string& line) {
  if (!form.HasImage()) return;
  if (!(flags & cfKeepSelection)) form.ActiveView()->HideSelection();
  TPageData& page = form.ActivePage()->Data();
  {
    const TBusySection busy(form);
    // A failure inside make is reported; an empty result pushes no step and remembers no line.
    RunSayingFailure([&] {
      THdrImage result;
      make(page.Image, result);
      if (result.IsEmpty()) return;
      // The step is pushed only after make has filled result.
      page.PushResultStep(skGeometry, name, result);
      page.RememberCommand(line, page.Image.BoundsRect());
    });
  }
  // Always refreshed as a whole-image command, because the picture's size may have changed; this
  // happens even when no step was pushed.
  EndCommand(flags | cfWholeImage);
}


// Image.

void TMainActions::FlipHorizontal() {
  ImageCommand(
      Text(txFlipHorizontal), cfWholeImage, [this] { ::FlipHorizontal(*form.ActiveImage(), UnboundedRect); },
      "flip horizontal");
}

void TMainActions::FlipVertical() {
  ImageCommand(
      Text(txFlipVertcal), cfWholeImage, [this] { ::FlipVertical(*form.ActiveImage(), UnboundedRect); }, "flip");
}

void TMainActions::Rotate(int kind) {
  const TTextId names[] = {txRotate90DegCw, txRotate90DegCcw, txRotate180Deg};
  // Kinds outside trQuarterRight..trHalf are ignored.
  if (kind < trQuarterRight || kind > trHalf) return;
  // A half turn keeps the size and runs in place; quarter turns swap width and height, so they
  // build a new image.
  if (kind == trHalf)
    return ImageCommand(
        Text(names[2]), cfWholeImage, [this] { Rotate180(*form.ActiveImage(), UnboundedRect); }, TurnLine(kind));
  ResultCommand(
      Text(names[kind - trQuarterRight]), cfWholeImage,
      [kind](const THdrImage& source, THdrImage& turned) {
        // Any kind other than trQuarterRight that reaches here turns counter-clockwise.
        kind == trQuarterRight ? Rotate90Clockwise(source, turned) : Rotate90CounterClockwise(source, turned);
      },
      TurnLine(kind));
}

void TMainActions::DisableAlphaChannel() {
  ImageCommand(
      Text(txDisableAlphaChannel), cfWholeImage,
      [this] {
        form.ActiveImage()->SetOpaque();
        // The page also stops treating the image as having alpha, which Erase and Crop read later.
        form.ActivePage()->Data().Alpha = false;
      },
      "disablealpha");
}

// The selection's box; with a mask, what lies outside the shape inside the box is erased.
void TMainActions::Crop() {
  TFrameImageBox* view = form.ActiveView();
  // Needs a shown selection that is not inverted.
  if (!form.HasImage() || !view->SelectionShown() || view->Selection()->Inverted()) return;
  const TRect box = view->WorkRect();
  TRect area = box;
  const THdrAlpha outside = view->HasMask() ? view->SelectionMask(area, true) : THdrAlpha();
  const bool alpha = form.ActivePage()->Data().Alpha;
  const std::uint32_t background = Opaque(form.Tools().background);
  // A shaped crop has no batch line, since the line records only the box.
  const std::string line = outside.IsEmpty() ? CropLine(box) : std::string();
  ResultCommand(
      Text(txCrop), cfWholeImage | cfKeepSelection,
      [&](const THdrImage& source, THdrImage& cropped) {
        // The locals are captured by reference; the lambda runs during ResultCommand, while they
        // still exist.
        CropInto(source, cropped, box);
        if (outside.IsEmpty()) return;
        // The mask's offset is its corner relative to the box; for example, area at (120, 80) and
        // box at (100, 50) give (20, 30).
        if (alpha)
          EraseThroughMask(outside, cropped, area.left - box.left, area.top - box.top);
        else
          FillThroughMask(outside, cropped, area.left - box.left, area.top - box.top, background);
      },
      line);
}

// Adjust and Filter.

void TMainActions::AutomaticEqualization() {
  ImageCommand(
      Text(txAutomaticEqualization), 0, [this] { AutoEqualize(*form.ActiveImage(), form.WorkRect(), AutomaticMargin); },
      "autoequalize");
}

void TMainActions::AutomaticWhiteBalance() {
  ImageCommand(
      Text(txAutomaticWhiteBalance), 0,
      [this] { AutoWhiteBalance(*form.ActiveImage(), form.WorkRect(), AutomaticMargin); }, "whitebalance");
}

void TMainActions::Negative() {
  ImageCommand(Text(txNegative), 0, [this] { InvertColors(*form.ActiveImage(), form.WorkRect()); }, "negative");
}

// Transparent where the image has an alpha channel, else the background colour; through the
// selection's mask when it has one.
void TMainActions::Erase() {
  TFrameImageBox* view = form.ActiveView();
  if (!form.HasImage()) return;
  const bool alpha = form.ActivePage()->Data().Alpha;
  // With alpha the fill colour is 0; otherwise it is the background colour made opaque.
  const std::uint32_t colour = alpha ? 0u : Opaque(form.Tools().background);
  ImageCommand(
      Text(txErase), cfMasksItself,
      [&] {
        THdrImage& image = *form.ActiveImage();
        // With no mask, the whole work rectangle is filled.
        if (!view->HasMask()) return image.FillRect(form.WorkRect(), ColorToHdr(colour));
        // Without alpha and with a selection that is not inverted, the view fills the shape
        // itself.
        if (!alpha && !view->Selection()->Inverted()) return view->FillSelection(colour);
        TRect area = form.WorkRect();
        // false asks for the mask of the inside, unlike the outside mask applied after other
        // commands.
        const THdrAlpha inside = view->SelectionMask(area, false);
        if (alpha)
          EraseThroughMask(inside, image, area.left, area.top);
        else
          FillThroughMask(inside, image, area.left, area.top, colour);
      },
      EraseLine(colour));
}

void TMainActions::QuickAdjust(const int values[4]) {
  TImageFrameChild* page = form.ActivePage();
  if (!form.HasImage()) return;
  // The quick sliders work on the whole picture, so the selection is hidden.
  page->View().HideSelection();
  {
    const TBusySection busy(form);
    ApplyQuickSliders(page->Data(), page->WorkRect(), values, form.Progress());
  }
  // Recorded against the whole bounds, because the passes ran over the whole image.
  page->Data().RememberCommand(QuickSlidersLine(values), page->Data().Image.BoundsRect());
  page->View().InvalidateAll();
  page->View().setFocus();
  form.ComputeHistogram();
  form.RefreshStatus(ufCommand | ufMemory);
}

void TMainActions::OpenFilterDialog(int command) {
  TFrmCustomFilter* dialog = form.FilterDialog(command);
  // A second call while the window is shown does not open it again.
  if (!form.HasImage() || !dialog || dialog->isVisible()) return;
  dialog->OpenOverStep(Text(TTextId(command)));
}

// "Image size", "Canvas size", "Rotate free": the window records its own step on "Ok".
void TMainActions::OpenGeometryDialog(int command) {
  TFrmCustomDlg* dialog = form.Dialog(command);
  if (!form.HasImage() || !dialog || dialog->isVisible()) return;
  form.ActiveView()->HideSelection();
  dialog->ShowDialog();
}

void TMainActions::ShowScriptWindow(int command) {
  if (TFrmCustomDlg* dialog = form.Dialog(command)) dialog->ShowDialog();
}

// Edit.

// A move that restored the whole image also ends the selection drawn on it; any other move
// changed no more than what its step saved.
void TMainActions::RefreshAfterHistoryMove(TImageFrameChild& page, const TUndoItem& step) {
  // The kind tag chooses between a full refresh and a repaint of the step's area.
  const bool whole = IsWholeImageKind(step.Tags[tgKind]);
  if (whole) {
    page.View().RemoveSelection();
    page.ImageChanged();
  } else {
    form.RepaintStep(&step);
  }
  form.ComputeHistogram();
  form.RefreshStatus(whole ? ufWholeImageCommand : ufCommand);
}

void TMainActions::Undo() {
  TImageFrameChild* page = form.ActivePage();
  // Without a current step there is nothing to undo.
  if (!page || !page->Data().UndoList.Current()) return;
  TPageData& data = page->Data();
  // Taken before Undo moves the history, so the refresh uses the step just undone.
  const TUndoItem& step = *data.UndoList.Current();
  {
    const TBusySection busy(form);
    data.Undo();
  }
  RefreshAfterHistoryMove(*page, step);
  const TUndoItem* redoable = data.UndoList.NextItem();
  // When the step now ahead is a tone mapping, AdviseToneMapping is given the page's tone state.
  if (redoable && redoable->Tags[tgKind] == skToneMapping) AdviseToneMapping(data.ToneState);
}

void TMainActions::Redo() {
  TImageFrameChild* page = form.ActivePage();
  if (!page || !page->Data().UndoList.NextItem()) return;
  TPageData& data = page->Data();
  // The step about to be redone chooses the refresh.
  const TUndoItem& step = *data.UndoList.NextItem();
  {
    const TBusySection busy(form);
    data.Redo();
  }
  RefreshAfterHistoryMove(*page, step);
}

// The step being faded names the fade: "Fade" with its name, or its name alone once faded.
void TMainActions::Fade() {
  TImageFrameChild* page = form.ActivePage();
  const TUndoItem* newest = page ? page->Data().UndoList.Current() : nullptr;
  TFrmCustomFilter* dialog = form.FilterDialog(txFade);
  // Steps with a negative fade level are not offered for fading.
  if (!newest || newest->Tags[tgFadeLevel] < 0 || !dialog || dialog->isVisible()) return;
  const int level = newest->Tags[tgFadeLevel];
  // For example, a newest step "Blur" at level 100 or more opens as "Fade Blur..."; below 100 the
  // caption is "Blur" alone.
  const std::string caption =
      level >= 100 ? std::string(Text(txFade)) + " " + newest->Caption + "..." : newest->Caption;
  dialog->OpenOverStep(skFade, caption);
}

void TMainActions::ToneMapping() {
  TFrmCustomFilter* dialog = form.FilterDialog(txToneMapping);
  if (!form.HasImage() || !dialog || dialog->isVisible()) return;
  form.ActiveView()->HideSelection();
  dialog->OpenOverStep(skToneMapping, Text(txToneMapping));
}

void TMainActions::Histories() {
  TFrmCustomDlg* dialog = form.Dialog(txHistories);
  if (form.HasImage() && dialog && !dialog->isVisible()) dialog->ShowDialog();
}

void TMainActions::Repeat() {
  if (form.Repeat().handler) form.Repeat().handler();
}

// Both windows draw into a step that saved the whole image.
void TMainActions::OpenWholeImageDialog(int command, bool hideSelection) {
  TFrmCustomFilter* dialog = form.FilterDialog(command);
  if (!form.HasImage() || !dialog || dialog->isVisible()) return;
  if (hideSelection) form.ActiveView()->HideSelection();
  TPageData& data = form.ActivePage()->Data();
  // StepRect is set to the whole bounds before opening, so the window's skGivenRect step saves the
  // whole image.
  data.StepRect = data.Image.BoundsRect();
  dialog->OpenOverStep(skGivenRect, Text(TTextId(command)));
}

void TMainActions::StrokeAndFill() {
  // Runs only with a shown selection, which it keeps.
  if (form.ActiveView() && form.ActiveView()->SelectionShown()) OpenWholeImageDialog(txStrokeAndFill, false);
}

void TMainActions::VEdozi() { OpenWholeImageDialog(txVEdozi, true); }

void TMainActions::ClearUndoHistories() {
  TImageFrameChild* page = form.ActivePage();
  if (!page) return;
  // Clears the history only; the image stays as it is.
  page->Data().UndoList.Clear();
  form.RefreshStatus(ufCommand | ufMemory);
}

// The selection's rectangle (or the whole image) as the view shows it, alpha kept.
void TMainActions::Copy() {
  const THdrImage* image = form.ActiveImage();
  if (!image) return;
  const TRect area = form.WorkRect();
  // true keeps alpha in the copied raster.
  QGuiApplication::clipboard()->setImage(RasterOf(*image, area, true));
}

void TMainActions::PasteAsNewImage() {
  // Refused while a command keeps the window busy.
  if (form.BusyCount() > 0) return;
  const QImage pasted = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
  if (pasted.isNull()) {
    // With no image on the clipboard, falls back to a file named there.
    if (const std::string file = PastedFileName(); !file.empty()) OpenImage(nullptr, file);
    return;
  }
  // The image takes 16-bit sizes, so larger pictures are refused.
  if (pasted.width() > 65535 || pasted.height() > 65535) return;
  THdrImage image(std::uint16_t(pasted.width()), std::uint16_t(pasted.height()));
  ReadRaster(pasted, true, image);
  TFrameControl& pages = form.Pages();
  const std::string name = pages.NextName(pages.BaseName);
  TImageFrameChild* page = pages.AddPage();
  // Alpha is set only when the clipboard image had an alpha channel and some pixel is actually
  // transparent.
  page->Data().Alpha = pasted.hasAlphaChannel() && image.HasTransparency();
  page->SetImage(image, name);
  form.ComputeHistogram();
  form.RefreshStatus(ufPageChange);
}

// Selection.

void TMainActions::ToggleSelection() {
  TFrameImageBox* view = form.ActiveView();
  if (!view) return;
  view->SelectionShown() ? view->HideSelection() : view->ShowSelection();
}

void TMainActions::SelectAll() {
  if (TFrameImageBox* view = form.ActiveView(); view && form.HasImage()) view->SelectAll();
}

void TMainActions::SetSelectionShape(int shape) {
  TFrameImageBox* view = form.ActiveView();
  if (!view) return;
  // With no selection yet, the shape also becomes the tools' default for new selections.
  if (!view->Selection()) form.Tools().selectionShape = std::uint8_t(shape);
  view->SetSelectionShape(shape);
  form.RefreshStatus(ufSelection | ufTools);
}

void TMainActions::ToggleModeExpand() {
  // The status is refreshed even when there is no view.
  if (TFrameImageBox* view = form.ActiveView()) view->SetModeExpand(!view->ModeExpand());
  form.RefreshStatus(ufSelection);
}

void TMainActions::ToggleInvert() {
  if (TFrameImageBox* view = form.ActiveView(); view && view->Selection())
    view->Selection()->SetInverted(!view->Selection()->Inverted());
  form.RefreshStatus(ufSelection);
}

void TMainActions::TogglePreserveAspectRatio() {
  if (TFrameImageBox* view = form.ActiveView(); view && view->Selection())
    view->Selection()->SetPreserveAspectRatio(!view->Selection()->PreservesAspectRatio());
  form.RefreshStatus(ufSelection);
}

void TMainActions::ToggleShowControlPoints() {
  if (TFrameImageBox* view = form.ActiveView(); view && view->Selection())
    view->Selection()->SetShowControlPoints(!view->Selection()->ShowsControlPoints());
  form.RefreshStatus(ufSelection);
}

void TMainActions::TransformSelection(int kind) {
  if (TFrameImageBox* view = form.ActiveView()) view->TransformSelection(kind);
  form.RefreshStatus(ufSelection);
}

// View.

void TMainActions::Zoom(int kind) {
  if (TFrameImageBox* view = form.ActiveView(); view && form.HasImage()) view->ZoomCommand(kind, false);
  form.RefreshStatus(ufZoom);
}

// Turning the grid off turns snapping off too.
void TMainActions::ToggleGrid() {
  TFrameImageBox* view = form.ActiveView();
  if (!view) return;
  view->ShowGrid(!view->GridShown());
  if (!view->GridShown()) view->SetSnapToGrid(false);
  form.RefreshStatus(ufZoom);
}

void TMainActions::ToggleSnapToGrid() {
  if (TFrameImageBox* view = form.ActiveView()) view->SetSnapToGrid(!view->SnapsToGrid());
  form.RefreshStatus(ufZoom);
}

void TMainActions::ToggleSynchronize() {
  TImageFrameChild* page = form.ActivePage();
  // Synchronising needs a partner page.
  if (page && page->Partner()) page->Synchronise(!page->IsSynchronised());
  form.RefreshStatus(ufZoom);
}

// Tools.

void TMainActions::SelectTool(int kind) {
  TFrameImageBox* view = form.ActiveView();
  if (!view || !form.HasImage()) return;
  // The painting tools, as their menu entries, wait for an image that must be tone mapped.
  if (THdrImageBox::IsCursorTool(kind) && form.ActivePage()->Data().ToneState == tsMustToneMap) return;
  // The tools' shape becomes the view's default before the tool changes.
  view->SetDefaultShape(form.Tools().selectionShape);
  view->SetTool(kind);
}

void TMainActions::ToggleAutomaticToneMapping() {
  form.Tools().autoToneMapping = !form.Tools().autoToneMapping;
  form.RefreshStatus(ufSettings);
}

void TMainActions::AboutProgram() { Message(Text(txAboutText), mkInformation); }

void TMainActions::AboutLibrary() {
  Message(FormatText(Text(txLibraryNote), ImageLibraryVersion()), mkInformation);
}
