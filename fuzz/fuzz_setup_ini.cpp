// Feeds arbitrary bytes to the installer's script reader as setup.ini, then expands the
// macros of every name the installation would use, as the installation run does.
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "core/setupscript.h"
#include "fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  silenceQtMessages();
  {
    QFile file(scratchFolder("setup") + QStringLiteral("/setup.ini"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
  }
  SetupScript script;
  script.sourceFolder = scratchFolder("setup");
  script.installFolder = QStringLiteral("/home/u");
  script.windowsFolder = QStringLiteral("/home/u/.local/share");
  script.systemFolder = QStringLiteral("/home/u/.local/lib");
  if (ReadSetupScript(script) != 0) return 0;
  // The reader's limits hold whatever the script says.
  if (script.disks.size() > static_cast<std::size_t>(kMaxDisks)) std::abort();
  if (script.groups.size() > static_cast<std::size_t>(kMaxGroups)) std::abort();
  if (script.foldersToMake.size() > kMaxFoldersToMake) std::abort();
  for (const DiskEntry &disk : script.disks) {
    if (disk.files.size() > static_cast<std::size_t>(kMaxFilesPerDisk)) std::abort();
    for (const FileEntry &entry : disk.files) {
      QString folder = entry.targetFolder;
      ExpandMacros(folder, script);
    }
  }
  for (QString folder : script.foldersToMake) ExpandMacros(folder, script);
  for (const GroupEntry &group : script.groups) {
    if (group.items.size() > static_cast<std::size_t>(kMaxItemsPerGroup)) std::abort();
    for (const ItemEntry &item : group.items) {
      QString command = item.commandLine;
      ExpandMacros(command, script);
    }
  }
  return 0;
}
