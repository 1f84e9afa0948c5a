#include "dialogs/DlgExtFilters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "dialogs/DialogHost.h"
#include "dialogs/GraphicColors.h"
#include "process/Adjust.h"
#include "process/BlendModes.h"
#include "process/Compositing.h"
#include "process/Denoise.h"
#include "process/HdrConv.h"
#include "widgets/ColorDropDown.h"
#include "widgets/Slider.h"

namespace {

double Tenth(int r) { return r / 10.0; }

QString Plain(TTextId text) { return QString::fromStdString(LabelText(Text(text), 2)); }

class TFrmColoredLayer : public TFrmCustomFilter {
 public:
  TFrmColoredLayer() : TFrmCustomFilter("ColoredLayer", Text(txColoredLayer), nullptr) {
    SetFlag(dfPickFromImage, true);
    AddLabel(Plain(txColor), 0);
    colour = AddColorDropDown(0xFFFFFF, 2);
    opacity = AddValueSlider(Text(txOpacity), 1, 0, 100, 50, 12, true);
    AddLabel(Plain(txMode), 16);
    modes = AddComboBox(BlendModeNames(), 0, 2);
    onAlpha = AddCheckBox(Text(txDrawOnAlpha), true, 8);
  }

 protected:
  void InitDialog() override {
    const TPageData* page = DialogHost() ? DialogHost()->ActivePageData() : nullptr;
    onAlpha->setVisible(page && page->Alpha);
    LayoutButtons();
    TFrmCustomFilter::InitDialog();
  }
  bool ValidateParams() override { return opacity->Value() > 0; }
  void ImageColorPicked(std::uint32_t value) override {
    colour->SetSelectedColor(value);
    ParamChanged(colour);
  }
  void FilterImage(THdrImage& image, TRect rect) override {
    const THdrPixel c = ColorToHdr(colour->SelectedColor() | 0xFF000000u);
    const float amount = opacity->Value() / 100.0f;
    if (!onAlpha->isHidden() && onAlpha->isChecked())
      FillRectBlendOver(image, rect, modes->currentIndex(), c, amount);
    else
      FillRectBlend(image, rect, modes->currentIndex(), c, amount);
  }

 private:
  TColorDropDown* colour;
  TSlider* opacity;
  QComboBox* modes;
  QCheckBox* onAlpha;
};

// Soften's pattern: a radius in tenths and a sensitivity, in a fast or a full form.
class TFrmSoften : public TFrmCustomFilter {
 public:
  explicit TFrmSoften(const QString& name = "Soften", TTextId caption = txSoften, int maximum = 120)
      : TFrmCustomFilter(name, Text(caption), nullptr) {
    SetFlag(dfStartWithoutDirectPreview, true);
    radius = AddValueSlider(Text(txRadius), 3, 1, maximum, 30, 0, true, Tenth);
    sensitivity = AddValueSlider(Text(txSensitivity), 0, 0, 10, 5, 8);
    fast = AddRadioButton(Text(txFast), true, 16);
    AddRadioButton(Text(txFullSlow), false, 2);
  }

 protected:
  float R() const { return radius->Value() / 10.0f; }
  float C() const { return sensitivity->Value() / 10.0f; }
  void FilterImage(THdrImage& image, TRect rect) override {
    fast->isChecked() ? SoftenFast(image, rect, R(), C()) : SoftenFull(image, rect, R(), R(), C());
  }

  TSlider* radius;
  TSlider* sensitivity;
  QRadioButton* fast;
};

class TFrmGaussBlur : public TFrmSoften {
 public:
  TFrmGaussBlur() : TFrmSoften("GaussBlur", txGaussianBlur, 500) {}

 protected:
  void FilterImage(THdrImage& image, TRect rect) override {
    fast->isChecked() ? GaussianBlurFast(image, rect, R(), C()) : GaussianBlurFull(image, rect, R(), R(), C());
  }
};

class TFrmUnsharpMask : public TFrmSoften {
 public:
  TFrmUnsharpMask() : TFrmSoften("UnsharpMask", txUnsharpMask, 300) {}

