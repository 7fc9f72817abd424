#include "platform/settings.h"

#include <QSettings>

namespace registry {
namespace {
QSettings store() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("NAMI"),
                   QStringLiteral("Nami"));
}
}  // namespace

bool KeyExists() { return !store().allKeys().isEmpty(); }

QString ReadString(const QString &name, const QString &fallback) {
  return store().value(name, fallback).toString();
}

bool WriteString(const QString &name, const QString &value) {
  QSettings settings = store();
  settings.setValue(name, value);
  settings.sync();
  return settings.status() == QSettings::NoError;
}
}  // namespace registry
