// The ini file over whole-file reads and writes: the files are small, and a
// write keeps every other line as it stood.

#include "IniFile.h"

#include "DataRoot.h"
#include "Exceptions.h"

#include <QFile>
#include <QSaveFile>

namespace {

// A file that cannot be opened reads as no lines: readers then find nothing, and WriteString
// starts from an empty list.
QStringList ReadLines(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QString text = QString::fromUtf8(file.readAll());
  // Lines are joined with "\n" on writing, so the first write turns a file with "\r\n" endings
  // into one with "\n".
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QStringList lines = text.split(QLatin1Char('\n'));
  // The final line break leaves an empty last piece. It is dropped because WriteString adds a line
  // break at the end; otherwise each write would add a blank line.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The section's name for a "[name]" line, else a null text.
QString SectionOf(const QString& line) {
  const QString trimmed = line.trimmed();
  if (trimmed.size() < 2 || !trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
    return QString();
  return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Calls visit(index, key, value) for every key line of the section.
template <class Visit>
void ForEachKey(const QStringList& lines, const QString& section, Visit visit) {
  // Lines before the first header belong to no section, and a section that occurs twice is visited
  // in both places.
  bool inside = false;
  for (int i = 0; i < lines.size(); ++i) {
    const QString name = SectionOf(lines[i]);
    if (!name.isNull()) {
      inside = SameName(name, section);
      continue;
    }
    // The first "=" divides the line and only the key is trimmed: "a = b=c" gives key "a" and
    // value " b=c".
    const int equals = lines[i].indexOf(QLatin1Char('='));
    if (!inside || equals < 0) continue;
    visit(i, lines[i].left(equals).trimmed(), lines[i].mid(equals + 1));
  }
}

}  // namespace

QStringList TIniFile::ReadSection(const QString& section) const {
  QStringList keys;
  ForEachKey(ReadLines(FFileName), section, [&](int, const QString& key, const QString&) { keys << key; });
  return keys;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  QString found;
  bool seen = false;
  ForEachKey(ReadLines(FFileName), section, [&](int, const QString& name, const QString& value) {
    // The first of several equal keys counts, the same one that WriteString replaces. The flag
    // lets a key with an empty value return that value and not the default.
    if (!seen && SameName(name, key)) {
      found = value;
      seen = true;
    }
  });
  return seen ? found : defaultValue;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  QStringList lines = ReadLines(FFileName);
  const QString line = key + QLatin1Char('=') + value;
  int keyLine = -1;
  ForEachKey(lines, section, [&](int index, const QString& name, const QString&) {
    if (keyLine < 0 && SameName(name, key)) keyLine = index;
  });
  if (keyLine >= 0) {
    lines[keyLine] = line;
  } else {
    // After the section's last key line, or a new section at the end.
    int last = -1;
    // ForEachKey reports nothing for a section without keys, so this scan also takes the header as
    // a place to insert after. Blank lines are passed over: with "[A]", "a=1", "", "[B]", last is
    // 1 and the new key lands at 2, leaving the blank line before "[B]".
    bool inside = false;
    for (int i = 0; i < lines.size(); ++i) {
      const QString name = SectionOf(lines[i]);
      if (!name.isNull()) {
        inside = SameName(name, section);
        if (inside) last = i;
      } else if (inside && !lines[i].trimmed().isEmpty()) {
        last = i;
      }
    }
    if (last >= 0) {
      lines.insert(last + 1, line);
    } else {
      lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
    }
  }
  // QSaveFile writes to a temporary file and replaces the old one on commit, so a failed write
  // leaves the previous contents in place.
  QSaveFile file(FFileName);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0 || !file.commit())
    throw EInOutError(QStringLiteral("无法写入文件：") + FFileName);
}

// No separator is added here, so DataRootPath must end with one.
QString SystemDriveRoot() { return DataRootPath() + QStringLiteral("SystemDrive/"); }
