#pragma once
// One streamline traced through a seed, downstream and upstream, in the grid's index space
// (stream_field.h) with an adaptive Runge–Kutta scheme of order 5 with an embedded order 4
// error estimate (Dormand and Prince), the error held in fractions of a cell. A line runs on
// along the flow's direction, its length counted in grid units, until it
//   - reaches the grid's boundary (it ends on the boundary line),
//   - comes to a stagnation point (the speed falls below a set value),
//   - has run its longest length from the seed,
//   - closes on itself (downstream only: it comes round to its seed, heading the same way),
//   - is stopped by the caller's guard (evenly spaced lines keep their distance), or
//   - enters a cell folded or collapsed to a line, or its step shrinks to nothing.
// Distances that depend on the picture (the longest step, the closing distance, the length
// along the line handed to the guard) are measured in pixels of the picture through the
// mapping's scales, so that lines look alike at every size and aspect ratio.
#include <cstdint>
#include <limits>
#include <vector>

#include "plot/stream_field.h"

// Why a line ends at one of its ends.
enum class LineEnd : std::uint8_t {
  Boundary,    // on the grid's boundary
  Stagnation,  // where the speed falls below the stagnation speed
  MaxLength,   // at the longest length from the seed
  Closed,      // back at its seed, heading the same way
  Guarded,     // stopped by the guard
  Singular,    // at a cell whose Jacobian cannot be inverted
  StepLimit,   // the step shrank to nothing, or the line took its most steps
};

// Pixels per grid unit in x and in y: the scales of the picture's mapping.
struct PixelScale {
  double x = 1;
  double y = 1;
};

struct TraceSettings {
  PixelScale scale;
  double maxLength = std::numeric_limits<double>::infinity();  // grid units each way
  double maxStepPixels = 3;    // the longest step, in pixels: a polyline smooth to the eye
  double stagnationSpeed = 0;  // the line ends where the speed is below this
  double closeDistance = 0;    // pixels: a line back this close to its seed is closed there
};

// A point of a traced line.
struct TraceVertex {
  IndexPoint index;  // wrapped into a periodic direction's range
  GridPoint at;
  double speed;
  double arc;  // pixels along the line from the seed, negative upstream of it
};

// Decides, vertex by vertex, whether a line may go on: the seed first, then the downstream
// vertices in order, then the upstream ones.
class TraceGuard {
 public:
  virtual ~TraceGuard() = default;
  virtual bool allows(const TraceVertex &vertex, bool downstream) = 0;
};

struct TracedLine {
  std::vector<TraceVertex> vertices;  // in the direction of the flow
  std::size_t seed = 0;               // the seed's place in vertices
  LineEnd upstreamEnd = LineEnd::Boundary;
  LineEnd downstreamEnd = LineEnd::Boundary;
  bool closed() const { return downstreamEnd == LineEnd::Closed; }
};

// The streamline through `seed`. False (line empty) when the seed lies outside the grid, in a
// cell that cannot be inverted, where the speed is below the stagnation speed, or where the
// guard refuses it.
bool TraceStreamline(const StreamField &field, IndexPoint seed, const TraceSettings &settings,
                     TraceGuard *guard, TracedLine &line);

// The most steps a line takes each way, so that no field, however it twists, can keep a
// drawing busy.
constexpr int kMaxTraceSteps = 200000;
