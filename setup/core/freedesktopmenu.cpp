/*
 * Turns bracketed Program Manager command texts into small files in the user's freedesktop
 * folders, so that groups and items show up in the desktop's applications menu. Execute parses the
 * whole text first, then runs its commands in order and stops at the first that fails. Showing or
 * creating a group stores its id, and the item commands work on that stored id, so a group command
 * has to come first. File names and the menu category are built from the same id, which ties an
 * item to its submenu.
 */
#include "core/freedesktopmenu.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "common/regularfile.h"
#include "common/safe_file.h"

namespace {
bool writeText(const QString &path, const QString &text) {
  return WriteFileSafely(path, text.toUtf8(), nullptr);
}

// Menu entries are small: anything larger is not one of ours.
constexpr qint64 kMenuFileSizeLimit = 1 << 20;

// A missing folder gives false too, so Connect fails until Start has made the folders.
bool writableFolder(const QString &path) {
  const QFileInfo info(path);
  return info.isDir() && info.isWritable();
}

// Qt's HTML escaping writes <, >, & and the double quote as entities that XML knows as well.
QString xmlEscaped(const QString &text) { return text.toHtmlEscaped(); }

// The value of the first "key=" line of the [Desktop Entry] group.
QString entryValue(const QString &path, const QString &key) {
  // Only a regular file is read: a FIFO among the entries would wait for ever.
  QByteArray bytes;
  if (!ReadRegularFile(path, kMenuFileSizeLimit, bytes)) return {};
  QTextStream in(bytes);
  bool inEntry = false;
  // With the equals sign in the prefix, "Name" does not match a localized line such as
  // "Name[de]=".
  const QString prefix = key + QLatin1Char('=');
  while (!in.atEnd()) {
    const QString line = in.readLine();
    // Each header line sets the state anew, so a Name line in a later group is not taken for the
    // entry's own.
    if (line.startsWith(QLatin1Char('[')))
      inEntry = line == QStringLiteral("[Desktop Entry]");
    else if (inEntry && line.startsWith(prefix))
      return line.mid(prefix.size());
  }
  return {};
}

// Undoes EscapeValue and also reads "\s" as a blank, which EscapeValue does not write. An unknown
// escape gives the character after the backslash.
QString unescapeValue(const QString &text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    // A lone backslash at the end has nothing to escape and is kept as it is.
    if (text[i] != QLatin1Char('\\') || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const QChar next = text[++i];
    if (next == QLatin1Char('s'))
      out += QLatin1Char(' ');
    else if (next == QLatin1Char('n'))
      out += QLatin1Char('\n');
    else if (next == QLatin1Char('t'))
      out += QLatin1Char('\t');
    else if (next == QLatin1Char('r'))
      out += QLatin1Char('\r');
    else
      out += next;
  }
  return out;
}
}  // namespace

// One index walks the text, and each round of the outer loop takes one whole command.
// [AddItem("/opt/a b/run",Tool)] gives the name AddItem with the arguments /opt/a b/run and Tool.
// After a false return the list may still hold the commands read before the error.
bool ParseProgmanCommands(const QString &text, QList<ProgmanCommand> &commands) {
  commands.clear();
  int i = 0;
  const int n = text.size();
  while (i < n) {
    if (text[i].isSpace()) {
      ++i;
      continue;
    }
    if (text[i] != QLatin1Char('[')) return false;
    const int open = text.indexOf(QLatin1Char('('), i);
    if (open < 0) return false;
    ProgmanCommand command;
    command.name = text.mid(i + 1, open - i - 1).trimmed();
    i = open + 1;
    // "[Name()]" does not enter this loop and has no arguments at all.
    while (i < n && text[i] != QLatin1Char(')')) {
      QString argument;
      while (i < n && text[i] == QLatin1Char(' ')) ++i;
      if (i < n && text[i] == QLatin1Char('"')) {
        // Commas and brackets inside the quotes belong to the argument. There is no escape for a
        // quote, so the next one ends it.
        const int close = text.indexOf(QLatin1Char('"'), i + 1);
        if (close < 0) return false;
        argument = text.mid(i + 1, close - i - 1);
        i = close + 1;
        while (i < n && text[i] == QLatin1Char(' ')) ++i;
      } else {
        const int start = i;
        while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char(')')) ++i;
        argument = text.mid(start, i - start).trimmed();
      }
      command.arguments << argument;
      if (i < n && text[i] == QLatin1Char(',')) {
        ++i;
        // A trailing comma before ")" leaves one more, empty argument.
        if (i < n && text[i] == QLatin1Char(')')) command.arguments << QString();
      } else if (i < n && text[i] != QLatin1Char(')')) {
        // Text straight after a closing quote, as in "a"b, is refused.
        return false;
      }
    }
    // The length test comes first: the loops above can end with i at n, where text[i] must not be
    // read.
    if (i + 1 >= n || text[i] != QLatin1Char(')') || text[i + 1] != QLatin1Char(']')) return false;
    i += 2;
    commands << command;
  }
  // Empty or blank text is not a command either.
  return !commands.isEmpty();
}

