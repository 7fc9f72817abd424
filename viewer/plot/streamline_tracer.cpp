#include "plot/streamline_tracer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The error allowed in one step, in cells of the index space.
constexpr double kIndexTolerance = 1e-4;
// A step of fewer cells than this makes no progress worth drawing.
constexpr double kMinIndexStep = 1e-7;
// A line this many cells from the boundary, heading out, steps onto it and ends.
constexpr double kBoundarySnap = 1e-3;
// Steps are short where cells are small; a vertex is kept only every this many pixels along
// the line, enough for a polyline that looks smooth and for the guard's distances.
constexpr double kVertexPixels = 1;
// The step grows or shrinks at most by these factors after one step.
constexpr double kMaxGrowth = 5;
constexpr double kMaxShrink = 0.2;
constexpr double kSafety = 0.9;

// How much the step may change after one with `error`: the fourth root of the tolerance over
// the error (the estimate is of fourth order), by two square roots, which cost a drawing far
// less than a general power.
double stepFactor(double error) { return std::sqrt(std::sqrt(kIndexTolerance / error)); }

// The tableau of the Dormand–Prince pair: stages at 1/5, 3/10, 4/5, 8/9, 1 and 1; the fifth
// order solution is also the seventh stage's point, whose slope begins the next step.
constexpr double a21 = 1.0 / 5;
constexpr double a31 = 3.0 / 40, a32 = 9.0 / 40;
constexpr double a41 = 44.0 / 45, a42 = -56.0 / 15, a43 = 32.0 / 9;
constexpr double a51 = 19372.0 / 6561, a52 = -25360.0 / 2187, a53 = 64448.0 / 6561,
                 a54 = -212.0 / 729;
constexpr double a61 = 9017.0 / 3168, a62 = -355.0 / 33, a63 = 46732.0 / 5247, a64 = 49.0 / 176,
                 a65 = -5103.0 / 18656;
constexpr double b1 = 35.0 / 384, b3 = 500.0 / 1113, b4 = 125.0 / 192, b5 = -2187.0 / 6784,
                 b6 = 11.0 / 84;
// The fifth order weights less the fourth order ones: the error estimate.
constexpr double e1 = 71.0 / 57600, e3 = -71.0 / 16695, e4 = 71.0 / 1920, e5 = -17253.0 / 339200,
                 e6 = 22.0 / 525, e7 = -1.0 / 40;

// The rate of change of (ξ, η) per grid unit along the line, in the pass's direction.
struct Slope {
  double xi, eta;
};

Slope slopeOf(const FieldSample &f, double sign) { return {sign * f.dxi, sign * f.deta}; }

// Cells crossed per grid unit at that slope.
double cellRate(Slope k) { return std::max(std::fabs(k.xi), std::fabs(k.eta)); }

enum class StepOutcome { Done, Outside, Singular };

struct StepResult {
  StepOutcome outcome = StepOutcome::Done;
  IndexPoint end{0, 0};  // not wrapped: continuous with the step's start
  double error = 0;      // cells
  FieldSample endSample{};
};

