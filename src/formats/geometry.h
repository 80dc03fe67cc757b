// Points and rectangles of screen pixels, for every layer that draws or
// hit-tests.
#pragma once
#include <algorithm>

namespace kvz {

struct Point {
  int x = 0, y = 0;
};

// A rectangle given by two corners, both included: it covers x1..x2 and
// y1..y2, so a one-pixel rectangle has x1 == x2. Empty while x1 > x2 or
// y1 > y2; the default one is empty.
struct Rect {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;

  constexpr bool empty() const { return x1 > x2 || y1 > y2; }
  // Inside, the edges excluded.
  constexpr bool strictlyContains(Point p) const { return x1 < p.x && p.x < x2 && y1 < p.y && p.y < y2; }
  // Shrunk by by pixels on every side (grown for a negative by).
  constexpr Rect inset(int by) const { return {x1 + by, y1 + by, x2 - by, y2 - by}; }
};

// The rectangle with these two corners, given in either order.
constexpr Rect spanning(Point a, Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The pixels in both; empty when they do not meet.
constexpr Rect intersection(const Rect& a, const Rect& b) {
  return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// The smallest rectangle holding both; an empty one adds nothing.
constexpr Rect unite(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

}  // namespace kvz
