/*
 * Splits a text of paths at line breaks, trims them, drops blank lines and hands the rest to
 * ZipFiles, whose error text is not passed on.
 */
#include "f_CompressUnit.h"

#include "Platform/ZipWriter.h"

#include <QRegularExpression>
#include <QStringList>

bool ZipFileList(const QString& fileList, const QString& zipPath) {
  QStringList files;
  for (const QString& line : fileList.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
    if (!line.trimmed().isEmpty()) files << line.trimmed();
  QString error;
  return ZipFiles(files, zipPath, error);
}

bool ZipFile(const QString& file, const QString& zipPath) { return ZipFileList(file, zipPath); }
