/*
 * Turns a text file of bracketed sections into field rows held per section. Load reads it in one
 * pass, and the look-ups work on what it returns. The hash finds a section by name, while a
 * separate list keeps the file order that a hash loses.
 */
#include "CodeDictFile.h"

#include "Host/Services/HostPaths.h"

#include "Platform/Exceptions.h"

#include <QFile>

TCodeDictFile TCodeDictFile::Load(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EInOutError(QStringLiteral("无法读取编码字典文件%1：%2").arg(fileName, file.errorString()));
  TCodeDictFile result;
  result.FFileName = fileName;
  QList<QStringList>* rows = nullptr;
  int lineNumber = 0;
  for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    ++lineNumber;
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      const QString name = line.mid(1, line.size() - 2).trimmed();
      // A header that comes back continues its section, which keeps its first place in the order.
      if (!result.FSections.contains(name)) result.FOrder << name;
      // Taken again at each header, as an insertion may move the hash's values.
      rows = &result.FSections[name];
      continue;
    }
    if (!rows) throw EConvertError(QStringLiteral("编码字典文件%1第%2行不在任何节中。").arg(fileName).arg(lineNumber));
    // Empty fields stay, so positions hold: "a||b" gives three fields.
    QStringList fields = line.split(QLatin1Char('|'));
    for (QString& field : fields) field = field.trimmed();
    rows->append(fields);
  }
  return result;
}

const QList<QStringList>& TCodeDictFile::Rows(const QString& section) const {
  // Outlives the call, since a missing section is answered by reference.
  static const QList<QStringList> none;
  const auto found = FSections.constFind(section);
  return found == FSections.constEnd() ? none : *found;
}

QStringList TCodeDictFile::SectionsStartingWith(const QString& prefix) const {
  QStringList names;
  for (const QString& name : FOrder)
    if (name.startsWith(prefix)) names << name;
  return names;
}

QString CodeDictFolder() { return HostInstallFolder(QStringLiteral("Config")) + QStringLiteral("CodeDict/"); }

int MonthNumber(const QString& month) {
  if (month.size() != 6) return 0;
  bool ok = false;
  const int number = month.toInt(&ok);
  // For 201913 this is 13, so the text is refused.
  const int monthOfYear = number % 100;
  return ok && number > 0 && monthOfYear >= 1 && monthOfYear <= 12 ? number : 0;
}
