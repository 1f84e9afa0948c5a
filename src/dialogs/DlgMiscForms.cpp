#include "dialogs/DlgMiscForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "dialogs/DialogHost.h"
#include "process/Adjust.h"
#include "process/ToneMap.h"
#include "widgets/MenuTxt.h"
#include "widgets/MessageHook.h"
#include "widgets/Slider.h"

namespace {

TPageData* Page() { return DialogHost() ? DialogHost()->ActivePageData() : nullptr; }

QString Plain(TTextId text) { return QString::fromStdString(LabelText(Text(text), 2)); }

// Moves the last change back towards the picture before it, by the slider's share.
class TFrmFade : public TFrmCustomFilter {
 public:
  TFrmFade() : TFrmCustomFilter("Fade", Text(txFade), nullptr) {
    SetFlag(dfRepeatable, false);
    level = AddValueSlider(Text(txFade), 1, 0, 100, 100, 0, true);
    level->SetTrackMode(tmGradient);
    level->SetGradient(QColor(0x33, 0x33, 0x33), Qt::white);
  }

 protected:
  void InitDialog() override {
    TFrmCustomFilter::InitDialog();
    const TPageData* page = Page();
    const TUndoItem* step = page ? page->UndoList.Current() : nullptr;
    const int stored = step ? step->Tags[tgFadeLevel] : 100;
    Updating([&] { level->SetValueQuiet(0, std::clamp(stored, 0, 100)); });
    RefreshValueLabels();
    fadedBefore = stored < 100;
    if (fadedBefore) {
      SetFlag(dfChanged, false);
      SetFlag(dfPreviewApplied, true);
    }
  }
  bool PersistControl(const QWidget& control) const override { return &control == DirectPreviewBox(); }
  bool ValidateParams() override { return level->Value() < 100; }
  void ApplyFilter() override {
    TPageData* page = Page();
    auto* faded = page ? dynamic_cast<TUndoHdrItem*>(page->UndoList.PreviousItem()) : nullptr;
    if (faded) faded->Fade(1 - level->Value() / 100.0f);
  }
  void FinishDialog() override {
    TPageData* page = Page();
    if (!page) return;
    if (HasFlag(dfAccepted)) {
      page->UndoList.Current()->Tags[tgFadeLevel] = level->Value();
      return ApplyParams();
    }
    if (!fadedBefore || HasFlag(dfOkPressed)) return TFrmCustomFilter::FinishDialog();
    // The earlier fade stays: back to the saved pixels, then that fade again.
    DialogHost()->BeginBusy();
    page->CurrentStep()->Restore();
    if (auto* faded = dynamic_cast<TUndoHdrItem*>(page->UndoList.PreviousItem()))
      faded->Fade(1 - page->UndoList.Current()->Tags[tgFadeLevel] / 100.0f);
    DialogHost()->EndBusy();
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
  TFrmToneMap() : TFrmCustomCurves("ToneMap", Text(txToneMapping), nullptr) {
    SetFlag(dfResetOnShow, false);
    SetFlag(dfRepeatable, false);
    SetFlag(dfStartWithoutDirectPreview, true);
    operatorList = AddComboBox({Text(txLinear), Text(txGamma22), Text(txReinhard), Text(txJimAndRichard)}, 1, 0);
    operatorList->resize(ContentWidth(), operatorList->height());
    QLabel* exposureLabel = AddLabel(Plain(txExposure), 8);
    exposureLabel->resize(ContentWidth() / 2, exposureLabel->height());
    exposure = AddSpinEdit(-8, 8, 0, 2);
    QLabel* offsetLabel = AddLabel(Plain(txOffset), 0);
    offsetLabel->move(LeftMargin() + ContentWidth() / 2, exposureLabel->y());
    offsetLabel->resize(ContentWidth() / 2, offsetLabel->height());
    offset = AddFloatSpinEdit(-0.5, 0.5, 0, 2, 0);
    offset->setSingleStep(0.01);
    offset->move(offsetLabel->x(), exposure->y());
    rgb = AddRadioButton(Text(txRGB), true, 8);
    luminosity = AddRadioButton(Text(txLuminosity), false, 2);
    whiteBalance = AddCheckBox(Text(txAutomaticWhiteBalance), false, 8);
    bilateral = AddCheckBox(Text(txBilateral), false, 2);
    radius = AddValueSlider(Text(txRadius), 0, 1, 30, 3, 8);
    radiusLabel = ValueLabelOf(radius);
    AddResetButton();
  }

 protected:
  void ShowRadius() {
    radius->setVisible(bilateral->isChecked());
    radiusLabel->setVisible(bilateral->isChecked());
    LayoutButtons();
  }
  void InitDialog() override {
    TFrmCustomCurves::InitDialog();
    ShowRadius();
    TPageData* page = Page();
    if (!page || page->ToneState != 0) return;
    if (page->UndoList.Current() && page->UndoList.Current()->Tags[tgAutomatic] != 0)
      Updating([this] {
        ResetControls();
        operatorList->setCurrentIndex(toJimAndRichard);
      });
    DrawCurve();
    SetFlag(dfChanged, false);
    SetFlag(dfPreviewApplied, true);
  }
  void ParamChanged(QWidget* control) override {
    if (control == bilateral) ShowRadius();
    if (control == operatorList || control == exposure || control == offset) DrawCurve();
    TFrmCustomCurves::ParamChanged(control);
  }
  void ResetControls() {
    operatorList->setCurrentIndex(toGamma);
    exposure->setValue(0);
    offset->setValue(0);
    rgb->setChecked(true);
    whiteBalance->setChecked(false);
    bilateral->setChecked(false);
    radius->SetValueQuiet(0, 3);
    RefreshValueLabels();
    ShowRadius();
  }
  void ResetParams() override {
    ResetControls();
    TFrmCustomCurves::ResetParams();
  }
  void FilterImage(THdrImage& image, TRect rect) override {
    const TPageData* page = Page();
    const bool curve = !page || &image != &page->Image;
    const int op = operatorList->currentIndex();
    const bool lumaOnly = !curve && luminosity->isChecked();
    const auto stops = std::int8_t(exposure->value());
    if (bilateral->isChecked() && !curve)
      ToneMapLocal(image, op, lumaOnly, stops, rect, float(radius->Value()));
    else
      ToneMapGlobal(image, op, lumaOnly, stops, rect);
    if (offset->value() != 0) AddBrightness(image, rect, float(offset->value()));
    if (whiteBalance->isChecked() && !curve) AutoWhiteBalance(image, rect, 0.2f);
  }
  void FinishDialog() override {
    TPageData* page = Page();
    if (page && HasFlag(dfAccepted)) {
      page->ToneState = 0;
      page->UndoList.Current()->Tags[tgAutomatic] = 0;
    } else if (page && page->UndoList.Current()) {
      page->ToneState = std::uint8_t(page->UndoList.Current()->Tags[tgToneState]);
    }
    const int toneState = page ? page->ToneState : 0;
    const bool accepted = HasFlag(dfAccepted);
    TFrmCustomCurves::FinishDialog();
    if (accepted) return;
    if (toneState == 1) Message(Text(txShouldToneMap), mkInformation);
    if (toneState == 2) Message(Text(txBetterToneMap), mkInformation);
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

template <class T>
std::unique_ptr<TFrmCustomFilter> Made() {
  auto dialog = std::make_unique<T>();
  dialog->FinishConstruction();
  return dialog;
}

}  // namespace

std::unique_ptr<TFrmCustomFilter> MakeMiscFilterDialog(TTextId command) {
  switch (command) {
    case txFade: return Made<TFrmFade>();
    case txToneMapping: return Made<TFrmToneMap>();
    default: return nullptr;
  }
}