// One Dormand–Prince step of length h from p, whose slope is k1.
StepResult dormandPrinceStep(const StreamField &field, IndexPoint p, Slope k1, double h,
                             double sign) {
  StepResult result;
  FieldSample f{};
  const auto stage = [&](double sxi, double seta, Slope &k) {
    const IndexPoint q{p.xi + h * sxi, p.eta + h * seta};
    if (!field.sample(q, f)) {
      result.outcome = field.contains(field.wrap(q)) ? StepOutcome::Singular : StepOutcome::Outside;
      return false;
    }
    k = slopeOf(f, sign);
    return true;
  };
  Slope k2{}, k3{}, k4{}, k5{}, k6{}, k7{};
  if (!stage(a21 * k1.xi, a21 * k1.eta, k2)) return result;
  if (!stage(a31 * k1.xi + a32 * k2.xi, a31 * k1.eta + a32 * k2.eta, k3)) return result;
  if (!stage(a41 * k1.xi + a42 * k2.xi + a43 * k3.xi, a41 * k1.eta + a42 * k2.eta + a43 * k3.eta,
             k4))
    return result;
  if (!stage(a51 * k1.xi + a52 * k2.xi + a53 * k3.xi + a54 * k4.xi,
             a51 * k1.eta + a52 * k2.eta + a53 * k3.eta + a54 * k4.eta, k5))
    return result;
  if (!stage(a61 * k1.xi + a62 * k2.xi + a63 * k3.xi + a64 * k4.xi + a65 * k5.xi,
             a61 * k1.eta + a62 * k2.eta + a63 * k3.eta + a64 * k4.eta + a65 * k5.eta, k6))
    return result;
  const double sxi = b1 * k1.xi + b3 * k3.xi + b4 * k4.xi + b5 * k5.xi + b6 * k6.xi;
  const double seta = b1 * k1.eta + b3 * k3.eta + b4 * k4.eta + b5 * k5.eta + b6 * k6.eta;
  if (!stage(sxi, seta, k7)) return result;
  result.end = {p.xi + h * sxi, p.eta + h * seta};
  result.endSample = f;
  const double exi = e1 * k1.xi + e3 * k3.xi + e4 * k4.xi + e5 * k5.xi + e6 * k6.xi + e7 * k7.xi;
  const double eeta =
      e1 * k1.eta + e3 * k3.eta + e4 * k4.eta + e5 * k5.eta + e6 * k6.eta + e7 * k7.eta;
  result.error = h * std::max(std::fabs(exi), std::fabs(eeta));
  return result;
}

// The grid length from p along slope k to the grid's boundary; infinite when k does not head
// out of the grid (a periodic direction has no boundary).
double lengthToBoundary(const StreamField &field, IndexPoint p, Slope k) {
  double length = std::numeric_limits<double>::infinity();
  const auto towards = [&length](double v, double rate, int nodes) {
    if (rate < 0) length = std::min(length, -v / rate);
    if (rate > 0) length = std::min(length, (nodes - 1 - v) / rate);
  };
  if (!field.periodicI()) towards(p.xi, k.xi, field.nodesI());
  if (!field.periodicJ()) towards(p.eta, k.eta, field.nodesJ());
  return std::max(length, 0.0);
}

// The grid length from p along slope k to the next side of p's cell. The field is smooth
// within a cell but its index-space direction jumps from one cell to the next, where the
// Jacobian changes: a step that ends on the side instead of reaching across it keeps the
// jump out of the step, whose error estimate assumes a smooth field. A point this close to
// a side counts as on it, and the side after it is taken: a step that ended a hundredth of a
// cell short of a side reaches across it instead of taking a step of that hundredth.
constexpr double kOnSide = 0.01;
double lengthToCellSide(IndexPoint p, Slope k) {
  double length = std::numeric_limits<double>::infinity();
  const auto towards = [&length](double v, double rate) {
    if (rate > 0) length = std::min(length, (std::floor(v + kOnSide) + 1 - v) / rate);
    if (rate < 0) length = std::min(length, (std::ceil(v - kOnSide) - 1 - v) / rate);
  };
  towards(p.xi, k.xi);
  towards(p.eta, k.eta);
  return length;
}

// p moved into the grid's index range against rounding.
IndexPoint clampInto(const StreamField &field, IndexPoint p) {
  if (!field.periodicI()) p.xi = std::clamp(p.xi, 0.0, field.nodesI() - 1.0);
  if (!field.periodicJ()) p.eta = std::clamp(p.eta, 0.0, field.nodesJ() - 1.0);
  return field.wrap(p);
}

struct PixelPoint {
  double x, y;
};

// One direction of a line from its seed: downstream (sign +1) or upstream (−1).
class Pass {
 public:
  Pass(const StreamField &field, const TraceSettings &settings, TraceGuard *guard, double sign)
      : field_(field), settings_(settings), guard_(guard), sign_(sign) {
    maxStep_ = settings.maxStepPixels / std::max(settings.scale.x, settings.scale.y);
  }

