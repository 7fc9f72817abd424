#include "main/registry_paths.h"

#include <QDir>

#include "data/tables.h"
#include "platform/messages.h"
#include "platform/settings.h"

const char *const kRegistryPathNames[5] = {"Path_Project_Load", "Path_Project_Save", "Path_Images",
                                           "Path_Sequential_Load", "Path_Sequential_Save"};

namespace {
QString *const kPathGlobals[5] = {&Path_Project_Load, &Path_Project_Save, &Path_Images,
                                  &Path_Sequential_Load, &Path_Sequential_Save};

// Each folder as this viewer last read it from the store or wrote it there. Only a folder that
// differs from it is written: another viewer running at the same time keeps the folders it
// wrote since.
struct StoredPath {
  bool known = false;
  QString value;
};
StoredPath storedPaths[5];

bool writeFailureReported = false;
}  // namespace

QString RegistryWriteFailureText(const QString &reason) {
  return QStringLiteral("設定ファイル %1 にフォルダの設定を保存できません。\n%2")
      .arg(registry::StorePath(), reason);
}

void ForgetRegistryWriteFailure() { writeFailureReported = false; }

void ReadRegistryPaths() {
  for (int k = 0; k < 5; ++k) {
    *kPathGlobals[k] = registry::ReadString(QString::fromLatin1(kRegistryPathNames[k]));
    storedPaths[k] = {true, *kPathGlobals[k]};
  }
}

namespace {
void writePath(int k) {
  const QString &value = *kPathGlobals[k];
  QString reason;
  if (registry::WriteString(QString::fromLatin1(kRegistryPathNames[k]), value, &reason)) {
    storedPaths[k] = {true, value};
    return;
  }
  if (writeFailureReported) return;
  writeFailureReported = true;
  warningBox(RegistryWriteFailureText(reason));
}
}  // namespace

void WriteRegistryPaths() {
  for (int k = 0; k < 5; ++k)
    if (!storedPaths[k].known || storedPaths[k].value != *kPathGlobals[k]) writePath(k);
}

void WriteRegistryPath(const QString &folder) {
  for (int k = 0; k < 5; ++k)
    if (kPathGlobals[k] == &folder) writePath(k);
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
