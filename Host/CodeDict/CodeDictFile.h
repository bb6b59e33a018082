#pragma once

// The data files of the host's code dictionaries, shipped in the
// installation's Config/CodeDict/ folder. A file is UTF-8 text of sections
// "[Name]" holding rows whose fields are separated by "|"; blanks around a
// field do not count, and lines beginning with "#" are comments.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TCodeDictFile {
 public:
  // Raises EInOutError when the file cannot be read and EConvertError for a
  // row outside a section.
  static TCodeDictFile Load(const QString& fileName);

  // The rows of a section in file order; none for a missing section.
  const QList<QStringList>& Rows(const QString& section) const;
  // The names of the sections that begin with the prefix, in file order.
  QStringList SectionsStartingWith(const QString& prefix) const;
  const QString& FileName() const { return FFileName; }

 private:
  QString FFileName;
  QStringList FOrder;
  QHash<QString, QList<QStringList>> FSections;
};

// Config/CodeDict/ of the installation.
QString CodeDictFolder();

// A month "yyyyMM" as a number (201901), or 0 for text that is no month.
int MonthNumber(const QString& month);
