// How long a filter window takes to show its preview after a change of its values, on the
// 6000 x 4000 benchmark picture in a 1600 x 1000 window, seen whole (second argument 0) or at
// 100 % (1): the time from the change to the end of the first paint of the view that shows
// previewed pixels, and (counter "whole_ms") until the preview covers the whole picture.

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>

#include "BenchImages.h"
#include "dialogs/DlgCustomFilter.h"
#include "editor/MainForm.h"
#include "widgets/MenuTxt.h"
#include "widgets/Slider.h"

namespace {

struct TPreviewCase {
  TTextId command;
  bool fullForm;  // "Full (slow)" chosen before the first change
};

const TPreviewCase PreviewCases[] = {
    {txBrightnessColorBalance, false}, {txContrastLinear, false}, {txGammaCorrect, false},
    {txContrastSCurve, false},         {txLevelsLinear, false},   {txLevelsExponential, false},
    {txSaturation, false},             {txHue, false},            {txColoredLayer, false},
    {txSoften, false},                 {txBlur, false},           {txGaussianBlur, false},
    {txGaussianBlur, true},            {txUnsharpMask, false},    {txMicroDetails, false},
    {txDenoise, false},                {txDenoise, true},         {txFineDenoise, false},
    {txFineDenoise, true},             {txPartialDesaturate, false}, {txHistogram, false},
    {txToneMapping, false}};

// The editor's window, told when the preview hands the view new pixels: the part it shows, the
// reduced copy, or the whole. Paints before that show the picture as it was.
class TTimedWindow final : public TFrmMain {
 public:
  TTimedWindow() : TFrmMain(TSettings{}, nullptr) {}
  void PaintViewNow() override {
    previewed = true;
    TFrmMain::PaintViewNow();
  }
  void ShowReducedPreview(const THdrImage& preview) override {
    previewed = true;
    TFrmMain::ShowReducedPreview(preview);
  }
  void RefreshAfterApply() override {
    previewed = true;
    TFrmMain::RefreshAfterApply();
  }
  bool previewed = false;
};

// The window's first slider moved between two values, so that every change is one.
void ChangeValues(TFrmCustomFilter& dialog, int round) {
  TSlider* slider = nullptr;
  for (QWidget* control : dialog.findChildren<QWidget*>())
    if (!slider) slider = dynamic_cast<TSlider*>(control);
  slider->SetValue(0, slider->Minimum() + (round % 2 == 0 ? 1 : 2) * (slider->Maximum() - slider->Minimum()) / 6);
}

void StartDirectPreview(TFrmCustomFilter& dialog, bool fullForm) {
  if (fullForm) {
    const auto radios = dialog.findChildren<QRadioButton*>();
    for (QRadioButton* radio : radios)
      if (radio->text() == Text(txFullSlow)) radio->click();
  }
  if (auto* direct = dialog.findChild<QCheckBox*>("ChkRealTime"); !direct->isChecked()) direct->click();
}

void BM_PreviewLatency(benchmark::State& state) {
  const TPreviewCase& preview = PreviewCases[state.range(0)];
  const bool actualSize = state.range(1) == 1;
  state.SetLabel(std::string(Text(preview.command)) + (preview.fullForm ? ", full" : "") +
                 (actualSize ? ", at 100 %" : ""));
  TApplicationReady application;
  TTimedWindow form;
  form.resize(1600, 1000);
  form.show();
  THdrImage copy;
  copy.Assign(&BenchSource());
  form.Pages().AddPage()->SetImage(copy, "bench");
  if (actualSize) form.ActiveView()->SetZoom(1);
  QApplication::processEvents();
  if (preview.command == txToneMapping)
    form.Actions().ToneMapping();
  else
    form.Actions().OpenFilterDialog(preview.command);
  TFrmCustomFilter* dialog = form.FilterDialog(preview.command);
  if (!dialog || !dialog->isVisible()) return state.SkipWithError("the window did not open");
  StartDirectPreview(*dialog, preview.fullForm);
  QApplication::processEvents();
  QElapsedTimer clock;
  qint64 firstPaint = -1;
  form.ActiveView()->OnPainted = [&] {
    if (firstPaint < 0 && form.previewed) firstPaint = clock.nsecsElapsed();
  };
  double whole = 0;
  int round = 0;
  for (auto _ : state) {
    firstPaint = -1;
    form.previewed = false;
    clock.start();
    ChangeValues(*dialog, round++);
    QApplication::processEvents();
    whole += double(clock.nsecsElapsed()) / 1e6;
    if (firstPaint < 0) return state.SkipWithError("the view was not painted");
    state.SetIterationTime(double(firstPaint) / 1e9);
  }
  state.counters["whole_ms"] = benchmark::Counter(whole / double(round));
  dialog->CancelButton()->click();
  form.ActiveView()->OnPainted = nullptr;
}
// Every window seen whole; the denoise windows, whose effect is judged at 100 %, also so.
void PreviewArguments(benchmark::internal::Benchmark* benchmark) {
  for (int i = 0; i < int(std::size(PreviewCases)); ++i) {
    benchmark->Args({i, 0});
    const TTextId command = PreviewCases[i].command;
    if (command == txDenoise || command == txFineDenoise) benchmark->Args({i, 1});
  }
}

BENCHMARK(BM_PreviewLatency)
    ->Apply(PreviewArguments)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
