#include <cmath>
#include <numbers>
#include <string>

#include "BenchImages.h"
#include "script/VectorScript.h"

namespace {

constexpr int PolygonPoints = 250000;

// One «polygon=» line of a wavy ring of integer points around the middle of the picture.
const std::string& RingStatement() {
  static const std::string line = [] {
    std::string text = "polygon = ";
    for (int i = 0; i < PolygonPoints; ++i) {
      const double angle = 2 * std::numbers::pi * i / PolygonPoints;
      const double reach = 1800 + 150 * std::sin(angle * 400);
      if (i > 0) text += ", ";
      text += std::to_string(std::lrint(3000 + reach * std::cos(angle))) + "," +
              std::to_string(std::lrint(2000 + reach * std::sin(angle)));
    }
    return text;
  }();
  return line;
}

// The line read as a statement, then (argument 1) filled and outlined with a 3-pixel pen; with
// argument 0 the path has no target, so only the reading is timed.
void BM_VectorPolygonStatement(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  const std::vector<std::string> lines = {"fill.color=80cc6633", "pen.width=3", RingStatement()};
  RunOnCopy(state, [&](THdrImage& image) {
    TVectorialPath path;
    path.AutoDraw = true;
    path.Target = draw ? &image : nullptr;
    std::string failure;
    for (const std::string& statement : VectorStatements(lines)) ExecuteVectorStatement(path, statement, failure);
    benchmark::DoNotOptimize(path.Nodes.data());
  });
  state.counters["points"] = PolygonPoints;
}
BENCHMARK(BM_VectorPolygonStatement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
