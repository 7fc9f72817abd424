#pragma once
// A vector field seen in the grid's own index space, where streamlines are traced: the point
// (ξ, η) lies in cell (⌊ξ⌋, ⌊η⌋) at the cell coordinates (ξ − ⌊ξ⌋, η − ⌊η⌋). Position and
// velocity are blended bilinearly from the cell's four nodes, and the velocity is turned into
// the rate of change of (ξ, η) with the cell's Jacobian. Every cell is then a unit square, so
// a line follows strongly stretched or skewed cells as easily as square ones, and a line can
// only leave the grid through its boundary lines, never through a wall inside a cell.
//
// A closed grid, whose first and last line of an index direction lie on each other node for
// node (the seam of an O-grid), is periodic in that direction: a line crossing the seam goes
// on into the cells on the other side.
#include <cmath>
#include <optional>

#include "plot/cell_locator.h"
#include "plot/grid_point.h"
#include "plot/node_field.h"

// The length of (a, b). std::hypot guards against overflow at a cost that shows in a drawing
// that samples the field a hundred thousand times; only lengths whose squares leave the range
// of doubles take it.
inline double PlaneLength(double a, double b) {
  const double root = std::sqrt(a * a + b * b);
  return std::isfinite(root) && root > 0 ? root : std::hypot(a, b);
}

// v brought into [0, period).
double WrapInto(double v, double period);

// A point of the index space: ξ along i, η along j, both counted from the first node viewed.
struct IndexPoint {
  double xi;
  double eta;
};

// The field at a point of the index space.
struct FieldSample {
  GridPoint at;   // the point in grid coordinates
  double vx, vy;  // velocity
  double speed;   // |velocity|
  double dxi;     // dξ/ds and dη/ds along the flow, s the length in grid units: the
  double deta;    // direction of the flow in index space; 0 where the speed is 0
};

class StreamField {
 public:
  // The field's tables must outlive it. `locator`, when given, is a locator of the same grid
  // kept from before (building one is a tenth of a drawing on a large grid); otherwise the
  // field builds its own.
  explicit StreamField(const NodeField &field, const CellLocator *locator = nullptr);
  // It may point at its own locator: not copied.
  StreamField(const StreamField &) = delete;
  StreamField &operator=(const StreamField &) = delete;

  // Whether the field has cells at all (at least 2 × 2 nodes).
  bool hasCells() const { return hasCells_; }
  bool periodicI() const { return periodicI_; }
  bool periodicJ() const { return periodicJ_; }
  // The largest speed at the nodes.
  double largestSpeed() const { return largestSpeed_; }
  // The extent of the grid's nodes.
  GridPoint lowerLeft() const { return lowerLeft_; }
  GridPoint upperRight() const { return upperRight_; }

  // The field at p. False outside the grid (a periodic direction is wrapped first), and in a
  // cell whose Jacobian cannot be inverted there (a cell folded or collapsed to a line).
  bool sample(IndexPoint p, FieldSample &out) const;
  // p with a periodic direction brought back into its range [0, n − 1).
  IndexPoint wrap(IndexPoint p) const {
    if (periodicI_ && !(p.xi >= 0 && p.xi < field_.grid.ni - 1))
      p.xi = WrapInto(p.xi, field_.grid.ni - 1);
    if (periodicJ_ && !(p.eta >= 0 && p.eta < field_.grid.nj - 1))
      p.eta = WrapInto(p.eta, field_.grid.nj - 1);
    return p;
  }
  // Whether p lies within the grid's index range (a periodic direction always does).
  bool contains(IndexPoint p) const {
    return (periodicI_ || (p.xi >= 0 && p.xi <= field_.grid.ni - 1)) &&
           (periodicJ_ || (p.eta >= 0 && p.eta <= field_.grid.nj - 1));
  }
  // The index point of a grid point (the cell that contains it, by the locator's rules); false
  // when no cell contains it.
  bool locate(GridPoint at, IndexPoint &p) const;
  // The number of nodes in each direction.
  int nodesI() const { return field_.grid.ni; }
  int nodesJ() const { return field_.grid.nj; }

 private:
  bool linesCoincide(bool alongI) const;

  NodeField field_;
  std::optional<CellLocator> ownLocator_;
  const CellLocator *locator_ = nullptr;
  bool hasCells_ = false;
  bool periodicI_ = false;
  bool periodicJ_ = false;
  double largestSpeed_ = 0;
  GridPoint lowerLeft_{0, 0};
  GridPoint upperRight_{0, 0};
};
