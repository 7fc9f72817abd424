#include "plot/streamline_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The longest step, in pixels, where the separation does not ask for a shorter one.
constexpr double kMaxStepPixels = 3;
// A line runs at most this many times the sum of the grid's width and height each way.
constexpr double kMaxLengthInExtents = 4;
// An evenly spaced line shorter than this many separations is dropped: it would only be a
// stub squeezed between its neighbours.
constexpr double kMinLineInSeparations = 0.5;
// A line's own points count as other lines for its spacing only when they lie this many test
// distances away along it; nearer ones are simply its neighbouring vertices.
constexpr double kOwnArcInTests = 3;
// Downstream, the line's first points (this many test distances from the seed) are left to
// the closing test, so that a line coming round to its seed closes there instead of stopping
// just short of it.
constexpr double kClosingRoomInTests = 2;
// Seeds are offered beside a line every this many separations along it.
constexpr double kSeedSpacingInSeparations = 0.25;
// When the lines reach this many vertices in all (about 50 MB with their spacing index), no
// more are started: far more than a picture of the largest size with the densest lines needs.
constexpr std::size_t kMaxVertices = 500000;
// The spacing lattice has at most this many buckets a side; on a larger picture they grow.
constexpr double kMaxBucketsASide = 2000;

struct PixelPoint {
  double x, y;
};

// The points of the lines drawn so far, sorted into square buckets, so that a question about
// the points near a place looks at the few buckets within reach only.
class SpacingIndex {
 public:
  struct Entry {
    PixelPoint at;
    int line;
    double arc;
    int next;  // the entry added before it to the same bucket, or −1
  };

  SpacingIndex(PixelPoint lower, PixelPoint upper, double bucketSize) : lower_(lower) {
    const double width = std::max(upper.x - lower.x, 0.0);
    const double height = std::max(upper.y - lower.y, 0.0);
    bucket_ = std::max(bucketSize, std::max(width, height) / kMaxBucketsASide);
    columns_ = static_cast<int>(width / bucket_) + 1;
    rows_ = static_cast<int>(height / bucket_) + 1;
    heads_.assign(static_cast<std::size_t>(columns_) * rows_, -1);
  }

  void add(PixelPoint p, int line, double arc) {
    const std::size_t b = bucketOf(column(p.x), row(p.y));
    entries_.push_back({p, line, arc, heads_[b]});
    heads_[b] = static_cast<int>(entries_.size()) - 1;
  }

  // Removes the points of `line`, the last line added.
  void removeLastLine(int line) {
    while (!entries_.empty() && entries_.back().line == line) {
      const Entry &e = entries_.back();
      heads_[bucketOf(column(e.at.x), row(e.at.y))] = e.next;
      entries_.pop_back();
    }
  }

  // Whether a point within `radius` of p passes `counts`.
  template <typename Counts>
  bool anyWithin(PixelPoint p, double radius, Counts &&counts) const {
    const double limit = radius * radius;
    const int lastRow = row(p.y + radius), lastColumn = column(p.x + radius);
    for (int rr = row(p.y - radius); rr <= lastRow; ++rr)
      for (int cc = column(p.x - radius); cc <= lastColumn; ++cc)
        for (int k = heads_[bucketOf(cc, rr)]; k >= 0;
             k = entries_[static_cast<std::size_t>(k)].next) {
          const Entry &e = entries_[static_cast<std::size_t>(k)];
          const double dx = e.at.x - p.x, dy = e.at.y - p.y;
          if (dx * dx + dy * dy < limit && counts(e)) return true;
        }
    return false;
  }

  std::size_t size() const { return entries_.size(); }

 private:
  int column(double x) const {
    return static_cast<int>(std::clamp((x - lower_.x) / bucket_, 0.0, columns_ - 1.0));
  }
  int row(double y) const {
    return static_cast<int>(std::clamp((y - lower_.y) / bucket_, 0.0, rows_ - 1.0));
  }
  std::size_t bucketOf(int c, int r) const {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(c);
  }

  PixelPoint lower_;
  double bucket_ = 1;
  int columns_ = 1, rows_ = 1;
  std::vector<int> heads_;
  std::vector<Entry> entries_;
};

// Keeps a line being traced away from the lines drawn before it (unless it is one of the
// user's lines, which go their own way) and from other parts of itself, and records its
// points as it goes.
class SpacingGuard : public TraceGuard {
 public:
  SpacingGuard(SpacingIndex &index, PixelScale scale, int line, double testDistance, bool ownOnly)
      : index_(index), scale_(scale), line_(line), test_(testDistance), ownOnly_(ownOnly) {}

  bool allows(const TraceVertex &vertex, bool downstream) override {
    const PixelPoint p{vertex.at.x * scale_.x, vertex.at.y * scale_.y};
    const bool tooClose = index_.anyWithin(p, test_, [&](const SpacingIndex::Entry &e) {
      if (e.line != line_) return !ownOnly_;
      if (std::fabs(e.arc - vertex.arc) <= kOwnArcInTests * test_) return false;
      return !(downstream && e.arc >= 0 && e.arc < kClosingRoomInTests * test_);
    });
    if (tooClose) return false;
    index_.add(p, line_, vertex.arc);
    return true;
  }

