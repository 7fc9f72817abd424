#include "main/registry_paths.h"

#include <QDir>

#include "data/tables.h"
#include "platform/settings.h"

const char *const kRegistryPathNames[5] = {"Path_Project_Load", "Path_Project_Save", "Path_Images",
                                           "Path_Sequential_Load", "Path_Sequential_Save"};

namespace {
QString *const kPathGlobals[5] = {&Path_Project_Load, &Path_Project_Save, &Path_Images,
                                  &Path_Sequential_Load, &Path_Sequential_Save};
}  // namespace

void ReadRegistryPaths() {
  for (int k = 0; k < 5; ++k)
    *kPathGlobals[k] = registry::ReadString(QString::fromLatin1(kRegistryPathNames[k]));
}

void WriteRegistryPaths() {
  for (int k = 0; k < 5; ++k)
    registry::WriteString(QString::fromLatin1(kRegistryPathNames[k]), *kPathGlobals[k]);
}

int CheckRegistryPaths(const QString &programDir) {
  int replaced = 0;
  for (QString *path : kPathGlobals) {
    // QDir::setCurrent("") would succeed without changing anything; an empty folder is
    // as unusable as a missing one.
    if (!path->isEmpty() && QDir::setCurrent(*path)) continue;
    *path = programDir;
    QDir::setCurrent(programDir);
    WriteRegistryPaths();
    ++replaced;
  }
  return replaced;
}
