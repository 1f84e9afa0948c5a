/*
 * Resizes HDR images with a separable kernel resampler, and stretches them more quickly for
 * previews. ResizeInto looks up a kernel by index, resamples into a fresh image and exchanges it
 * into target only on success, so a failure leaves target as it was. ResampleInto builds the
 * column contributor lists, then the row lists, then runs both passes together: each band of
 * target rows keeps its own TMiddleRows, which filters source rows horizontally on demand, and
 * sums those rows vertically. Progress is one stage shared by list building, source rows and
 * target rows. StretchCopy uses no contributor lists: it copies, picks nearest pixels, or reads an
 * edge-clamped sampler.
 */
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
  // A target pixel that no kernel tap reaches has no data at all, so it becomes opaque black
  // rather than transparent zero.
  if (list.empty()) return OpaqueBlack;
  // When the weights cancel to zero there is nothing to divide by, so the raw sum is returned
  // unclamped.
  if (weightSum == 0) return sum;
  // Dividing by the weight sum normalises: weights 3 and 1 (sum 4) give 0.75 and 0.25 of their
  // contributors. Each channel is then limited to 0..1.
  return Clamp01(sum / float(weightSum));
}

// The horizontal pass's rows (target width, source height) as the vertical pass asks for
// them, each made from its source row when first asked and kept in a ring of span rows: no
// whole intermediate image is made. span covers the rows of any one row list, so a row list
// never evicts its own rows; a row made twice comes out the same.
class TMiddleRows {
 public:
  // rowInSlot starts at -1, which equals no row index, so the first Row call for each slot makes
  // that row.
  TMiddleRows(const THdrImage& source, const TContributorLists& columns, int width, int span)
      : source(source), columns(columns), width(width), span(span), rows(std::size_t(span) * width),
        rowInSlot(std::size_t(span), -1) {}

  const TVec4* Row(int y) {
    // Row y lives in slot y % span. With span 5, rows 7 and 12 share slot 2, and asking for 12
    // after 7 overwrites 7. Because span covers a whole row list, the rows of one target row never
    // collide.
    TVec4* row = rows.data() + std::size_t(y % span) * width;
    if (rowInSlot[std::size_t(y % span)] != y) {
      Make(source.Row(y), row);
      rowInSlot[std::size_t(y % span)] = y;
    }
    return row;
  }

 private:
  void Make(const THdrPixel* in, TVec4* out) const {
    for (int x = 0; x < width; ++x) {
      const auto list = columns.Of(x);
      TVec4 sum{};
      // position indexes the source row: the list gives target column x its source columns and
      // their integer weights.
      for (const TContributor& c : list) sum += float(c.weight) * Load(in[c.position]);
      out[x] = Finish(sum, list, columns.WeightSum(x));
    }
  }

  // Held by reference, so the source and the lists must outlive this object, as they do within one
  // ResampleRowsAndColumns call.
  const THdrImage& source;
  const TContributorLists& columns;
  int width, span;
  std::vector<TVec4> rows;
  std::vector<int> rowInSlot;
};

// The most rows one row list reaches from its lowest to its highest.
int RowSpan(const TContributorLists& rowLists, int height) {
  // Starts at 1 so the ring has at least one slot even when every list is empty.
  int span = 1;
  for (int y = 0; y < height; ++y) {
    const auto list = rowLists.Of(y);
    if (list.empty()) continue;
    const auto [low, high] = std::minmax_element(
        list.begin(), list.end(), [](const TContributor& a, const TContributor& b) { return a.position < b.position; });
    // A list reaching rows 3..7 needs 5 slots.
    span = std::max(span, high->position - low->position + 1);
  }
  return span;
}

// Both passes at once, target row by target row in bands on the worker threads. Each target
// row counts one piece of progress and its share of the source rows another.
void ResampleRowsAndColumns(const THdrImage& source, THdrImage& target, const TContributorLists& columns,
                            const TContributorLists& rowLists, TSharedProgress& progress) {
  const int width = target.Width(), height = target.Height(), span = RowSpan(rowLists, height);
  // Spreads the source rows over the target rows as differences of floor divisions, so the shares
  // add up to exactly source.Height(): 10 source rows over 4 target rows give 2, 3, 2, 3.
  const auto shareOfSourceRows = [&](int y) {
    return int(std::int64_t(y + 1) * source.Height() / height - std::int64_t(y) * source.Height() / height);
  };
  ForEachBand(
      0, height, width,
      [&](int top, int bottom) {
        // Each band owns its ring, so threads only read the source and the lists. A row near a
        // band edge may be made by two bands, with the same values.
        TMiddleRows middle(source, columns, width, span);
        std::vector<TVec4> sums(width);
        for (int y = top; y < bottom; ++y) {
          const auto list = rowLists.Of(y);
          std::fill(sums.begin(), sums.end(), TVec4{});
          for (const TContributor& c : list) {
            const TVec4* in = middle.Row(c.position);
            const float weight = c.weight;
            for (int x = 0; x < width; ++x) sums[x] += weight * in[x];
          }
          THdrPixel* out = target.Row(y);
          for (int x = 0; x < width; ++x)
            out[x] = std::bit_cast<THdrPixel>(Finish(sums[x], list, rowLists.WeightSum(y)));
          // One piece for the target row plus its share of source rows, so the counts over all
          // rows match height + newHeight.
          progress.Done(1 + shareOfSourceRows(y));
        }
      },
      progress);
}

