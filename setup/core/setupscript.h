#pragma once
// The installation script setup.ini and its reading into memory.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "core/scripttext.h"

constexpr int kMaxDisks = 99;
constexpr int kMaxFilesPerDisk = 98;
constexpr int kMaxFoldersToMake = 99;
constexpr int kMaxGroups = 99;
constexpr int kMaxItemsPerGroup = 98;
constexpr int kMaxLineBytes = 1023;  // longer lines are cut; the rest is ignored
constexpr int kMaxFieldBytes = 29;   // longer fields are cut
constexpr int kFieldSlots = 30;      // fields after the 30th are ignored

struct FileEntry {
  QString targetFolder;  // the "CopyDir=" value in force, macros not yet expanded
  QString sourceName;
  QString targetName;
};

struct DiskEntry {
  int number = 0;  // kept, not used: disks are processed in script order
  QString checkFile;
  QString label;
  std::vector<FileEntry> files;
};

struct ItemEntry {
  QString title;
  QString commandLine;  // macros not yet expanded
};

struct GroupEntry {
  QString name;
  std::vector<ItemEntry> items;
};

struct SetupScript {
  QString title;
  QString defaultFolder;
  std::array<QString, 5> startMessages;
  QString installFolder;  // home folder + "/" + each "DefDir=" value; the user may change it
  QString sourceFolder;   // the installer's own folder; may be changed at a disk prompt
  QString windowsFolder;  // stands for the Windows folder: the user's data folder
  QString systemFolder;   // stands for the system folder: ~/.local/lib
  std::vector<DiskEntry> disks;
  QStringList foldersToMake;  // macros not yet expanded
  std::vector<GroupEntry> groups;
};

// Reads sourceFolder + "/setup.ini" into the script. 0 when read; 1 when the file cannot be
// opened or lacks "[Setting]" or "[Files]".
int ReadSetupScript(SetupScript &script);

// Replaces the first "%AppDir%", then the first "%WinDir%", then the first "%SysDir%"
// (case-sensitive); later occurrences stay as they are.
void ExpandMacros(QString &text, const SetupScript &script);

// The lines of an open script with a reading position, as the reader walks them.
class ScriptFile {
 public:
  bool open(const QString &path);
  // Reads the next line; false at the end of the file.
  bool readLine(QString &line);
  ScriptEncoding encoding() const { return encoding_; }

 private:
  friend bool FindSection(ScriptFile &file, const QString &name);
  QStringList lines_;
  int position_ = 0;
  ScriptEncoding encoding_ = ScriptEncoding::Utf8;
};

// Looks for a line containing the name from the start of the file. Found: the file stands on
// the line after it. Not found: the file stays where it was.
bool FindSection(ScriptFile &file, const QString &name);

// True when the key occurs in the line and no ";" stands before it; value is then the text
// after the key, trimmed by TrimValue.
bool MatchKey(const QString &line, const QString &key, QString &value);

// Cuts at the first ";" (a comment) and at the first line feed, then drops trailing blanks.
QString TrimValue(const QString &text);

// Splits at commas; empty fields are skipped, so "a,,b" gives "a", "b". At most kFieldSlots
// fields, each cut to kMaxFieldBytes bytes of the script's encoding.
QStringList SplitFields(const QString &value, ScriptEncoding encoding);
