// Feeds arbitrary bytes to the INI parser and writes the result back out. The file is kept
// line for line, so what is written reads back to the same values and writes out the same.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "platform/inifile.h"
#include "platform/textcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  IniFile ini;
  ini.parse(DecodeUtf8OrShiftJis(bytes));
  ini.readString(QStringLiteral("FileName"), QStringLiteral("Grid"));
  ini.readInt(QStringLiteral("FileNumber"), QStringLiteral("Vector"), -1);
  ini.writeString(QStringLiteral("FileName"), QStringLiteral("Grid_File_Name"),
                  QStringLiteral(" \"/calc/G.GRD\" "));
  const QByteArray written = ini.serialize();
  IniFile again;
  again.parse(QString::fromUtf8(written));
  if (again.serialize() != written) std::abort();
  if (again.readString(QStringLiteral("FileName"), QStringLiteral("Grid_File_Name")) !=
      QStringLiteral(" \"/calc/G.GRD\" "))
    std::abort();
  return 0;
}
