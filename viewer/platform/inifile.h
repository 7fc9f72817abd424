#pragma once
// INI files as the profile functions keep them. Sections and keys are matched without regard
// to letter case; a value is read with one pair of surrounding quotes removed. Writing a key
// changes only that key's line, or adds the key at the end of its section (the section at the
// end of the file): comments, blank lines, unknown keys and sections stay as they were, in
// their order. Read UTF-8 or Shift-JIS; written UTF-8 with CR LF; a failed save leaves the
// old file in place. Reading and writing take time linear in the size of the file.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class IniFile {
 public:
  // The largest INI file load reads. A project file names 21 files and takes a few kilobytes;
  // the limit keeps a wrongly named large file from being loaded whole.
  static constexpr qint64 kFileSizeLimit = 16 * 1024 * 1024;

  // Loads a file; false, with `error` filled when given, when it is not a regular file, is
  // larger than kFileSizeLimit or cannot be read (the object is then empty).
  bool load(const QString &path, QString *error = nullptr);
  void parse(const QString &text);

  QString readString(const QString &section, const QString &key,
                     const QString &fallback = {}) const;
  int readInt(const QString &section, const QString &key, int fallback) const;
  // The keys of a section in the order they first appear.
  QStringList keys(const QString &section) const;

  // Replaces the value of an existing key in place, or appends the key (and section).
  void writeString(const QString &section, const QString &key, const QString &value);

  QByteArray serialize() const;
  // False with `error` filled when the file could not be written; the old file is kept.
  bool save(const QString &path, QString *error = nullptr) const;

 private:
  // The lines of the file from one section header up to the next; the first block holds the
  // lines before any header and has no header of its own.
  struct Block {
    std::vector<QString> lines;
  };
  // The first line that sets a key: the value as read, and where the line is.
  struct Entry {
    QString key;
    QString value;
    std::size_t block = 0;
    std::size_t line = 0;
  };
  // A section may be written in several blocks; its keys are looked up across all of them,
  // the first occurrence winning.
  struct Section {
    QString name;
    std::vector<std::size_t> blocks;
    std::vector<Entry> entries;
    QHash<QString, std::size_t> entryIndex;  // case-folded key -> index into entries
  };

  void clear();
  Section *findSection(const QString &name);
  const Section *findSection(const QString &name) const;
  const Entry *findEntry(const QString &section, const QString &key) const;
  Section &addSection(const QString &name);
  void addEntry(Section &section, const QString &key, const QString &value, std::size_t block,
                std::size_t line);

  std::vector<Block> blocks_{Block{}};
  std::vector<Section> sections_;
  QHash<QString, std::size_t> sectionIndex_;  // case-folded name -> index into sections_
};
