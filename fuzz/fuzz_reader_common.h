#pragma once
// What the three reader targets share: every input becomes a file that one reader reads, and
// the number scanner the readers are built on runs over the same bytes, so that its tokens are
// tried on their own as well as in the readers' header and node lines.
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "data/readers.h"
#include "data/tables.h"
#include "data/textscanner.h"
#include "data/viewinfo.h"
#include "fuzz_scratch.h"
#include "platform/messages.h"

enum class FuzzedReader { Grid, Vector, Scalar };

namespace fuzzreader {

inline void quietMessages() {
  static const bool installed = [] {
    setMessageBackend([](const MessageRequest &) { return MessageResult::Ok; });
    return true;
  }();
  (void)installed;
}

inline void scanNumbers(const char *text, std::size_t length) {
  TextScanner scanner(std::string_view(text, length));
  std::int32_t i = 0;
  double r = 0;
  while (!scanner.atEnd()) {
    scanner.readInt(i);
    scanner.readReal(r);
    scanner.skipLine();
  }
}

inline bool writeScratch(const QString &path, const char *text, std::size_t length) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool written = file.write(text, static_cast<qint64>(length)) == static_cast<qint64>(length);
  file.close();
  return written;
}

}  // namespace fuzzreader

inline int FuzzOneReaderInput(FuzzedReader reader, const char *target, const std::uint8_t *data,
                              std::size_t size) {
  fuzzreader::quietMessages();
  silenceQtMessages();
  const char *text = reinterpret_cast<const char *>(data);
  fuzzreader::scanNumbers(text, size);
  static const QString path = scratchFolder(target) + QStringLiteral("/input.dat");
  if (!fuzzreader::writeScratch(path, text, size)) return 0;
  if (reader == FuzzedReader::Grid) {
    ReadGridFile(path);
    return 0;
  }
  // A fresh project each time, so the slot tables never fill up.
  ResetProject();
  info_number_max = 1;
  if (reader == FuzzedReader::Vector)
    ReadVectorFile(path);
  else
    ReadScalarFile(path);
  ViewInfoTable[1] = ViewInfo{};
  info_number_max = 0;
  return 0;
}
