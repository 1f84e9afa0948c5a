// Filling a view's 1920 x 1080 bitmap from the benchmark picture at several zooms, beside a
// plain copy of the same visible float area.

#include <lcms2.h>

#include <cstring>
#include <vector>

#include "BenchImages.h"
#include "process/ColourProfile.h"
#include "process/ViewPyramid.h"
#include "process/ViewRaster.h"

namespace {

constexpr int ViewWidth = 1920, ViewHeight = 1080;

// The part of the view the zoomed picture covers.
int VisibleWidth(float zoom) { return std::min(ViewWidth, ZoomedSize(BenchWidth, zoom)); }
int VisibleHeight(float zoom) { return std::min(ViewHeight, ZoomedSize(BenchHeight, zoom)); }

float ZoomOf(const benchmark::State& state) { return float(state.range(0)) / 100; }

// The primaries and white of Adobe RGB (1998) with its 2.2 curve, made by LittleCMS.
TProfileBytes WideProfile() {
  cmsCIExyY white = {0.3127, 0.3290, 1.0};
  cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
  cmsToneCurve* curves[3] = {gamma, gamma, gamma};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  TProfileBytes bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  cmsFreeToneCurve(gamma);
  return bytes;
}

void BM_CopyVisibleArea(benchmark::State& state) {
  const int width = VisibleWidth(ZoomOf(state)), height = VisibleHeight(ZoomOf(state));
  std::vector<THdrPixel> target(std::size_t(width) * height);
  const THdrImage& source = BenchSource();
  for (auto _ : state) {
    for (int y = 0; y < height; ++y)
      std::memcpy(target.data() + std::size_t(y) * width, source.Row(y), std::size_t(width) * sizeof(THdrPixel));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyVisibleArea)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arguments: the threads, zoom in percent, alpha shown over the checkerboard.
void BM_RenderView(benchmark::State& state) {
  UseThreads(state);
  const float zoom = float(state.range(1)) / 100;
  const int width = VisibleWidth(zoom), height = VisibleHeight(zoom);
  std::vector<std::uint32_t> bitmap(std::size_t(width) * height);
  const TRaster32 raster{reinterpret_cast<std::uint8_t*>(bitmap.data()), width, height, width * 4};
  const THdrImage& source = BenchSource();
  for (auto _ : state) {
    RenderView(source, state.range(2) != 0, {zoom, 0, 0}, raster, {0, 0, width, height});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderView)
    ->ArgsProduct({ThreadCounts, {100, 25}, {0, 1}})
    ->ArgsProduct({ThreadCounts, {400}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// As BM_RenderView below one half, from the view's reduced copy, made before timing.
void BM_RenderViewReduced(benchmark::State& state) {
  UseThreads(state);
  const float zoom = float(state.range(1)) / 100;
  const bool alpha = state.range(2) != 0;
  const int width = VisibleWidth(zoom), height = VisibleHeight(zoom), level = TViewPyramid::LevelFor(zoom);
  std::vector<std::uint32_t> bitmap(std::size_t(width) * height);
  const TRaster32 raster{reinterpret_cast<std::uint8_t*>(bitmap.data()), width, height, width * 4};
  TViewPyramid pyramid;
  const THdrImage& reduced = pyramid.Level(BenchSource(), alpha, level);
  for (auto _ : state) {
    RenderViewReduced(reduced, 1 << level, alpha, {zoom, 0, 0}, raster, {0, 0, width, height}, nullptr);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderViewReduced)->ArgsProduct({ThreadCounts, {25}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

// Making the reduced copy for 25 % from the whole picture, as after a change to all of it.
void BM_ViewPyramidRebuild(benchmark::State& state) {
  UseThreads(state);
  TViewPyramid pyramid;
  for (auto _ : state) {
    pyramid.Invalidate(BenchSource().BoundsRect());
    pyramid.Level(BenchSource(), false, TViewPyramid::LevelFor(0.25f));
  }
}
BENCHMARK(BM_ViewPyramidRebuild)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// As BM_RenderView without alpha, then converted from an Adobe RGB-like profile to sRGB, as
// the view does for a picture with a profile. Arguments: the threads, zoom in percent.
void BM_RenderViewManaged(benchmark::State& state) {
  UseThreads(state);
  const float zoom = float(state.range(1)) / 100;
  const int width = VisibleWidth(zoom), height = VisibleHeight(zoom);
  std::vector<std::uint32_t> bitmap(std::size_t(width) * height);
  const TRaster32 raster{reinterpret_cast<std::uint8_t*>(bitmap.data()), width, height, width * 4};
  const auto transform = DisplayTransform(WideProfile(), {});
  if (!transform) return state.SkipWithError("no transform");
  const THdrImage& source = BenchSource();
  for (auto _ : state) {
    RenderView(source, false, {zoom, 0, 0}, raster, {0, 0, width, height}, transform.get());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderViewManaged)->ArgsProduct({ThreadCounts, {100, 25}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The view widget itself, offscreen: a full repaint of a 1920 x 1080 view at 100 %, and one
// scroll step, which moves the bitmap and paints the uncovered band alone.
#include <QApplication>

#include "editor/HdrImgBox.h"

TApplicationReady::TApplicationReady() {
  static QApplication* application = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "qm_bench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)application;
}

namespace {

struct TBenchView {
  explicit TBenchView(float zoom) {
    view.SetImage(const_cast<THdrImage*>(&BenchSource()), false);
    view.resize(ViewWidth, ViewHeight);
    view.show();
    QApplication::processEvents();
    view.SetZoom(zoom);
    view.SetScroll(1000, 1000);
    view.repaint();
  }
  TApplicationReady application;
  THdrImageBox view;
};

// Arguments: zoom in percent; whether every pixel changed (else only what lies over them).
void BM_ViewFullRepaint(benchmark::State& state) {
  TBenchView bench(float(state.range(0)) / 100);
  const bool changed = state.range(1) != 0;
  for (auto _ : state) {
    if (changed)
      bench.view.InvalidateAll();
    else
      bench.view.RepaintImageRect(BenchSource().BoundsRect());
    bench.view.repaint();
  }
}
BENCHMARK(BM_ViewFullRepaint)->ArgsProduct({{100, 25}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: zoom in percent (at 30 % the picture still scrolls).
void BM_ViewScrollStep(benchmark::State& state) {
  TBenchView bench(float(state.range(0)) / 100);
  int direction = 16;
  for (auto _ : state) {
    bench.view.ScrollBy(0, direction);
    bench.view.repaint();
    direction = -direction;
  }
}
BENCHMARK(BM_ViewScrollStep)->Arg(100)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