 protected:
  void FilterImage(THdrImage& image, TRect rect) override {
    fast->isChecked() ? UnsharpMaskFast(image, rect, R(), C()) : UnsharpMaskFull(image, rect, R(), R(), C());
  }
};

class TFrmBlur : public TFrmCustomFilter {
 public:
  TFrmBlur() : TFrmCustomFilter("Blur", Text(txBlur), nullptr) {
    SetFlag(dfStartWithoutDirectPreview, true);
    radius = AddValueSlider(Text(txRadius), 3, 1, 500, 30, 0, true, Tenth);
    fast = AddRadioButton(Text(txFast), true, 16);
    AddRadioButton(Text(txFullSlow), false, 2);
  }

 protected:
  void FilterImage(THdrImage& image, TRect rect) override {
    const float r = radius->Value() / 10.0f;
    fast->isChecked() ? BlurFast(image, rect, r) : BlurFull(image, rect, r, r);
  }

 private:
  TSlider* radius;
  QRadioButton* fast;
};

class TFrmMicroDetails : public TFrmCustomFilter {
 public:
  TFrmMicroDetails() : TFrmCustomFilter("MicroDetails", Text(txMicroDetails), nullptr) {
    radius = AddValueSlider(Text(txRadius), 3, 1, 500, 30, 0, true, Tenth);
    amount = AddValueSlider(Text(txAmount), 1, 0, 100, 50, 8);
    AddRadioButton(Text(txLinear), true, 16);
    logarithmic = AddRadioButton(Text(txLogaritmic), false, 2);
  }

 protected:
  bool ValidateParams() override { return amount->Value() != 0; }
  void FilterImage(THdrImage& image, TRect rect) override {
    MicroDetails(image, logarithmic->isChecked(), rect, radius->Value() / 10.0f, amount->Value() / 100.0f);
  }

 private:
  TSlider* radius;
  TSlider* amount;
  QRadioButton* logarithmic;
};

// The denoise windows read the unchanged pixels of the full forms from the command's step.
const THdrImage* StepCopy() {
  const TPageData* page = DialogHost() ? DialogHost()->ActivePageData() : nullptr;
  const TUndoHdrItem* step = page ? page->CurrentStep() : nullptr;
  return step ? step->SavedImage() : nullptr;
}

class TFrmDenoise : public TFrmCustomFilter {
 public:
  TFrmDenoise() : TFrmCustomFilter("Denoise", Text(txDenoise), nullptr) {
    SetFlag(dfStartWithoutDirectPreview, true);
    AddLabel(Plain(txNoiseSize), 0);
    size = AddComboBox({Text(txSmall), Text(txNormal), Text(txBig), Text(txVeryBig)}, 1, 2);
    luminance = AddValueSlider(Text(txLuminance), 1, 0, 100, 70, 8);
    chrominance = AddValueSlider(Text(txChrominance), 1, 0, 100, 30, 4);
    details = AddValueSlider(Text(txDetails), 0, 0, 10, 5, 4);
    progressive = AddCheckBox(Text(txProgressive), false, 16);
    hdr = AddCheckBox(Text(txHighDensityRange), false, 2);
    fast = AddRadioButton(Text(txFast), true, 8);
    AddRadioButton(Text(txFullSlow), false, 2);
    AddResetButton();
  }

 protected:
  void ResetParams() override {
    size->setCurrentIndex(1);
    luminance->SetValueQuiet(0, 70);
    chrominance->SetValueQuiet(0, 30);
    details->SetValueQuiet(0, 5);
    progressive->setChecked(false);
    hdr->setChecked(false);
    fast->setChecked(true);
    RefreshValueLabels();
  }
  void FilterImage(THdrImage& image, TRect rect) override {
    const int noise = size->currentIndex() + 1;
    const float l = luminance->Value() / 100.0f, c = chrominance->Value() / 100.0f;
    if (fast->isChecked()) return DenoiseFast(image, noise, details->Value(), hdr->isChecked(), progressive->isChecked(), l, c, rect);
    if (const THdrImage* copy = StepCopy())
      DenoiseFull(*copy, image, noise, details->Value(), hdr->isChecked(), progressive->isChecked(), l, c, rect);
  }

