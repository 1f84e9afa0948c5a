/*
 * Holds four filter dialogs built on TFrmCustomFilter and TFrmCustomCurves, plus a factory that
 * picks one by menu text. Each constructor lays out its controls with the Add helpers and sets
 * flags that steer the shared preview code. The base calls InitDialog on show, ParamChanged on
 * each edit, ApplyFilter or FilterImage to render, and FinishDialog on hide. Fade and tone mapping
 * read and write tags on the current undo step, so a reopened dialog continues from its last
 * accepted result. Stroke-and-fill takes colours picked on the image, and the radial retouch takes
 * its centre from a picked point and paints a circle into the host's view.
 */
#include "dialogs/DlgMiscForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include <cmath>

#include "dialogs/DialogHost.h"
#include "dialogs/DlgExtFilters.h"
#include "process/Adjust.h"
#include "process/DrawEngine.h"
#include "process/FilterSettings.h"
#include "process/RadialSource.h"
#include "process/Shapes.h"
#include "process/ToneMap.h"
#include "script/FilterCommands.h"
#include "widgets/BusyHook.h"
#include "widgets/CBLineStyle.h"
#include "widgets/ColorDropDown.h"
#include "widgets/DarkLook.h"
#include "widgets/SliderListBox.h"
#include "widgets/TextSlider.h"
#include "widgets/MenuTxt.h"
#include "widgets/MessageHook.h"
#include "widgets/Slider.h"

namespace {

// Every dialog here works on the host's active page; null when there is no host.
TPageData* Page() { return DialogHost() ? DialogHost()->ActivePageData() : nullptr; }

// Defaults used for the controls' first values and for resets.
constexpr TToneMapSettings ToneDefaults;
constexpr TRadialRetouchSettings RetouchDefaults;
constexpr TStrokeFillSettings StrokeDefaults;

// Moves the last change back towards the picture before it, by the slider's share.
class TFrmFade : public TFrmCustomFilter {
 public:
  TFrmFade() : TFrmCustomFilter("Fade", Text(txFade), nullptr) {
    SetFlag(dfRepeatable, false);
    PreviewsVisibleFirst = false;
    level = AddValueSlider(Text(txFade), 1, 0, 100, 100, 0, true);
    level->SetTrackMode(tmGradient);
    level->SetGradient(QColor(0x33, 0x33, 0x33), Qt::white);
  }

 protected:
  void InitDialog() override {
    TFrmCustomFilter::InitDialog();
    const TPageData* page = Page();
    const TUndoItem* step = page ? page->UndoList.Current() : nullptr;
    // The last accepted fade level is kept on the current undo step. Without a page or step it
    // counts as 100, meaning no fade.
    const int stored = step ? step->Tags[tgFadeLevel] : 100;
    // Clamped into the slider's 0 to 100 range and set quietly within Updating.
    Updating([&] { level->SetValueQuiet(0, std::clamp(stored, 0, 100)); });
    RefreshValueLabels();
    // A stored level below 100 means the picture already shows that fade, so the dialog starts
    // unchanged with its preview counted as applied.
    fadedBefore = stored < 100;
    if (fadedBefore) {
      SetFlag(dfChanged, false);
      SetFlag(dfPreviewApplied, true);
    }
  }
  // Only the direct-preview checkbox is remembered; the level comes from the undo step instead.
  bool PersistControl(const QWidget& control) const override { return &control == DirectPreviewBox(); }
  // At 100 the change would stay whole, so Ok is valid only below it.
  bool ValidateParams() override { return level->Value() < 100; }
  void ApplyFilter() override {
    TPageData* page = Page();
    auto* faded = page ? dynamic_cast<TUndoHdrItem*>(page->UndoList.PreviousItem()) : nullptr;
    // The step before the current one is faded by the complementary share; a slider at 30 passes
    // 0.7.
    if (faded) faded->Fade(1 - level->Value() / 100.0f);
  }
  std::string BatchLine() const override { return FadeLine(level->Value()); }
  void FinishDialog() override {
    TPageData* page = Page();
    if (!page) return;
    if (HasFlag(dfAccepted)) {
      // The accepted level is tagged on the current step so that reopening starts from it.
      page->UndoList.Current()->Tags[tgFadeLevel] = level->Value();
      return ApplyParams();
    }
    // A first fade, or an Ok whose level did not validate, goes to the base class. A cancel over
    // an earlier fade takes the path below.
    if (!fadedBefore || HasFlag(dfOkPressed)) return TFrmCustomFilter::FinishDialog();
    // The earlier fade stays: back to the saved pixels, then that fade again.
    {
      // The busy section covers only the restore and re-fade; the refresh runs after it ends.
      const TBusySection busy(*DialogHost());
      page->CurrentStep()->Restore();
      if (auto* faded = dynamic_cast<TUndoHdrItem*>(page->UndoList.PreviousItem()))
        faded->Fade(1 - page->UndoList.Current()->Tags[tgFadeLevel] / 100.0f);
    }
    RefreshAfterApply();
  }

