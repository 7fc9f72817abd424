// Feeds arbitrary bytes to the INI parser and writes the result back out.
#include <QByteArray>
#include <cstdint>

#include "platform/inifile.h"
#include "platform/textcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  IniFile ini;
  ini.parse(DecodeUtf8OrShiftJis(bytes));
  ini.readString(QStringLiteral("FileName"), QStringLiteral("Grid"));
  ini.readInt(QStringLiteral("FileNumber"), QStringLiteral("Vector"), -1);
  IniFile again;
  again.parse(QString::fromUtf8(ini.serialize()));
  return 0;
}
