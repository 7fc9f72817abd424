#include "view/gra_export.h"

#include "data/tables.h"
#include "platform/errors.h"
#include "platform/safe_file.h"
#include "view/gra_writers.h"

namespace {

// The active window's entry, with a working range that lies inside the node table.
const ViewInfo &activeView() {
  if (current_active_window < 1 || current_active_window > kViewInfoCount)
    GraFail(QStringLiteral("出力するプロットウインドウがありません。"));
  auto inside = [](int position) { return position >= 1 && position <= kMaxNodes; };
  if (!inside(cur_x_start) || !inside(cur_x_end) || !inside(cur_y_start) || !inside(cur_y_end))
    GraFail(QStringLiteral("表示範囲が格子の範囲を超えています。"));
  return ViewInfoTable[current_active_window];
}

// The plot kinds and overlays of the window, in the export's own order: main plot, the
// overlays, the grid, and the outline last.
void writePlot(GraStream &gra, GraValues &values, const ViewInfo &view) {
  const ScalarViewType type = view.ScalarViewType;
  switch (view.FileType) {
    case FileType::Grid:
      GraGrid(gra, values);
      break;
    case FileType::Vector:
      GraVectors(gra, values, view);
      break;
    case FileType::Scalar:
      switch (type) {
        case ScalarViewType::Contour:
          if (!view.Cntr_Overlap) GraContours(gra, values, view);
          break;
        case ScalarViewType::KEpsilon:
          GraKEpsilon(gra, values, view);
          break;
        case ScalarViewType::Row:
          GraRow(gra, values, view);
          break;
        case ScalarViewType::Column:
          GraColumn(gra, values, view);
          break;
        case ScalarViewType::Detail:
          GraDetail(gra, values, view);
          break;
        case ScalarViewType::Fill:
          GraFill(gra, values, view);
          break;
      }
      break;
    case FileType::Freed:
      break;
  }
  const bool contourOrFill = type == ScalarViewType::Contour || type == ScalarViewType::Fill;
  if (view.Cntr_Overlap) {
    if (type == ScalarViewType::Contour) {
      GraFill(gra, values, view);
      GraContours(gra, values, view);
    } else if (type == ScalarViewType::Fill) {
      GraContours(gra, values, view);
    }
  }
  if (contourOrFill && view.Vector_Overlap) GraVectors(gra, values, view);
  if (view.show_grid && type != ScalarViewType::Detail) GraGrid(gra, values);
  const bool detailProfile = view.FileType == FileType::Scalar && type == ScalarViewType::Detail;
  if (!detailProfile) GraOutline(gra, values);
}

}  // namespace

void WriteGra(QIODevice &device, QSize picture) {
  const ViewInfo &view = activeView();
  GraValues values = ComputeGraValues(picture);
  GraStream gra(device);
  GraHeader(gra);
  writePlot(gra, values, view);
  GraTrailer(gra);
}

bool ExportGraToFile(const QString &path, QSize picture, QString *error) {
  auto report = [&](const QString &text) {
    if (error) *error = text;
    return false;
  };
  SafeFile file(path);
  if (!file.open())
    return report(
        QStringLiteral("GRAファイル「%1」を作成できません。\n%2").arg(path, file.errorString()));
  try {
    WriteGra(file.device(), picture);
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
  if (!file.commit())
    return report(
        QStringLiteral("GRAファイル「%1」に書き込めません。\n%2").arg(path, file.errorString()));
  if (error) error->clear();
  return true;
}
