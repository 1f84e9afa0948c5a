// AVIF and JPEG XL of the 8-bit benchmark picture: saving them, and loading them through the
// guarded load helper; read beside the reference encoders' and decoders' own commands.

#include <filesystem>
#include <span>

#include "BenchImages.h"
#include "io/ImageFile.h"
#include "io/ModernCodec.h"

namespace {

float ByteValue(float v) { return FloatToByte(v) / 255.0f; }

// The benchmark picture as 8-bit values, as a photo holds them.
const THdrImage& BytePicture() {
  static THdrImage picture;
  if (picture.IsEmpty()) {
    picture.Assign(&BenchSource());
    for (int y = 0; y < picture.Height(); ++y)
      for (THdrPixel& p : std::span(picture.Row(y), picture.Width()))
        p = {ByteValue(p.b), ByteValue(p.g), ByteValue(p.r), 1};
  }
  return picture;
}

std::string BenchFile(const char* extension) {
  return (std::filesystem::temp_directory_path() / (std::string("quintavelio-bench-24mp.") + extension)).string();
}

bool SaveAs(const char* extension) {
  TImageFileInfo info;
  info.Format = FIF_UNKNOWN;
  return SaveImageFile(BytePicture(), BenchFile(extension), info);
}

// Argument: 0 AVIF, 1 JPEG XL.
const char* ExtensionOf(const benchmark::State& state) { return state.range(0) == 0 ? "avif" : "jxl"; }

void BM_SaveModern(benchmark::State& state) {
  BytePicture();
  for (auto _ : state)
    if (!SaveAs(ExtensionOf(state))) return state.SkipWithError("the save failed");
}
BENCHMARK(BM_SaveModern)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_LoadModernGuarded(benchmark::State& state) {
  const char* extension = ExtensionOf(state);
  if (!std::filesystem::exists(BenchFile(extension)) && !SaveAs(extension))
    return state.SkipWithError("the file could not be made");
  for (auto _ : state) {
    THdrImage image;
    TImageFileInfo info;
    if (!LoadImageFile(image, BenchFile(extension), info)) return state.SkipWithError("the picture did not load");
    benchmark::DoNotOptimize(image.Row(BenchHeight - 1));
  }
}
BENCHMARK(BM_LoadModernGuarded)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
