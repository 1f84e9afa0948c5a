/*
 * Checks WalkLine and TWalkSteps. WalkLine steps from one point towards another in unit lengths
 * and calls a visitor with the point's kind (wpStart, wpBetween or wpEnd), a running int value and
 * the coordinates. The visitor's return value becomes the next call's value, starting from 0.
 * TWalkSteps counts the same steps and gives the range of step indices that lie near a rectangle.
 * Segments with non-finite ends or a length beyond MaxWalkLength give no visits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "process/LineWalk.h"

namespace {

struct TVisit {
  int kind;
  float x, y;
};

// Records each visit's kind and position, and returns the value unchanged so the walk sees a
// constant 0.
std::vector<TVisit> Walk(bool includeEnd, float x1, float y1, float x2, float y2) {
  std::vector<TVisit> visits;
  WalkLine(
      includeEnd,
      [&](int kind, int value, float x, float y) {
        visits.push_back({kind, x, y});
        return value;
      },
      x1, y1, x2, y2);
  return visits;
}

// The end point belongs to a segment only with includeEnd; a fractional length ends on a
// last, shorter step.
TEST(WalkLine, EndPointsAndFractionalLastStep) {
  // Without includeEnd, the walk stops one unit short of the end point and marks that point wpEnd:
  // length 3 gives 0, 1, 2, and length 2.5 gives 0, 1, 1.5. A length of 1 or less then leaves only
  // the start. A zero-length segment gives a lone start with includeEnd and nothing without it.
  // The 3-4-5 segment steps by (0.6, 0.8).
  const struct {
    bool includeEnd;
    float x1, y1, x2, y2;
    std::vector<TVisit> visits;
  } cases[] = {
      {false, 0, 0, 3, 0, {{wpStart, 0, 0}, {wpBetween, 1, 0}, {wpEnd, 2, 0}}},
      {true, 0, 0, 3, 0, {{wpStart, 0, 0}, {wpBetween, 1, 0}, {wpBetween, 2, 0}, {wpEnd, 3, 0}}},
      {false, 0, 0, 2.5f, 0, {{wpStart, 0, 0}, {wpBetween, 1, 0}, {wpEnd, 1.5f, 0}}},
      {true, 0, 0, 2.5f, 0, {{wpStart, 0, 0}, {wpBetween, 1, 0}, {wpBetween, 2, 0}, {wpEnd, 2.5f, 0}}},
      {false, 3, 0, 0, 0, {{wpStart, 3, 0}, {wpBetween, 2, 0}, {wpEnd, 1, 0}}},
      {true, 0, 4, 0, 1, {{wpStart, 0, 4}, {wpBetween, 0, 3}, {wpBetween, 0, 2}, {wpEnd, 0, 1}}},
      // Length 5 along a 3-4-5 triangle.
      {true, 1, 1, 4, 5, {{wpStart, 1, 1}, {wpBetween, 1.6f, 1.8f}, {wpBetween, 2.2f, 2.6f}, {wpBetween, 2.8f, 3.4f},
                          {wpBetween, 3.4f, 4.2f}, {wpEnd, 4, 5}}},
      {false, 0, 0, 1, 0, {{wpStart, 0, 0}}},
      {false, 0, 0, 0.5f, 0, {{wpStart, 0, 0}}},
      {true, 0, 0, 0.5f, 0, {{wpStart, 0, 0}, {wpEnd, 0.5f, 0}}},
      {true, 2, 2, 2, 2, {{wpStart, 2, 2}}},
      {false, 2, 2, 2, 2, {}},
  };
  for (const auto& c : cases) {
    const std::vector<TVisit> visits = Walk(c.includeEnd, c.x1, c.y1, c.x2, c.y2);
    ASSERT_EQ(visits.size(), c.visits.size()) << c.x1 << ", " << c.y1 << " - " << c.x2 << ", " << c.y2;
    for (std::size_t i = 0; i < visits.size(); ++i) {
      EXPECT_EQ(visits[i].kind, c.visits[i].kind) << "point " << i;
      EXPECT_FLOAT_EQ(visits[i].x, c.visits[i].x) << "point " << i;
      EXPECT_FLOAT_EQ(visits[i].y, c.visits[i].y) << "point " << i;
    }
  }
}

TEST(WalkLine, HandsEachReturnedValueToTheNextCall) {
  std::vector<int> values;
  WalkLine(
      true,
      [&](int, int value, float, float) {
        values.push_back(value);
        return value + 10;
      },
      0, 0, 2.5f, 0);
  // The visitor adds 10 on each call. Points 0, 1, 2 and 2.5 make four calls, and the first call
  // receives 0.
  EXPECT_EQ(values, (std::vector<int>{0, 10, 20, 30}));
}

// A range near an area holds every point of the walk within the margin of it, and little more.
TEST(WalkLine, RangeNearAnAreaHoldsThePointsNearIt) {
  const TRect area{100, 50, 110, 60};
  const struct {
    bool includeEnd;
    float x1, y1, x2, y2;
    int points;  // the most the range may hold
  } cases[] = {
      {true, -5000, 55, 9000.5f, 55, 40},  {false, 105, -7000, 105, 3000, 40}, {true, -900, -1000, 1100, 1000, 60},
      {true, 104.5f, 55, 106, 57, 4},      {false, 104, 55, 104, 55, 0},       {true, 0, 0, 50, 50, 0},
      {true, 3000, 55, 111.25f, 55, 40},   {false, 0, 0, 2.5f, 0, 0},
  };
  for (const auto& c : cases) {
    const TWalkSteps steps(c.includeEnd, c.x1, c.y1, c.x2, c.y2);
    // first and last are step indices. The limits in points let even segments thousands of units
    // long hold only about the area's width plus margins. A range with last below first holds no
    // points, which is what the cases with limit 0 expect.
    const TWalkRange range = steps.RangeNear(area, 2);
    EXPECT_LE(range.last - range.first + 1, c.points) << c.x1 << ", " << c.y1;
    int index = 0;
    WalkLine(
        c.includeEnd,
        [&](int, int, float x, float y) {
          // The area widened by the margin of 2 on each side: x from 98 to 112 and y from 48 to
          // 62.
          const bool near = x >= 98 && x <= 112 && y >= 48 && y <= 62;
          if (near) {
            EXPECT_TRUE(index >= range.first && index <= range.last) << index << " of " << c.x1 << ", " << c.y1;
          }
          ++index;
          return 0;
        },
        c.x1, c.y1, c.x2, c.y2);
    // Count must equal the number of visits WalkLine actually makes.
    EXPECT_EQ(index, steps.Count()) << c.x1 << ", " << c.y1;
  }
}

TEST(WalkLine, SegmentsThatCannotBeSteppedAreNotWalked) {
  const float nan = std::nanf(""), inf = INFINITY;
  EXPECT_TRUE(Walk(true, nan, 0, 5, 0).empty());
  EXPECT_TRUE(Walk(true, 0, 0, 5, nan).empty());
  EXPECT_TRUE(Walk(true, 0, 0, inf, 0).empty());
  // From -3e38 to 3e38 the length is 6e38, past the largest float, so the segment cannot be
  // stepped.
  EXPECT_TRUE(Walk(true, -3e38f, 0, 3e38f, 0).empty());
  EXPECT_TRUE(Walk(true, 0, 0, 2 * MaxWalkLength, 0).empty());
  // Length 1000 without the end point gives steps 0 to 999, which is 1000 visits.
  EXPECT_EQ(Walk(false, 0, 0, 0, 1000).size(), 1000u);
}

}  // namespace
