#pragma once
// The viewer's "registry": string values kept for the current user under the organisation
// "NAMI", in the file QSettings keeps for it. Tests point XDG_CONFIG_HOME at a folder of their
// own.
#include <QString>

namespace registry {
// True when the key exists at all (first start on a machine has none).
bool KeyExists();
// The value, or `fallback` when it is not stored.
QString ReadString(const QString &name, const QString &fallback = {});
// Writes the one value into the store as it is on the disk now, leaving every other value as
// it is there (another viewer may have written it). False, with the reason in `reason`, when
// the store could not be written; it is then unchanged. A store that exists but cannot be read
// whole (no access, not a regular file, too large) is never written: its other values would
// be lost.
bool WriteString(const QString &name, const QString &value, QString *reason = nullptr);

// The file the values are kept in.
QString StorePath();

// While one lives, writes leave the store as it is and succeed: a run that must not change the
// user's settings (an export or conversion from the command line) holds one.
class ReadOnlyScope {
 public:
  ReadOnlyScope();
  ~ReadOnlyScope();
  ReadOnlyScope(const ReadOnlyScope &) = delete;
  ReadOnlyScope &operator=(const ReadOnlyScope &) = delete;

 private:
  bool previous_;
};
}  // namespace registry
