// Feeds arbitrary bytes to the project file reader as a .NMI file, then writes the project
// state back out and reads that again. The state the reader leaves must keep every file
// number within what the name tables hold, whatever the file says.
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "data/tables.h"
#include "fuzz_scratch.h"
#include "project/project.h"

namespace {
QString scratchFile(const char *tag) {
  return scratchFolder("project") + QStringLiteral("/%1.NMI").arg(QLatin1String(tag));
}

bool writeBytes(const QString &path, const char *data, qint64 size) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  file.write(data, size);
  return true;
}

// The numbers are 0 up to the ten slots the name tables have.
void checkNumbers() {
  if (Vector_File_Number < 0 || Vector_File_Number > 10) std::abort();
  if (Scalar_File_Number < 0 || Scalar_File_Number > 10) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  silenceQtMessages();
  const QString first = scratchFile("a");
  if (!writeBytes(first, reinterpret_cast<const char *>(data), static_cast<qint64>(size))) return 0;
  ReadProjectFile(first);
  checkNumbers();
  const QByteArray text = ProjectFileText();
  const QString second = scratchFile("b");
  if (!writeBytes(second, text.constData(), text.size())) return 0;
  ReadProjectFile(second);
  checkNumbers();
  // What was written and read back writes out the same again.
  if (ProjectFileText() != text) std::abort();
  return 0;
}