 private:
  SpacingIndex &index_;
  PixelScale scale_;
  int line_;
  double test_;
  bool ownOnly_;
};

// Builds the lines of one drawing.
class LineBuilder {
 public:
  LineBuilder(const StreamField &field, const StreamlineSettings &settings)
      : field_(field),
        settings_(settings),
        trace_(StreamlineTraceSettings(field, settings)),
        separation_(std::max(settings.separation, kMinSeparation)),
        index_(pixel(field.lowerLeft()), pixel(field.upperRight()), separation_ * kTestFraction) {}

  void addUserLines() {
    for (const GridPoint &seed : settings_.userSeeds) {
      IndexPoint at{};
      if (field_.locate(seed, at)) start(at, true);
    }
  }

  // Jobard and Lefer: every line seeds its neighbours on both sides, one separation away,
  // in the order the lines were made; when none is left, a lattice of points over the whole
  // picture offers seeds for the parts of the field not reached yet.
  void addEvenlySpacedLines() {
    std::size_t next = 0;
    const auto seedNeighbours = [&] {
      while (next < lines_.size() && index_.size() < kMaxVertices) seedBeside(next++);
    };
    seedNeighbours();
    IndexPoint middle{(field_.nodesI() - 1) * 0.5, (field_.nodesJ() - 1) * 0.5};
    tryStartAt(middle);
    seedNeighbours();
    const PixelPoint lower = pixel(field_.lowerLeft()), upper = pixel(field_.upperRight());
    for (double y = lower.y + separation_ * 0.5; y < upper.y; y += separation_)
      for (double x = lower.x + separation_ * 0.5; x < upper.x; x += separation_) {
        if (index_.size() >= kMaxVertices) return;
        if (tryStartAtPixel({x, y})) seedNeighbours();
      }
  }

  // The lines made, in the order they were made; the builder keeps none of them.
  std::vector<Streamline> takeLines() {
    std::vector<Streamline> out;
    out.reserve(lines_.size());
    for (Made &made : lines_) {
      Streamline line;
      line.user = made.user;
      line.upstreamEnd = made.traced.upstreamEnd;
      line.downstreamEnd = made.traced.downstreamEnd;
      line.points.reserve(made.traced.vertices.size());
      line.speeds.reserve(made.traced.vertices.size());
      for (const TraceVertex &v : made.traced.vertices) {
        line.points.push_back(v.at);
        line.speeds.push_back(v.speed);
      }
      made.traced = TracedLine();
      out.push_back(std::move(line));
    }
    return out;
  }

 private:
  struct Made {
    TracedLine traced;
    bool user;
  };

  PixelPoint pixel(GridPoint at) const {
    return {at.x * settings_.scale.x, at.y * settings_.scale.y};
  }

  // Traces a line from `seed`; keeps it unless it is an evenly spaced line too short to
  // show. True when it was kept.
  bool start(IndexPoint seed, bool user) {
    const int id = static_cast<int>(lines_.size());
    SpacingGuard guard(index_, settings_.scale, id, separation_ * kTestFraction, user);
    TracedLine traced;
    const bool made = TraceStreamline(field_, seed, trace_, &guard, traced);
    const double length = made ? traced.vertices.back().arc - traced.vertices.front().arc : 0;
    if (!made || (!user && length < kMinLineInSeparations * separation_)) {
      index_.removeLastLine(id);
      return false;
    }
    lines_.push_back({std::move(traced), user});
    return true;
  }

  // Whether no line lies within a separation of the pixel point p.
  bool roomAt(PixelPoint p) const {
    return !index_.anyWithin(p, separation_ * (1 - 1e-9),
                             [](const SpacingIndex::Entry &) { return true; });
  }

  bool tryStartAt(IndexPoint seed) {
    FieldSample f{};
    return field_.sample(seed, f) && roomAt(pixel(f.at)) && start(seed, false);
  }

  bool tryStartAtPixel(PixelPoint p) {
    if (!roomAt(p)) return false;
    IndexPoint seed{};
    return field_.locate({p.x / settings_.scale.x, p.y / settings_.scale.y}, seed) &&
           start(seed, false);
  }