  // Appends the pass's vertices after the seed to `out`; returns why the pass ended.
  LineEnd run(const TraceVertex &seed, const FieldSample &seedSample,
              std::vector<TraceVertex> &out);

 private:
  PixelPoint pixel(GridPoint at) const {
    return {at.x * settings_.scale.x, at.y * settings_.scale.y};
  }
  double pixelDistance(GridPoint a, GridPoint b) const {
    const PixelPoint pa = pixel(a), pb = pixel(b);
    return PlaneLength(pb.x - pa.x, pb.y - pa.y);
  }
  // Whether the step from the current point to `next` comes round to the seed: it crosses
  // the seed's normal, heading the way the seed heads, within the closing distance. Then
  // `closing` is the vertex where it crosses.
  bool closesAt(const StepResult &next, double stepArc, TraceVertex &closing) const;
  // The point the pass has reached.
  TraceVertex current() const { return {point_, sample_.at, sample_.speed, sign_ * arc_}; }
  // Appends `vertex` if the guard allows it.
  bool emit(const TraceVertex &vertex, std::vector<TraceVertex> &out) {
    if (guard_ && !guard_->allows(vertex, sign_ > 0)) return false;
    out.push_back(vertex);
    emittedArc_ = std::fabs(vertex.arc);
    return true;
  }
  // Ends the pass with `end`, the point reached appended unless it already is.
  LineEnd finish(LineEnd end, std::vector<TraceVertex> &out) {
    if (arc_ > emittedArc_ && !emit(current(), out)) return LineEnd::Guarded;
    return end;
  }
  // The vertex on the boundary where the line, heading out along k from the current point,
  // leaves the grid; false when it is not within reach.
  bool boundaryVertex(Slope k, TraceVertex &vertex) const;

  const StreamField &field_;
  const TraceSettings &settings_;
  TraceGuard *guard_;
  double sign_;
  double maxStep_ = 0;
  // The current point of the pass.
  IndexPoint point_{0, 0};
  FieldSample sample_{};
  double arc_ = 0;         // pixels from the seed
  double emittedArc_ = 0;  // pixels from the seed to the last vertex appended
  // The seed and its heading on the picture, for the closing test.
  PixelPoint seedPixel_{0, 0};
  PixelPoint seedHeading_{0, 0};
};

bool Pass::closesAt(const StepResult &next, double stepArc, TraceVertex &closing) const {
  const PixelPoint from = pixel(sample_.at), to = pixel(next.endSample.at);
  const auto along = [this](PixelPoint p) {
    return (p.x - seedPixel_.x) * seedHeading_.x + (p.y - seedPixel_.y) * seedHeading_.y;
  };
  const double before = along(from), after = along(to);
  if (!(before < 0 && after >= 0)) return false;
  const double fraction = before / (before - after);
  const PixelPoint crossing{from.x + fraction * (to.x - from.x),
                            from.y + fraction * (to.y - from.y)};
  if (PlaneLength(crossing.x - seedPixel_.x, crossing.y - seedPixel_.y) > settings_.closeDistance)
    return false;
  const IndexPoint at = field_.wrap({point_.xi + fraction * (next.end.xi - point_.xi),
                                     point_.eta + fraction * (next.end.eta - point_.eta)});
  FieldSample f{};
  if (!field_.sample(at, f)) f = next.endSample;
  closing = {at, f.at, f.speed, sign_ * (arc_ + fraction * stepArc)};
  return true;
}

bool Pass::boundaryVertex(Slope k, TraceVertex &vertex) const {
  const double length = lengthToBoundary(field_, point_, k);
  if (!(length * cellRate(k) <= kBoundarySnap)) return false;
  const IndexPoint at = clampInto(field_, {point_.xi + length * k.xi, point_.eta + length * k.eta});
  FieldSample f{};
  if (!field_.sample(at, f)) return false;
  vertex = {at, f.at, f.speed, sign_ * (arc_ + pixelDistance(sample_.at, f.at))};
  return true;
}

