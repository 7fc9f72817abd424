#include "project/project.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "data/tables.h"
#include "platform/inifile.h"
#include "platform/namepart.h"

const QString kUntitledProjectName = QStringLiteral("(無題).NMI");
const QString kNewGridFileType = QStringLiteral("*.DAT;*.D;*.GRD");
const QString kNewVectorFileType = QStringLiteral("*.DAT;*.D;*.V");
const QString kNewScalarFileType = QStringLiteral("*.DAT;*.D;*.P;*.K;*.E");

namespace {
const QString kFileType = QStringLiteral("FileType");
const QString kFileNumber = QStringLiteral("FileNumber");
const QString kFileName = QStringLiteral("FileName");

QString vectorKey(int k) { return QStringLiteral("Vector_File_Name_%1").arg(k); }
QString scalarKey(int k) { return QStringLiteral("Scalar_File_Name_%1").arg(k); }

// A file of the given name in `folder`, letter case ignored; empty when there is none.
QString findByNameIn(const QString &folder, const QString &name) {
  if (name.isEmpty()) return {};
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QFileInfo &entry : entries)
    if (entry.fileName() == name) return entry.absoluteFilePath();
  for (const QFileInfo &entry : entries)
    if (entry.fileName().compare(name, Qt::CaseInsensitive) == 0) return entry.absoluteFilePath();
  return {};
}

// A number of files of one kind. A missing or negative number means no files of the kind, so
// that files added later are counted from the first; more than the name tables hold is kept
// at their size.
std::int32_t fileNumber(const IniFile &ini, const QString &key) {
  return std::clamp(ini.readInt(kFileNumber, key, 0), 0, kProjectFileCount);
}
}  // namespace

void SetNewProjectMasks() {
  Grid_File_Type = kNewGridFileType;
  Vector_File_Type = kNewVectorFileType;
  Scalar_File_Type = kNewScalarFileType;
}

bool ReadProjectFile(const QString &path, QString *error) {
  IniFile ini;
  const bool read = ini.load(path, error);  // an unreadable file reads as all defaults
  Grid_File_Type = ini.readString(kFileType, QStringLiteral("Grid_File_Type"));
  Vector_File_Type = ini.readString(kFileType, QStringLiteral("Vector_File_Type"));
  Scalar_File_Type = ini.readString(kFileType, QStringLiteral("Scalar_File_Type"));
  Vector_File_Number = fileNumber(ini, QStringLiteral("Vector_File_Number"));
  Scalar_File_Number = fileNumber(ini, QStringLiteral("Scalar_File_Number"));
  Grid_File_Name =
      LocateProjectFile(ini.readString(kFileName, QStringLiteral("Grid_File_Name")), path);
  for (int k = 1; k <= kProjectFileCount; ++k) {
    Vector_File_Name[k] = LocateProjectFile(ini.readString(kFileName, vectorKey(k)), path);
    Scalar_File_Name[k] = LocateProjectFile(ini.readString(kFileName, scalarKey(k)), path);
  }
  return read;
}

namespace {
// Writes the project state's keys in the order of the format, every name key included.
void writeProjectKeys(IniFile &ini) {
  ini.writeString(kFileType, QStringLiteral("Grid_File_Type"), Grid_File_Type);
  ini.writeString(kFileType, QStringLiteral("Vector_File_Type"), Vector_File_Type);
  ini.writeString(kFileType, QStringLiteral("Scalar_File_Type"), Scalar_File_Type);
  ini.writeString(kFileNumber, QStringLiteral("Vector_File_Number"),
                  QString::number(Vector_File_Number));
  ini.writeString(kFileNumber, QStringLiteral("Scalar_File_Number"),
                  QString::number(Scalar_File_Number));
  ini.writeString(kFileName, QStringLiteral("Grid_File_Name"), Grid_File_Name);
  for (int k = 1; k <= kProjectFileCount; ++k)
    ini.writeString(kFileName, vectorKey(k), Vector_File_Name[k]);
  for (int k = 1; k <= kProjectFileCount; ++k)
    ini.writeString(kFileName, scalarKey(k), Scalar_File_Name[k]);
}
}  // namespace

QByteArray ProjectFileText() {
  IniFile ini;
  writeProjectKeys(ini);
  return ini.serialize();
}

bool WriteProjectFile(const QString &path, QString *error) {
  // As with the profile functions, an existing file keeps everything but the keys written:
  // comments, blank lines, keys and sections the viewer does not know, and their order.
  // A target that is not a regular file is left to the writer, which refuses it.
  IniFile ini;
  if (QFileInfo(path).isFile() && !ini.load(path, error)) return false;
  writeProjectKeys(ini);
  return ini.save(path, error);
}

QString LocateProjectFile(const QString &storedName, const QString &projectFile) {
  if (storedName.isEmpty()) return storedName;
  QString slashed = storedName;
  slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const bool hasDrive =
      slashed.size() >= 2 && slashed[1] == QLatin1Char(':') && slashed[0].isLetter();
  if (slashed.startsWith(QLatin1Char('/'))) {
    if (QFileInfo(storedName).isFile()) return storedName;
    if (QFileInfo(slashed).isFile()) return slashed;
  } else if (!hasDrive) {
    // A name without a folder of its own belongs beside the project file, wherever the
    // program happens to run.
    const QFileInfo besideProject(QDir(FolderPart(projectFile)).absoluteFilePath(slashed));
    if (besideProject.isFile()) return besideProject.absoluteFilePath();
  }
  const QString found = findByNameIn(FolderPart(projectFile), NamePart(storedName));
  return found.isEmpty() ? storedName : found;
}

QString FindCommandLineProject(const QStringList &arguments, const QString &startDir) {
  const QDir start(startDir);
  QString joined;
  for (int k = 0; k < arguments.size(); ++k) {
    joined = k == 0 ? arguments[k] : joined + QLatin1Char(' ') + arguments[k];
    const QString absolute = QDir::cleanPath(start.absoluteFilePath(joined));
    // Not only a regular file: a FIFO, device or folder named like a project is found too, so
    // that opening it is refused with the same message as from the open dialog.
    const QFileInfo info(absolute);
    if (info.exists() && info.suffix().toUpper() == QLatin1String("NMI")) return absolute;
  }
  return {};
}
