// "Histogram": levels per channel over a live histogram of the work rectangle.

#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <array>
#include <cmath>

#include "dialogs/DialogHost.h"
#include "dialogs/DlgMiscForms.h"
#include "dialogs/HdrHistog.h"
#include "process/FilterSettings.h"
#include "widgets/DarkLook.h"
#include "widgets/RawGraphic.h"
#include "widgets/Slider.h"

namespace {

constexpr int GraphicHeight = 130, OutputThumbSize = 9;
enum TLevelsList : int { llLuminosity = 0, llRed, llGreen, llBlue };
enum TInputThumb : int { itBlack = 0, itMiddle = 1, itWhite = 2 };
const QColor DarkThumb(0x33, 0x33, 0x33), Bars(0x31, 0x31, 0x31);

// The histogram object's channel for each entry of the list.
int HistogramChannel(int entry) {
  // Indexed by a TLevelsList entry, so the order must match that enum.
  const int channels[] = {hcLuminosity, hcRed, hcGreen, hcBlue};
  return channels[entry];
}

// The middle thumb's place for a level between the black and white points: the level runs
// from 5 at the black point through 1 halfway to 0.2 at the white point.
int MiddleThumb(int black, int white, float level) {
  // E.g. black 0, white 200, mid 100: level 0.6 gives 100 + 0.4 / 0.8 × 100 = 150; level 3 gives
  // 100 − 100 × 2 × 0.25 = 50; level 5 reaches the black point.
  const int mid = int(std::lround((black + white) / 2.0));
  if (level < 1) return int(std::lround(mid + (1 - level) / 0.8 * (white - mid)));
  if (level > 1) return int(std::lround(mid - (mid - black) * (level - 1) * 0.25));
  return mid;
}

// The inverse of MiddleThumb: with the example's 0 and 200, thumb 150 gives 0.6 and thumb 50 gives
// 3. The width checks avoid dividing by zero when black and white meet.
float LevelAt(int black, int white, int thumb) {
  const int mid = (black + white) / 2;
  if (thumb > mid && white > mid) return 1 - float(thumb - mid) / float(white - mid) * 0.8f;
  if (thumb < mid && mid > black) return float(mid - thumb) / float(mid - black) * 4 + 1;
  return 1;
}

class TFrmHistogram : public TFrmCustomFilter {
 public:
  TFrmHistogram() : TFrmCustomFilter("Histogram", Text(txHistogram), nullptr) {
    SetFlag(dfRepeatable, false);
    PreviewsInBands = true;
    // Slider positions run from 0 to this width; levels are kept as fractions of it.
    width = ClientWidth() - Scaled(32) - 3;
    channelList = AddComboBox({Text(txLuminosity), Text(txRed), Text(txGreen), Text(txBlue)}, llLuminosity, 0);
    channelList->resize(width + 3, channelList->height());
    graphic = new TRawGraphic(this);
    graphic->setGeometry(LeftMargin(), ContentBottom() + 2, width, Scaled(GraphicHeight));
    // Black, middle and white thumbs at the left, centre and right.
    input = AddLevelsSlider({{0, DarkThumb}, {width / 2, Qt::gray}, {width, Qt::white}}, 0);
    inputLabels = AddLimitLabels();
    levelLabel = AddLabel(QString(), 2);
    QFont bold = levelLabel->font();
    bold.setBold(true);
    levelLabel->setFont(bold);
    output = AddLevelsSlider({{0, DarkThumb}, {width, Qt::white}}, 12);
    output->SetThumbSize(Scaled(OutputThumbSize));
    output->SetTrackMode(tmGradient);
    output->SetGradient(Qt::black, Qt::white);
    outputLabels = AddLimitLabels();
    AddResetButton();
  }

