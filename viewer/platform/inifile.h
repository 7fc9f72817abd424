#pragma once
// INI files as the profile functions kept them: sections and keys in the order they were
// written, empty values written, keys and sections matched without regard to case, the
// other sections of an existing file kept. Read UTF-8 or Shift-JIS; written UTF-8 with CR LF,
// through QSaveFile so that a failed write leaves the old file in place.
#include <QString>
#include <QStringList>
#include <vector>

class IniFile {
 public:
  // Loads a file; false when it cannot be read (the object is then empty).
  bool load(const QString &path);
  void parse(const QString &text);

  QString readString(const QString &section, const QString &key,
                     const QString &fallback = {}) const;
  int readInt(const QString &section, const QString &key, int fallback) const;
  bool hasSection(const QString &section) const;
  QStringList keys(const QString &section) const;

  // Replaces the value of an existing key in place, or appends the key (and section).
  void writeString(const QString &section, const QString &key, const QString &value);
  void eraseSection(const QString &section);

  QByteArray serialize() const;
  // False with `error` filled when the file could not be written; the old file is kept.
  bool save(const QString &path, QString *error = nullptr) const;

 private:
  struct Entry {
    QString key;
    QString value;
  };
  struct Section {
    QString name;
    std::vector<Entry> entries;
  };
  const Section *findSection(const QString &name) const;
  Section *findSection(const QString &name);
  std::vector<Section> sections_;
};
