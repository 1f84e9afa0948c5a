/*
 * Builds the windows for making a new image, resizing it, changing its canvas and rotating it
 * freely, and hands out the one matching a menu command. Each window reads the active page afresh
 * in InitDialog and refuses Ok in ValidateParams when nothing would change. In ApplyParams it
 * passes a lambda that builds the new image to ChangeGeometry, which records the history step and
 * batch line; the host then refreshes. "New" adds a page instead. The rotate window keeps a
 * reduced copy of the picture from InitDialog until CleanupDialog to redraw its preview cheaply.
 */
#include "dialogs/DlgGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QApplication>
#include <QLabel>
#include <cmath>
#include <functional>

#include "dialogs/DialogHost.h"
#include "dialogs/DlgPicker.h"
#include "dialogs/DlgSizeFields.h"
#include "process/Resample.h"
#include "process/RotateFree.h"
#include "script/BatchCommands.h"
#include "process/Transform.h"
#include "process/ViewRaster.h"
#include "widgets/BusyHook.h"
#include "widgets/ColorDropDown.h"
#include "widgets/DarkLook.h"
#include "widgets/MessageHook.h"
#include "widgets/PositionControl.h"
#include "widgets/RawGraphic.h"

namespace {

constexpr int White = 0xFFFFFF;
constexpr int CentreAnchor = 4;
// The resize and rotate lists are built by walking the text ids from txNearest to txLanczos, so a
// list index is used directly as a TInterpolation; this check ties the two ranges together at
// Lanczos.
static_assert(txLanczos - txNearest == ipLanczos, "the interpolation lists name every TInterpolation in order");
constexpr int BackgroundIndent = 48, BackgroundDrop = 8, FieldWidth = 75, FieldGap = 8, DialogButtonGap = 32;

// Looked up on every call, so each window acts on whichever page is active when it opens or
// applies.
TPageData* Page() { return DialogHost() ? DialogHost()->ActivePageData() : nullptr; }

// New area: transparent on a page with alpha, the chosen colour opaque otherwise.
std::uint32_t NewAreaColour(std::uint32_t chosen, bool alpha) { return alpha ? chosen & 0xFFFFFFu : Opaque(chosen); }

bool IsSpinEdit(const QWidget& control) { return qobject_cast<const QDoubleSpinBox*>(&control) != nullptr; }

// Replaces the page's image by what make builds from it, in the window's busy state; the old
// image itself becomes the step, which keeps line, the batch line that repeats it. Running out
// of memory leaves the page as it was: false.
bool ChangeGeometry(TPageData& page, const std::string& caption, const std::string& line,
                    const std::function<void(const THdrImage& source, THdrImage& result)>& make) {
  // The busy state lasts through make and the history push, so the window stays busy while the new
  // image is built.
  TDialogHost& host = *DialogHost();
  const TBusySection busy(host);
  return RunSayingFailure([&] {
    THdrImage result;
    make(page.Image, result);
    // An empty result leaves the page untouched and records no step or batch line.
    if (result.IsEmpty()) return;
    page.PushResultStep(skGeometry, caption, result);
    // Runs after the push, so the bounds given are those of the new image.
    page.RememberCommand(line, page.Image.BoundsRect());
  });
}

class TFrmNewImage : public TFrmSizeDlg {
 public:
  TFrmNewImage() : TFrmSizeDlg("NewImage", Text(txNew)) {
    SetShowMode(smModal);
    SetRememberFlags(rmControls | rmCustom);
    AddSizeLine();
    AddSizeFields({suPixels, suCm, suInches});
    FitWidthToFields();
    AddResolutionFields();
    alpha = AddCheckBox(Text(txAlphaTransparency), true, 16);
    AddStandardButtons(true, true);
    FinishConstruction();
  }

 protected:
  void InitDialog() override { ShowAll(); }
  bool ValidateParams() override { return true; }
  void ApplyParams() override {
    // Checked gives white with a zero top byte, a transparent background; unchecked gives fully
    // opaque white.
    const std::uint32_t colour = alpha->isChecked() ? 0x00FFFFFFu : 0xFFFFFFFFu;
    TDialogHost* host = DialogHost();
    if (!host) return;
    const TBusySection busy(*host);
    // A page that cannot be allocated only shows the out-of-memory message; no page is added.
    if (!host->AddImagePage(NewWidth(), NewHeight(), colour, float(Resolution()))) NoMemoryMessage();
  }

