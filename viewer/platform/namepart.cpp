/*
 * Splits a path after its last separator; without one the index is -1, so everything is the name.
 */
#include "platform/namepart.h"

namespace {
int lastSeparator(const QString &path) {
  return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}
}  // namespace

QString NamePart(const QString &path) { return path.mid(lastSeparator(path) + 1); }

QString FolderPart(const QString &path) { return path.left(lastSeparator(path) + 1); }
