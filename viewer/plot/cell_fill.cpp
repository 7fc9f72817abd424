#include "plot/cell_fill.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace cellfill {
namespace {

constexpr int kHalf16 = 1 << 15;  // half a pixel in 16.16 fixed point

// trunc(65536 · n / d), towards zero. The painter's fill divides the 26.6 lengths as doubles
// and truncates the 16.16 product, its outline divides them in integers: both give this.
// (When the exact quotient is an integer, n / d is a short binary fraction the double holds
// exactly; otherwise it lies at least 1/d from the next integer, far more than the double's
// rounding moves it.)
int Quotient16(int n, int d) { return n * 65536 / d; }

// A side of the cell from one corner to the next, with the painter's steps, which do not
// depend on the direction it is walked in.
struct CellSide {
  QPoint from;
  QPoint to;
  bool vertical;    // steeper than 45°: the outline steps it row by row
  int fillSlope;    // 16.16 change of x from row to row (0 for a horizontal side)
  int outlineStep;  // 16.16 change across per step along the longer axis
};

CellSide SideOf(QPoint from, QPoint to) {
  const int dx = to.x() - from.x(), dy = to.y() - from.y();
  CellSide side{from, to, std::abs(dx) < std::abs(dy), 0, 0};
  if (dy != 0) side.fillSlope = Quotient16(dx, dy);
  if (side.vertical)
    side.outlineStep = side.fillSlope;
  else if (dx != 0)
    side.outlineStep = Quotient16(dy, dx);
  return side;
}

void FillSpan(QRgb *row, int left, int right, QRgb colour) {
  QRgb *pixel = row + left;
  QRgb *const end = row + right;
#ifdef __SSE2__
  if (end - pixel >= 8) {
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    for (; end - pixel >= 4; pixel += 4) _mm_storeu_si128(reinterpret_cast<__m128i *>(pixel), four);
  }
#endif
  for (; pixel < end; ++pixel) *pixel = colour;
}

// A side as the fill steps it: rows top..bottom, crossing at x (16.16, half a pixel added) on
// row top, moving by slope a row.
struct FillEdge {
  int top;
  int bottom;
  int x;
  int slope;
};

// Rows are filled in bands of this many, with the crossings of every side of a band first.
constexpr int kBandRows = 64;

// The fill of a cell whose sides, walked round, go down once and up once (every convex cell
// and most others): each row is crossed once by a side going down and once by a side going up.
void FillMonotone(const Target &target, const FillEdge *edges, const bool *down, int count, int top,
                  int bottom, QRgb colour) {
  int downX[kBandRows], upX[kBandRows];
  for (int bandTop = top; bandTop <= bottom; bandTop += kBandRows) {
    const int bandBottom = std::min(bottom, bandTop + kBandRows - 1);
    for (int e = 0; e < count; ++e) {
      const FillEdge &edge = edges[e];
      const int first = std::max(edge.top, bandTop), last = std::min(edge.bottom, bandBottom);
      if (first > last) continue;  // x far beyond the side's ends could overflow
      int *crossings = down[e] ? downX : upX;
      int x = edge.x + (first - edge.top) * edge.slope;
      for (int y = first; y <= last; ++y, x += edge.slope) crossings[y - bandTop] = x >> 16;
    }
    QRgb *row = target.bits + target.stride * bandTop;
    for (int r = 0; r <= bandBottom - bandTop; ++r, row += target.stride) {
      const int a = downX[r], b = upX[r];
      if (a < b)
        FillSpan(row, a, b, colour);
      else if (b < a)
        FillSpan(row, b, a, colour);
    }
  }
}

// The fill of any other cell: a row may be crossed four times; the odd-even rule fills
// between the first and second crossing and the third and fourth.
void FillCrossed(const Target &target, const FillEdge *edges, int count, int top, int bottom,
                 QRgb colour) {
  int crossings[kBandRows][4];
  int crossingCount[kBandRows];
  for (int bandTop = top; bandTop <= bottom; bandTop += kBandRows) {
    const int bandBottom = std::min(bottom, bandTop + kBandRows - 1);
    std::fill(crossingCount, crossingCount + (bandBottom - bandTop + 1), 0);
    for (int e = 0; e < count; ++e) {
      const FillEdge &edge = edges[e];
      const int first = std::max(edge.top, bandTop), last = std::min(edge.bottom, bandBottom);
      if (first > last) continue;  // x far beyond the side's ends could overflow
      int x = edge.x + (first - edge.top) * edge.slope;
      for (int y = first; y <= last; ++y, x += edge.slope) {
        const int r = y - bandTop;
        crossings[r][crossingCount[r]++] = x >> 16;
      }
    }
    QRgb *row = target.bits + target.stride * bandTop;
    for (int r = 0; r <= bandBottom - bandTop; ++r, row += target.stride) {
      int *x = crossings[r];
      if (crossingCount[r] == 2) {
        if (x[0] < x[1])
          FillSpan(row, x[0], x[1], colour);
        else if (x[1] < x[0])
          FillSpan(row, x[1], x[0], colour);
      } else if (crossingCount[r] == 4) {
        std::sort(x, x + 4);
        if (x[0] < x[1]) FillSpan(row, x[0], x[1], colour);
        if (x[2] < x[3]) FillSpan(row, x[2], x[3], colour);
      }
    }
  }
}

void FillInside(const Target &target, const CellSide (&sides)[4], QRgb colour) {
  FillEdge edges[4];
  bool down[4];
  int count = 0;
  int top = INT_MAX, bottom = INT_MIN;
  for (const CellSide &side : sides) {
    if (side.from.y() == side.to.y()) continue;
    down[count] = side.from.y() < side.to.y();
    const QPoint &upper = down[count] ? side.from : side.to;
    FillEdge &edge = edges[count++];
    edge.top = upper.y();
    edge.bottom = (down[count - 1] ? side.to : side.from).y() - 1;
    edge.slope = side.fillSlope;
    // The first row's centre lies half a row below the upper end.
    edge.x = kHalf16 + upper.x() * 65536 + (edge.slope >> 1);
    top = std::min(top, edge.top);
    bottom = std::max(bottom, edge.bottom);
  }
  if (top > bottom) return;
  // Turns between going down and going up, round the cell.
  int turns = 0;
  for (int e = 0; e < count; ++e) turns += down[e] != down[(e + 1) % count];
  if (turns == 2)
    FillMonotone(target, edges, down, count, top, bottom, colour);
  else
    FillCrossed(target, edges, count, top, bottom, colour);
}

enum Direction { kNoDirection = 0, kDown = 1, kUp = 2, kRight = 4, kLeft = 8 };
constexpr int kVerticalMask = kDown | kUp;
constexpr int kHorizontalMask = kRight | kLeft;
enum Caps { kNoCaps = 0, kCapBegin = 1, kCapEnd = 2 };

struct Pixel {
  int x = INT_MIN;
  int y = INT_MIN;
};

inline Pixel PixelAt(bool vertical, int u, int v) {
  Pixel pixel;
  pixel.x = vertical ? v : u;
  pixel.y = vertical ? u : v;
  return pixel;
}

// A side in the frame of its longer axis: u along it, v across (26.6 fixed point), walked
// towards growing u.
struct Walk {
  int u1, v1, u2, v2;
  bool swapped;  // walked against the side's direction
};

template <bool kVertical>
inline Walk WalkOf(const CellSide &side) {
  const int x1 = side.from.x() * 64, y1 = side.from.y() * 64;
  const int x2 = side.to.x() * 64, y2 = side.to.y() * 64;
  Walk walk = kVertical ? Walk{y1, x1, y2, x2, false} : Walk{x1, y1, x2, y2, false};
  if (walk.u1 > walk.u2) {
    std::swap(walk.u1, walk.u2);
    std::swap(walk.v1, walk.v2);
    walk.swapped = true;
  }
  return walk;
}

// The outline, stepped side by side with the painter's joins.
class Outline {
 public:
  Outline(const Target &target, QRgb colour) : target_(target), colour_(colour) {}

