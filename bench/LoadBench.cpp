// Loading the benchmark picture from a float OpenEXR file in this process and through the
// guarded load helper, with its walls and without them, the same for the picture as a JPEG,
// and the peak memory of a whole -convert run on it.

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>

#include "BenchImages.h"
#include "PeakMemory.h"
#include "io/FileFormats.h"
#include "io/GuardedLoad.h"
#include "io/ImageFile.h"

namespace {

// Written once and kept in the temporary folder between runs.
std::string BenchFile(const char* name, int format, std::uint8_t rangeKind, bool alpha) {
  const std::string file = (std::filesystem::temp_directory_path() / name).string();
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    TImageFileInfo info;
    info.Format = format;
    info.RangeKind = rangeKind;
    info.Alpha = alpha;
    info.Flags = SaveFlagsFor(format);
    SaveImageFile(BenchSource(), file, info);
  }
  return file;
}

}  // namespace

const std::string& BenchExrFile() {
  static const std::string name = BenchFile("quintavelio-bench-24mp.exr", FIF_EXR, rkHighDynamicRange, true);
  return name;
}

const std::string& BenchJpegFile() {
  static const std::string name = BenchFile("quintavelio-bench-24mp.jpg", FIF_JPEG, rkStandard, false);
  return name;
}

namespace {

template <class Load>
void RunLoad(benchmark::State& state, Load load, const std::string& (*benchFile)() = BenchExrFile) {
  if (!StartImageLibrary()) return state.SkipWithError("the image library is not installed");
  const std::string& file = benchFile();
  for (auto _ : state) {
    THdrImage image;
    TImageFileInfo info;
    if (!load(image, file, info)) return state.SkipWithError("the picture did not load");
    benchmark::DoNotOptimize(image.Row(BenchHeight - 1));
  }
}

void BM_LoadExrInProcess(benchmark::State& state) {
  RunLoad(state, [](THdrImage& image, const std::string& file, TImageFileInfo& info) {
    return DecodeImageFile(image, file, info);
  });
}
BENCHMARK(BM_LoadExrInProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

// The processor time of this process's ended helpers, in milliseconds.
double HelperMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + double(usage.ru_utime.tv_usec) +
          double(usage.ru_stime.tv_usec)) /
         1e3;
}

// Argument "walls": the helper raises them (1) or decodes without (0); the difference is their
// cost. On a busy machine the helper's processor time per load ("helper_ms") shows it more
// steadily than the wall time.
void RunGuardedLoad(benchmark::State& state, const std::string& (*benchFile)()) {
  SetDecoderSandbox(state.range(0) != 0);
  const double before = HelperMilliseconds();
  RunLoad(
      state,
      [](THdrImage& image, const std::string& file, TImageFileInfo& info) { return LoadImageFile(image, file, info); },
      benchFile);
  state.counters["helper_ms"] = (HelperMilliseconds() - before) / double(std::max<std::int64_t>(state.iterations(), 1));
  SetDecoderSandbox(true);
}

void BM_LoadExrGuarded(benchmark::State& state) { RunGuardedLoad(state, BenchExrFile); }
BENCHMARK(BM_LoadExrGuarded)->ArgName("walls")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MinTime(5);

void BM_LoadJpegGuarded(benchmark::State& state) { RunGuardedLoad(state, BenchJpegFile); }
BENCHMARK(BM_LoadJpegGuarded)->ArgName("walls")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MinTime(5);

// The largest resident size of a -convert run and its load helper, as a multiple of the
// picture's 16 bytes per pixel. A process started from this one would count this process's own
// pages as its peak, so the run is started from a fresh, small copy of the benchmark program
// in its measuring mode.
void BM_ConvertExrPeakMemory(benchmark::State& state) {
  if (!StartImageLibrary()) return state.SkipWithError("the image library is not installed");
  const std::string program = std::string(QM_BINARY_DIR) + "/quintavelio-mini";
  const std::string output = (std::filesystem::temp_directory_path() / "quintavelio-bench-24mp.png").string();
  long peakKilobytes = 0;
  for (auto _ : state) {
    const long peak = MeasuredPeak({"/proc/self/exe", MeasurePeakSwitch, program, "-convert", BenchExrFile(), output});
    if (peak <= 0) return state.SkipWithError("the conversion failed");
    peakKilobytes = std::max(peakKilobytes, peak);
  }
  state.counters["peak_per_image"] = double(peakKilobytes) * 1024 / (double(BenchWidth) * BenchHeight * 16);
}
BENCHMARK(BM_ConvertExrPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
