#include "process/Denoise.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "process/CountData.h"
#include "process/DenoiseWindow.h"
#include "process/ParallelRows.h"
#include "process/Progress.h"
#include "process/SharedProgress.h"

namespace {

// A neighbour as the histograms take it: its values and their bins.
struct TBinnedSample {
  TYCbCr value;
  std::int16_t y, cb, cr;
};

// The histograms of luma and both chroma channels around one pixel.
class TMedians {
 public:
  explicit TMedians(const TDenoiseRun& run)
      : y(run.bins, run.rangeConstant), cb(run.bins, run.rangeConstant), cr(run.bins, run.rangeConstant),
        gauss(run.rangeConstant), luminance(run.luminance), chrominance(run.chrominance) {}

  TBinnedSample Binned(const TYCbCr& v) const {
    return {v, std::int16_t(y.BinOf(v.y)), std::int16_t(cb.BinOf(v.cb)), std::int16_t(cr.BinOf(v.cr))};
  }

  // The luma range weight, for callers to weigh many neighbours before counting any.
  float LumaWeight(float difference) const { return gauss(difference); }

  void Reset() {
    y.ResetCounts();
    cb.ResetCounts();
    cr.ResetCounts();
  }

  // Counts a neighbour of centre whose luma range weight is lumaWeight.
  void Add(const TYCbCr& centre, const TBinnedSample& sample, float lumaWeight, float distanceWeight) {
    y.AddWeight(sample.y, lumaWeight * distanceWeight);
    cb.AddWeight(sample.cb, TriangleWeight(sample.value.cb - centre.cb) * distanceWeight);
    cr.AddWeight(sample.cr, TriangleWeight(sample.value.cr - centre.cr) * distanceWeight);
  }

  // own moved towards the medians by the strengths.
  TYCbCr Towards(const TYCbCr& own) const {
    return {Towards(y, own.y, luminance), Towards(cb, own.cb, chrominance), Towards(cr, own.cr, chrominance)};
  }

 private:
  static float Towards(const TCountData& counts, float v, float strength) {
    return counts.IsEmpty() ? v : v + (counts.WeightedMedian() - v) * strength;
  }

  TCountData y, cb, cr;
  TGaussWeight gauss;
  float luminance, chrominance;
};

// t(k / (1.2 m)) for k = -m..m with progressive, else 1; indexed by k + m.
std::vector<float> LineDistanceWeights(const TDenoiseRun& run) {
  const int m = run.halfSize;
  std::vector<float> weights(2 * m + 1, 1.0f);
  if (run.progressive)
    for (int k = -m; k <= m; ++k) weights[k + m] = TriangleWeight(float(k / (1.2 * m)));
  return weights;
}

// Denoises lines first..last-1 of n pixels each; pixelOf(line, i) is pixel i of a line. Each
// line is read into a buffer first, so every pixel sees its neighbours unchanged.
template <class PixelOf>
void DenoiseLineBand(const TDenoiseRun& run, int first, int last, int n, const std::vector<float>& distanceWeights,
                     PixelOf pixelOf, TSharedProgress& progress) {
  const int m = run.halfSize;
  TMedians medians(run);
  std::vector<TBinnedSample> line(n);
  // The luma weight is symmetric, so each pair is weighed once: pixel i with pixel
  // min(i + d, n - 1) at i * reach + d - 1, for the distances d = 1..reach a window spans.
  const int reach = std::min(m, n - 1);
  std::vector<float> pairWeights(std::size_t(n) * reach);
  auto lumaWeight = [&](int i, int j) {
    return i == j ? 1.0f : pairWeights[std::size_t(std::min(i, j)) * reach + std::abs(i - j) - 1];
  };
  for (int l = first; l < last; ++l) {
    for (int i = 0; i < n; ++i) line[i] = medians.Binned(PixelToYCbCr(pixelOf(l, i)));
    for (int i = 0; i < n; ++i)
      for (int d = 1; d <= reach; ++d)
        pairWeights[std::size_t(i) * reach + d - 1] =
            medians.LumaWeight(line[std::min(i + d, n - 1)].value.y - line[i].value.y);
    for (int i = 0; i < n; ++i) {
      const TYCbCr& centre = line[i].value;
      medians.Reset();
      for (int k = -m; k <= m; ++k) {
        if (k == 0) continue;
        const int j = std::clamp(i + k, 0, n - 1);
        medians.Add(centre, line[j], lumaWeight(i, j), distanceWeights[k + m]);
      }
      StoreYCbCr(pixelOf(l, i), medians.Towards(centre));
    }
    progress.Done();
  }
}

// Lines are independent: bands of them run on the worker threads.
template <class PixelOf>
void DenoiseLines(const TDenoiseRun& run, int count, int n, PixelOf pixelOf) {
  const std::vector<float> distanceWeights = LineDistanceWeights(run);
  TProgressStage stage(count);
  TSharedProgress progress(stage, count);
  ForEachBand(
      0, count, n,
      [&](int first, int last) { DenoiseLineBand(run, first, last, n, distanceWeights, pixelOf, progress); },
      progress);
}

bool MedianRun(int noiseSize, int details, bool hdrBins, bool progressive, float luminance, float chrominance,
               TDenoiseRun& run) {
  // Keeps the window arithmetic far from overflow; the dialog offers 1..4.
  if (noiseSize < 0 || noiseSize > 65535) return false;
  run.halfSize = 2 * noiseSize + 1;
  if (progressive) run.halfSize = int(std::lrint(1.5 * run.halfSize));
  run.bins = hdrBins ? 1000 : 255;
  run.rangeConstant = RangeConstant(details);
  run.progressive = progressive;
  run.luminance = luminance;
  run.chrominance = chrominance;
  return PrepareRun(run);
}

}  // namespace

