/*
 * Tone maps a rectangle of an HDR image, globally or against a local bilateral mean. Both entry
 * points clip the rectangle, shift negative values up and find the exposure factor. A switch on
 * the operator code then passes a concrete curve type to a generic lambda, so each mapping loop is
 * compiled per curve. Per-channel global mapping goes through row buffers and MapValues only for
 * curves meeting EstimatingCurve. The luminance and local forms always use buffers. The local form
 * takes one row of Gaussian weights, lets TBilateralMean supply each row's means and reports rows
 * through TSharedProgress.
 */
#include "process/ToneMap.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "process/BilateralMean.h"
#include "process/FilterMatrix.h"
#include "process/ParallelRows.h"
#include "process/Progress.h"
#include "process/RowWindow.h"
#include "process/SharedProgress.h"
#include "process/ToneCurves.h"
#include "image/Vec4.h"

float ExposureFactor(std::int8_t exposure) {
  if (exposure == 0) return 1;
  // Exposure 3 gives 2^1.5, about 2.83, and exposure -3 its reciprocal; abs works on the promoted
  // int, so -128 stays in range.
  const float power = Power(2, static_cast<float>(std::abs(exposure) * 0.5));
  return exposure > 0 ? power : 1 / power;
}

namespace {

// Neighbours further from the centre value are left out of the local mean.
constexpr float LocalRange = 0.3f;

// The smallest colour value of rect, as GetMinMax finds it, band by band.
float LowestValue(const THdrImage& image, const TRect& rect) {
  const int count = BandCount(rect.top, rect.bottom, rect.Width());
  // Each band writes only its own slot, so the threads need no lock.
  std::vector<float> lowest(std::size_t(count), 0.0f);
  ParallelFor(count, [&](int i) {
    float highest = 0;
    const TRect band{rect.left, BandTop(rect.top, rect.bottom, count, i), rect.right,
                     BandTop(rect.top, rect.bottom, count, i + 1)};
    image.GetMinMax(band, lowest[std::size_t(i)], highest);
  });
  return *std::min_element(lowest.begin(), lowest.end());
}

void ShiftNegatives(THdrImage& image, const TRect& rect) {
  const float lowest = LowestValue(image, rect);
  // A lowest value of 0 or more, or NaN, leaves the image as it is.
  if (!(lowest < 0)) return;
  // A lowest value of -0.2 adds 0.2 to every colour channel, so the smallest becomes 0; alpha is
  // not touched.
  ParallelRowSpans(image, rect, [shift = -lowest](THdrPixel* p, int n, int) {
    for (int x = 0; x < n; ++x) {
      p[x].b += shift;
      p[x].g += shift;
      p[x].r += shift;
    }
  });
}

float Mean3(const THdrPixel& p) { return (p.b + p.g + p.r) / 3; }

void ScaleColour(THdrPixel& p, float s) {
  // Scale 1.5 on (0.4, 0.6, 0.8) gives (0.6, 0.9, 1): only the channel passing 1 is clipped.
  p.b = LimitTo1(p.b * s);
  p.g = LimitTo1(p.g * s);
  p.r = LimitTo1(p.r * s);
}

template <class Visit>
void WithCurve(int toneOperator, Visit visit) {
  switch (toneOperator) {
    case toGamma: visit(TGammaCurve{}); break;
    case toReinhard: visit(TReinhardCurve{}); break;
    case toJimAndRichard: visit(TJimRichardCurve{}); break;
    default: visit(TLinearCurve{}); break;
  }
}

template <class Visit>
void WithLocalCurve(int toneOperator, Visit visit) {
  switch (toneOperator) {
    case toGamma: visit(TLocalGammaCurve{}); break;
    case toReinhard: visit(TLocalReinhardCurve{}); break;
    case toJimAndRichard: visit(TLocalJimRichardCurve{}); break;
    default: visit(TLocalLinearCurve{}); break;
  }
}

// Rows are mapped in three sweeps: gather the values, map them, put them back.

void GatherColour(const THdrPixel* p, int n, float k, float* values) {
  for (int x = 0; x < n; ++x) {
    // Values lie interleaved blue, green, red, so pixel 2 puts its channels at 6, 7 and 8.
    values[3 * x] = k * p[x].b;
    values[3 * x + 1] = k * p[x].g;
    values[3 * x + 2] = k * p[x].r;
  }
}

void PutColour(THdrPixel* p, int n, const float* values) {
  for (int x = 0; x < n; ++x) {
    p[x].b = values[3 * x];
    p[x].g = values[3 * x + 1];
    p[x].r = values[3 * x + 2];
  }
}

// Scales every pixel whose mean is not 0 by its mapped mean over its mean.
void PutLuminance(THdrPixel* p, int n, const float* means, const float* mapped) {
  for (int x = 0; x < n; ++x)
    if (means[x] != 0) ScaleColour(p[x], mapped[x] / means[x]);
}

template <class Curve>
void MapChannels(THdrImage& image, const TRect& rect, float k, const Curve& f) {
  // Curves meeting EstimatingCurve map a band's rows through one buffer of 3 * width floats, made
  // once per band and reused for each row.
  if constexpr (EstimatingCurve<Curve>) {
    ForEachBand(rect.top, rect.bottom, rect.Width(), [&](int top, int bottom) {
      std::vector<float> values(3 * std::size_t(rect.Width()));
      ForEachRowSpan(image, TRect{rect.left, top, rect.right, bottom}, [&](THdrPixel* p, int n, int) {
        GatherColour(p, n, k, values.data());
        MapValues(f, values.data(), 3 * n);
        PutColour(p, n, values.data());
      });
    });
  } else {
    // Cheap curves map in place: the extra sweeps would cost more than they save.
    ParallelRowSpans(image, rect, [&](THdrPixel* p, int n, int) {
      for (int x = 0; x < n; ++x) {
        p[x].b = f(k * p[x].b);
        p[x].g = f(k * p[x].g);
        p[x].r = f(k * p[x].r);
      }
    });
  }
}

template <class Curve>
void MapLuminance(THdrImage& image, const TRect& rect, float k, const Curve& f) {
  ForEachBand(rect.top, rect.bottom, rect.Width(), [&](int top, int bottom) {
    // means keeps the unscaled mean, so PutLuminance can divide by it after MapValues overwrites
    // mapped.
    std::vector<float> means(rect.Width()), mapped(rect.Width());
    ForEachRowSpan(image, TRect{rect.left, top, rect.right, bottom}, [&](THdrPixel* p, int n, int) {
      for (int x = 0; x < n; ++x) {
        means[x] = Mean3(p[x]);
        mapped[x] = k * means[x];
      }
      MapValues(f, mapped.data(), n);
      PutLuminance(p, n, means.data(), mapped.data());
    });
  });
}

// Calls mapRow(target, pixels, means) for each row of rect with its unprocessed pixels and
// their bilateral means, reporting progress; bands of rows run on the worker threads.
template <class MapRow>
void ForEachBilateralRow(THdrImage& image, const TRect& rect, std::span<const float> weights, bool luminance,
                         MapRow mapRow) {
  TProgressStage stage(rect.Height());
  // It is created on this thread, so only this thread reports; each finished row counts as one
  // piece.
  TSharedProgress progress(stage, rect.Height());
  ForEachWindowBand(
      rect.top, rect.bottom, rect.Width(),
      [&](int top, int bottom) {
        // Each band gets its own TBilateralMean over its rows top to bottom.
        return std::make_unique<TBilateralMean>(image, rect, weights, LocalRange, luminance, top, bottom);
      },
      [&](TBilateralMean& cross, int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
          const TVec4* means = cross.Means(y);
          mapRow(image.Row(y) + rect.left, cross.Row(), means);
          progress.Done();
        }
      },
      progress);
}

