#pragma once
// Carries out the Program Manager's commands on the freedesktop menu of the user:
//  - a group is a submenu: "<id>.directory" in $XDG_DATA_HOME/desktop-directories names it,
//    "<id>.menu" in $XDG_CONFIG_HOME/menus/applications-merged puts it into the applications
//    menu and takes in every entry of the category "X-<id>";
//  - an item is "<group id>-<item id>.desktop" in $XDG_DATA_HOME/applications, of that category,
//    whose Exec is the item's command line.
// The server "answers" when these folders can be written; starting it creates them.
#include <QList>
#include <QString>
#include <QStringList>

#include "core/progman.h"

struct ProgmanCommand {
  QString name;
  QStringList arguments;  // quoted arguments without their quotes
};

// Splits a command text "[Name(a,"b",...)][...]" as the Program Manager reads it: arguments
// are separated by commas, a quoted argument runs to its closing quote. False when the text is
// not a command.
bool ParseProgmanCommands(const QString &text, QList<ProgmanCommand> &commands);

class FreedesktopMenu : public ProgmanServer {
 public:
  // Folders from XDG_DATA_HOME and XDG_CONFIG_HOME, with their usual defaults.
  FreedesktopMenu();
  FreedesktopMenu(const QString &dataHome, const QString &configHome);

  bool Connect() override;
  void Start() override;
  bool Execute(const QString &command) override;
  void Disconnect() override {}
  void Close() override {}

  QString applicationsFolder() const { return dataHome_ + QStringLiteral("/applications"); }
  QString directoriesFolder() const { return dataHome_ + QStringLiteral("/desktop-directories"); }
  QString mergedMenusFolder() const {
    return configHome_ + QStringLiteral("/menus/applications-merged");
  }

  // A file-name-safe id: the name's letters, digits, "-" and "_", with a hash of the whole
  // name added when anything else had to be left out.
  static QString MakeId(const QString &name);
  static QString GroupId(const QString &group) { return QStringLiteral("setup-") + MakeId(group); }
  // The Exec value of a command line: "%" doubled, a command line that names one existing
  // file with blanks or other reserved characters in its path quoted, string escapes added.
  static QString DesktopExecValue(const QString &commandLine);
  // The value of a string key with its escapes (backslash, line feed, tab, return).
  static QString EscapeValue(const QString &text);

 private:
  bool showGroup(const QString &group);
  bool createGroup(const QString &group);
  bool replaceItem(const QString &title);
  bool addItem(const QString &commandLine, const QString &title);
  QString groupDirectoryFile(const QString &id) const;
  QString groupMenuFile(const QString &id) const;
  QStringList itemFilesOfCurrentGroup() const;

  QString dataHome_;
  QString configHome_;
  QString currentGroupId_;  // the group the next items go to
};

// The Name value of a desktop entry file, unescaped; empty when it has none.
QString DesktopEntryName(const QString &path);
// The Exec value of a desktop entry file as it is written in the file.
QString DesktopEntryExec(const QString &path);