 private:
  TSlider* level;
  bool fadedBefore = false;
};

// Operator, exposure, offset, per channel or on luminosity, globally or with the bilateral
// cross; the curve shows the global response.
class TFrmToneMap : public TFrmCustomCurves {
 public:
  // Keeps its controls between shows and starts without direct preview.
  TFrmToneMap() : TFrmCustomCurves("ToneMap", Text(txToneMapping), nullptr) {
    SetFlag(dfResetOnShow, false);
    SetFlag(dfRepeatable, false);
    SetFlag(dfStartWithoutDirectPreview, true);
    operatorList = AddComboBox({Text(txLinear), Text(txGamma22), Text(txReinhard), Text(txJimAndRichard)},
                               ToneDefaults.toneOperator, 0);
    operatorList->resize(ContentWidth(), operatorList->height());
    QLabel* exposureLabel = AddLabel(FieldLabel(txExposure), 8);
    exposureLabel->resize(ContentWidth() / 2, exposureLabel->height());
    exposure = AddSpinEdit(-8, 8, ToneDefaults.exposure, 2);
    QLabel* offsetLabel = AddLabel(FieldLabel(txOffset), 0);
    // The offset label and spin box sit in the right half, on the same rows as the exposure ones.
    offsetLabel->move(LeftMargin() + ContentWidth() / 2, exposureLabel->y());
    offsetLabel->resize(ContentWidth() / 2, offsetLabel->height());
    offset = AddFloatSpinEdit(-0.5, 0.5, 0, 2, 0);
    offset->setSingleStep(0.01);
    offset->move(offsetLabel->x(), exposure->y());
    rgb = AddRadioButton(Text(txRGB), true, 8);
    luminosity = AddRadioButton(Text(txLuminosity), false, 2);
    whiteBalance = AddCheckBox(Text(txAutomaticWhiteBalance), false, 8);
    bilateral = AddCheckBox(Text(txBilateral), false, 2);
    radius = AddValueSlider(Text(txRadius), 0, 1, 30, ToneDefaults.radius, 8);
    radiusLabel = ValueLabelOf(radius);
    AddResetButton();
  }