  // Offers seeds one separation to each side of line `line`, at its vertices a quarter of
  // a separation apart. The list of lines grows as seeds take, so the line is looked up
  // again for every vertex.
  void seedBeside(std::size_t line) {
    double lastArc = -std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < lines_[line].traced.vertices.size(); ++k) {
      const std::vector<TraceVertex> &vertices = lines_[line].traced.vertices;
      if (vertices[k].arc - lastArc < kSeedSpacingInSeparations * separation_) continue;
      lastArc = vertices[k].arc;
      const PixelPoint before = pixel(vertices[k == 0 ? 0 : k - 1].at);
      const PixelPoint after = pixel(vertices[std::min(k + 1, vertices.size() - 1)].at);
      const double tx = after.x - before.x, ty = after.y - before.y;
      const double length = PlaneLength(tx, ty);
      if (!(length > 0)) continue;
      const PixelPoint p = pixel(vertices[k].at);
      const double nx = -ty / length * separation_, ny = tx / length * separation_;
      tryStartAtPixel({p.x + nx, p.y + ny});
      tryStartAtPixel({p.x - nx, p.y - ny});
    }
  }

  const StreamField &field_;
  const StreamlineSettings &settings_;
  TraceSettings trace_;
  double separation_;
  SpacingIndex index_;
  std::vector<Made> lines_;
};

// The length of a line in pixels from its first point to each point.
std::vector<double> pixelArcs(const Streamline &line, PixelScale scale) {
  std::vector<double> arcs(line.points.size(), 0.0);
  for (std::size_t k = 1; k < line.points.size(); ++k)
    arcs[k] = arcs[k - 1] + PlaneLength((line.points[k].x - line.points[k - 1].x) * scale.x,
                                        (line.points[k].y - line.points[k - 1].y) * scale.y);
  return arcs;
}

// The arrow at `target` pixels along a line whose points lie `arcs` pixels along it.
bool arrowAt(const Streamline &line, const std::vector<double> &arcs, double target,
             StreamArrow &arrow) {
  const std::size_t k = static_cast<std::size_t>(
      std::clamp<std::ptrdiff_t>(std::lower_bound(arcs.begin(), arcs.end(), target) - arcs.begin(),
                                 1, static_cast<std::ptrdiff_t>(arcs.size()) - 1));
  const GridPoint a = line.points[k - 1], b = line.points[k];
  const double span = arcs[k] - arcs[k - 1];
  const double dx = b.x - a.x, dy = b.y - a.y, length = PlaneLength(dx, dy);
  if (!(span > 0) || !(length > 0)) return false;
  const double f = std::clamp((target - arcs[k - 1]) / span, 0.0, 1.0);
  arrow = {{a.x + f * dx, a.y + f * dy},
           {dx / length, dy / length},
           line.speeds[k - 1] + f * (line.speeds[k] - line.speeds[k - 1])};
  return true;
}

// Arrows along a line, one every arrow spacing; none on a line shorter than the separation,
// one in the middle of a line shorter than the spacing. Where the first arrow stands varies
// from line to line (by the golden ratio, so that no two neighbours agree), so that the arrows
// of lines that start side by side do not line up in rows across the picture.
void addArrows(const Streamline &line, std::size_t lineNumber, const StreamlineSettings &settings,
               double separation, std::vector<StreamArrow> &arrows) {
  if (line.points.size() < 2) return;
  const std::vector<double> arcs = pixelArcs(line, settings.scale);
  const double total = arcs.back();
  if (total < separation) return;
  const double spacing = std::max(settings.arrowSpacing, separation);
  StreamArrow arrow{};
  if (total < spacing) {
    if (arrowAt(line, arcs, total * 0.5, arrow)) arrows.push_back(arrow);
    return;
  }
  constexpr double kGoldenFraction = 0.6180339887498949;
  const double phase = std::fmod(static_cast<double>(lineNumber) * kGoldenFraction, 1.0);
  for (double target = (0.25 + 0.5 * phase) * spacing; target < total; target += spacing)
    if (arrowAt(line, arcs, target, arrow)) arrows.push_back(arrow);
}

}  // namespace

TraceSettings StreamlineTraceSettings(const StreamField &field,
                                      const StreamlineSettings &settings) {
  const double separation = std::max(settings.separation, kMinSeparation);
  const double test = separation * kTestFraction;
  TraceSettings trace;
  trace.scale = settings.scale;
  const GridPoint lower = field.lowerLeft(), upper = field.upperRight();
  trace.maxLength = kMaxLengthInExtents * ((upper.x - lower.x) + (upper.y - lower.y));
  trace.maxStepPixels = std::min(kMaxStepPixels, test * 0.5);
  trace.stagnationSpeed = kStagnationFraction * field.largestSpeed();
  trace.closeDistance = test;
  return trace;
}

StreamlineSet BuildStreamlines(const NodeField &nodes, const StreamlineSettings &settings,
                               const CellLocator *locator) {
  StreamlineSet set;
  const StreamField field(nodes, locator);
  set.largestSpeed = field.largestSpeed();
  if (!field.hasCells() || !(set.largestSpeed > 0) || !(settings.scale.x > 0) ||
      !(settings.scale.y > 0))
    return set;
  LineBuilder builder(field, settings);
  builder.addUserLines();
  if (settings.evenlySpaced) builder.addEvenlySpacedLines();
  set.lines = builder.takeLines();
  const double separation = std::max(settings.separation, kMinSeparation);
  for (std::size_t k = 0; k < set.lines.size(); ++k)
    addArrows(set.lines[k], k, settings, separation, set.arrows);
  return set;
}