 protected:
  void InitDialog() override {
    // Every opening starts all four channels from neutral levels.
    channels.fill(TLevelsChannel{});
    channelList->setCurrentIndex(llLuminosity);
    ShowChannel();
    graphic->Prepare();
    histogram = std::make_unique<THistogramHdr>(0x17);
    histogram->Background = Mix(palette().window().color(), Qt::white, 0.5);
    histogram->CurveColour = Bars;
    histogram->ChannelColours = false;
    DrawHistogram();
    // Called last, once the histogram exists and the controls show neutral values.
    TFrmCustomFilter::InitDialog();
  }
  void CleanupDialog() override {
    histogram.reset();
    graphic->Release();
    TFrmCustomFilter::CleanupDialog();
  }
  // Only the direct-preview box is remembered between openings.
  bool PersistControl(const QWidget& control) const override { return &control == DirectPreviewBox(); }
  void ControlValueChanged(QWidget* control) override {
    if (HasFlag(dfUpdating) || (control != input && control != output)) return;
    TLevelsChannel& c = Channel();
    const int black = input->Value(itBlack), white = input->Value(itWhite);
    // Dragging the middle thumb changes only the gamma; the limits stay as they were.
    if (control == input && input->CurrentThumb() == itMiddle) {
      c.gamma = LevelAt(black, white, input->Value(itMiddle));
    } else {
      c.inLow = float(black) / width;
      c.inHigh = float(white) / width;
      c.outLow = float(output->Value(0)) / width;
      c.outHigh = float(output->Value(1)) / width;
      // Moving a limit moves the middle thumb quietly so it keeps its gamma between the new limits
      // without feeding back into this method.
      if (control == input) Updating([&] { input->SetValueQuiet(itMiddle, MiddleThumb(black, white, c.gamma)); });
    }
    ShowLabels();
  }
  void ParamChanged(QWidget* control) override {
    // Only the channel list is handled here; other controls go to the filter base.
    if (control != channelList) return TFrmCustomFilter::ParamChanged(control);
    ShowChannel();
    DrawHistogram();
  }
  void ResetParams() override {
    Channel() = TLevelsChannel{};
    ShowChannel();
  }
  bool ValidateParams() override { return HasEffect(channels); }
  void FilterImage(THdrImage& image, TRect rect) override { ApplyChannelLevels(image, rect, channels); }
  // Redraws the histogram after each preview.
  void AfterPreview() override { DrawHistogram(); }

 private:
  struct TThumbPlace {
    int value;
    QColor fill;
  };
  struct TLimitLabels {
    QLabel* min;
    QLabel* max;
  };

  // An index of -1 falls back to the first channel.
  TLevelsChannel& Channel() { return channels[std::size_t(std::max(channelList->currentIndex(), 0))]; }

  TSlider* AddLevelsSlider(std::initializer_list<TThumbPlace> thumbs, int gap) {
    // AddSlider creates the first thumb; the others are added after it and may not cross each
    // other.
    TSlider* slider = AddSlider(0, width, thumbs.begin()->value, gap);
    slider->SetNoCrossing(true);
    int index = 0;
    for (const TThumbPlace& thumb : thumbs) {
      if (index > 0) slider->AddThumb(thumb.value);
      slider->SetThumbColors(index++, Qt::black, thumb.fill);
    }
    return slider;
  }
  // "Min" at the left, "Max" ending under the graphic's right edge.
  TLimitLabels AddLimitLabels() {
    QLabel* min = AddLabel(QString(), 2);
    QLabel* max = AddLabel(QString(), 0);
    min->resize(width / 2, min->height());
    // The right label takes width − width / 2 so the two halves cover odd widths exactly.
    max->setGeometry(LeftMargin() + width / 2, min->y(), width - width / 2, min->height());
    max->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return {min, max};
  }
  // The sliders and labels from the chosen channel's values.
  void ShowChannel() {
    const TLevelsChannel& c = Channel();
    // A fraction to a slider position, e.g. 0.5 on a 300-wide slider gives 150.
    auto at = [this](float value) { return int(std::lround(width * value)); };
    // Set quietly so ControlValueChanged does not write rounded positions back into the channel.
    Updating([&] {
      input->SetValueQuiet(itBlack, at(c.inLow));
      input->SetValueQuiet(itWhite, at(c.inHigh));
      input->SetValueQuiet(itMiddle, MiddleThumb(at(c.inLow), at(c.inHigh), c.gamma));
      output->SetValueQuiet(0, at(c.outLow));
      output->SetValueQuiet(1, at(c.outHigh));
    });
    ShowLabels();
  }
  void ShowLabels() {
    const TLevelsChannel& c = Channel();
    auto show = [](QLabel* label, TTextId text, float value) {
      label->setText(QString::fromStdString(FormatValues(ValueLabel(Text(text), 3), {double(value)})));
    };
    show(inputLabels.min, txMin, c.inLow);
    show(inputLabels.max, txMax, c.inHigh);
    show(levelLabel, txLevel, c.gamma);
    show(outputLabels.min, txMin, c.outLow);
    show(outputLabels.max, txMax, c.outHigh);
  }
  void DrawHistogram() {
    const TPageData* page = DialogHost() ? DialogHost()->ActivePageData() : nullptr;
    if (!histogram || !page) return;
    graphic->Prepare();
    // Draws the chosen channel over the host's work rectangle of the page.
    histogram->Draw(page->Image, DialogHost()->WorkRect(), graphic->Bitmap(), 0,
                    HistogramChannel(channelList->currentIndex()), true);
    graphic->update();
  }

  int width;
  QComboBox* channelList;
  TRawGraphic* graphic;
  TSlider* input;
  TSlider* output;
  TLimitLabels inputLabels, outputLabels;
  QLabel* levelLabel;
  TChannelLevels channels;
  std::unique_ptr<THistogramHdr> histogram;
};

}  // namespace

std::unique_ptr<TFrmCustomFilter> MakeHistogramDialog() { return MadeFilterDialog<TFrmHistogram>(); }
