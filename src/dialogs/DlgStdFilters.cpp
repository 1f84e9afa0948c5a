/*
 * Builds the colour adjustment windows. Each class builds its sliders or radio buttons in its
 * constructor. FilterImage reads them to change one rectangle of an HDR image, and BatchLine turns
 * them into the matching script text. TBalanceSliders adds a master slider and red, green and blue
 * balance sliders to either a curve dialog or a plain filter dialog. Luminosity, contrast, gamma
 * and S-curve derive from it over curves, saturation and hue over plain filters, while levels and
 * grayscale build their own controls. MakeStdFilterDialog picks the window from the command's text
 * id.
 */
#include "dialogs/DlgStdFilters.h"

#include <QLabel>
#include <QRadioButton>

#include "process/Adjust.h"
#include "process/FilterSettings.h"
#include "script/BatchCommands.h"
#include "script/FilterCommands.h"
#include "widgets/DarkLook.h"
#include "widgets/Slider.h"

namespace {

// The levels defaults, used both for the sliders' starting values and for Reset.
constexpr TLevelsSettings LevelsDefaults;

// Thresholds are shown as fractions of 255, for example 128 is shown as about 0.502.
double OverByte(int s) { return s / 255.0; }

// Red is in the low byte and blue in bits 16 to 23, so 0x0000FF is red.
QColor Packed(std::uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

void ColourTrack(TSlider* slider, std::uint32_t from, std::uint32_t to) {
  slider->SetTrackMode(tmGradient);
  slider->SetGradient(Packed(from), Packed(to));
}

// A master slider over one slider per colour, on the dialog TBase: S(0) is the master, S(1) to
// S(3) red, green and blue. Nothing to apply while all four stand at 0.
template <class TBase>
class TBalanceSliders : public TBase {
 protected:
  TBalanceSliders(const QString& name, TTextId caption, TTextId master, int masterKind, int range, int colourKind,
                  std::function<double(int)> shown)
      : TBase(name, Text(caption), nullptr) {
    // this-> is needed because the members belong to the dependent base class TBase.
    this->PreviewsInBands = true;
    sliders[0] = this->AddValueSlider(Text(master), masterKind, -range, range, 0, 0, true, shown);
    this->AddSeparator(8);
    // Each colour slider's track runs from the first packed colour at -100 to its channel's colour
    // at +100.
    const std::pair<TTextId, std::pair<std::uint32_t, std::uint32_t>> colours[] = {
        {txRed, {0x808000, 0x0000FF}}, {txGreen, {0x800080, 0x008000}}, {txBlue, {0x00FFFF, 0xFF0000}}};
    for (int i = 0; i < 3; ++i) {
      sliders[i + 1] = this->AddValueSlider(Text(colours[i].first), colourKind, -100, 100, 0, 4, false, shown);
      ColourTrack(sliders[i + 1], colours[i].second.first, colours[i].second.second);
    }
    this->AddResetButton();
  }

  int S(int i) const { return sliders[i]->Value(); }
  bool ValidateParams() override { return S(0) != 0 || S(1) != 0 || S(2) != 0 || S(3) != 0; }
  void ResetSliders() {
    // Values are set quietly, so the value labels are refreshed afterwards.
    for (TSlider* slider : sliders) slider->SetValueQuiet(0, 0);
    this->RefreshValueLabels();
  }
  void BalanceColours(THdrImage& image, TRect rect) const {
    // Percent becomes a fraction, for example 50 becomes 0.5.
    AdjustColorBalance(image, rect, S(1) / 100.0f, S(2) / 100.0f, S(3) / 100.0f);
  }

  TSlider* sliders[4] = {};
};

// The master slider and the colours share how they are labelled and shown, over a curve.
class TFrmLuminosity : public TBalanceSliders<TFrmCustomCurves> {
 public:
  // The defaults make this the brightness window; the same kind and label function are used for
  // the master and the colour sliders.
  explicit TFrmLuminosity(const QString& name = "Luminosity", TTextId caption = txBrightnessColorBalance,
                          TTextId master = txLuminosity, int kind = 1, std::function<double(int)> shown = nullptr)
      : TBalanceSliders(name, caption, master, kind, 100, kind, shown) {
    sliders[0]->SetTrackMode(tmGradient);
    sliders[0]->SetGradient(Shade(BaseColor, -0.1), Qt::white);
  }

 protected:
  void ResetParams() override {
    ResetSliders();
    TFrmCustomCurves::ResetParams();
  }
  void FilterImage(THdrImage& image, TRect rect) override {
    // The master is added to each channel, for example master 30 and red 50 give 0.8 for red.
    AdjustColorBalance(image, rect, (S(0) + S(1)) / 100.0f, (S(0) + S(2)) / 100.0f, (S(0) + S(3)) / 100.0f);
  }
  // The balance command takes -100..100 a channel.
  std::string BatchLine() const override {
    const int red = S(0) + S(1), green = S(0) + S(2), blue = S(0) + S(3);
    const auto fits = [](int v) { return v >= -100 && v <= 100; };
    // A sum can reach ±200; for example 60 + 60 = 120 gives an empty line instead.
    return fits(red) && fits(green) && fits(blue) ? BalanceLine(red, green, blue) : std::string();
  }
};

class TFrmContrast : public TFrmLuminosity {
 public:
  TFrmContrast() : TFrmLuminosity("Contrast", txContrastLinear, txContrast) {}

 protected:
  void FilterImage(THdrImage& image, TRect rect) override {
    // Contrast is applied first, then the colour balance.
    AdjustContrast(image, rect, S(0) / 100.0f);
    BalanceColours(image, rect);
  }
  std::string BatchLine() const override {
    return ScriptLines({PercentLine("contrast", S(0)), BalanceLine(S(1), S(2), S(3))});
  }
};

class TFrmGamma : public TFrmLuminosity {
 public:
  explicit TFrmGamma(const QString& name = "Gamma", TTextId caption = txGammaCorrect, const char* command = "gamma")
      : TFrmLuminosity(name, caption, txLuminosity, 3, SliderGamma), command(command) {}

 protected:
  // Each channel's exponent is the master's SliderGamma value times that channel's.
  float Product(int colour) const { return float(SliderGamma(S(0)) * SliderGamma(S(colour))); }
  void FilterImage(THdrImage& image, TRect rect) override {
    GammaCorrectRGB(image, rect, Product(1), Product(2), Product(3));
  }
  std::string BatchLine() const override { return ExponentLine(command, Product(1), Product(2), Product(3)); }

 private:
  const char* command;
};

class TFrmSCurve : public TFrmGamma {
 public:
  // Uses the gamma products, but with its own filter and the "scurve" command.
  TFrmSCurve() : TFrmGamma("SCurve", txContrastSCurve, "scurve") {
    // Each track runs from BaseColor to the master's dark grey or to the channel's own colour.
    const std::uint32_t ends[] = {0x333333, 0x0000FF, 0x008000, 0xFF0000};
    for (int i = 0; i < 4; ++i) {
      sliders[i]->SetTrackMode(tmGradient);
      sliders[i]->SetGradient(BaseColor, Packed(ends[i]));
    }
  }

 protected:
  void FilterImage(THdrImage& image, TRect rect) override {
    ContrastSCurveRGB(image, rect, Product(1), Product(2), Product(3));
  }
};

// Shadows and highlights: an intensity (or level) and a threshold each.
class TFrmLevels : public TFrmCustomCurves {
 public:
  explicit TFrmLevels(const QString& name = "Levels", TTextId caption = txLevelsLinear, TTextId amount = txIntensity,
                      int kind = 1, std::function<double(int)> shown = nullptr)
      : TFrmCustomCurves(name, Text(caption), nullptr) {
    PreviewsInBands = true;
    CurveChannels = 0x10;
    AddBold(txShadows, 0);
    AddSeparator(4);
    intensity[0] = AddValueSlider(Text(amount), kind, -100, 100, LevelsDefaults.amount[0], 4, false, shown);
    // Shadow thresholds range from 0 to 128 and highlight thresholds from 128 to 255.
    threshold[0] = AddValueSlider(Text(txThreshold), 3, 0, 128, LevelsDefaults.threshold[0], 4, false, OverByte);
    AddBold(txHighlights, 12);
    AddSeparator(4);
    intensity[1] = AddValueSlider(Text(amount), kind, -100, 100, LevelsDefaults.amount[1], 4, false, shown);
    threshold[1] = AddValueSlider(Text(txThreshold), 3, 128, 255, LevelsDefaults.threshold[1], 4, false, OverByte);
    AddResetButton();
  }

 protected:
  void AddBold(TTextId text, int gap) {
    QLabel* label = AddLabel(Text(text), gap);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  TLevelsSettings Settings() const {
    // Intensities first, then thresholds, each in the order shadows, highlights.
    return {{intensity[0]->Value(), intensity[1]->Value()}, {threshold[0]->Value(), threshold[1]->Value()}};
  }
  bool ValidateParams() override { return Settings().HasEffect(); }
  void ResetParams() override {
    for (int i = 0; i < 2; ++i) {
      // Reset returns to the levels defaults, not to 0.
      intensity[i]->SetValueQuiet(0, LevelsDefaults.amount[std::size_t(i)]);
      threshold[i]->SetValueQuiet(0, LevelsDefaults.threshold[std::size_t(i)]);
    }
    RefreshValueLabels();
    TFrmCustomCurves::ResetParams();
  }
  void FilterImage(THdrImage& image, TRect rect) override { ApplyLinearLevels(image, rect, Settings()); }
  std::string BatchLine() const override { return LevelsLine(Settings(), false); }

  TSlider* intensity[2] = {};
  TSlider* threshold[2] = {};
};

class TFrmLevelsCurve : public TFrmLevels {
 public:
  // The same controls labelled "Level" and shown through SliderGamma, with the exponential filter
  // and batch line.
  TFrmLevelsCurve() : TFrmLevels("LevelsCurve", txLevelsExponential, txLevel, 3, SliderGamma) {}

 protected:
  void FilterImage(THdrImage& image, TRect rect) override { ApplyExponentialLevels(image, rect, Settings()); }
  std::string BatchLine() const override { return LevelsLine(Settings(), true); }
};

// A master slider over the colour balance, without a curve; the colours in percent.
class TFrmColourMaster : public TBalanceSliders<TFrmCustomFilter> {
 public:
  TFrmColourMaster(const QString& name, TTextId caption, TTextId master, int kind, int range)
      : TBalanceSliders(name, caption, master, kind, range, 1, nullptr) {
    // Sets dfResetOnShow, which the curve-based windows above do not set.
    SetFlag(dfResetOnShow, true);
  }

 protected:
  // Reset clears the sliders only; there is no curve to reset.
  void ResetParams() override { ResetSliders(); }
};

class TFrmSaturation : public TFrmColourMaster {
 public:
  TFrmSaturation() : TFrmColourMaster("Saturation", txSaturation, txSaturation, 1, 100) {}

 protected:
  void FilterImage(THdrImage& image, TRect rect) override {
    AdjustSaturation(image, rect, S(0) / 100.0f);
    BalanceColours(image, rect);
  }
  std::string BatchLine() const override {
    return ScriptLines({PercentLine("saturate", S(0)), BalanceLine(S(1), S(2), S(3))});
  }
};

class TFrmHue : public TFrmColourMaster {
 public:
  // The master spans ±180 on a hue track.
  TFrmHue() : TFrmColourMaster("Hue", txHue, txHue, 2, 180) { sliders[0]->SetTrackMode(tmHue); }

 protected:
  void FilterImage(THdrImage& image, TRect rect) override {
    // Divided by 360, so 90 becomes a quarter turn and ±180 becomes ±0.5.
    ShiftHue(image, rect, S(0) / 360.0f);
    BalanceColours(image, rect);
  }
  std::string BatchLine() const override { return ScriptLines({PercentLine("hue", S(0)), BalanceLine(S(1), S(2), S(3))}); }
};

// Two columns of modes: luminosity and the single channels on the left, average, minimum and
// maximum beside the first three.
class TFrmGrayscale : public TFrmCustomFilter {
 public:
  TFrmGrayscale() : TFrmCustomFilter("Grayscale", Text(txGrayscale), nullptr) {
    PreviewsInBands = true;
    const TTextId left[] = {txLuminosity, txRed, txGreen, txBlue};
    const int leftModes[] = {0, 6, 5, 4};
    for (int i = 0; i < 4; ++i) {
      // The first button is checked by default; the others follow with a gap of 4.
      QRadioButton* button = AddRadioButton(Text(left[i]), i == 0, i == 0 ? 0 : 4);
      if (i == 0) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
      }
      // Half the width, so the right-hand column fits beside it.
      button->resize(ClientWidth() / 2 - 2 * LeftMargin(), button->height());
      modes.push_back({button, leftModes[i]});
    }
    const TTextId right[] = {txAverage, txMinimum, txMaximum};
    for (int i = 0; i < 3; ++i) {
      QRadioButton* button = AddRadioButton(Text(right[i]), false, 0);
      // The right-hand buttons line up with the rows of the first three left-hand buttons.
      button->move((ClientWidth() - LeftMargin()) / 2, modes[std::size_t(i)].first->y());
      // Each button is stored with its mode number, and both FilterImage and BatchLine read it
      // from here.
      modes.push_back({button, i + 1});
    }
  }

 protected:
  void FilterImage(THdrImage& image, TRect rect) override {
    // The first checked button's mode is used; with none checked, nothing is applied.
    for (const auto& [button, mode] : modes)
      if (button->isChecked()) return ConvertToGrayMode(image, rect, mode);
  }
  std::string BatchLine() const override {
    for (const auto& [button, mode] : modes)
      if (button->isChecked()) return GrayscaleLine(mode);
    return {};
  }

 private:
  std::vector<std::pair<QRadioButton*, int>> modes;
};

}  // namespace

// Returns nullptr for any other command.
std::unique_ptr<TFrmCustomFilter> MakeStdFilterDialog(TTextId command) {
  switch (command) {
    case txBrightnessColorBalance: return MadeFilterDialog<TFrmLuminosity>();
    case txContrastLinear: return MadeFilterDialog<TFrmContrast>();
    case txGammaCorrect: return MadeFilterDialog<TFrmGamma>();
    case txContrastSCurve: return MadeFilterDialog<TFrmSCurve>();
    case txLevelsLinear: return MadeFilterDialog<TFrmLevels>();
    case txLevelsExponential: return MadeFilterDialog<TFrmLevelsCurve>();
    case txSaturation: return MadeFilterDialog<TFrmSaturation>();
    case txHue: return MadeFilterDialog<TFrmHue>();
    case txGrayscale: return MadeFilterDialog<TFrmGrayscale>();
    default: return nullptr;
  }
}