 protected:
  // The local operator's radius is in whole pixels, which the reduced copy of a preview
  // cannot scale.
  void FollowBilateral() {
    PreviewsReduced = !bilateral->isChecked();
    radius->setVisible(bilateral->isChecked());
    radiusLabel->setVisible(bilateral->isChecked());
    // The buttons are laid out again after the radius row is shown or hidden.
    LayoutButtons();
  }
  void InitDialog() override {
    TFrmCustomCurves::InitDialog();
    FollowBilateral();
    TPageData* page = Page();
    // Only an ordinary page gets the automatic reset, the curve and the applied marking below.
    if (!page || page->ToneState != tsOrdinary) return;
    // A current step tagged as automatic resets the controls and selects toJimAndRichard, within
    // Updating.
    if (page->UndoList.Current() && page->UndoList.Current()->Tags[tgAutomatic] != 0)
      Updating([this] {
        ResetControls();
        operatorList->setCurrentIndex(toJimAndRichard);
      });
    DrawCurve();
    // Like Fade over an earlier fade, the dialog starts unchanged with its preview counted as
    // applied.
    SetFlag(dfChanged, false);
    SetFlag(dfPreviewApplied, true);
  }
  void ParamChanged(QWidget* control) override {
    if (control == bilateral) FollowBilateral();
    // Only operator, exposure and offset feed the curve, so only they redraw it.
    if (control == operatorList || control == exposure || control == offset) DrawCurve();
    TFrmCustomCurves::ParamChanged(control);
  }
  void ResetControls() {
    operatorList->setCurrentIndex(ToneDefaults.toneOperator);
    exposure->setValue(ToneDefaults.exposure);
    // The default offset is held in hundredths, while the spin box shows units, so 5 would show as
    // 0.05.
    offset->setValue(ToneDefaults.offset / 100.0);
    rgb->setChecked(true);
    whiteBalance->setChecked(false);
    bilateral->setChecked(false);
    radius->SetValueQuiet(0, ToneDefaults.radius);
    RefreshValueLabels();
    FollowBilateral();
  }
  void ResetParams() override {
    ResetControls();
    TFrmCustomCurves::ResetParams();
  }
  // The curve shows the global response of operator, exposure and offset alone.
  void FilterImage(THdrImage& image, TRect rect) override {
    // IsRamp tells the curve's ramp apart from the picture. Offset goes back to hundredths by
    // rounding, so 0.07 becomes 7.
    const bool curve = IsRamp(image);
    ApplyToneMapping(image, rect,
                     {operatorList->currentIndex(), exposure->value(), int(std::lrint(offset->value() * 100)),
                      !curve && luminosity->isChecked(), !curve && whiteBalance->isChecked(),
                      !curve && bilateral->isChecked(), radius->Value()});
  }
  void FinishDialog() override {
    TPageData* page = Page();
    // Accepting makes the page ordinary and clears the automatic tag; otherwise the tone state
    // saved on the current step is put back.
    if (page && HasFlag(dfAccepted)) {
      page->ToneState = tsOrdinary;
      page->UndoList.Current()->Tags[tgAutomatic] = 0;
    } else if (page && page->UndoList.Current()) {
      page->ToneState = std::uint8_t(page->UndoList.Current()->Tags[tgToneState]);
    }
    // Both values are read before the base FinishDialog, and a cancel then advises the user about
    // the resulting tone state.
    const int toneState = page ? page->ToneState : int(tsOrdinary);
    const bool accepted = HasFlag(dfAccepted);
    TFrmCustomCurves::FinishDialog();
    if (!accepted) AdviseToneMapping(toneState);
  }

