#pragma once
// Where a closed polygon crosses the integer rows, for the even-odd fills.
//
// An edge crosses every row after its start row up to its end row inclusive. At a local top or
// bottom lying on a row (the edge leaving it turns back vertically from the last edge that
// changed row) one more crossing is added at that vertex. So every row has an even number of
// crossings, consecutive pairs bound the inside, and a shape's top and bottom rows are inside.

#include <cstddef>
#include <span>
#include <vector>

struct TPointD {
  double x, y;
};

class TRowCrossings {
 public:
  // The polygon in row units (finite coordinates); only the rows firstRow..lastRow are asked.
  TRowCrossings(std::span<const TPointD> points, int firstRow, int lastRow);

  // The crossings of row, sorted; rows are asked in increasing order.
  std::span<const double> Row(int row);

 private:
  struct TEdge {
    TPointD start, end;
    int first, last;  // the rows it crosses
  };

  struct TActive {
    double x;
    std::size_t edge;
  };

  void AddEdges(std::span<const TPointD> points, int firstRow, int lastRow);
  // By x.
  void SortActive();

  std::vector<TEdge> edges;    // by first row
  std::vector<TPointD> turns;  // extra crossings, by row
  std::vector<TActive> active;  // the edges crossing the last row asked, by x
  std::vector<double> xs;
  std::size_t nextEdge = 0, nextTurn = 0;
};
