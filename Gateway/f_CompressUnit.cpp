#include "f_CompressUnit.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <minizip/zip.h>

namespace {

constexpr qint64 kChunk = 1 << 16;
// Entry names are UTF-8 (general purpose flag bit 11).
constexpr uLong kUtf8NameFlag = 1u << 11;

bool AddFile(zipFile zip, const QString& path) {
  QFile source(path);
  if (!source.open(QIODevice::ReadOnly)) return false;
  zip_fileinfo info{};
  const QDateTime modified = QFileInfo(path).lastModified();
  info.tmz_date.tm_year = static_cast<uInt>(modified.date().year());
  info.tmz_date.tm_mon = static_cast<uInt>(modified.date().month() - 1);
  info.tmz_date.tm_mday = static_cast<uInt>(modified.date().day());
  info.tmz_date.tm_hour = static_cast<uInt>(modified.time().hour());
  info.tmz_date.tm_min = static_cast<uInt>(modified.time().minute());
  info.tmz_date.tm_sec = static_cast<uInt>(modified.time().second());
  const QByteArray name = QFileInfo(path).fileName().toUtf8();
  if (zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                              kUtf8NameFlag, source.size() >= 0xffffffffLL) != ZIP_OK)
    return false;
  bool ok = true;
  while (ok && !source.atEnd()) {
    const QByteArray chunk = source.read(kChunk);
    if (chunk.isEmpty() && source.error() != QFileDevice::NoError) ok = false;
    if (!chunk.isEmpty() && zipWriteInFileInZip(zip, chunk.constData(), static_cast<unsigned>(chunk.size())) != ZIP_OK)
      ok = false;
  }
  return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

}  // namespace

bool ZipFileList(const QString& fileList, const QString& zipPath) {
  const QStringList files = fileList.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
  QFile::remove(zipPath);
  zipFile zip = zipOpen64(QFile::encodeName(zipPath).constData(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const QString& file : files)
    if (ok && !file.trimmed().isEmpty()) ok = AddFile(zip, file.trimmed());
  if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
  if (!ok) QFile::remove(zipPath);
  return ok;
}

bool ZipFile(const QString& file, const QString& zipPath) { return ZipFileList(file, zipPath); }
