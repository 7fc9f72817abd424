#include "batch/sequential_core.h"

#include <QHash>

#include "data/readers.h"
#include "data/tables.h"
#include "platform/namepart.h"
#include "platform/numbers.h"

SeriesOutputs Sequence_Outputs;

namespace {
QString replaceExtension(const QString &name) {
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return (dot < 0 ? name : name.left(dot)) + QStringLiteral(".bmp");
}
}  // namespace

QStringList SeriesBitmapNames(const QStringList &seriesPaths, const QString &folder) {
  QString prefix = folder;
  if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/'))) prefix += QLatin1Char('/');
  QHash<QString, int> uses;
  for (const QString &path : seriesPaths) uses[replaceExtension(NamePart(path))] += 1;
  QStringList names;
  for (const QString &path : seriesPaths) {
    const QString name = NamePart(path);
    const QString plain = replaceExtension(name);
    names << prefix + (uses.value(plain) > 1 ? name + QStringLiteral(".bmp") : plain);
  }
  return names;
}

QString ElapsedTimeText(std::uint32_t elapsedMs) {
  return numbers::CFormat("%3.2f", elapsedMs * 0.001) + QStringLiteral(" 秒");
}

QString FinishedTimeText(std::uint32_t elapsedMs) {
  return QStringLiteral("計算終了 ") + ElapsedTimeText(elapsedMs);
}

QString SeriesPositionText(int k, int count) {
  return QString::number(k) + QStringLiteral(" / ") + QString::number(count);
}

bool ReadSeriesValues(const QString &path) {
  if (current_active_window < 1 || current_active_window > kViewInfoCount) return true;
  const ViewInfo &info = ViewInfoTable[size_t(current_active_window)];
  if (data_slot < 1 || data_slot > kDataSlotCount) return true;
  if (info.FileType == FileType::Vector)
    return ReadVectorValues(path, VectorData[size_t(data_slot)]);
  if (info.FileType == FileType::Scalar)
    return ReadScalarValues(path, ScalarData[size_t(data_slot)]);
  return true;
}