void StretchNearest(const THdrImage& source, THdrImage& target) {
  auto positions = [](int targetSize, int sourceSize) {
    const float scale = float(targetSize) / float(sourceSize);
    std::vector<int> map(targetSize);
    // The position is truncated. For target 4 from source 10 (scale 0.4), i = 1 gives 2.5, so
    // source pixel 2, and i = 2 gives 5. The last target pixel is pinned to 9 below.
    for (int i = 0; i < targetSize - 1; ++i) map[i] = std::min(int(float(i) / scale), sourceSize - 1);
    // With targetSize 1 the loop is skipped and the single pixel takes the last source pixel.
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
  // ScaleFactor lines up the first and last pixels. Target 5 from source 9 gives sx 0.5, so x 4
  // reads source 8.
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
  // An unknown index gives nullopt, which ResizeInto turns into false.
  if (index < 0 || index >= int(std::size(kernels))) return std::nullopt;
  return kernels[index];
}

float ScaleFactor(int targetSize, int sourceSize) {
  // With one pixel on either side there is no first-to-last span, so the plain ratio avoids a
  // division by zero.
  if (targetSize == 1 || sourceSize == 1) return float(double(targetSize) / sourceSize);
  return float(double(targetSize - 1) / (sourceSize - 1));
}

bool ResampleInto(const THdrImage& source, THdrImage& target, TKernel kernel, float support) {
  // The support check is a negated range test, so a NaN support fails too.
  if (source.IsEmpty() || target.IsEmpty() || !kernel || !(support > 0 && support <= MaxSupport)) return false;
  const int width = source.Width(), height = source.Height();
  const int newWidth = target.Width(), newHeight = target.Height();
  TProgressStage stage(newWidth + height + newHeight + newWidth);
  // The column lists are made first, on this thread, and report their progress to the stage by
  // column index.
  const TContributorLists columns(newWidth, width, ScaleFactor(newWidth, width), kernel, support,
                                  [&](int x) { stage.Step(x); });
  // The lists of the rows, the source rows and the target rows make the rest of the stage.
  TSharedProgress progress(stage, newHeight + height + newHeight, newWidth, height + newHeight + newWidth);
  // The row lists are also made before the passes, and each counts one piece. Both sets of lists
  // must be complete before ResampleRowsAndColumns reads them.
  const TContributorLists rows(newHeight, height, ScaleFactor(newHeight, height), kernel, support,
                               [&](int) { progress.Done(); });
  ResampleRowsAndColumns(source, target, columns, rows, progress);
  return true;
}

bool ResizeInto(const THdrImage& source, THdrImage& target, int newWidth, int newHeight, int index, float support) {
  const auto kernel = ResampleKernel(index);
  if (source.IsEmpty() || !kernel || !IsImageSize(newWidth) || !IsImageSize(newHeight)) return false;
  // The result goes into a fresh image, so source and target may be the same image, as ResizeImage
  // uses them.
  THdrImage resized(newWidth, newHeight);
  // A support of 0 takes the kernel's own, e.g. index 8 (Lanczos) uses 3.
  if (!ResampleInto(source, resized, kernel->kernel, support == 0 ? kernel->support : support)) return false;
  target.Exchange(resized);
  return true;
}

bool ResizeImage(THdrImage& image, int newWidth, int newHeight, int index, float support) {
  return ResizeInto(image, image, newWidth, newHeight, index, support);
}

void FitSize(int& width, int& height, int maxWidth, int maxHeight, bool onlyShrink) {
  if (width <= 0 || height <= 0 || maxWidth <= 0 || maxHeight <= 0) return;
  // g is the larger ratio, so both sides fit: 400x200 into 100x100 gives g 4 and 100x50.
  const double g = std::max(double(width) / maxWidth, double(height) / maxHeight);
  // Without onlyShrink a smaller size is scaled up until one side meets its limit.
  if (g <= 1 && onlyShrink) return;
  // The clamp keeps very thin proportions at least 1 pixel wide and stops rounding from passing
  // the limit.
  width = std::clamp(int(std::nearbyint(width / g)), 1, maxWidth);
  height = std::clamp(int(std::nearbyint(height / g)), 1, maxHeight);
}

void StretchCopy(const THdrImage& source, THdrImage& target, int width, int height, int mode) {
  if (source.IsEmpty() || !IsImageSize(width) || !IsImageSize(height)) return;
  target.SetSize(width, height);
  // Same size copies pixel for pixel, whatever the mode.
  if (width == source.Width() && height == source.Height())
    THdrImage::CopyRect(&source, source.BoundsRect(), &target, 0, 0, UnboundedRect);
  else if (mode == 0)
    StretchNearest(source, target);
  else
    StretchSampled(source, target, mode);
}
