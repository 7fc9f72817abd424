#include "view/bitmap_file.h"

#include <QSaveFile>

bool SavePictureAsBitmap(const QImage &picture, const QString &path, QString *error) {
  auto fail = [&](const QString &reason) {
    if (error) *error = reason;
    return false;
  };
  if (picture.isNull()) return fail(QStringLiteral("保存する図がありません。"));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  if (!picture.save(&file, "BMP")) {
    const QString reason = file.error() != QFileDevice::NoError
                               ? file.errorString()
                               : QStringLiteral("ビットマップに変換できません。");
    file.cancelWriting();
    return fail(reason);
  }
  if (!file.commit()) return fail(file.errorString());
  return true;
}