template <class Curve>
void MapLocalChannels(THdrImage& image, const TRect& rect, std::span<const float> weights, float k, const Curve& g) {
  const int n = rect.Width();
  ForEachBilateralRow(image, rect, weights, false, [&](THdrPixel* target, const THdrPixel* p, const TVec4* m) {
    std::vector<float> values(3 * std::size_t(n)), means(values.size());
    // These buffers are allocated for each row here, unlike the global form's per-band buffers.
    GatherColour(p, n, k, values.data());
    for (int x = 0; x < n; ++x)
      for (int c = 0; c < 3; ++c) means[3 * x + c] = k * m[x][c];
    MapValuePairs(g, values.data(), means.data(), 3 * n);
    PutColour(target, n, values.data());
  });
}

template <class Curve>
void MapLocalLuminance(THdrImage& image, const TRect& rect, std::span<const float> weights, float k, const Curve& g) {
  const int n = rect.Width();
  ForEachBilateralRow(image, rect, weights, true, [&](THdrPixel* target, const THdrPixel* p, const TVec4* m) {
    std::vector<float> lums(n), values(n), means(n);
    for (int x = 0; x < n; ++x) {
      lums[x] = Mean3(p[x]);
      values[x] = k * lums[x];
      // With luminance on, only the mean's first component is used.
      means[x] = k * m[x][0];
    }
    // Black pixels come out as 0 here and are left as they are.
    MapValuePairs(g, values.data(), means.data(), n);
    PutLuminance(target, n, lums.data(), values.data());
  });
}

}  // namespace

void ToneMapGlobal(THdrImage& image, int toneOperator, bool luminanceOnly, std::int8_t exposure, TRect rect) {
  if (!image.ClipToBounds(rect)) return;
  ShiftNegatives(image, rect);
  const float k = ExposureFactor(exposure);
  // The generic lambda is instantiated for each curve type WithCurve can pass.
  WithCurve(toneOperator, [&](const auto& f) {
    if (luminanceOnly) MapLuminance(image, rect, k, f);
    else MapChannels(image, rect, k, f);
  });
}

void ToneMapLocal(THdrImage& image, int toneOperator, bool luminanceOnly, std::int8_t exposure, TRect rect,
                  float radius) {
  // A NaN radius also fails this test and does nothing.
  if (!(radius > 0) || !image.ClipToBounds(rect)) return;
  ShiftNegatives(image, rect);
  const float k = ExposureFactor(exposure);
  const TFilterMatrix matrix = CreateGaussianMatrix(radius, 0, KernelExponent, 1);
  // Only the matrix's first row is taken, as one list of weights for TBilateralMean.
  std::vector<float> weights(matrix.Width());
  for (int i = 0; i < matrix.Width(); ++i) weights[i] = matrix.GetWeight(i, 0);
  WithLocalCurve(toneOperator, [&](const auto& g) {
    if (luminanceOnly) MapLocalLuminance(image, rect, weights, k, g);
    else MapLocalChannels(image, rect, weights, k, g);
  });
}