LineEnd Pass::run(const TraceVertex &seed, const FieldSample &seedSample,
                  std::vector<TraceVertex> &out) {
  point_ = seed.index;
  sample_ = seedSample;
  arc_ = 0;
  emittedArc_ = 0;
  seedPixel_ = pixel(seed.at);
  const double hx = sign_ * seedSample.vx * settings_.scale.x;
  const double hy = sign_ * seedSample.vy * settings_.scale.y;
  const double heading = PlaneLength(hx, hy);
  seedHeading_ = {hx / heading, hy / heading};

  const bool downstream = sign_ > 0;
  double length = 0;  // grid units from the seed
  // A first step of a tenth of a cell; the error control finds the step from there.
  double h = std::min(maxStep_, 0.1 / cellRate(slopeOf(seedSample, sign_)));
  LineEnd lastFailure = LineEnd::StepLimit;
  for (int step = 0; step < kMaxTraceSteps; ++step) {
    if (length >= settings_.maxLength) return finish(LineEnd::MaxLength, out);
    const Slope k1 = slopeOf(sample_, sign_);
    const double rate = cellRate(k1);
    // No step reaches across a side of its cell, so that none steps over a cell either.
    h = std::min({h, maxStep_, settings_.maxLength - length, lengthToCellSide(point_, k1)});
    if (!(h * rate >= kMinIndexStep)) return finish(lastFailure, out);

    const StepResult next = dormandPrinceStep(field_, point_, k1, h, sign_);
    if (next.outcome == StepOutcome::Outside) {
      TraceVertex onBoundary{};
      if (boundaryVertex(k1, onBoundary))
        return emit(onBoundary, out) ? LineEnd::Boundary : LineEnd::Guarded;
      lastFailure = LineEnd::Boundary;
      h = std::min(h * 0.5, lengthToBoundary(field_, point_, k1));
      continue;
    }
    if (next.outcome == StepOutcome::Singular) {
      lastFailure = LineEnd::Singular;
      h *= 0.5;
      continue;
    }
    if (next.error > kIndexTolerance) {
      lastFailure = LineEnd::StepLimit;
      h *= std::max(kMaxShrink, kSafety * stepFactor(next.error));
      continue;
    }

    const double stepArc = pixelDistance(sample_.at, next.endSample.at);
    TraceVertex closing{};
    if (downstream && closesAt(next, stepArc, closing)) {
      out.push_back(closing);
      return LineEnd::Closed;
    }
    point_ = field_.wrap(next.end);
    sample_ = next.endSample;
    arc_ += stepArc;
    length += h;
    h *= next.error > 0 ? std::min(kMaxGrowth, kSafety * stepFactor(next.error)) : kMaxGrowth;
    if (sample_.speed < settings_.stagnationSpeed) return finish(LineEnd::Stagnation, out);
    if (arc_ - emittedArc_ >= kVertexPixels && !emit(current(), out)) return LineEnd::Guarded;
  }
  return finish(LineEnd::StepLimit, out);
}

}  // namespace

bool TraceStreamline(const StreamField &field, IndexPoint seed, const TraceSettings &settings,
                     TraceGuard *guard, TracedLine &line) {
  line = TracedLine();
  FieldSample f{};
  if (!field.sample(seed, f)) return false;
  if (!(f.speed > 0) || f.speed < settings.stagnationSpeed) return false;
  const TraceVertex start{field.wrap(seed), f.at, f.speed, 0};
  if (guard && !guard->allows(start, true)) return false;

  std::vector<TraceVertex> downstream;
  line.downstreamEnd = Pass(field, settings, guard, 1).run(start, f, downstream);
  std::vector<TraceVertex> upstream;
  if (line.closed())
    line.upstreamEnd = LineEnd::Closed;
  else
    line.upstreamEnd = Pass(field, settings, guard, -1).run(start, f, upstream);

  line.vertices.reserve(upstream.size() + 1 + downstream.size());
  line.vertices.assign(upstream.rbegin(), upstream.rend());
  line.seed = line.vertices.size();
  line.vertices.push_back(start);
  line.vertices.insert(line.vertices.end(), downstream.begin(), downstream.end());
  return true;
}
