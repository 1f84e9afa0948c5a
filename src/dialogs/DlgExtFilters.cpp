/*
 * Defines the concrete filter windows: coloured layer, the Soften pattern shared by three
 * commands, blur, micro details, two denoise windows and partial desaturate. Each window adds its
 * controls in its constructor through the TFrmCustomFilter helpers. Its FilterImage reads those
 * controls and calls the matching process function on the given rectangle, and its BatchLine turns
 * the same values into a script line. MakeExtFilterDialog picks a window by its command's text id
 * and finishes it through MadeFilterDialog. BlendModeNames supplies the mode list for the coloured
 * layer's combo box.
 */
#include "dialogs/DlgExtFilters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "dialogs/DialogHost.h"
#include "dialogs/GraphicColors.h"
#include "process/Adjust.h"
#include "process/BlendModes.h"
#include "process/FilterSettings.h"
#include "process/HdrConv.h"
#include "script/BatchCommands.h"
#include "script/FilterCommands.h"
#include "widgets/ColorDropDown.h"
#include "widgets/Slider.h"

namespace {

// The windows start from the settings their batch commands take by default.
constexpr TColoredLayerSettings LayerDefaults;
constexpr TDenoiseSettings DenoiseDefaults;
constexpr TFineDenoiseSettings FineDefaults;
constexpr TPartialDesaturateSettings DesaturateDefaults;

// Shows a radius slider's tenths as pixels: 30 gives 3.0, printed "3.00" by the value label of
// kind 3.
double Tenth(int r) { return r / 10.0; }

// Lays a colour over the picture with an opacity and a blend mode; picking from the image is
// allowed, and a picked colour replaces the drop-down's colour.
class TFrmColoredLayer : public TFrmCustomFilter {
 public:
  TFrmColoredLayer() : TFrmCustomFilter("ColoredLayer", Text(txColoredLayer), nullptr) {
    SetFlag(dfPickFromImage, true);
    AddLabel(FieldLabel(txColor), 0);
    colour = AddColorDropDown(LayerDefaults.colour, 2);
    opacity = AddValueSlider(Text(txOpacity), 1, 0, 100, LayerDefaults.opacity, 12, true);
    AddLabel(FieldLabel(txMode), 16);
    modes = AddComboBox(BlendModeNames(), LayerDefaults.mode, 2);
    onAlpha = AddCheckBox(Text(txDrawOnAlpha), true, 8);
  }

 protected:
  // Sets the alpha check box's visibility before laying the buttons out again, so the buttons
  // follow the lowest visible content control. The base InitDialog then runs with the final
  // layout.
  void InitDialog() override {
    const TPageData* page = DialogHost() ? DialogHost()->ActivePageData() : nullptr;
    onAlpha->setVisible(page && page->Alpha);
    LayoutButtons();
    TFrmCustomFilter::InitDialog();
  }
  // An opacity of 0 changes nothing, so no preview is made. If one is applied, PreviewOnce removes
  // it; on opening, dfChanged starts false.
  bool ValidateParams() override { return opacity->Value() > 0; }
  // Counts the picked colour as a change of the user's, so a live window previews it at once.
  void ImageColorPicked(std::uint32_t value) override {
    colour->SetSelectedColor(value);
    ParamChanged(colour);
  }
  // A hidden alpha box gives false even though it starts checked; the box is hidden on pages
  // without alpha.
  TColoredLayerSettings Settings() const {
    return {colour->SelectedColor(), opacity->Value(), modes->currentIndex(), !onAlpha->isHidden() && onAlpha->isChecked()};
  }
  void FilterImage(THdrImage& image, TRect rect) override { ApplyColoredLayer(image, rect, Settings()); }
  std::string BatchLine() const override { return ColoredLayerLine(Settings()); }

