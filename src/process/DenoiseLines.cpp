// The line passes of the fast median denoise. A window along a line holds a few pixels, so
// each channel keeps its window sorted by bin as it slides (TSortedWindow) instead of filling
// and clearing a histogram for every pixel.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "process/CountData.h"
#include "process/Denoise.h"
#include "process/DenoiseWeights.h"
#include "process/DenoiseWindow.h"
#include "process/SortedWindow.h"

namespace {

// Lines read and written together: a pixel of each is one stride apart in a column pass, so
// a group shares the cache lines it touches.
constexpr int GroupLines = 8;

// t(k / (1.2 m)) for k = -m..m with progressive, else 1; indexed by k + m.
std::vector<float> LineDistanceWeights(const TDenoiseRun& run) {
  const int m = run.halfSize;
  std::vector<float> weights(2 * m + 1, 1.0f);
  if (run.progressive)
    for (int k = -m; k <= m; ++k) weights[k + m] = TriangleWeight(float(k / (1.2 * m)));
  return weights;
}

// What every line of a run shares.
struct TLineRun {
  const TDenoiseRun& run;
  std::vector<float> distanceWeights;  // by offset + m
  TCountData binning;                  // for BinOf alone
  TGaussWeight gauss;
};

// One line with m copies of its end pixels beyond each end, so that every window lies inside:
// pixel i is at i + m. A window's pixels beyond the line's ends are those copies, in the order
// in which the unpadded window repeats the end pixel. Channels are held apart (0 luma, 1 and 2
// chroma) so that a window's weights are one pass each.
class TMedianLine {
 public:
  // Pairs more than n - 1 apart repeat an end pixel: no need to weigh them.
  TMedianLine(int n, int m)
      : n(n), m(m), reach(std::min(m, n - 1)), differences(std::size_t(n) * reach), pairWeights(differences.size()),
        weights(2 * m + 1) {
    for (auto& v : values) v.resize(n + 2 * m);
    for (auto& b : bins) b.resize(n + 2 * m);
  }

  void Set(int i, const TYCbCr& v) {
    values[0][i + m] = v.y;
    values[1][i + m] = v.cb;
    values[2][i + m] = v.cr;
  }

  // Pads, bins and weighs the pairs once the line's values are in.
  void Prepare(const TLineRun& line) {
    const int length = n + 2 * m;
    for (int c = 0; c < 3; ++c) {
      std::vector<float>& v = values[c];
      std::fill(v.begin(), v.begin() + m, v[m]);
      std::fill(v.end() - m, v.end(), v[m + n - 1]);
      for (int p = 0; p < length; ++p) bins[c][p] = std::int16_t(line.binning.BinOf(v[p]));
    }
    // Every pair of the line's own pixels at once, so that the exponentials run two by two
    // without a break; pairs reaching beyond the line weigh a difference of 0 and are never
    // asked for.
    const float* y = values[0].data() + m;
    for (int i = 0; i < n; ++i)
      for (int d = 1; d <= reach; ++d) differences[std::size_t(i) * reach + d - 1] = i + d < n ? y[i + d] - y[i] : 0;
    line.gauss.Weigh(differences.data(), pairWeights.data(), int(differences.size()));
  }

  // Each pixel moved towards its medians into out.
  void Denoise(const TLineRun& line, TYCbCr* out) {
    const float* distance = line.distanceWeights.data();  // by offset + m
    Channel(line, 0, line.run.luminance, out, [&](int q, float* w) {
      // A copy beyond an end weighs as the end pixel it repeats.
      const int i = q - m;
      for (int j = 0; j <= 2 * m; ++j) w[j] = PairWeight(i, std::clamp(i - m + j, 0, n - 1)) * distance[j];
    });
    for (int c : {1, 2})
      Channel(line, c, line.run.chrominance, out, [&](int q, float* w) {
        const float* v = values[c].data() + q - m;
        for (int j = 0; j <= 2 * m; ++j) w[j] = TriangleWeight(v[j] - v[m]) * distance[j];
      });
  }

 private:
  // The luma weight of pixels i and j of the line, weighed from the one on the left.
  float PairWeight(int i, int j) const {
    if (i == j) return 1;
    return pairWeights[std::size_t(std::min(i, j)) * reach + std::abs(i - j) - 1];
  }

  // weigh(q, w) fills w[0..2m] with the weights of pixel q's window, from q - m.
  template <class Weigh>
  void Channel(const TLineRun& line, int c, float strength, TYCbCr* out, Weigh weigh) {
    const std::int16_t* b = bins[c].data();
    window.Start(b, 0, 2 * m);
    for (int i = 0; i < n; ++i) {
      if (i > 0) window.Slide(b);
      const int q = i + m;
      weigh(q, weights.data());
      weights[m] = std::numeric_limits<float>::quiet_NaN();  // the centre is no neighbour
      const float own = values[c][q];
      int median;
      Component(out[i], c) = window.MedianBin(b, weights.data(), median)
                                 ? own + (float(double(median) / line.binning.Bins()) - own) * strength
                                 : own;
    }
  }

  static float& Component(TYCbCr& v, int c) { return c == 0 ? v.y : c == 1 ? v.cb : v.cr; }

  int n, m, reach;
  std::array<std::vector<float>, 3> values;
  std::array<std::vector<std::int16_t>, 3> bins;
  std::vector<float> differences;  // of the pairs, as pairWeights
  std::vector<float> pairWeights;  // of pixels i and i + d at i * reach + d - 1
  std::vector<float> weights;      // of the current window
  TSortedWindow window;
};

// Denoises lines first..last-1 of n pixels each; pixelOf(line, i) is pixel i of a line. Every
// line of a group is read before any is written, so each pixel sees its neighbours unchanged.
template <class PixelOf>
void DenoiseLineBand(const TLineRun& line, int first, int last, int n, PixelOf pixelOf, TSharedProgress& progress) {
  std::vector<TMedianLine> lines(GroupLines, TMedianLine(n, line.run.halfSize));
  std::vector<TYCbCr> out(std::size_t(GroupLines) * n);
  for (int group = first; group < last; group += GroupLines) {
    const int count = std::min(GroupLines, last - group);
    for (int i = 0; i < n; ++i)
      for (int l = 0; l < count; ++l) lines[l].Set(i, PixelToYCbCr(pixelOf(group + l, i)));
    for (int l = 0; l < count; ++l) {
      lines[l].Prepare(line);
      lines[l].Denoise(line, out.data() + std::size_t(l) * n);
    }
    for (int i = 0; i < n; ++i)
      for (int l = 0; l < count; ++l) StoreYCbCr(pixelOf(group + l, i), out[std::size_t(l) * n + i]);
    progress.Done(count);
  }
}

// Lines are independent: bands of them run on the worker threads.
template <class PixelOf>
void DenoiseLines(const TDenoiseRun& run, int count, int n, PixelOf pixelOf) {
  const TLineRun line{run, LineDistanceWeights(run), TCountData(run.bins, run.rangeConstant),
                      TGaussWeight(run.rangeConstant)};
  TProgressStage stage(count);
  TSharedProgress progress(stage, count);
  ForEachBand(
      0, count, n, [&](int first, int last) { DenoiseLineBand(line, first, last, n, pixelOf, progress); }, progress);
}

}  // namespace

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
