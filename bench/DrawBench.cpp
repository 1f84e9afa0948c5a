/*
 * Times the drawing engine on the benchmark picture: smooth and plain polygon fills, wide lines
 * with round and square ends, a filled and outlined ellipse, and a fill through a mask. Each case
 * is registered during static initialisation and run on a freshly restored copy through RunOnCopy.
 * Every case except the mask fill first points the engine at its image with SetDrawTarget. The
 * point lists and the mask are built on first use and kept for the rest of the run.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include "BenchImages.h"
#include "process/DrawEngine.h"
#include "process/MaskFill.h"
#include "process/Shapes.h"

namespace {

constexpr std::uint32_t Paint = 0xFF3366CC;

// 1000 spikes around the middle, reaching nearly to the image's edges.
const std::vector<TPointF>& Star() {
  static const std::vector<TPointF> points = [] {
    std::vector<TPointF> star;
    for (int i = 0; i < 2000; ++i) {
      // Even points lie at 0.98 of the half-size and odd ones at 0.55, so the 2000 points
      // alternate into 1000 spikes. For example, i = 0 gives (5930.2, 2000).
      const double angle = 2 * std::numbers::pi * i / 2000, reach = i % 2 ? 0.55 : 0.98;
      star.push_back({float(3000 + reach * 2990 * std::cos(angle)), float(2000 + reach * 1990 * std::sin(angle))});
    }
    return star;
  }();
  return points;
}

// 100 000 edges across a band 40 rows high, each crossing nearly every other one.
const std::vector<TPointF>& CrossingBand() {
  static const std::vector<TPointF> points = [] {
    std::vector<TPointF> band;
    for (int k = 0; k < 50000; ++k) {
      // The top point moves right and the bottom point moves left by the same 0.1176 per step.
      // Consecutive points therefore zigzag between rows 2000 and 2040, and the edges cross one
      // another. For example, k = 49999 gives x ≈ 5980 on top and x ≈ 100 below.
      band.push_back({float(100 + k * 0.1176), 2000});
      band.push_back({float(5980 - k * 0.1176), 2040});
    }
    return band;
  }();
  return points;
}

// A full-size mask rising from 0 at the left to 1 at the right.
const THdrAlpha& Ramp() {
  static const THdrAlpha* mask = [] {
    auto* ramp = new THdrAlpha(BenchWidth, BenchHeight);
    for (int y = 0; y < BenchHeight; ++y)
      for (int x = 0; x < BenchWidth; ++x) ramp->Row(y)[x] = float(x) / (BenchWidth - 1);
    return ramp;
  }();
  return *mask;
}

void WideLine(THdrImage& image, bool round) {
  SetDrawTarget(image, UnboundedRect);
  ApplyPen(lsSolid, 50, round);
  DrawLine(true, Paint, 1000, 1000, 1800, 1600);  // 1000 pixels long
}

void Ellipse(THdrImage& image) {
  SetDrawTarget(image, UnboundedRect);
  ApplyPen(lsSolid, 5, true);
  TShapeData shape;
  shape.kind = skEllipse;
  shape.penColor = 0xFF000000;
  shape.fillColor = Paint;
  shape.smooth = true;
  // The ellipse's box is inset by 100 pixels from each edge of the 6000 x 4000 picture.
  DrawShape(shape, {100, 100, 5899, 3899});
}

void Register(const char* name, void (*op)(THdrImage&)) {
  benchmark::RegisterBenchmark(name, [op](benchmark::State& state) { RunOnCopy(state, op); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

// The lambda runs once while this constant is initialised, so all seven cases exist before the
// benchmarks are run.
const int registered = [] {
  Register("BM_FillPolygonSmoothStar", [](THdrImage& i) {
    SetDrawTarget(i, UnboundedRect);
    FillPolygonSmooth(Star(), Paint);
  });
  Register("BM_FillPolygonStar", [](THdrImage& i) {
    SetDrawTarget(i, UnboundedRect);
    FillPolygon(Star(), Paint);
  });
  Register("BM_FillPolygonCrossingBand", [](THdrImage& i) {
    SetDrawTarget(i, UnboundedRect);
    FillPolygonSmooth(CrossingBand(), Paint);
  });
  Register("BM_WideLineRound50", [](THdrImage& i) { WideLine(i, true); });
  Register("BM_WideLineSquare50", [](THdrImage& i) { WideLine(i, false); });
  Register("BM_DrawShapeEllipse", Ellipse);
  Register("BM_FillThroughMask", [](THdrImage& i) { FillThroughMask(Ramp(), i, 0, 0, Paint); });
  return 0;
}();

}  // namespace