// An unset variable and an empty one are treated alike: both give the default folder.
FreedesktopMenu::FreedesktopMenu() {
  dataHome_ = qEnvironmentVariable("XDG_DATA_HOME");
  if (dataHome_.isEmpty()) dataHome_ = QDir::homePath() + QStringLiteral("/.local/share");
  configHome_ = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (configHome_.isEmpty()) configHome_ = QDir::homePath() + QStringLiteral("/.config");
}

FreedesktopMenu::FreedesktopMenu(const QString &dataHome, const QString &configHome)
    : dataHome_(dataHome), configHome_(configHome) {}

bool FreedesktopMenu::Connect() {
  // Items need a ShowGroup or CreateGroup of their own after each connection.
  currentGroupId_.clear();
  return writableFolder(applicationsFolder()) && writableFolder(directoriesFolder()) &&
         writableFolder(mergedMenusFolder());
}

void FreedesktopMenu::Start() {
  QDir().mkpath(applicationsFolder());
  QDir().mkpath(directoriesFolder());
  QDir().mkpath(mergedMenusFolder());
}

// A syntax error anywhere changes nothing on disk, but when a command fails, the ones before it
// have already taken effect and stay.
bool FreedesktopMenu::Execute(const QString &text) {
  QList<ProgmanCommand> commands;
  if (!ParseProgmanCommands(text, commands)) return false;
  for (const ProgmanCommand &command : commands) {
    const QStringList &a = command.arguments;
    // An unknown name or too few arguments leaves this false. Arguments beyond those used are
    // ignored.
    bool ok = false;
    if (command.name == QStringLiteral("ShowGroup") && !a.isEmpty())
      ok = showGroup(a[0]);
    else if (command.name == QStringLiteral("CreateGroup") && !a.isEmpty())
      ok = createGroup(a[0]);
    else if (command.name == QStringLiteral("ReplaceItem") && !a.isEmpty())
      ok = replaceItem(a[0]);
    else if (command.name == QStringLiteral("AddItem") && a.size() >= 2)
      ok = addItem(a[0], a[1]);
    if (!ok) return false;
  }
  return true;
}

// "MyApp" stays as it is, while "My App" becomes "MyApp-" and eight hex digits, so the two do not
// share a file. A name with no usable character becomes the hash alone.
QString FreedesktopMenu::MakeId(const QString &name) {
  QString id;
  for (QChar c : name) {
    if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
        c == QLatin1Char('_'))
      id += c;
  }
  if (id == name && !id.isEmpty()) return id;
  // The hash depends on the name only, so a later run finds the files of an earlier one.
  const QByteArray hash =
      QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
  return id.isEmpty() ? QString::fromLatin1(hash)
                      : id + QLatin1Char('-') + QString::fromLatin1(hash);
}

QString FreedesktopMenu::EscapeValue(const QString &text) {
  QString out;
  for (QChar c : text) {
    if (c == QLatin1Char('\\'))
      out += QStringLiteral("\\\\");
    else if (c == QLatin1Char('\n'))
      out += QStringLiteral("\\n");
    else if (c == QLatin1Char('\t'))
      out += QStringLiteral("\\t");
    else if (c == QLatin1Char('\r'))
      out += QStringLiteral("\\r");
    else
      out += c;
  }
  return out;
}

