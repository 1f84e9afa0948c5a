/*
 * Builds the run parameters of the median denoise and carries out its square-window form.
 * MedianRun turns the dialog values into a TDenoiseRun. DenoiseFast hands that run to the row pass
 * and then the column pass, and DenoiseFull hands it to DenoiseSquare, which reads neighbours from
 * the copy. For each pixel, DenoiseSquare weighs the luma differences of its whole clipped window
 * at once, fills the three histograms of a per-band TMedians, and moves luma and chroma towards
 * their weighted medians.
 */
#include "process/Denoise.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "process/CountData.h"
#include "process/DenoiseWindow.h"
#include "process/Progress.h"

namespace {

// A neighbour as the histograms take it: its values and their bins.
struct TBinnedSample {
  // The unbinned values are kept for the chroma triangle weights and for the centre's own value
  // that moves.
  TYCbCr value;
  std::int16_t y, cb, cr;
};

// The histograms of luma and both chroma channels around one pixel.
class TMedians {
 public:
  // All three histograms share the bin count and the range constant, which is also K of the
  // Gaussian luma weight.
  explicit TMedians(const TDenoiseRun& run)
      : y(run.bins, run.rangeConstant), cb(run.bins, run.rangeConstant), cr(run.bins, run.rangeConstant),
        gauss(run.rangeConstant), luminance(run.luminance), chrominance(run.chrominance) {}

  TBinnedSample Binned(const TYCbCr& v) const {
    return {v, std::int16_t(y.BinOf(v.y)), std::int16_t(cb.BinOf(v.cb)), std::int16_t(cr.BinOf(v.cr))};
  }

  // The luma range weights of count differences, for callers to weigh many neighbours
  // before counting any.
  void LumaWeights(const float* differences, float* weights, int count) const {
    gauss.Weigh(differences, weights, count);
  }

  void Reset() {
    y.ResetCounts();
    cb.ResetCounts();
    cr.ResetCounts();
  }

  // Counts a neighbour of centre whose luma range weight is lumaWeight.
  void Add(const TYCbCr& centre, const TBinnedSample& sample, float lumaWeight, float distanceWeight) {
    // Luma arrives already weighed; chroma is weighed here by the triangle of its difference from
    // the centre, so a cb difference of 0.5 counts 0.25 before the distance weight.
    y.AddWeight(sample.y, lumaWeight * distanceWeight);
    cb.AddWeight(sample.cb, TriangleWeight(sample.value.cb - centre.cb) * distanceWeight);
    cr.AddWeight(sample.cr, TriangleWeight(sample.value.cr - centre.cr) * distanceWeight);
  }

  // own moved towards the medians by the strengths.
  TYCbCr Towards(const TYCbCr& own) const {
    return {Towards(y, own.y, luminance), Towards(cb, own.cb, chrominance), Towards(cr, own.cr, chrominance)};
  }

 private:
  // No counted neighbour (a 1 x 1 rectangle, or only NaN neighbours) keeps v. Otherwise v=0.2,
  // median 0.6 and strength 0.5 give 0.4.
  static float Towards(const TCountData& counts, float v, float strength) {
    return counts.IsEmpty() ? v : v + (counts.WeightedMedian() - v) * strength;
  }

  TCountData y, cb, cr;
  TGaussWeight gauss;
  float luminance, chrominance;
};

bool MedianRun(int noiseSize, int details, bool hdrBins, bool progressive, float luminance, float chrominance,
               TDenoiseRun& run) {
  // Keeps the window arithmetic far from overflow; the dialog offers 1..4.
  if (noiseSize < 0 || noiseSize > 65535) return false;
  // With progressive the window grows by half and lrint rounds ties to even: noiseSize 3 gives 7,
  // then 10.5 becomes 10.
  run.halfSize = 2 * noiseSize + 1;
  if (progressive) run.halfSize = int(std::lrint(1.5 * run.halfSize));
  run.bins = hdrBins ? 1000 : 255;
  run.rangeConstant = RangeConstant(details);
  run.progressive = progressive;
  run.luminance = luminance;
  run.chrominance = chrominance;
  // A noiseSize of 0 still gives m = 1; PrepareRun rejects the run only when both strengths end up
  // 0.
  return PrepareRun(run);
}

}  // namespace

