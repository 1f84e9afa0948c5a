#include "process/Resample.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "image/HdrManager.h"
#include "image/Vec4.h"
#include "process/Contributors.h"
#include "process/ParallelRows.h"
#include "process/Progress.h"
#include "process/SharedProgress.h"

namespace {

bool IsImageSize(int size) { return size >= 1 && size <= 65535; }

constexpr TVec4 OpaqueBlack{0, 0, 0, 1};

// A target pixel from the weighted sum of its contributors.
TVec4 Finish(TVec4 sum, std::span<const TContributor> list, int weightSum) {
  if (list.empty()) return OpaqueBlack;
  if (weightSum == 0) return sum;
  return Clamp01(sum / float(weightSum));
}

void ResampleRows(const THdrImage& source, THdrImage& middle, const TContributorLists& columns,
                  TProgressStage& stage, int firstStep) {
  const int width = middle.Width();
  TSharedProgress progress(stage, source.Height(), firstStep, source.Height());
  ForEachBand(
      0, source.Height(), width,
      [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
          const THdrPixel* in = source.Row(y);
          THdrPixel* out = middle.Row(y);
          for (int x = 0; x < width; ++x) {
            const auto list = columns.Of(x);
            TVec4 sum{};
            for (const TContributor& c : list) sum += float(c.weight) * Load(in[c.position]);
            out[x] = std::bit_cast<THdrPixel>(Finish(sum, list, columns.WeightSum(x)));
          }
          progress.Done();
        }
      },
      progress);
}

// Whole target rows at a time, for the cache; each pixel still adds its contributors in list
// order. Progress counts the target's columns.
void ResampleColumns(const THdrImage& middle, THdrImage& target, const TContributorLists& rowLists,
                     TProgressStage& stage, int firstStep) {
  const int width = target.Width(), height = target.Height();
  TSharedProgress progress(stage, height, firstStep, width);
  ForEachBand(
      0, height, width,
      [&](int top, int bottom) {
        std::vector<TVec4> sums(width);
        for (int y = top; y < bottom; ++y) {
          const auto list = rowLists.Of(y);
          std::fill(sums.begin(), sums.end(), TVec4{});
          for (const TContributor& c : list) {
            const THdrPixel* in = middle.Row(c.position);
            const float weight = c.weight;
            for (int x = 0; x < width; ++x) sums[x] += weight * Load(in[x]);
          }
          THdrPixel* out = target.Row(y);
          for (int x = 0; x < width; ++x)
            out[x] = std::bit_cast<THdrPixel>(Finish(sums[x], list, rowLists.WeightSum(y)));
          progress.Done();
        }
      },
      progress);
}

void StretchNearest(const THdrImage& source, THdrImage& target) {
  auto positions = [](int targetSize, int sourceSize) {
    const float scale = float(targetSize) / float(sourceSize);
    std::vector<int> map(targetSize);
    for (int i = 0; i < targetSize - 1; ++i) map[i] = std::min(int(float(i) / scale), sourceSize - 1);
    map[targetSize - 1] = sourceSize - 1;
    return map;
  };
  const std::vector<int> cols = positions(target.Width(), source.Width());
  const std::vector<int> rows = positions(target.Height(), source.Height());
  for (int y = 0; y < target.Height(); ++y) {
    const THdrPixel* in = source.Row(rows[y]);
    THdrPixel* out = target.Row(y);
    for (int x = 0; x < target.Width(); ++x) out[x] = in[cols[x]];
  }
}

void StretchSampled(const THdrImage& source, THdrImage& target, int mode) {
  THdrManager sampler(source, source.BoundsRect());
  sampler.ClampToEdge = true;
  sampler.SetInterpolation(mode);
  const float sx = ScaleFactor(target.Width(), source.Width()), sy = ScaleFactor(target.Height(), source.Height());
  for (int y = 0; y < target.Height(); ++y) {
    THdrPixel* out = target.Row(y);
    const float ys = float(y) / sy;
    for (int x = 0; x < target.Width(); ++x) out[x] = sampler.GetPixel(float(x) / sx, ys);
  }
}

}  // namespace

std::optional<TResampleKernel> ResampleKernel(int index) {
  static constexpr TResampleKernel kernels[] = {
      {BoxKernel, 0.5f},     {BilinearKernel, 1},   {HermiteKernel, 1},
      {BellKernel, 1.5f},    {BicubicKernel, 2},    {SplineKernel, 2},
      {LagrangeKernel, 2},   {MitchellKernel, 2},   {LanczosKernel, 3}};
  if (index < 0 || index >= int(std::size(kernels))) return std::nullopt;
  return kernels[index];
}

float ScaleFactor(int targetSize, int sourceSize) {
  if (targetSize == 1 || sourceSize == 1) return float(double(targetSize) / sourceSize);
  return float(double(targetSize - 1) / (sourceSize - 1));
}

bool ResampleInto(const THdrImage& source, THdrImage& target, TKernel kernel, float support) {
  if (source.IsEmpty() || target.IsEmpty() || !kernel || !(support > 0 && support <= MaxSupport)) return false;
  const int width = source.Width(), height = source.Height();
  const int newWidth = target.Width(), newHeight = target.Height();
  TProgressStage stage(newWidth + height + newHeight + newWidth);
  THdrImage middle(newWidth, height);
  const TContributorLists columns(newWidth, width, ScaleFactor(newWidth, width), kernel, support,
                                  [&](int x) { stage.Step(x); });
  ResampleRows(source, middle, columns, stage, newWidth);
  const TContributorLists rows(newHeight, height, ScaleFactor(newHeight, height), kernel, support,
                               [&](int y) { stage.Step(newWidth + height + y); });
  ResampleColumns(middle, target, rows, stage, newWidth + height + newHeight);
  return true;
}

bool ResizeImage(THdrImage& image, int newWidth, int newHeight, int index, float support) {
  const auto kernel = ResampleKernel(index);
  if (image.IsEmpty() || !kernel || !IsImageSize(newWidth) || !IsImageSize(newHeight)) return false;
  THdrImage resized(newWidth, newHeight);
  if (!ResampleInto(image, resized, kernel->kernel, support == 0 ? kernel->support : support)) return false;
  image.Exchange(resized);
  return true;
}

void FitSize(int& width, int& height, int maxWidth, int maxHeight, bool onlyShrink) {
  if (width <= 0 || height <= 0 || maxWidth <= 0 || maxHeight <= 0) return;
  const double g = std::max(double(width) / maxWidth, double(height) / maxHeight);
  if (g <= 1 && onlyShrink) return;
  width = std::clamp(int(std::nearbyint(width / g)), 1, maxWidth);
  height = std::clamp(int(std::nearbyint(height / g)), 1, maxHeight);
}

void StretchCopy(const THdrImage& source, THdrImage& target, int width, int height, int mode) {
  if (source.IsEmpty() || !IsImageSize(width) || !IsImageSize(height)) return;
  target.SetSize(width, height);
  if (width == source.Width() && height == source.Height())
    THdrImage::CopyRect(&source, source.BoundsRect(), &target, 0, 0, UnboundedRect);
  else if (mode == 0)
    StretchNearest(source, target);
  else
    StretchSampled(source, target, mode);
}
