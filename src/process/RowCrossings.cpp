#include "process/RowCrossings.h"

#include <algorithm>
#include <cmath>

namespace {

int Direction(const TPointD& from, const TPointD& to) { return to.y > from.y ? 1 : to.y < from.y ? -1 : 0; }

}  // namespace

TRowCrossings::TRowCrossings(std::span<const TPointD> points, int firstRow, int lastRow) {
  AddEdges(points, firstRow, lastRow);
  std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.first < b.first; });
  std::sort(turns.begin(), turns.end(), [](const TPointD& a, const TPointD& b) { return a.y < b.y; });
  active.reserve(edges.size());
  xs.reserve(edges.size() + turns.size());
}

void TRowCrossings::AddEdges(std::span<const TPointD> points, int firstRow, int lastRow) {
  const std::size_t n = points.size();
  // Rows limited to the asked range before they become integers.
  const auto row = [&](double y) { return int(std::clamp(y, firstRow - 1.0, lastRow + 1.0)); };
  int previous = 0;
  for (std::size_t i = n; i-- > 0 && previous == 0;) previous = Direction(points[(i + n - 1) % n], points[i]);
  for (std::size_t i = 0; i < n; ++i) {
    const TPointD& start = points[(i + n - 1) % n];
    const TPointD& end = points[i];
    const int direction = Direction(start, end);
    if (direction == 0) continue;
    if (direction != previous && start.y == std::floor(start.y) && start.y >= firstRow && start.y <= lastRow)
      turns.push_back(start);
    previous = direction;
    const int first = direction > 0 ? row(std::floor(start.y) + 1) : row(std::ceil(end.y));
    const int last = direction > 0 ? row(std::floor(end.y)) : row(std::ceil(start.y) - 1);
    if (first <= last && last >= firstRow && first <= lastRow) edges.push_back({start, end, first, last});
  }
}

std::span<const double> TRowCrossings::Row(int row) {
  std::erase_if(active, [&](const TActive& a) { return edges[a.edge].last < row; });
  for (; nextEdge < edges.size() && edges[nextEdge].first <= row; ++nextEdge)
    if (edges[nextEdge].last >= row) active.push_back({0, nextEdge});
  for (TActive& a : active) {
    const TEdge& e = edges[a.edge];
    a.x = e.end.x + (row - e.end.y) / (e.start.y - e.end.y) * (e.start.x - e.end.x);
  }
  SortActive();
  xs.clear();
  for (const TActive& a : active) xs.push_back(a.x);
  for (; nextTurn < turns.size() && turns[nextTurn].y <= row; ++nextTurn) {
    const double x = turns[nextTurn].x;
    if (turns[nextTurn].y == row) xs.insert(std::upper_bound(xs.begin(), xs.end(), x), x);
  }
  return xs;
}

// Crossings move little from one row to the next, so the order kept from the last row is nearly
// right and an insertion sort costs about one pass. Edges that cross each other in numbers would
// make it quadratic: past a few moves per edge a full sort takes over.
void TRowCrossings::SortActive() {
  const std::size_t budget = 4 * active.size();
  std::size_t moves = 0;
  for (std::size_t i = 1; i < active.size(); ++i) {
    const TActive a = active[i];
    std::size_t j = i;
    for (; j > 0 && active[j - 1].x > a.x; --j) active[j] = active[j - 1];
    active[j] = a;
    moves += i - j;
    if (moves > budget) {
      std::sort(active.begin(), active.end(), [](const TActive& l, const TActive& r) { return l.x < r.x; });
      return;
    }
  }
}
