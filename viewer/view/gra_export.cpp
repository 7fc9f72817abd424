/*
 * Turns the active plot window into a GRA drawing: the window's state is checked, its plot kind
 * and overlays become an ordered list of layers, the page box is sized for that list, and the
 * layers' writers then add their commands to one stream. The same list drives both sizing and
 * writing, and one GraValues passes through the writers, its height growing as bars and scales are
 * added. Failures travel as exceptions up to the file export, which cancels the file and returns a
 * message.
 */
#include "view/gra_export.h"

#include <vector>

#include "common/safe_file.h"
#include "data/tables.h"
#include "platform/errors.h"
#include "view/gra_writers.h"

namespace {

// The active window's entry, with a working range that lies inside the node table.
const ViewInfo &activeView() {
  if (current_active_window < 1 || current_active_window > kViewInfoCount)
    GraFail(QStringLiteral("出力するプロットウインドウがありません。"));
  // Positions count from 1. GraNodePoint indexes grid_x and grid_y without a check of its own, so
  // the range ends are tested before a layer is written.
  auto inside = [](int position) { return position >= 1 && position <= kMaxNodes; };
  if (!inside(cur_x_start) || !inside(cur_x_end) || !inside(cur_y_start) || !inside(cur_y_end))
    GraFail(QStringLiteral("表示範囲が格子の範囲を超えています。"));
  return ViewInfoTable[current_active_window];
}

// The plot kinds and overlays of the window, in the export's own order: main plot, the
// overlays, the grid, and the outline last.
std::vector<GraLayer> layersOf(const ViewInfo &view) {
  std::vector<GraLayer> layers;
  const ScalarViewType type = view.ScalarViewType;
  switch (view.FileType) {
    case FileType::Grid:
      layers.push_back(GraLayer::Grid);
      break;
    case FileType::Vector:
      layers.push_back(GraLayer::Vectors);
      break;
    case FileType::Scalar:
      switch (type) {
        case ScalarViewType::Contour:
          // With the overlap set, the contours are added further down, after the fill; adding them
          // here too would write them twice.
          if (!view.Cntr_Overlap) layers.push_back(GraLayer::Contours);
          break;
        case ScalarViewType::KEpsilon:
          layers.push_back(GraLayer::KEpsilon);
          break;
        case ScalarViewType::Row:
          layers.push_back(GraLayer::Row);
          break;
        case ScalarViewType::Column:
          layers.push_back(GraLayer::Column);
          break;
        case ScalarViewType::Detail:
          layers.push_back(GraLayer::Detail);
          break;
        case ScalarViewType::Fill:
          layers.push_back(GraLayer::Fill);
          break;
      }
      break;
    case FileType::Freed:
      break;
  }
  const bool contourOrFill = type == ScalarViewType::Contour || type == ScalarViewType::Fill;
  if (view.Cntr_Overlap) {
    if (type == ScalarViewType::Contour) {
      // The fill goes first because its polygons are filled and would cover lines written before
      // them.
      layers.push_back(GraLayer::Fill);
      layers.push_back(GraLayer::Contours);
    } else if (type == ScalarViewType::Fill) {
      layers.push_back(GraLayer::Contours);
    }
  }
  if (contourOrFill && view.Vector_Overlap) layers.push_back(GraLayer::Vectors);
  if (view.show_grid && type != ScalarViewType::Detail) layers.push_back(GraLayer::Grid);
  const bool detailProfile = view.FileType == FileType::Scalar && type == ScalarViewType::Detail;
  if (!detailProfile) layers.push_back(GraLayer::Outline);
  return layers;
}

// What the layers add below the plot, in the order they are written.
GraGrowth growthOf(const std::vector<GraLayer> &layers, const ViewInfo &view) {
  // A square plot with coloured contours over a fill gives {1.2, 1.2}: the box starts 20625 high
  // and grows to 24750, then 29700, the full page. Layers without growth are skipped, as a factor
  // of 0 would wipe out the height.
  GraGrowth growth;
  for (GraLayer layer : layers)
    if (const double factor = GraLayerGrowth(layer, view); factor > 0) growth.push_back(factor);
  return growth;
}

void writeLayer(GraStream &gra, GraValues &values, const ViewInfo &view, GraLayer layer) {
  switch (layer) {
    case GraLayer::Grid:
      GraGrid(gra, values);
      break;
    case GraLayer::Outline:
      GraOutline(gra, values);
      break;
    case GraLayer::Vectors:
      GraVectors(gra, values, view);
      break;
    case GraLayer::Contours:
      GraContours(gra, values, view);
      break;
    case GraLayer::Fill:
      GraFill(gra, values, view);
      break;
    case GraLayer::KEpsilon:
      GraKEpsilon(gra, values, view);
      break;
    case GraLayer::Row:
      GraRow(gra, values, view);
      break;
    case GraLayer::Column:
      GraColumn(gra, values, view);
      break;
    case GraLayer::Detail:
      GraDetail(gra, values, view);
      break;
  }
}

}  // namespace

// Both the page layout and GraGrowBelow take their factors from here, so the room reserved matches
// the room used; 0 means the layer adds nothing below the plot.
double GraLayerGrowth(GraLayer layer, const ViewInfo &view) {
  if (layer == GraLayer::Fill || (layer == GraLayer::Contours && view.Color))
    return kGraColourBarGrowth;
  if (layer == GraLayer::Detail && view.Y_Scale) return kGraDetailScaleGrowth;
  return 0;
}

void GraGrowBelow(GraValues &values, GraLayer layer, const ViewInfo &view) {
  if (const double factor = GraLayerGrowth(layer, view); factor > 0)
    values.gra_height = GraGrownHeight(values.gra_height, {factor});
}

void WriteGra(QIODevice &device) {
  const ViewInfo &view = activeView();
  const std::vector<GraLayer> layers = layersOf(view);
  // The page box is laid out from the plot area alone, so that the plot keeps the proportions
  // it has on the screen; what the layers add below it has its room on the page too.
  GraValues values = ComputeGraValues(GraPlotRatio(), growthOf(layers, view));
  // The range check and the page layout come before the stream, so a window that fails them ends
  // the export with nothing written.
  GraStream gra(device);
  GraHeader(gra);
  for (GraLayer layer : layers) writeLayer(gra, values, view, layer);
  GraTrailer(gra);
}

bool ExportGraToFile(const QString &path, QString *error) {
  // Returns false so that each failure path can set the message and leave in one statement; a null
  // error pointer is accepted.
  auto report = [&](const QString &text) {
    if (error) *error = text;
    return false;
  };
  SafeFile file(path);
  if (!file.open())
    return report(
        QStringLiteral("GRAファイル「%1」を作成できません。\n%2").arg(path, file.errorString()));
  try {
    WriteGra(file.device());
  } catch (const ArithmeticError &e) {
    file.cancel();
    return report(QStringLiteral("GRAファイルを出力できませんでした。\n%1")
                      .arg(QString::fromStdString(e.what())));
  } catch (const PlatformError &e) {
    // The system's reason where it gave one, rather than the stream's own summary.
    const QString reason =
        file.errorString().isEmpty() ? QString::fromStdString(e.what()) : file.errorString();
    file.cancel();
    return report(QStringLiteral("GRAファイル「%1」に書き込めません。\n%2").arg(path, reason));
  }
  // Writing all commands is not yet success: the commit can still fail, and is reported like a
  // failed write.
  if (!file.commit())
    return report(
        QStringLiteral("GRAファイル「%1」に書き込めません。\n%2").arg(path, file.errorString()));
  if (error) error->clear();
  return true;
}
