#include "batch/sequential_core.h"

#include <QHash>
#include <QSet>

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
  // The name parts behind each extension-free name: more than one means they differ only in
  // their extension.
  QHash<QString, QSet<QString>> namesOfPlain;
  for (const QString &path : seriesPaths)
    namesOfPlain[replaceExtension(NamePart(path))].insert(NamePart(path));
  QStringList wanted;
  for (const QString &path : seriesPaths) {
    const QString name = NamePart(path);
    const QString plain = replaceExtension(name);
    wanted << (namesOfPlain.value(plain).size() > 1 ? name + QStringLiteral(".bmp") : plain);
  }
  // A name wanted again (the same name part in another folder, or the same file twice) is
  // numbered, passing over every name that another entry wants or already has.
  QSet<QString> taken(wanted.begin(), wanted.end());
  QSet<QString> given;
  QStringList names;
  for (const QString &bitmap : wanted) {
    QString unique = bitmap;
    if (given.contains(bitmap)) {
      const QString stem = bitmap.chopped(4);  // without ".bmp"
      for (int n = 2; taken.contains(unique); ++n)
        unique = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".bmp");
    }
    taken.insert(unique);
    given.insert(unique);
    names << prefix + unique;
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