 private:
  QComboBox* operatorList;
  QSpinBox* exposure;
  QDoubleSpinBox* offset;
  QRadioButton* rgb;
  QRadioButton* luminosity;
  QCheckBox* whiteBalance;
  QCheckBox* bilateral;
  TSlider* radius;
  QLabel* radiusLabel;
};

// Fills the combo box with line styles drawn black on white and returns it, so it can wrap an Add
// call.
QComboBox* LineStyleList(QComboBox* list) {
  FillLineStyleList(*list, false, Qt::black, Qt::white);
  return list;
}

// The selection filled, then outlined; clicks on the image pick the stroke or fill colour.
class TFrmStrokeFill : public TFrmCustomFilter {
 public:
  // Picks colours from the image, records its step as skGivenRect and does not limit output to the
  // selection.
  TFrmStrokeFill() : TFrmCustomFilter("StrokeFill", Text(txStrokeAndFill), nullptr) {
    SetFlag(dfPickFromImage, true);
    SetHistoryKind(skGivenRect);
    LimitToSelection = false;
    PreviewsVisibleFirst = false;
    stroke = AddCheckBox(Text(txStroke), StrokeDefaults.stroke, 0);
    // The top of the label row, used to put the width and style labels beside the colour label.
    const int row = ContentBottom() + Scaled(8);
    strokeLabels[0] = AddLabel(FieldLabel(txColor), 8);
    strokeColour = AddColorDropDown(StrokeDefaults.strokeColour, 2);
    // The stroke row is split in thirds for colour, width and style. A content width of 300 puts
    // width at 100 and style at 200, 100 wide.
    const int third = ContentWidth() / 3;
    strokeLabels[1] = Beside(AddLabel(FieldLabel(txWidth), 0), third, row);
    width = AddSpinEdit(1, 30, StrokeDefaults.width, 0);
    width->move(LeftMargin() + third, strokeColour->y());
    strokeLabels[2] = Beside(AddLabel(FieldLabel(txStyle), 0), 2 * third, row);
    style = LineStyleList(AddComboBox({}, 0, 0));
    style->move(LeftMargin() + 2 * third, strokeColour->y());
    style->resize(ContentWidth() - 2 * third, style->height());
    LineStyleList(style);
    style->setCurrentIndex(0);
    AddSeparator(16);
    fill = AddCheckBox(Text(txFill), StrokeDefaults.fill, 16);
    const int fillRow = ContentBottom() + Scaled(8);
    fillLabels[0] = AddLabel(FieldLabel(txColor), 8);
    fillColour = AddColorDropDown(StrokeDefaults.fillColour, 2);
    fillLabels[1] = Beside(AddLabel(FieldLabel(txAlpha), 0), third, fillRow);
    alpha = AddSpinEdit(10, 100, StrokeDefaults.alpha, 0);
    alpha->move(LeftMargin() + third, fillColour->y());
  }

 protected:
  QLabel* Beside(QLabel* label, int offset, int top) {
    label->move(LeftMargin() + offset, top);
    return label;
  }
  // Each group's controls and labels follow its checkbox, disabled but still visible when it is
  // unchecked.
  void EnableParts() {
    for (QWidget* control : {static_cast<QWidget*>(strokeColour), static_cast<QWidget*>(width),
                             static_cast<QWidget*>(style), static_cast<QWidget*>(strokeLabels[0]),
                             static_cast<QWidget*>(strokeLabels[1]), static_cast<QWidget*>(strokeLabels[2])})
      control->setEnabled(stroke->isChecked());
    for (QWidget* control : {static_cast<QWidget*>(fillColour), static_cast<QWidget*>(alpha),
                             static_cast<QWidget*>(fillLabels[0]), static_cast<QWidget*>(fillLabels[1])})
      control->setEnabled(fill->isChecked());
  }
  // Restored checkbox states also set the enabled state of their groups.
  void ParamsLoaded() override {
    TFrmCustomFilter::ParamsLoaded();
    EnableParts();
  }
  void ParamChanged(QWidget* control) override {
    EnableParts();
    TFrmCustomFilter::ParamChanged(control);
  }
  // With neither part checked, nothing would be drawn.
  bool ValidateParams() override { return stroke->isChecked() || fill->isChecked(); }
  void ImageColorPicked(std::uint32_t colour) override {
    // A picked colour goes to the stroke when it is checked, else to the fill; with neither
    // checked it is dropped.
    TColorDropDown* target = stroke->isChecked() ? strokeColour : fill->isChecked() ? fillColour : nullptr;
    if (!target) return;
    target->SetSelectedColor(colour);
    // Handled as an edit so that the preview follows.
    ParamChanged(target);
  }
  void ApplyFilter() override {
    TPageData* page = Page();
    TShapeData shape;
    TRect box;
    // Draws only when the host supplies a selection outline; otherwise the page is left as it is.
    if (page && DialogHost()->SelectionOutline(shape, box))
      ApplyStrokeFill(page->Image, shape, box,
                      {stroke->isChecked(), strokeColour->SelectedColor(), width->value(), style->currentIndex(),
                       fill->isChecked(), fillColour->SelectedColor(), alpha->value()});
  }

