// The editor's own costs: the side panel's whole refresh after a command, and opening the float
// benchmark picture until its page is painted.

#include <QApplication>

#include "BenchImages.h"
#include "editor/MainForm.h"
#include "io/FileFormats.h"
#include "io/ImageFile.h"

namespace {

struct TBenchWindow {
  TBenchWindow() : form(TSettings{}, nullptr) {
    form.resize(1600, 1000);
    form.show();
    QApplication::processEvents();
  }
  TApplicationReady application;
  TFrmMain form;
};

// The histogram recounted and every status, menu and button refreshed, as after a command.
void BM_SidePanelRefresh(benchmark::State& state) {
  TBenchWindow window;
  TImageFrameChild* page = window.form.Pages().AddPage();
  THdrImage copy;
  copy.Assign(&BenchSource());
  page->SetImage(copy, "bench");
  for (auto _ : state) {
    window.form.ComputeHistogram();
    window.form.RefreshStatus(ufCommand | ufMemory);
  }
}
BENCHMARK(BM_SidePanelRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the open command to the painted page, with the automatic tone mapping of the float
// picture; read them beside BM_LoadExrGuarded.
void OpenUntilPainted(benchmark::State& state, const std::string& file) {
  if (!StartImageLibrary()) return state.SkipWithError("the image library is not installed");
  TBenchWindow window;
  for (auto _ : state) {
    if (!window.form.Actions().OpenImage(nullptr, file)) return state.SkipWithError("the picture did not open");
    window.form.ActiveView()->repaint();
    state.PauseTiming();
    window.form.Pages().RemovePage(window.form.ActivePage());
    state.ResumeTiming();
  }
}

void BM_OpenExrUntilPainted(benchmark::State& state) { OpenUntilPainted(state, BenchExrFile()); }
BENCHMARK(BM_OpenExrUntilPainted)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

void BM_OpenJpegUntilPainted(benchmark::State& state) { OpenUntilPainted(state, BenchJpegFile()); }
BENCHMARK(BM_OpenJpegUntilPainted)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

}  // namespace
