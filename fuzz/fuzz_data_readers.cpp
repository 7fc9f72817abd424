// Feeds arbitrary bytes to the grid, vector and scalar readers and to the number scanner.
// The first byte chooses the reader; the rest is the file.
#include <unistd.h>

#include <QFile>
#include <QString>
#include <cstdint>

#include "data/host.h"
#include "data/readers.h"
#include "data/tables.h"
#include "data/textscanner.h"
#include "fuzz_scratch.h"
#include "platform/messages.h"

namespace {
QString scratchFile() {
  static const QString path = scratchFolder("readers") + QStringLiteral("/input.dat");
  return path;
}

void quietMessages() {
  static bool installed = false;
  if (installed) return;
  setMessageBackend([](const MessageRequest &) { return MessageResult::Ok; });
  installed = true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1) return 0;
  quietMessages();
  silenceQtMessages();
  const std::uint8_t choice = data[0] % 4;
  const char *text = reinterpret_cast<const char *>(data + 1);
  const std::size_t length = size - 1;
  if (choice == 3) {
    TextScanner scanner(std::string_view(text, length));
    std::int32_t i = 0;
    double r = 0;
    while (!scanner.atEnd()) {
      scanner.readInt(i);
      scanner.readReal(r);
      scanner.skipLine();
    }
    return 0;
  }
  QFile file(scratchFile());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  file.write(text, static_cast<qint64>(length));
  file.close();
  if (choice == 0) {
    ReadGridFile(scratchFile());
  } else {
    // A fresh project each time, so the slot tables never fill up.
    ResetProject();
    info_number_max = 1;
    if (choice == 1)
      ReadVectorFile(scratchFile());
    else
      ReadScalarFile(scratchFile());
    ViewInfoTable[1] = ViewInfo{};
    info_number_max = 0;
  }
  return 0;
}
