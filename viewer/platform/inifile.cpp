#include "platform/inifile.h"

#include "common/regularfile.h"
#include "common/safe_file.h"
#include "platform/textcodec.h"

namespace {

QString folded(const QString &name) { return name.toCaseFolded(); }

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

// One pair of matching quotes around a value is not part of it.
QString unquoted(const QString &value) {
  if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
    return value.mid(1, value.size() - 2);
  return value;
}

// The text written for a value that reads back as the same value: blanks at either end and a
// pair of quotes around it would be lost on reading, so such a value is written in quotes.
QString written(const QString &value) {
  if (value.isEmpty()) return value;
  const bool quoted = value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
  if (quoted || value.front().isSpace() || value.back().isSpace())
    return QLatin1Char('"') + value + QLatin1Char('"');
  return value;
}

bool isBlank(const QString &line) { return line.trimmed().isEmpty(); }

}  // namespace

void IniFile::clear() {
  blocks_.assign(1, Block{});
  sections_.clear();
  sectionIndex_.clear();
}

bool IniFile::load(const QString &path, QString *error) {
  clear();
  QByteArray bytes;
  if (!ReadRegularFile(path, kFileSizeLimit, bytes, error)) return false;
  // A byte-order mark (editors on Windows write one before UTF-8) is not part of the first line.
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  parse(DecodeUtf8OrShiftJis(bytes));
  return true;
}

void IniFile::parse(const QString &text) {
  clear();
  if (text.isEmpty()) return;
  QStringList lines = text.split(QLatin1Char('\n'));
  // The line end of the last line is not a line of its own.
  if (text.endsWith(QLatin1Char('\n'))) lines.removeLast();
  Section *current = nullptr;
  for (QString &line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
      const QString name = trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed();
      current = findSection(name);
      if (!current) current = &addSection(name);
      blocks_.push_back(Block{});
      current->blocks.push_back(blocks_.size() - 1);
    } else if (current && !trimmed.startsWith(QLatin1Char(';'))) {
      const int eq = line.indexOf(QLatin1Char('='));
      if (eq >= 0) {
        addEntry(*current, line.left(eq).trimmed(), unquoted(line.mid(eq + 1).trimmed()),
                 blocks_.size() - 1, blocks_.back().lines.size());
      }
    }
    blocks_.back().lines.push_back(std::move(line));
  }
}

IniFile::Section *IniFile::findSection(const QString &name) {
  const auto it = sectionIndex_.constFind(folded(name));
  return it == sectionIndex_.cend() ? nullptr : &sections_[*it];
}

const IniFile::Section *IniFile::findSection(const QString &name) const {
  const auto it = sectionIndex_.constFind(folded(name));
  return it == sectionIndex_.cend() ? nullptr : &sections_[*it];
}

IniFile::Section &IniFile::addSection(const QString &name) {
  sectionIndex_.insert(folded(name), sections_.size());
  sections_.push_back(Section{name, {}, {}, {}});
  return sections_.back();
}

void IniFile::addEntry(Section &section, const QString &key, const QString &value,
                       std::size_t block, std::size_t line) {
  const QString id = folded(key);
  // The first occurrence of a key wins, as with the profile functions.
  if (section.entryIndex.contains(id)) return;
  section.entryIndex.insert(id, section.entries.size());
  section.entries.push_back(Entry{key, value, block, line});
}

const IniFile::Entry *IniFile::findEntry(const QString &section, const QString &key) const {
  const Section *s = findSection(section);
  if (!s) return nullptr;
  const auto it = s->entryIndex.constFind(folded(key));
  return it == s->entryIndex.cend() ? nullptr : &s->entries[*it];
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &fallback) const {
  const Entry *e = findEntry(section, key);
  return e ? e->value : fallback;
}

int IniFile::readInt(const QString &section, const QString &key, int fallback) const {
  const Entry *e = findEntry(section, key);
  if (!e) return fallback;
  // Like the profile function: leading digits (with a sign) count, anything else gives 0.
  const QString &v = e->value;
  int end = 0;
  if (end < v.size() && (v[end] == QLatin1Char('-') || v[end] == QLatin1Char('+'))) ++end;
  while (end < v.size() && v[end].isDigit()) ++end;
  bool ok = false;
  const int parsed = v.left(end).toInt(&ok);
  return ok ? parsed : 0;
}

QStringList IniFile::keys(const QString &section) const {
  QStringList list;
  if (const Section *s = findSection(section))
    for (const Entry &e : s->entries) list << e.key;
  return list;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value) {
  Section *s = findSection(section);
  if (!s) {
    // A new section goes at the end of the file, after a blank line.
    std::size_t last = blocks_.size();
    while (last > 0 && blocks_[last - 1].lines.empty()) --last;
    if (last > 0 && !isBlank(blocks_[last - 1].lines.back()))
      blocks_[last - 1].lines.push_back(QString());
    s = &addSection(section);
    blocks_.push_back(Block{{QLatin1Char('[') + section + QLatin1Char(']')}});
    s->blocks.push_back(blocks_.size() - 1);
  }
  const auto it = s->entryIndex.constFind(folded(key));
  if (it != s->entryIndex.cend()) {
    Entry &e = s->entries[*it];
    e.value = value;
    blocks_[e.block].lines[e.line] = e.key + QLatin1Char('=') + written(value);
    return;
  }
  // A new key goes after the last line of the section's first block that is not blank, so that
  // the blank lines before the next section stay where they are. Only blank lines follow that
  // place, so no key's line moves.
  const std::size_t block = s->blocks.front();
  std::vector<QString> &lines = blocks_[block].lines;
  std::size_t at = lines.size();
  while (at > 1 && isBlank(lines[at - 1])) --at;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
               key + QLatin1Char('=') + written(value));
  addEntry(*s, key, value, block, at);
}

QByteArray IniFile::serialize() const {
  QString text;
  for (const Block &block : blocks_)
    for (const QString &line : block.lines) text += line + QStringLiteral("\r\n");
  return text.toUtf8();
}

bool IniFile::save(const QString &path, QString *error) const {
  return WriteFileSafely(path, serialize(), error);
}
