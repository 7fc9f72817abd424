#include "platform/inifile.h"

#include "platform/safe_file.h"
#include "platform/textcodec.h"

#include <QFile>
#include <QSaveFile>

bool IniFile::load(const QString &path) {
  sections_.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  parse(DecodeUtf8OrShiftJis(file.readAll()));
  return true;
}

void IniFile::parse(const QString &text) {
  sections_.clear();
  Section *current = nullptr;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (QString line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))) continue;
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
      QString name = trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed();
      current = findSection(name);
      if (!current) {
        sections_.push_back({name, {}});
        current = &sections_.back();
      }
      continue;
    }
    int eq = line.indexOf(QLatin1Char('='));
    if (!current || eq < 0) continue;
    QString key = line.left(eq).trimmed();
    QString value = line.mid(eq + 1).trimmed();
    bool found = false;
    for (Entry &e : current->entries)
      if (e.key.compare(key, Qt::CaseInsensitive) == 0) { found = true; break; }
    // The first occurrence of a key wins, as with the profile functions.
    if (!found) current->entries.push_back({key, value});
  }
}

const IniFile::Section *IniFile::findSection(const QString &name) const {
  for (const Section &s : sections_)
    if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name) {
  for (Section &s : sections_)
    if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &fallback) const {
  const Section *s = findSection(section);
  if (!s) return fallback;
  for (const Entry &e : s->entries)
    if (e.key.compare(key, Qt::CaseInsensitive) == 0) return e.value;
  return fallback;
}

int IniFile::readInt(const QString &section, const QString &key, int fallback) const {
  const Section *s = findSection(section);
  if (!s) return fallback;
  for (const Entry &e : s->entries) {
    if (e.key.compare(key, Qt::CaseInsensitive) != 0) continue;
    // Like the profile function: leading digits (with a sign) count, anything else gives 0.
    QString v = e.value;
    int end = 0;
    if (end < v.size() && (v[end] == QLatin1Char('-') || v[end] == QLatin1Char('+'))) ++end;
    while (end < v.size() && v[end].isDigit()) ++end;
    bool ok = false;
    int parsed = v.left(end).toInt(&ok);
    return ok ? parsed : 0;
  }
  return fallback;
}

bool IniFile::hasSection(const QString &section) const { return findSection(section) != nullptr; }

QStringList IniFile::keys(const QString &section) const {
  QStringList list;
  if (const Section *s = findSection(section))
    for (const Entry &e : s->entries) list << e.key;
  return list;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value) {
  Section *s = findSection(section);
  if (!s) {
    sections_.push_back({section, {}});
    s = &sections_.back();
  }
  for (Entry &e : s->entries) {
    if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
      e.value = value;
      return;
    }
  }
  s->entries.push_back({key, value});
}

void IniFile::eraseSection(const QString &section) {
  for (auto it = sections_.begin(); it != sections_.end(); ++it) {
    if (it->name.compare(section, Qt::CaseInsensitive) == 0) {
      sections_.erase(it);
      return;
    }
  }
}

QByteArray IniFile::serialize() const {
  QString text;
  bool first = true;
  for (const Section &s : sections_) {
    if (!first) text += QStringLiteral("\r\n");
    first = false;
    text += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
    for (const Entry &e : s.entries) text += e.key + QLatin1Char('=') + e.value + QStringLiteral("\r\n");
  }
  return text.toUtf8();
}

bool IniFile::save(const QString &path, QString *error) const {
  return WriteFileSafely(path, serialize(), error);
}