  void draw(const QPoint (&corners)[4], const CellSide (&sides)[4]) {
    // The closing side's last pixel and direction decide the join of the first side.
    if (corners[3] == corners[0])
      closingSide(SideOf(corners[2], corners[0]));
    else
      closingSide(sides[3]);
    for (const CellSide &s : sides) side(s);
  }

 private:
  void plot(const Pixel &pixel) { target_.bits[target_.stride * pixel.y + pixel.x] = colour_; }
  void side(const CellSide &s) { s.vertical ? side<true>(s) : side<false>(s); }
  void closingSide(const CellSide &s) { s.vertical ? closingSide<true>(s) : closingSide<false>(s); }
  // Each side is stepped along its longer axis: rows for a steep side (kVertical), else columns.
  template <bool kVertical>
  void side(const CellSide &side);
  template <bool kVertical>
  void closingSide(const CellSide &side);

  const Target &target_;
  QRgb colour_;
  Pixel last_;
  int lastDirection_ = kNoDirection;
  bool lastAxisAligned_ = false;
};

template <bool kVertical>
void Outline::closingSide(const CellSide &side) {
  last_ = Pixel();
  const Walk s = WalkOf<kVertical>(side);
  if (!kVertical && s.u1 == s.u2) return;
  const int vinc = side.outlineStep;
  int v = s.v1 * 1024;
  const int u = (s.u1 + 32) >> 6;
  const int us = (s.u2 + 32) >> 6;
  if (u == us) return;
  v += ((u * 64) + (vinc > 0 ? 32 : 0) - s.u1) * vinc >> 6;
  if (s.swapped) {
    last_ = PixelAt(kVertical, u, v >> 16);
    lastDirection_ = kVertical ? kUp : kLeft;
  } else {
    last_ = PixelAt(kVertical, us - 1, (v + (us - u - 1) * vinc) >> 16);
    lastDirection_ = kVertical ? kDown : kRight;
  }
  lastAxisAligned_ = std::abs(vinc) < (1 << 14);
}

template <bool kVertical>
void Outline::side(const CellSide &side) {
  Walk s = WalkOf<kVertical>(side);
  if (!kVertical && s.u1 == s.u2) return;
  const bool swapped = s.swapped;
  const int direction = kVertical ? (swapped ? kUp : kDown) : (swapped ? kLeft : kRight);
  const int vinc = side.outlineStep;
  int v = s.v1 * 1024;
  // A side that turns straight back gets a cap of half a pixel where it turns.
  int caps = kNoCaps;
  if ((lastDirection_ ^ (kVertical ? kVerticalMask : kHorizontalMask)) == direction)
    caps = swapped ? kCapEnd : kCapBegin;
  if (caps & kCapBegin) {
    s.u1 -= 32;
    v -= vinc >> 1;
  }
  if (caps & kCapEnd) s.u2 += 32;
  int u = (s.u1 + 32) >> 6;
  int us = (s.u2 + 32) >> 6;
  if (u == us) return;
  v += ((u * 64) + (vinc > 0 ? 32 : 0) - s.u1) * vinc >> 6;

  Pixel first = PixelAt(kVertical, u, v >> 16);
  Pixel last = PixelAt(kVertical, us - 1, (v + (us - u - 1) * vinc) >> 16);
  if (swapped) std::swap(first, last);
  const bool axisAligned = std::abs(vinc) < (1 << 14);
  if (last_.x > INT_MIN) {
    const int dx = std::abs(last_.x - first.x), dy = std::abs(last_.y - first.y);
    if (dx == 0 && dy == 0) {
      // The corner pixel is drawn once.
      if (swapped) {
        --us;
      } else {
        ++u;
        v += vinc;
      }
    } else if (lastDirection_ != direction &&
               ((axisAligned && lastAxisAligned_ && dx != 0 && dy != 0) || dx > 1 || dy > 1)) {
      // A gap at the corner is closed with one more pixel.
      if (swapped) {
        ++us;
      } else {
        --u;
        v -= vinc;
      }
    } else if (lastDirection_ == direction && dx <= 1 && dy > 1) {
      v += vinc >> 1;
      last = swapped ? PixelAt(kVertical, u, v >> 16)
                     : PixelAt(kVertical, us - 1, (v + (us - u - 1) * vinc) >> 16);
    }
  }
  lastDirection_ = direction;
  lastAxisAligned_ = axisAligned;
  // At least one pixel, even where the corner pixel left out was the only one.
  do {
    plot(PixelAt(kVertical, u, v >> 16));
    v += vinc;
    ++u;
  } while (u < us);
  last_ = last;
}

}  // namespace

void Draw(const Target &target, const QPoint (&corners)[4], QRgb brush, QRgb pen) {
  const CellSide sides[4] = {SideOf(corners[0], corners[1]), SideOf(corners[1], corners[2]),
                             SideOf(corners[2], corners[3]), SideOf(corners[3], corners[0])};
  FillInside(target, sides, brush);
  Outline(target, pen).draw(corners, sides);
}

}  // namespace cellfill
