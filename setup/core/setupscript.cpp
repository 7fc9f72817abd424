/*
 * Loads setup.ini into a SetupScript and expands the folder macros in its texts. ReadSetupScript
 * opens the file as a list of decoded lines, and for each section FindSection moves the read
 * position behind the header before a reader takes the lines from there. The readers do not stop
 * at the next header: they go on to the end of the file or to a limit, picking out their own keys
 * through MatchKey. FindSection searches from the top each time, so the sections may stand in any
 * order.
 */
#include "core/setupscript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>

namespace {
const QString kScriptName = QStringLiteral("setup.ini");

// The script is named in lower case; a distribution made on Windows may carry it in capitals.
QString scriptPath(const QString &folder) {
  const QString exact = folder + QLatin1Char('/') + kScriptName;
  if (QFileInfo::exists(exact)) return exact;
  const QStringList names = QDir(folder).entryList(QDir::Files);
  for (const QString &name : names)
    if (name.compare(kScriptName, Qt::CaseInsensitive) == 0)
      return folder + QLatin1Char('/') + name;
  // No match: the plain name is returned anyway, and opening it fails, which ReadSetupScript
  // reports as 1.
  return exact;
}

// The integer value of a field as C's atoi reads it: leading blanks, a sign, digits up to the
// first other character; no digits gives 0. Values beyond int are held at its limits.
int leadingInteger(const QString &text) {
  int i = 0;
  while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
    value = value * 10 + (text[i].unicode() - '0');
    // Holding the value at INT_MAX + 1 keeps the next multiplication inside long long however many
    // digits follow. The extra one lets -2147483648 through exactly, while 2147483648 without a
    // sign comes out as INT_MAX.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// White space as C's isspace knows it; a full-width blank is text, not space.
bool isBlank(QChar c) {
  // The range from tab to carriage return also holds line feed, vertical tab and form feed.
  return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r'));
}

// Fields are numbered from 1. One that is absent reads as empty, which leadingInteger turns into
// 0.
QString field(const QStringList &fields, int number) {
  return number <= fields.size() ? fields[number - 1] : QString();
}

void readSettings(ScriptFile &file, SetupScript &script) {
  static const QString startKeys[5] = {QStringLiteral("StartMsg1="), QStringLiteral("StartMsg2="),
                                       QStringLiteral("StartMsg3="), QStringLiteral("StartMsg4="),
                                       QStringLiteral("StartMsg5=")};
  QString line;
  QString value;
  while (file.readLine(line)) {
    if (MatchKey(line, QStringLiteral("Title="), value)) {
      script.title = value;
    } else if (MatchKey(line, QStringLiteral("DefDir="), value)) {
      script.defaultFolder = value;
      // Appended to the folder that InitFolders set: /home/u with DefDir=app becomes /home/u/app.
      script.installFolder += QLatin1Char('/') + value;
    } else {
      for (int i = 0; i < 5; ++i) {
        if (MatchKey(line, startKeys[i], value)) {
          script.startMessages[i] = value;
          break;
        }
      }
    }
  }
}

void readFiles(ScriptFile &file, SetupScript &script) {
  // "File=" lines before the first "Disk=" land on an uncounted disk and are lost.
  DiskEntry uncounted;
  DiskEntry *current = &uncounted;
  QString targetFolder;
  QString line;
  QString value;
  script.disks.reserve(kMaxDisks);
  while (file.readLine(line)) {
    if (MatchKey(line, QStringLiteral("Disk="), value)) {
      const QStringList fields = SplitFields(value, file.encoding());
      DiskEntry disk;
      disk.number = leadingInteger(field(fields, 1));
      disk.checkFile = field(fields, 2);
      disk.label = field(fields, 3);
      script.disks.push_back(disk);
      // Aimed anew after each push_back, so the pointer never refers to an entry that a growing
      // list has moved.
      current = &script.disks.back();
      if (static_cast<int>(script.disks.size()) >= kMaxDisks) break;
    } else if (MatchKey(line, QStringLiteral("CopyDir="), value)) {
      // Stays in force for the following files, across Disk= lines too, until the next CopyDir=.
      targetFolder = value;
    } else if (MatchKey(line, QStringLiteral("File="), value)) {
      if (static_cast<int>(current->files.size()) >= kMaxFilesPerDisk) break;
      const QStringList fields = SplitFields(value, file.encoding());
      current->files.push_back({targetFolder, field(fields, 1), field(fields, 2)});
    }
  }
}

void readFoldersToMake(ScriptFile &file, SetupScript &script) {
  QString line;
  QString value;
  while (file.readLine(line)) {
    if (MatchKey(line, QStringLiteral("MakeDir="), value)) {
      script.foldersToMake << value;
      if (script.foldersToMake.size() >= kMaxFoldersToMake) break;
    }
  }
}

void readProgramGroups(ScriptFile &file, SetupScript &script) {
  // Takes the MakeItem= lines that come before the first MakeGroup=; they are dropped with it on
  // return.
  GroupEntry uncounted;
  GroupEntry *current = &uncounted;
  QString line;
  QString value;
  script.groups.reserve(kMaxGroups);
  while (file.readLine(line)) {
    if (MatchKey(line, QStringLiteral("MakeGroup="), value)) {
      script.groups.push_back({value, {}});
      current = &script.groups.back();
      if (static_cast<int>(script.groups.size()) >= kMaxGroups) break;
    } else if (MatchKey(line, QStringLiteral("MakeItem="), value)) {
      if (static_cast<int>(current->items.size()) >= kMaxItemsPerGroup) break;
      const QStringList fields = SplitFields(value, file.encoding());
      current->items.push_back({field(fields, 1), field(fields, 2)});
    }
  }
}
}  // namespace

bool ScriptFile::open(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return false;
  encoding_ = DetectScriptEncoding(bytes);
  // The encoding has to be known before the split, because the line limit counts bytes of that
  // encoding.
  lines_ = SplitScriptLines(DecodeScriptText(bytes, encoding_), kMaxLineBytes, encoding_);
  position_ = 0;
  return true;
}

bool ScriptFile::readLine(QString &line) {
  if (position_ >= lines_.size()) return false;
  line = lines_[position_++];
  return true;
}

// The header may stand anywhere in a line, and its case must match. When it is not found, the read
// position stays where it was.
bool FindSection(ScriptFile &file, const QString &name) {
  for (int i = 0; i < file.lines_.size(); ++i) {
    if (file.lines_[i].contains(name)) {
      file.position_ = i + 1;
      return true;
    }
  }
  return false;
}

// The key is found anywhere in the line, with its case as given, unless a semicolon comes before
// it. "Title=My App ; note" yields "My App", while "; Title=My App" is no match. On false the
// value is left untouched.
bool MatchKey(const QString &line, const QString &key, QString &value) {
  const int at = line.indexOf(key);
  if (at < 0) return false;
  const int comment = line.indexOf(QLatin1Char(';'));
  if (comment >= 0 && comment < at) return false;
  value = TrimValue(line.mid(at + key.size()));
  return true;
}

// Cuts at the first semicolon or line feed, whichever comes first, then drops blanks at the end.
// That also removes the carriage return of a Windows line, which the split at line feeds leaves in
// place. Blanks at the front stay.
QString TrimValue(const QString &text) {
  int end = text.size();
  const int comment = text.indexOf(QLatin1Char(';'));
  if (comment >= 0) end = comment;
  const int lineFeed = text.indexOf(QLatin1Char('\n'));
  if (lineFeed >= 0 && lineFeed < end) end = lineFeed;
  while (end > 0 && isBlank(text[end - 1])) --end;
  return text.left(end);
}

QStringList SplitFields(const QString &value, ScriptEncoding encoding) {
  QStringList fields;
  // Empty parts are skipped, so later fields move up: "1,,Data" gives the two fields "1" and
  // "Data".
  const QStringList parts = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (const QString &part : parts) {
    if (fields.size() >= kFieldSlots) break;
    fields << TruncateToBytes(part, kMaxFieldBytes, encoding);
  }
  return fields;
}

int ReadSetupScript(SetupScript &script) {
  // Only the lists are emptied here; the title, messages and folders keep their values until the
  // script sets them.
  script.disks.clear();
  script.groups.clear();
  script.foldersToMake.clear();
  ScriptFile file;
  if (!file.open(scriptPath(script.sourceFolder))) return 1;
  if (!FindSection(file, QStringLiteral("[Setting]"))) return 1;
  readSettings(file, script);
  if (!FindSection(file, QStringLiteral("[Files]"))) return 1;
  readFiles(file, script);
  // This section and the next are optional; without them their lists stay empty and the result is
  // still 0.
  if (FindSection(file, QStringLiteral("[MakeDir]"))) readFoldersToMake(file, script);
  if (FindSection(file, QStringLiteral("[ProgMan]"))) readProgramGroups(file, script);
  return 0;
}

void ExpandMacros(QString &text, const SetupScript &script) {
  const std::pair<QString, const QString *> macros[] = {
      {QStringLiteral("%AppDir%"), &script.installFolder},
      {QStringLiteral("%WinDir%"), &script.windowsFolder},
      {QStringLiteral("%SysDir%"), &script.systemFolder}};
  for (const auto &[macro, replacement] : macros) {
    const int at = text.indexOf(macro);
    // Replaces the first occurrence of each macro only. Since the macros are handled in order, a
    // %WinDir% inside the inserted install folder would be expanded as well. With /home/u/app as
    // install folder, %AppDir%/bin becomes /home/u/app/bin.
    if (at >= 0) text.replace(at, macro.size(), *replacement);
  }
}