 private:
  QCheckBox* stroke;
  QCheckBox* fill;
  TColorDropDown* strokeColour;
  TColorDropDown* fillColour;
  QSpinBox* width;
  QSpinBox* alpha;
  QComboBox* style;
  QLabel* strokeLabels[3] = {};
  QLabel* fillLabels[2] = {};
};

// A disc picked on the image, processed and laid back with a soft edge.
class TFrmRadialRetouch : public TFrmCustomFilter {
 public:
  // Not repeatable; the centre of its disc comes from a point picked on the image.
  TFrmRadialRetouch() : TFrmCustomFilter("RadialRetouch", Text(txVEdozi), nullptr) {
    SetFlag(dfPickFromImage, true);
    SetFlag(dfRepeatable, false);
    SetHistoryKind(skGivenRect);
    LimitToSelection = false;
    PreviewsVisibleFirst = false;
    // The left column holds filter and mode, the right one the adjust list. With a content width
    // of 400 (unscaled), half is 192 and the list starts at 208, 192 wide.
    const int half = ContentWidth() / 2 - Scaled(8);
    AddLabel(Text(txFilter), 0)->resize(half, Scaled(18));
    filter = AddComboBox({Text(txNone), Text(txHighlights), Text(txShadows), Text(txAdjust), Text(txToneMapping),
                          Text(txSoften), Text(txMicroDetails)},
                         RetouchDefaults.filter, 2);
    filter->resize(half, filter->height());
    AddLabel(FieldLabel(txMode), 24)->resize(half, Scaled(18));
    modes = AddComboBox(BlendModeNames(), RetouchDefaults.mode, 2);
    modes->resize(half, modes->height());
    adjust = AddSliderList(0);
    adjust->setGeometry(LeftMargin() + half + Scaled(16), TopMargin(), ContentWidth() - half - Scaled(16),
                        adjust->height());
    for (const auto& [text, kind] : {std::pair{txLuminosity, 1}, {txContrast, 1}, {txSaturation, 1}})
      adjust->AddSlider(-100, 100, 0, QString::fromStdString(ValueLabel(Text(text), kind)), 2);
    adjust->AddSlider(-100, 100, 0, QString::fromStdString(ValueLabel(Text(txGammaCorrect), 3)), 4);
    radius = AddValueSlider(Text(txRadius), 0, 10, 1000, RetouchDefaults.radius, 16, true);
    contour = AddValueSlider(Text(txProgressiveContour), 0, 0, 12, RetouchDefaults.contour, 4);
    amount = AddValueSlider(Text(txAmount), 1, 0, 100, RetouchDefaults.amount, 4);
    showCircle = AddCheckBox(Text(txShowTheSelection), true, 16);
    AddResetButton();
  }