void DenoiseFast(THdrImage& image, int noiseSize, int details, bool hdrBins, bool progressive, float luminance,
                 float chrominance, TRect rect) {
  TDenoiseRun run;
  if (!MedianRun(noiseSize, details, hdrBins, progressive, luminance, chrominance, run)) return;
  Progress().AddStages(1);
  DenoiseRows(image, run, rect);
  // The column pass reads what the row pass wrote, so each pixel is filtered along both directions
  // in turn.
  DenoiseColumns(image, run, rect);
}

void DenoiseFull(const THdrImage& copy, THdrImage& image, int noiseSize, int details, bool hdrBins,
                 bool progressive, float luminance, float chrominance, TRect rect) {
  TDenoiseRun run;
  if (MedianRun(noiseSize, details, hdrBins, progressive, luminance, chrominance, run))
    DenoiseSquare(copy, image, run, rect);
}

void DenoiseSquare(const THdrImage& copy, THdrImage& image, const TDenoiseRun& run, TRect rect) {
  TDenoiseRun checked = run;
  // The run is checked again because DenoiseSquare can be called directly; CopyFits also clips
  // rect.
  if (!PrepareRun(checked) || !CopyFits(copy, image, rect)) return;
  // The reach is cut to the rectangle: a rectangle 4 wide with m = 7 gives reachX 3. The distance
  // weights are still scaled by m.
  const int m = checked.halfSize, reachX = std::min(m, rect.Width() - 1);
  const TDistanceWeights distanceWeights(checked, reachX, std::min(m, rect.Height() - 1));
  // Used only for binning inside the row converter, so one const instance serves every band; each
  // band counts in its own TMedians.
  const TMedians bins(checked);
  const auto binned = [&](const THdrPixel& p) { return bins.Binned(PixelToYCbCr(p)); };
  struct TBand {
    TMedians medians;
    std::vector<float> differences, lumaWeights;  // of a window's neighbours, row by row
  };
  // Room for the largest clipped window, centre included.
  const std::size_t windowSize = std::size_t(2 * reachX + 1) * (2 * std::min(m, rect.Height() - 1) + 1);
  const auto makeBand = [&] {
    return TBand{TMedians(checked), std::vector<float>(windowSize), std::vector<float>(windowSize)};
  };
  ForEachSquareWindow(copy, image, rect, m, binned, makeBand,
                      [&](TBand& band, THdrPixel& pixel, int x, int y, const auto& window) {
    TMedians& medians = band.medians;
    const TYCbCr centre = PixelToYCbCr(pixel);
    // The whole window weighed before any is counted, two exponentials at a time.
    int count = 0;
    // Differences are gathered in the same row-major order as the counting loop below, so
    // lumaWeight can advance one step per window pixel.
    for (int wy = window.top; wy <= window.bottom; ++wy)
      for (int wx = window.left; wx <= window.right; ++wx)
        band.differences[count++] = window.Row(wy)[wx].value.y - centre.y;
    medians.LumaWeights(band.differences.data(), band.lumaWeights.data(), count);
    medians.Reset();
    const float* lumaWeight = band.lumaWeights.data();
    for (int wy = window.top; wy <= window.bottom; ++wy) {
      const TBinnedSample* sample = window.Row(wy);
      const float* distanceWeight = distanceWeights.Row(wy - y);
      // The pointer advances for the centre too, keeping step with the differences, although the
      // centre is never counted.
      for (int wx = window.left; wx <= window.right; ++wx, ++lumaWeight)
        if (wx != x || wy != y) medians.Add(centre, sample[wx], *lumaWeight, distanceWeight[wx - x]);
    }
    // StoreYCbCr writes only the colour channels, so the pixel's alpha stays.
    StoreYCbCr(pixel, medians.Towards(window.Row(y)[x].value));
  });
}