 private:
  QCheckBox* alpha;
};

class TFrmResize : public TFrmSizeDlg {
 public:
  TFrmResize() : TFrmSizeDlg("Resize", Text(txImageSize)) {
    SetShowMode(smModal);
    SetRememberFlags(rmControls);
    AddSizeLine();
    AddSizeFields({suPixels, suPercent, suCm, suInches});
    AddResolutionFields();
    preserveRatio = AddCheckBox(Text(txPreserveRatio), true, 16);
    AddLabel(FieldLabel(txInterpolation), 16);
    std::vector<QString> names{Text(txAutomatic)};
    for (int text = txNearest; text <= txLanczos; ++text) names.push_back(Text(TTextId(text)));
    interpolation = AddComboBox(names, 0, 2);
    // Widened so the list ends at the unit list's right edge.
    interpolation->resize(UnitList()->geometry().right() + 1 - LeftMargin(), interpolation->height());
    AddStandardButtons(true, true);
    FinishConstruction();
  }

 protected:
  // Spin edits are not remembered, so the size fields always start from the current page's size
  // and resolution.
  bool PersistControl(const QWidget& control) const override { return !IsSpinEdit(control); }
  void InitDialog() override {
    const TPageData* page = Page();
    if (!page) return;
    // Width over height, e.g. 800 by 600 gives 1.333; typing 400 as width then sets the height to
    // round(400 / 1.333) = 300.
    ratio = float(page->Image.Width()) / float(page->Image.Height());
    StartFrom(page->Image.Width(), page->Image.Height(), page->Resolution);
  }
  void SizeTyped(bool width) override {
    TFrmSizeDlg::SizeTyped(width);
    if (!preserveRatio->isChecked()) return;
    if (width)
      SetSize(false, Rounded(float(NewWidth()) / ratio));
    else
      SetSize(true, Rounded(float(NewHeight()) * ratio));
  }
  void ParamChanged(QWidget* control) override {
    TFrmSizeDlg::ParamChanged(control);
    if (control != preserveRatio || HasFlag(dfUpdating)) return;
    // Turning the box back on reloads the page's size, dropping the typed values so both fields
    // agree with the ratio again.
    if (preserveRatio->isChecked()) InitDialog();
    FocusFirstControl();
  }
  bool ValidateParams() override {
    const TPageData* page = Page();
    return page && (NewWidth() != page->Image.Width() || NewHeight() != page->Image.Height() ||
                    std::lround(Resolution() * 1000) != std::lround(page->Resolution * 1000.0));
  }
  void ApplyParams() override {
    TPageData* page = Page();
    if (!page) return;
    const int width = NewWidth(), height = NewHeight();
    const bool resized = width != page->Image.Width() || height != page->Image.Height();
    int index = interpolation->currentIndex() - 1;
    // Combo index 0 is "Automatic" and becomes -1 here. It picks spline when either side grows
    // more than twice, e.g. 1000 to 2500 pixels, and Lanczos otherwise, including any reduction.
    if (index < 0) index = width > 2 * page->Image.Width() || height > 2 * page->Image.Height() ? ipSpline : ipLanczos;
    const auto resize = [&](const THdrImage& source, THdrImage& result) {
      ResizeInto(source, result, width, height, index);
    };
    const float resolution = float(Resolution());
    const std::string resolutionLine = resolution == page->Resolution ? "" : ResolutionLine(resolution);
    // When the resolution changed but ResolutionLine gave no text, the step is not exact and no
    // batch line is recorded for it.
    const bool exact = resolution == page->Resolution || !resolutionLine.empty();
    if (!resized)
      page->PushUndo(skParameters, Text(txImageSize), {})->Command = resolutionLine;
    else if (!ChangeGeometry(*page, Text(txImageSize),
                             exact ? ScriptLines({ResizeLine(width, height, index), resolutionLine}) : "", resize))
      return;
    page->Resolution = resolution;
    DialogHost()->RefreshAfterResize();
  }

 private:
  static int Rounded(float pixels) {
    // Rounded to the nearest pixel, then held inside the size fields' range.
    return int(std::clamp(std::nearbyint(pixels), float(MinSizeField), float(MaxSizeField)));
  }