 protected:
  void InitDialog() override {
    // -1 means no point has been picked yet, and it hides the circle.
    centre = {-1, -1};
    // The circle painter is registered with the host only while shown; CleanupDialog removes it on
    // hide.
    DialogHost()->SetViewPainter([this](const TRaster32& bitmap, const TRect& clip,
                                        const std::function<TPointF(TPointF)>& toBitmap, float) {
      PaintCircle(bitmap, clip, toBitmap);
    });
    TFrmCustomFilter::InitDialog();
  }
  void CleanupDialog() override { DialogHost()->SetViewPainter(nullptr); }
  void PaintCircle(const TRaster32& bitmap, const TRect& clip, const std::function<TPointF(TPointF)>& toBitmap) {
    if (!showCircle->isChecked() || centre.x < 0) return;
    const float r = float(radius->Value());
    // The circle's bounding box is mapped corner by corner. Centre (100, 80) with radius 50 gives
    // image corners (50, 30) and (150, 130).
    const TPointF a = toBitmap({centre.x - r, centre.y - r}), b = toBitmap({centre.x + r, centre.y + r});
    SetDrawTarget(bitmap, clip);
    SetDotKind(dkTwoColour);
    SetLineStyle(lsCustom);
    SetDashMask(192);
    TShapeData circle;
    circle.kind = skEllipse;
    circle.penColor = OverlayColor;
    DrawShape(circle, {a.x, a.y, b.x, b.y});
  }
  void ImagePointPicked(int x, int y) override {
    centre = {x, y};
    // Reported as a radius change so the preview and validity are recomputed; then the view is
    // repainted for the circle.
    ParamChanged(radius);
    DialogHost()->RepaintView();
    FocusFirstControl();
  }
  void ParamChanged(QWidget* control) override {
    // When not Live, a radius change repaints the view explicitly so the circle follows.
    if (control == showCircle || (control == radius && !Live())) DialogHost()->RepaintView();
    // The adjust sliders are shown only for the rfAdjust filter.
    if (control == filter) adjust->setVisible(filter->currentIndex() == rfAdjust);
    TFrmCustomFilter::ParamChanged(control);
  }
  TRadialRetouchSettings Settings() const {
    const auto value = [this](int i) { return adjust->Slider(i)->Value(); };
    // Built fresh from the controls each time, so validation, script lines and filtering share the
    // same values.
    return {centre,   filter->currentIndex(), modes->currentIndex(), {value(0), value(1), value(2), value(3)},
            radius->Value(), contour->Value(), amount->Value()};
  }
  bool ValidateParams() override { return Settings().HasEffect(); }
  std::string BatchLine() const override { return RadialRetouchLine(Settings()); }
  void ResetParams() override {
    // The centre is cleared too, so the circle and the effect wait for a new point.
    centre = {-1, -1};
    filter->setCurrentIndex(rfAdjust);
    for (int i = 0; i < 4; ++i) adjust->SetValue(i, 0);
    adjust->show();
    radius->SetValueQuiet(0, 50);
    contour->SetValueQuiet(0, 3);
    amount->SetValueQuiet(0, 100);
    showCircle->setChecked(true);
    RefreshValueLabels();
    if (!Live()) DialogHost()->RepaintView();
  }
  void ApplyFilter() override {
    TPageData* page = Page();
    const TUndoHdrItem* step = page ? page->CurrentStep() : nullptr;
    // Reads the step's saved image and writes into the page image, so each run starts from the
    // pixels as they were before the dialog.
    if (step && step->SavedImage()) ApplyRadialRetouch(*step->SavedImage(), page->Image, Settings());
  }

 private:
  QComboBox* filter;
  QComboBox* modes;
  TSliderListBox* adjust;
  TSlider* radius;
  TSlider* contour;
  TSlider* amount;
  QCheckBox* showCircle;
  TPoint centre{-1, -1};
};

}  // namespace

// Histogram has its own maker, and any other command gives null.
std::unique_ptr<TFrmCustomFilter> MakeMiscFilterDialog(TTextId command) {
  switch (command) {
    case txFade: return MadeFilterDialog<TFrmFade>();
    case txToneMapping: return MadeFilterDialog<TFrmToneMap>();
    case txStrokeAndFill: return MadeFilterDialog<TFrmStrokeFill>();
    case txVEdozi: return MadeFilterDialog<TFrmRadialRetouch>();
    case txHistogram: return MakeHistogramDialog();
    default: return nullptr;
  }
}

// Only two tone states produce a message; any other, an ordinary page included, produces none.
void AdviseToneMapping(int toneState) {
  if (toneState == tsMustToneMap) Message(Text(txShouldToneMap), mkInformation);
  if (toneState == tsToneMapAdvised) Message(Text(txBetterToneMap), mkInformation);
}