void DenoiseFast(THdrImage& image, int noiseSize, int details, bool hdrBins, bool progressive, float luminance,
                 float chrominance, TRect rect) {
  TDenoiseRun run;
  if (!MedianRun(noiseSize, details, hdrBins, progressive, luminance, chrominance, run)) return;
  Progress().AddStages(1);
  DenoiseRows(image, run, rect);
  DenoiseColumns(image, run, rect);
}

void DenoiseFull(const THdrImage& copy, THdrImage& image, int noiseSize, int details, bool hdrBins,
                 bool progressive, float luminance, float chrominance, TRect rect) {
  TDenoiseRun run;
  if (MedianRun(noiseSize, details, hdrBins, progressive, luminance, chrominance, run))
    DenoiseSquare(copy, image, run, rect);
}

void DenoiseRows(THdrImage& image, const TDenoiseRun& run, TRect rect) {
  TDenoiseRun checked = run;
  if (!PrepareRun(checked) || !image.ClipToBounds(rect)) return;
  DenoiseLines(checked, rect.Height(), rect.Width(),
               [&](int l, int i) -> THdrPixel& { return image.Row(rect.top + l)[rect.left + i]; });
}

void DenoiseColumns(THdrImage& image, const TDenoiseRun& run, TRect rect) {
  TDenoiseRun checked = run;
  if (!PrepareRun(checked) || !image.ClipToBounds(rect)) return;
  DenoiseLines(checked, rect.Width(), rect.Height(),
               [&](int l, int i) -> THdrPixel& { return image.Row(rect.top + i)[rect.left + l]; });
}

void DenoiseSquare(const THdrImage& copy, THdrImage& image, const TDenoiseRun& run, TRect rect) {
  TDenoiseRun checked = run;
  if (!PrepareRun(checked) || !CopyFits(copy, image, rect)) return;
  const int m = checked.halfSize, reachX = std::min(m, rect.Width() - 1);
  const TDistanceWeights distanceWeights(checked, reachX, std::min(m, rect.Height() - 1));
  const TMedians bins(checked);
  const auto binned = [&](const THdrPixel& p) { return bins.Binned(PixelToYCbCr(p)); };
  struct TBand {
    TMedians medians;
    std::vector<float> lumaWeights;
  };
  const auto makeBand = [&] { return TBand{TMedians(checked), std::vector<float>(2 * reachX + 1)}; };
  ForEachSquareWindow(copy, image, rect, m, binned, makeBand,
                      [&](TBand& band, THdrPixel& pixel, int x, int y, const auto& window) {
    TMedians& medians = band.medians;
    std::vector<float>& lumaWeights = band.lumaWeights;
    const TYCbCr centre = PixelToYCbCr(pixel);
    medians.Reset();
    for (int wy = window.top; wy <= window.bottom; ++wy) {
      const TBinnedSample* sample = window.Row(wy);
      const float* distanceWeight = distanceWeights.Row(wy - y);
      // Weighed before any is counted, so that the exponentials overlap.
      for (int wx = window.left; wx <= window.right; ++wx)
        lumaWeights[wx - window.left] = medians.LumaWeight(sample[wx].value.y - centre.y);
      for (int wx = window.left; wx <= window.right; ++wx)
        if (wx != x || wy != y) medians.Add(centre, sample[wx], lumaWeights[wx - window.left], distanceWeight[wx - x]);
    }
    StoreYCbCr(pixel, medians.Towards(window.Row(y)[x].value));
  });
}
