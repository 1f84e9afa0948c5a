#include "process/Denoise.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "process/CountData.h"
#include "process/DenoiseWindow.h"
#include "process/Progress.h"

namespace {

// The histograms of luma and both chroma channels around one pixel.
class TMedians {
 public:
  explicit TMedians(const TDenoiseRun& run)
      : y(run.bins, run.rangeConstant), cb(run.bins, run.rangeConstant), cr(run.bins, run.rangeConstant),
        luminance(run.luminance), chrominance(run.chrominance) {}

  void Reset() {
    y.ResetCounts();
    cb.ResetCounts();
    cr.ResetCounts();
  }

  void Add(const TYCbCr& centre, const TYCbCr& sample, float distance) {
    y.AddCount(true, sample.y, sample.y - centre.y, distance);
    cb.AddCount(false, sample.cb, sample.cb - centre.cb, distance);
    cr.AddCount(false, sample.cr, sample.cr - centre.cr, distance);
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
  float luminance, chrominance;
};

// k / (1.2 m) for k = -m..m with progressive, else 0; indexed by k + m.
std::vector<float> LineDistances(const TDenoiseRun& run) {
  const int m = run.halfSize;
  std::vector<float> distances(2 * m + 1, 0.0f);
  if (run.progressive)
    for (int k = -m; k <= m; ++k) distances[k + m] = float(k / (1.2 * m));
  return distances;
}

// Denoises count lines of n pixels each; pixelOf(line, i) is pixel i of a line. Each line
// is read into a buffer first, so every pixel sees its neighbours unchanged.
template <class PixelOf>
void DenoiseLines(const TDenoiseRun& run, int count, int n, PixelOf pixelOf) {
  const int m = run.halfSize;
  const std::vector<float> distances = LineDistances(run);
  TMedians medians(run);
  std::vector<TYCbCr> line(n);
  TProgressStage stage(count);
  for (int l = 0; l < count; ++l) {
    stage.Step(l);
    for (int i = 0; i < n; ++i) line[i] = PixelToYCbCr(pixelOf(l, i));
    for (int i = 0; i < n; ++i) {
      medians.Reset();
      for (int k = -m; k <= m; ++k)
        if (k != 0) medians.Add(line[i], line[std::clamp(i + k, 0, n - 1)], distances[k + m]);
      StoreYCbCr(pixelOf(l, i), medians.Towards(line[i]));
    }
  }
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
  const int m = checked.halfSize, width = rect.Width(), height = rect.Height();
  const int reachX = std::min(m, width - 1), reachY = std::min(m, height - 1);
  const TWindowDistances distances(checked, reachX, reachY);
  TYCbCrRows samples(copy, std::min(2 * reachY + 1, height));
  TMedians medians(checked);
  TProgressStage stage(height);
  for (int y = 0; y < height; ++y) {
    stage.Step(y);
    THdrPixel* row = image.Row(rect.top + y) + rect.left;
    const int top = std::max(y - m, 0), bottom = std::min(y + m, height - 1);
    for (int x = 0; x < width; ++x) {
      const TYCbCr centre = PixelToYCbCr(row[x]);
      const int left = std::max(x - m, 0), right = std::min(x + m, width - 1);
      medians.Reset();
      for (int wy = top; wy <= bottom; ++wy) {
        const TYCbCr* sample = samples.Row(wy);
        const float* distance = distances.Row(wy - y);
        for (int wx = left; wx <= right; ++wx)
          if (wx != x || wy != y) medians.Add(centre, sample[wx], distance[wx - x]);
      }
      StoreYCbCr(row[x], medians.Towards(samples.Row(y)[x]));
    }
  }
}