 private:
  TColorDropDown* colour;
  TSlider* opacity;
  QComboBox* modes;
  QCheckBox* onAlpha;
};

// What tells the windows of Soften's pattern apart.
struct TConvolutionWindow {
  const char* name;
  TTextId caption;
  int maximum;  // of the radius, in tenths
  const char* command;
  // The fast and full filter functions that FilterImage chooses between by the "Fast" radio
  // button.
  TConvolutionPair pair;
};
// Radius maxima in tenths: 12.0, 50.0 and 30.0 pixels.
constexpr TConvolutionWindow SoftenWindow{"Soften", txSoften, 120, "soften", SoftenPair};
constexpr TConvolutionWindow GaussianBlurWindow{"GaussBlur", txGaussianBlur, 500, "gaussianblur", GaussianBlurPair};
constexpr TConvolutionWindow UnsharpMaskWindow{"UnsharpMask", txUnsharpMask, 300, "unsharpmask", UnsharpMaskPair};

// Soften's pattern: a radius in tenths and a sensitivity, in a fast or a full form.
class TFrmSoften : public TFrmCustomFilter {
 public:
  // Opens without direct preview. The radius runs from 0.1 pixel to the window's maximum, starting
  // at 3.0 pixels, with its label shown through Tenth.
  explicit TFrmSoften(const TConvolutionWindow& window)
      : TFrmCustomFilter(window.name, Text(window.caption), nullptr), command(window.command), pair(window.pair) {
    SetFlag(dfStartWithoutDirectPreview, true);
    radius = AddValueSlider(Text(txRadius), 3, 1, window.maximum, 30, 0, true, Tenth);
    sensitivity = AddValueSlider(Text(txSensitivity), 0, 0, 10, 5, 8);
    fast = AddRadioButton(Text(txFast), true, 16);
    AddRadioButton(Text(txFullSlow), false, 2);
  }

 protected:
  // The radius at the preview's scale: on a reduced copy of level 2 (block 4, scale 0.25), 30
  // tenths give 0.75 pixel. The sensitivity 5 gives C() = 0.5.
  float R() const { return ScaledRadius(radius->Value()); }
  float C() const { return sensitivity->Value() / 10.0f; }
  void FilterImage(THdrImage& image, TRect rect) override {
    fast->isChecked() ? pair.fast(image, rect, R(), C()) : pair.full(image, rect, R(), R(), C());
  }
  std::string BatchLine() const override {
    // Takes the unscaled slider values, the radius in tenths, so a repeated script works at full
    // size. The last argument is true for the full form.
    return ConvolutionLine(command, radius->Value(), sensitivity->Value(), !fast->isChecked());
  }

 private:
  TSlider* radius;
  TSlider* sensitivity;
  QRadioButton* fast;
  const char* command;
  TConvolutionPair pair;
};

class TFrmBlur : public TFrmCustomFilter {
 public:
  // Soften's pattern without a sensitivity: one radius, fast or full.
  TFrmBlur() : TFrmCustomFilter("Blur", Text(txBlur), nullptr) {
    SetFlag(dfStartWithoutDirectPreview, true);
    radius = AddValueSlider(Text(txRadius), 3, 1, 500, 30, 0, true, Tenth);
    fast = AddRadioButton(Text(txFast), true, 16);
    AddRadioButton(Text(txFullSlow), false, 2);
  }

 protected:
  void FilterImage(THdrImage& image, TRect rect) override {
    // At level 3 (scale 1/8), the starting 30 tenths become 0.375 pixel.
    const float r = ScaledRadius(radius->Value());
    fast->isChecked() ? BlurFast(image, rect, r) : BlurFull(image, rect, r, r);
  }
  std::string BatchLine() const override { return BlurLine(radius->Value(), !fast->isChecked()); }

 private:
  TSlider* radius;
  QRadioButton* fast;
};

class TFrmMicroDetails : public TFrmCustomFilter {
 public:
  // The amount is a percentage from 0 to 100; the second radio button chooses the logarithmic
  // form.
  TFrmMicroDetails() : TFrmCustomFilter("MicroDetails", Text(txMicroDetails), nullptr) {
    radius = AddValueSlider(Text(txRadius), 3, 1, 500, 30, 0, true, Tenth);
    amount = AddValueSlider(Text(txAmount), 1, 0, 100, 50, 8);
    AddRadioButton(Text(txLinear), true, 16);
    logarithmic = AddRadioButton(Text(txLogaritmic), false, 2);
  }

 protected:
  // An amount of 0 leaves the picture as it is, so no preview is made.
  bool ValidateParams() override { return amount->Value() != 0; }
  void FilterImage(THdrImage& image, TRect rect) override {
    // The amount 50 is passed as 0.5.
    MicroDetails(image, logarithmic->isChecked(), rect, ScaledRadius(radius->Value()), amount->Value() / 100.0f);
  }
  std::string BatchLine() const override {
    return MicroDetailsLine(radius->Value(), amount->Value(), logarithmic->isChecked());
  }