 private:
  QComboBox* size;
  TSlider* luminance;
  TSlider* chrominance;
  TSlider* details;
  QCheckBox* progressive;
  QCheckBox* hdr;
  QRadioButton* fast;
};

class TFrmFineDenoise : public TFrmCustomFilter {
 public:
  TFrmFineDenoise() : TFrmCustomFilter("FineDenoise", Text(txFineDenoise), nullptr) {
    SetFlag(dfStartWithoutDirectPreview, true);
    luminance = AddValueSlider(Text(txLuminance), 1, 0, 100, 70, 0, true);
    chrominance = AddValueSlider(Text(txChrominance), 1, 0, 100, 30, 4);
    details = AddValueSlider(Text(txDetails), 0, 0, 10, 5, 4);
    progressive = AddCheckBox(Text(txProgressive), false, 16);
    prefilter = AddCheckBox(Text(txPrefiltering), false, 2);
    fast = AddRadioButton(Text(txFast), true, 8);
    AddRadioButton(Text(txFullSlow), false, 2);
    AddResetButton();
  }

 protected:
  void ResetParams() override {
    luminance->SetValueQuiet(0, 70);
    chrominance->SetValueQuiet(0, 30);
    details->SetValueQuiet(0, 5);
    progressive->setChecked(false);
    prefilter->setChecked(false);
    fast->setChecked(true);
    RefreshValueLabels();
  }
  void FilterImage(THdrImage& image, TRect rect) override {
    if (const THdrImage* copy = StepCopy())
      FineDenoise(*copy, image, details->Value(), prefilter->isChecked(), progressive->isChecked(), !fast->isChecked(),
                  luminance->Value() / 100.0f, chrominance->Value() / 100.0f, rect);
  }

 private:
  TSlider* luminance;
  TSlider* chrominance;
  TSlider* details;
  QCheckBox* progressive;
  QCheckBox* prefilter;
  QRadioButton* fast;
};

// Remembers the selected swatch beside the control values.
class TFrmPDesaturate : public TFrmCustomFilter {
 public:
  TFrmPDesaturate() : TFrmCustomFilter("PDesaturate", Text(txPartialDesaturate), nullptr) {
    SetRememberFlags(rmControls | rmCustom);
    swatches = new TGraphicColors(this);
    swatches->move(LeftMargin(), TopMargin());
    swatches->OnSelect = [this] { ParamChanged(swatches); };
    intensity = AddValueSlider(Text(txIntensity), 1, -200, 200, 0, 8, true);
    details = AddValueSlider(Text(txDetails), 0, 0, 10, 3, 4);
    invert = AddCheckBox(Text(txInvert), false, 16);
  }

 protected:
  void SaveCustomParams(TArrayStream& stream) override { stream.WriteInt(swatches->Selected()); }
  void LoadCustomParams(TArrayStream& stream) override { swatches->SetSelected(stream.ReadInt(0)); }
  void FilterImage(THdrImage& image, TRect rect) override {
    PartialDesaturate(image, rect, ColorToHdr(swatches->SelectedColour() | 0xFF000000u), intensity->Value() / 100.0f,
                      details->Value() / 1.42f + 1, invert->isChecked());
  }

 private:
  TGraphicColors* swatches;
  TSlider* intensity;
  TSlider* details;
  QCheckBox* invert;
};

}  // namespace

std::vector<QString> BlendModeNames() {
  const TTextId names[] = {txNormal,    txDiffuse,      txMultiply,   txDarken,       txMinimum,  txGammaMinus,
                           txScreen,    txLighten,      txAddition,   txMaximum,      txGammaPlus, txOverlay,
                           txSoftLight, txHardLight,    txGammaLight, txDivide,       txSubstract, txDifference,
                           txGrainExtract, txGrainMerge, txHue,       txSaturation,   txLuminosity, txColor};
  std::vector<QString> list;
  for (TTextId name : names) list.push_back(Text(name));
  return list;
}

std::unique_ptr<TFrmCustomFilter> MakeExtFilterDialog(TTextId command) {
  switch (command) {
    case txColoredLayer: return MadeFilterDialog<TFrmColoredLayer>();
    case txSoften: return MadeFilterDialog<TFrmSoften>();
    case txBlur: return MadeFilterDialog<TFrmBlur>();
    case txGaussianBlur: return MadeFilterDialog<TFrmGaussBlur>();
    case txUnsharpMask: return MadeFilterDialog<TFrmUnsharpMask>();
    case txMicroDetails: return MadeFilterDialog<TFrmMicroDetails>();
    case txDenoise: return MadeFilterDialog<TFrmDenoise>();
    case txFineDenoise: return MadeFilterDialog<TFrmFineDenoise>();
    case txPartialDesaturate: return MadeFilterDialog<TFrmPDesaturate>();
    default: return nullptr;
  }
}
