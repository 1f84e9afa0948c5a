#include <algorithm>
#include <vector>

#include "process/Denoise.h"
#include "process/DenoiseWeights.h"
#include "process/DenoiseWindow.h"
#include "process/HdrConv.h"
#include "process/Progress.h"

namespace {

// A channel's weighted sum of neighbour values and the sum of their weights.
struct TWeightedSum {
  double sum = 0, weight = 0;

  // Zero and NaN weights add nothing.
  void Add(float w, float value) {
    if (!(w > 0)) return;
    sum += double(w) * value;
    weight += w;
  }

  // own moved towards the mean by strength, unless the weights are too thin to trust.
  float Towards(float own, float strength) const {
    return weight > 0.001 ? own + (float(sum / weight) - own) * strength : own;
  }
};

}  // namespace

void FineDenoise(const THdrImage& copy, THdrImage& image, int details, bool prefilter, bool progressive, bool full,
                 float luminance, float chrominance, TRect rect) {
  TDenoiseRun run;
  run.halfSize = progressive ? 10 : 7;
  run.rangeConstant = RangeConstant(details);
  run.progressive = progressive;
  run.luminance = luminance;
  run.chrominance = chrominance;
  if (!PrepareRun(run) || !CopyFits(copy, image, rect)) return;
  // The blur limits its centre to 1, its strongest centre weight.
  if (prefilter) GaussianBlurFast(image, rect, 1.5f * run.halfSize, 5);
  FineDenoiseMean(copy, image, run, full ? 1 : 3, rect);
}

void FineDenoiseMean(const THdrImage& copy, THdrImage& image, const TDenoiseRun& run, int step, TRect rect) {
  TDenoiseRun checked = run;
  if (step < 1 || !PrepareRun(checked) || !CopyFits(copy, image, rect)) return;
  const int m = checked.halfSize, reachX = std::min(m, rect.Width() - 1);
  const TDistanceWeights distanceWeights(checked, reachX, std::min(m, rect.Height() - 1));
  const TGaussWeight gauss(checked.rangeConstant);
  const auto converted = [](const THdrPixel& p) { return PixelToYCbCr(p); };
  struct TBand {
    std::vector<float> differences, lumaWeights;  // of a window's neighbours, row by row
  };
  const std::size_t windowSize = std::size_t(2 * reachX + 1) * (2 * std::min(m, rect.Height() - 1) + 1);
  const auto makeBand = [&] { return TBand{std::vector<float>(windowSize), std::vector<float>(windowSize)}; };
  ForEachSquareWindow(copy, image, rect, m, converted, makeBand,
                      [&](TBand& band, THdrPixel& pixel, int x, int y, const auto& window) {
    const TYCbCr centre = PixelToYCbCr(pixel);
    // The whole window weighed before any is summed, two exponentials at a time.
    int count = 0;
    for (int wy = window.top; wy <= window.bottom; wy += step)
      for (int wx = window.left; wx <= window.right; wx += step)
        band.differences[count++] = centre.y - window.Row(wy)[wx].y;
    gauss.Weigh(band.differences.data(), band.lumaWeights.data(), count);
    TWeightedSum sumY, sumCb, sumCr;
    const float* lumaWeight = band.lumaWeights.data();
    for (int wy = window.top; wy <= window.bottom; wy += step) {
      const TYCbCr* sample = window.Row(wy);
      const float* distanceWeight = distanceWeights.Row(wy - y);
      for (int wx = window.left; wx <= window.right; wx += step, ++lumaWeight) {
        if (wx == x && wy == y) continue;
        const TYCbCr& s = sample[wx];
        const float w = distanceWeight[wx - x];
        sumY.Add(*lumaWeight * w, s.y);
        sumCb.Add(TriangleWeight(centre.cb - s.cb) * w, s.cb);
        sumCr.Add(TriangleWeight(centre.cr - s.cr) * w, s.cr);
      }
    }
    const TYCbCr& own = window.Row(y)[x];
    StoreYCbCr(pixel, {sumY.Towards(own.y, checked.luminance), sumCb.Towards(own.cb, checked.chrominance),
                       sumCr.Towards(own.cr, checked.chrominance)});
  });
}