 private:
  TSlider* radius;
  TSlider* amount;
  QRadioButton* logarithmic;
};

// The denoise windows read the unchanged pixels of the full forms from the command's step.
const THdrImage* StepCopy() {
  // Null when there is no dialog host, no active page, no current step or no saved image. The
  // saved image is returned whatever part of the picture the step saved.
  const TPageData* page = DialogHost() ? DialogHost()->ActivePageData() : nullptr;
  const TUndoHdrItem* step = page ? page->CurrentStep() : nullptr;
  return step ? step->SavedImage() : nullptr;
}

class TFrmDenoise : public TFrmCustomFilter {
 public:
  TFrmDenoise() : TFrmCustomFilter("Denoise", Text(txDenoise), nullptr) {
    SetFlag(dfStartWithoutDirectPreview, true);
    PreviewsReduced = false;  // the full form reads the step's copy
    AddLabel(FieldLabel(txNoiseSize), 0);
    // The combo box index is the settings' noise size: 0 small to 3 very big.
    size = AddComboBox({Text(txSmall), Text(txNormal), Text(txBig), Text(txVeryBig)}, DenoiseDefaults.noiseSize, 2);
    luminance = AddValueSlider(Text(txLuminance), 1, 0, 100, DenoiseDefaults.luminance, 8);
    chrominance = AddValueSlider(Text(txChrominance), 1, 0, 100, DenoiseDefaults.chrominance, 4);
    details = AddValueSlider(Text(txDetails), 0, 0, 10, DenoiseDefaults.details, 4);
    progressive = AddCheckBox(Text(txProgressive), false, 16);
    hdr = AddCheckBox(Text(txHighDensityRange), false, 2);
    fast = AddRadioButton(Text(txFast), true, 8);
    AddRadioButton(Text(txFullSlow), false, 2);
    AddResetButton();
  }

 protected:
  // Runs inside Updating when "Reset" is pressed, so these settings count as no change of the
  // user's; the reset button itself then marks the values changed and previews when live. The
  // value labels are set from the new slider values at the end.
  void ResetParams() override {
    size->setCurrentIndex(DenoiseDefaults.noiseSize);
    luminance->SetValueQuiet(0, DenoiseDefaults.luminance);
    chrominance->SetValueQuiet(0, DenoiseDefaults.chrominance);
    details->SetValueQuiet(0, DenoiseDefaults.details);
    progressive->setChecked(false);
    hdr->setChecked(false);
    fast->setChecked(true);
    RefreshValueLabels();
  }
  TDenoiseSettings Settings() const {
    return {size->currentIndex(), luminance->Value(), chrominance->Value(), details->Value(),
            progressive->isChecked(), hdr->isChecked(), !fast->isChecked()};
  }
  // Hands the step's copy to the filter; it is null when no step is open.
  void FilterImage(THdrImage& image, TRect rect) override { ApplyDenoise(StepCopy(), image, rect, Settings()); }
  std::string BatchLine() const override { return DenoiseLine(Settings()); }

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
  // Like Denoise without a noise size. It adds prefiltering and starts the luminance slider bold
  // with no gap.
  TFrmFineDenoise() : TFrmCustomFilter("FineDenoise", Text(txFineDenoise), nullptr) {
    SetFlag(dfStartWithoutDirectPreview, true);
    PreviewsReduced = false;  // it reads the step's copy
    luminance = AddValueSlider(Text(txLuminance), 1, 0, 100, FineDefaults.luminance, 0, true);
    chrominance = AddValueSlider(Text(txChrominance), 1, 0, 100, FineDefaults.chrominance, 4);
    details = AddValueSlider(Text(txDetails), 0, 0, 10, FineDefaults.details, 4);
    progressive = AddCheckBox(Text(txProgressive), false, 16);
    prefilter = AddCheckBox(Text(txPrefiltering), false, 2);
    fast = AddRadioButton(Text(txFast), true, 8);
    AddRadioButton(Text(txFullSlow), false, 2);
    AddResetButton();
  }

