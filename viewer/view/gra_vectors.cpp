// Velocity arrows of the GRA export: the screen's arrows (WalkArrows) with the head of paper.
#include "data/host.h"
#include "data/tables.h"
#include "plot/vector_geometry.h"
#include "view/gra_writers.h"

namespace {

void writeArrowLines(GraStream &gra, const GraValues &values, const ArrowLines &lines) {
  const GraPoint tip = GraGridPoint(values, lines.tip.x, lines.tip.y);
  gra.line(GraGridPoint(values, lines.base.x, lines.base.y), tip);
  gra.line(tip, GraGridPoint(values, lines.barb1.x, lines.barb1.y));
  gra.line(tip, GraGridPoint(values, lines.barb2.x, lines.barb2.y));
}

// The arrows of the export mapped onto the page and written as three L lines each.
class GraArrows : public ArrowConsumer {
 public:
  GraArrows(GraStream &gra, const GraValues &values) : gra_(gra), values_(values) {}
  void arrow(const ArrowLines &lines) override { writeArrowLines(gra_, values_, lines); }

 private:
  GraStream &gra_;
  const GraValues &values_;
};

// Paper has heads of fixed proportions that do not grow with the magnification.
constexpr ArrowHead kPaperHead{0.2, 0.1, 1.0};

}  // namespace

void GraVectors(GraStream &gra, GraValues &values, const ViewInfo &view) {
  gra.attributes(GraWidth::Medium);
  gra.colour(0, 0, 0);  // black as on the screen, also over a colour fill
  const ArrowThinning thin = ReadArrowThinning(view);
  const int lengthPercent = Host().trackBarPosition(TrackBar::VectorLength);
  const VectorSlot &slot = VectorData[GraDataSlot()];
  const double scale = ArrowLengthScale(slot, lengthPercent);
  GraArrows arrows(gra, values);
  WalkArrows(slot, thin, scale, kPaperHead, arrows);
  gra.flush();
}