// The order matters: quoting first, then "%", then the string escapes, since a reader undoes the
// string escapes before the quoting. An existing file /opt/a$b becomes "/opt/a\$b" in quotes, and
// the backslash is then doubled in the file.
QString FreedesktopMenu::DesktopExecValue(const QString &commandLine) {
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  QString exec = commandLine;
  bool needsQuotes = false;
  for (QChar c : commandLine) needsQuotes = needsQuotes || reserved.contains(c);
  // Only the disk tells a blank in a path from one before an argument: "/opt/run -x" names no file
  // and stays unquoted. The program must therefore be in place before its item is added.
  if (needsQuotes && QFileInfo(commandLine).isFile()) {
    QString quoted = QStringLiteral("\"");
    for (QChar c : commandLine) {
      if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
          c == QLatin1Char('\\'))
        quoted += QLatin1Char('\\');
      quoted += c;
    }
    exec = quoted + QLatin1Char('"');
  }
  // A single "%" would start a field code such as %f.
  exec.replace(QLatin1Char('%'), QStringLiteral("%%"));
  return EscapeValue(exec);
}

QString FreedesktopMenu::groupDirectoryFile(const QString &id) const {
  return directoriesFolder() + QLatin1Char('/') + id + QStringLiteral(".directory");
}

QString FreedesktopMenu::groupMenuFile(const QString &id) const {
  return mergedMenusFolder() + QLatin1Char('/') + id + QStringLiteral(".menu");
}

bool FreedesktopMenu::showGroup(const QString &group) {
  const QString id = GroupId(group);
  // A group with only one of its two files counts as absent, so that the caller can create it
  // again. The current group is then left unchanged.
  if (!QFileInfo::exists(groupDirectoryFile(id)) || !QFileInfo::exists(groupMenuFile(id)))
    return false;
  currentGroupId_ = id;
  return true;
}

bool FreedesktopMenu::createGroup(const QString &group) {
  const QString id = GroupId(group);
  const QString directory = QStringLiteral(
                                "[Desktop Entry]\n"
                                "Type=Directory\n"
                                "Name=") +
                            EscapeValue(group) + QLatin1Char('\n');
  // This file holds only the id; the readable title comes from the .directory file it names.
  const QString menu =
      QStringLiteral(
          "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
          " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
          "<Menu>\n"
          "  <Name>Applications</Name>\n"
          "  <Menu>\n"
          "    <Name>") +
      xmlEscaped(id) + QStringLiteral("</Name>\n    <Directory>") + xmlEscaped(id) +
      QStringLiteral(".directory</Directory>\n    <Include>\n      <Category>X-") + xmlEscaped(id) +
      QStringLiteral("</Category>\n    </Include>\n  </Menu>\n</Menu>\n");
  if (!writeText(groupDirectoryFile(id), directory) || !writeText(groupMenuFile(id), menu))
    return false;
  // Set only after both writes, so a failed creation does not redirect the items that follow.
  currentGroupId_ = id;
  return true;
}

QStringList FreedesktopMenu::itemFilesOfCurrentGroup() const {
  QStringList files;
  const QDir folder(applicationsFolder());
  // The id has only letters, digits, "-" and "_", so it brings no wildcard into the pattern.
  const QStringList names =
      folder.entryList({currentGroupId_ + QStringLiteral("-*.desktop")}, QDir::Files);
  for (const QString &name : names) files << folder.filePath(name);
  return files;
}

// Items are found by their title, not their file name. Finding none is a success, as on a first
// installation.
bool FreedesktopMenu::replaceItem(const QString &title) {
  if (currentGroupId_.isEmpty()) return false;
  bool ok = true;
  for (const QString &path : itemFilesOfCurrentGroup()) {
    // The removal stands before "&& ok" so that it still runs after an earlier one has failed.
    if (DesktopEntryName(path) == title) ok = QFile::remove(path) && ok;
  }
  return ok;
}

bool FreedesktopMenu::addItem(const QString &commandLine, const QString &title) {
  if (currentGroupId_.isEmpty()) return false;
  // The same title in the same group gives the same path.
  const QString path = applicationsFolder() + QLatin1Char('/') + currentGroupId_ +
                       QLatin1Char('-') + MakeId(title) + QStringLiteral(".desktop");
  const QString entry =
      QStringLiteral(
          "[Desktop Entry]\n"
          "Type=Application\n"
          "Name=") +
      EscapeValue(title) + QStringLiteral("\nExec=") + DesktopExecValue(commandLine) +
      QStringLiteral("\nTerminal=false\nCategories=X-") + currentGroupId_ + QStringLiteral(";\n");
  return writeText(path, entry);
}

// Unescaped, the value can be compared with the title that addItem was given.
QString DesktopEntryName(const QString &path) {
  return unescapeValue(entryValue(path, QStringLiteral("Name")));
}

QString DesktopEntryExec(const QString &path) { return entryValue(path, QStringLiteral("Exec")); }