  QCheckBox* preserveRatio;
  QComboBox* interpolation;
  float ratio = 1;
};

class TFrmCanvasSize : public TFrmSizeDlg {
 public:
  TFrmCanvasSize() : TFrmSizeDlg("CanvasSize", Text(txCanvasSize)) {
    SetShowMode(smModal);
    SetRememberFlags(rmControls);
    AddSizeLine();
    AddSizeFields({suPixels, suPercent, suCm, suInches});
    position = new TPositionControl(this);
    // Square side of three unit-list rows plus two pixels.
    const int side = 3 * UnitList()->height() + 2;
    position->setGeometry(LeftMargin(), ContentBottom() + Scaled(16), side, side);
    QLabel* label = AddLabel(FieldLabel(txBackground), 0);
    // The background label sits to the right of the position control, a little below its top.
    label->move(position->geometry().right() + 1 + BackgroundIndent, position->y() + Scaled(BackgroundDrop));
    label->resize(ClientWidth() - label->x() - LeftMargin(), label->height());
    background = AddColorDropDown(White, 0);
    background->move(label->x(), label->geometry().bottom() + 1 + 2);
    AddStandardButtons(true, true);
    FinishConstruction();
  }

  TPositionControl& Position() const { return *position; }

 protected:
  bool PersistControl(const QWidget& control) const override { return !IsSpinEdit(control); }
  // The centre at every opening, whatever was chosen last.
  void InitDialog() override {
    position->SetValue(CentreAnchor);
    const TPageData* page = Page();
    if (page) StartFrom(page->Image.Width(), page->Image.Height(), page->Resolution);
  }
  bool ValidateParams() override {
    const TPageData* page = Page();
    return page && (NewWidth() != page->Image.Width() || NewHeight() != page->Image.Height());
  }
  void ApplyParams() override {
    TPageData* page = Page();
    if (!page) return;
    const std::uint32_t colour = NewAreaColour(background->SelectedColor(), page->Alpha);
    const int width = NewWidth(), height = NewHeight(), anchor = position->Value();
    // The batch line always carries the chosen colour made opaque, while the image itself gets the
    // transparent variant on a page with alpha.
    const std::string line = CanvasSizeLine(width, height, anchor, Opaque(background->SelectedColor()));
    const bool changed = ChangeGeometry(*page, Text(txCanvasSize), line, [&](const THdrImage& source, THdrImage& result) {
      ResizeCanvasInto(source, result, width, height, anchor, ColorToHdr(colour));
    });
    if (changed) DialogHost()->RefreshAfterResize();
  }

 private:
  TPositionControl* position;
  TColorDropDown* background;
};


// Turns the picture by any angle; a reduced copy, turned, shows the result at the left.
class TFrmRotate : public TFrmColorPicker {
 public:
  TFrmRotate() : TFrmColorPicker("Rotate") {
    setWindowTitle(Text(txRotateFree));
    SetFlag(dfPickFromImage, true);
    SetRememberFlags(rmControls);
    QLabel* angleLabel = AddLabel(FieldLabel(txAngle), 0);
    angleLabel->resize(Scaled(FieldWidth), angleLabel->height());
    // From -359 to 359 degrees with two decimals; 0 makes Ok do nothing.
    angle = AddFloatSpinEdit(-359, 359, 0, 2, 2);
    QLabel* backgroundLabel = AddLabel(FieldLabel(txBackground), 0);
    backgroundLabel->move(angle->geometry().right() + 1 + Scaled(FieldGap), angleLabel->y());
    background = AddColorDropDown(White, 0);
    background->move(backgroundLabel->x(), angle->y());
    backgroundLabel->resize(background->width(), backgroundLabel->height());
    // Widens the window when the colour list plus its margin would pass the right edge.
    SetClientWidth(std::max(ClientWidth(), background->geometry().right() + 1 + Scaled(Margin)));
    adjustSize = AddCheckBox(Text(txAdjustSize), true, 16);
    AddLabel(FieldLabel(txInterpolation), 16);
    std::vector<QString> names;
    for (int text = txNearest; text <= txLanczos; ++text) names.push_back(Text(TTextId(text)));
    interpolation = AddComboBox(names, ipBell, 2);
    preview = new TRawGraphic(this);
    preview->SetColor(Qt::white);
    MarkAsButton(preview);
    AddStandardButtons(true, true);
    FinishConstruction();
  }

  TRawGraphic& Preview() const { return *preview; }

