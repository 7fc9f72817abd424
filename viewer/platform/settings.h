#pragma once
// The viewer's "registry": string values kept for the current user under the organisation
// "NAMI". Tests point XDG_CONFIG_HOME at a folder of their own.
#include <QString>

namespace registry {
// True when the key exists at all (first start on a machine has none).
bool KeyExists();
// The value, or `fallback` when it is not stored.
QString ReadString(const QString &name, const QString &fallback = {});
// Writes and flushes; false when the store could not be written.
bool WriteString(const QString &name, const QString &value);
}  // namespace registry