 protected:
  void ResetParams() override {
    luminance->SetValueQuiet(0, FineDefaults.luminance);
    chrominance->SetValueQuiet(0, FineDefaults.chrominance);
    details->SetValueQuiet(0, FineDefaults.details);
    progressive->setChecked(false);
    prefilter->setChecked(false);
    fast->setChecked(true);
    RefreshValueLabels();
  }
  TFineDenoiseSettings Settings() const {
    return {luminance->Value(), chrominance->Value(), details->Value(), progressive->isChecked(),
            prefilter->isChecked(), !fast->isChecked()};
  }
  void FilterImage(THdrImage& image, TRect rect) override { ApplyFineDenoise(StepCopy(), image, rect, Settings()); }
  std::string BatchLine() const override { return FineDenoiseLine(Settings()); }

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
  // The swatch selection is stored with the custom parameters next to the control values. The
  // result at a pixel depends on that pixel alone, so whole previews run in bands and a change
  // stops them between bands.
  TFrmPDesaturate() : TFrmCustomFilter("PDesaturate", Text(txPartialDesaturate), nullptr) {
    SetRememberFlags(rmControls | rmCustom);
    PreviewsInBands = true;
    swatches = new TGraphicColors(this);
    // The swatches stand at the content's top-left corner, measured from the margins, which count
    // the curve graphic when there is one.
    swatches->move(LeftMargin(), TopMargin());
    // Selecting a swatch counts as a settled change, previewing when live.
    swatches->OnSelect = [this] { ParamChanged(swatches); };
    // The intensity runs both ways, from -200 to 200.
    intensity = AddValueSlider(Text(txIntensity), 1, -200, 200, DesaturateDefaults.intensity, 8, true);
    details = AddValueSlider(Text(txDetails), 0, 0, 10, DesaturateDefaults.details, 4);
    invert = AddCheckBox(Text(txInvert), false, 16);
  }

 protected:
  // Writes one int; LoadCustomParams must read the same count in the same order.
  void SaveCustomParams(TArrayStream& stream) override { stream.WriteInt(swatches->Selected()); }
  void LoadCustomParams(TArrayStream& stream) override { swatches->SetSelected(stream.ReadInt(0)); }
  TPartialDesaturateSettings Settings() const {
    return {swatches->Selected(), intensity->Value(), details->Value(), invert->isChecked()};
  }
  void FilterImage(THdrImage& image, TRect rect) override { ApplyPartialDesaturate(image, rect, Settings()); }
  std::string BatchLine() const override { return PartialDesaturateLine(Settings()); }

 private:
  TGraphicColors* swatches;
  TSlider* intensity;
  TSlider* details;
  QCheckBox* invert;
};

}  // namespace

// The order gives the blend mode index that the coloured layer's combo box passes on: 24 names,
// "Normal" at 0.
std::vector<QString> BlendModeNames() {
  const TTextId names[] = {txNormal,    txDiffuse,      txMultiply,   txDarken,       txMinimum,  txGammaMinus,
                           txScreen,    txLighten,      txAddition,   txMaximum,      txGammaPlus, txOverlay,
                           txSoftLight, txHardLight,    txGammaLight, txDivide,       txSubstract, txDifference,
                           txGrainExtract, txGrainMerge, txHue,       txSaturation,   txLuminosity, txColor};
  std::vector<QString> list;
  for (TTextId name : names) list.push_back(Text(name));
  return list;
}

// Each window is built whole, then finished by MadeFilterDialog; Soften, Gaussian blur and unsharp
// mask share TFrmSoften with their own window description.
std::unique_ptr<TFrmCustomFilter> MakeExtFilterDialog(TTextId command) {
  switch (command) {
    case txColoredLayer: return MadeFilterDialog<TFrmColoredLayer>();
    case txSoften: return MadeFilterDialog<TFrmSoften>(SoftenWindow);
    case txBlur: return MadeFilterDialog<TFrmBlur>();
    case txGaussianBlur: return MadeFilterDialog<TFrmSoften>(GaussianBlurWindow);
    case txUnsharpMask: return MadeFilterDialog<TFrmSoften>(UnsharpMaskWindow);
    case txMicroDetails: return MadeFilterDialog<TFrmMicroDetails>();
    case txDenoise: return MadeFilterDialog<TFrmDenoise>();
    case txFineDenoise: return MadeFilterDialog<TFrmFineDenoise>();
    case txPartialDesaturate: return MadeFilterDialog<TFrmPDesaturate>();
    // Any other command has no window here, and the caller gets null.
    default: return nullptr;
  }
}