 protected:
  // The wide left margin holds the preview; controls start after it.
  int LeftMargin() const override { return Scaled(PreviewMargin); }
  int ButtonGap() const override { return Scaled(DialogButtonGap); }
  void LayoutButtons() override {
    TFrmColorPicker::LayoutButtons();
    const int top = TopMargin();
    // The preview fills the margin strip, inset by the top margin on every side.
    preview->setGeometry(top, top, LeftMargin() - 2 * top, height() - 2 * top);
  }
  void InitDialog() override {
    const TPageData* page = Page();
    if (!page) return;
    preview->Prepare();
    int width = page->Image.Width(), height = page->Image.Height();
    // The reduced copy may be up to 1.69 times the graphic's size, e.g. a 200 by 300 graphic
    // allows 338 by 507; DrawPreview fits the turned result back down.
    FitSize(width, height, int(std::lround(preview->width() * PreviewBox)), int(std::lround(preview->height() * PreviewBox)),
            true);
    StretchCopy(page->Image, reduced, width, height, 0);
    DrawPreview();
  }
  void CleanupDialog() override {
    preview->Release();
    reduced.Clear();
  }
  void ParamChanged(QWidget*) override {
    // A spin box being edited can have empty text; the preview is not redrawn then.
    if (angle->cleanText().isEmpty()) return;
    DrawPreview();
    // Keeps focus in a spin box being typed into; any other change sends focus back to the first
    // control.
    if (!qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget())) FocusFirstControl();
  }
  void ImageColorPicked(std::uint32_t colour) override {
    background->SetSelectedColor(colour);
    ParamChanged(background);
  }
  bool ValidateParams() override { return angle->value() != 0; }
  void ApplyParams() override {
    TPageData* page = Page();
    if (!page) return;
    const auto chosen = TInterpolation(interpolation->currentIndex());
    // The list index is the interpolation value itself, per the check near the top.
    const int mode = SamplerMode(chosen);
    const float degrees = float(angle->value());
    const bool enlarge = adjustSize->isChecked();
    const THdrPixel colour = Background();
    const std::string line = RotateLine(degrees, chosen, enlarge, Opaque(background->SelectedColor()));
    const bool changed = ChangeGeometry(*page, Text(txRotateFree), line, [&](const THdrImage& source, THdrImage& result) {
      RotateFreeInto(source, result, enlarge, mode, degrees, colour);
    });
    if (changed) DialogHost()->RefreshAfterResize();
  }

 private:
  static constexpr int PreviewMargin = 232, Margin = 16;
  static constexpr double PreviewBox = 1.69;

  THdrPixel Background() const {
    const TPageData* page = Page();
    // Without a page the background is opaque.
    return ColorToHdr(NewAreaColour(background->SelectedColor(), page && page->Alpha));
  }
  // The turned copy fitted into the graphic, centred.
  void DrawPreview() {
    const TPageData* page = Page();
    if (!page || reduced.IsEmpty()) return;
    THdrImage turned;
    // Uses sampler mode 0 whatever interpolation is chosen; a failed turn leaves the old preview
    // in place.
    if (!RotateFreeInto(reduced, turned, adjustSize->isChecked(), 0, float(angle->value()), Background())) return;
    preview->Prepare();
    preview->Clear();
    QImage& bitmap = preview->Bitmap();
    int width = turned.Width(), height = turned.Height();
    FitSize(width, height, bitmap.width(), bitmap.height(), false);
    // The scale maps the turned copy to its fitted size; negative offsets centre it. E.g. a
    // 150-wide fit in a 200-wide bitmap gives -25.
    const TViewPlacement place{float(width) / turned.Width(), -(bitmap.width() - width) / 2, -(bitmap.height() - height) / 2};
    const TRaster32 raster{bitmap.bits(), bitmap.width(), bitmap.height(), int(bitmap.bytesPerLine())};
    RenderView(turned, page->Alpha, place, raster, TRect{0, 0, bitmap.width(), bitmap.height()});
    preview->update();
  }

  QDoubleSpinBox* angle;
  TColorDropDown* background;
  QCheckBox* adjustSize;
  QComboBox* interpolation;
  TRawGraphic* preview;
  THdrImage reduced;
};

}  // namespace

// Each call builds a new window; commands other than these four give nullptr.
std::unique_ptr<TFrmCustomDlg> MakeGeometryDialog(TTextId command) {
  switch (command) {
    case txNew: return std::make_unique<TFrmNewImage>();
    case txImageSize: return std::make_unique<TFrmResize>();
    case txCanvasSize: return std::make_unique<TFrmCanvasSize>();
    case txRotateFree: return std::make_unique<TFrmRotate>();
    default: return nullptr;
  }
}
