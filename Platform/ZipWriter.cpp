/*
 * Checks the whole list of files, then creates the archive and streams each file into it as one
 * deflated entry. The first failure ends the loop with its message in error, and the partial
 * archive is deleted once its handle is closed.
 */
#include "ZipWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <minizip/zip.h>

namespace {

constexpr int kUtf8NameFlag = 1 << 11;
constexpr qint64 kChunk = 64 * 1024;

QByteArray NativePath(const QString& path) { return QFile::encodeName(path); }

// Closes the archive if the scope is left early; ZipFiles clears handle after its own close, so
// the archive is not closed twice.
struct TZipFile {
  zipFile handle = nullptr;
  ~TZipFile() {
    if (handle) zipClose(handle, nullptr);
  }
};

bool AddFile(zipFile zip, const QString& path, QString& error) {
  QFile source(path);
  if (!source.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("无法读取要压缩的文件%1").arg(path);
    return false;
  }
  zip_fileinfo info{};
  const QDateTime modified = QFileInfo(path).lastModified();
  info.tmz_date.tm_year = static_cast<uInt>(modified.date().year());
  // minizip counts months from 0, QDate from 1, so January is passed as 0.
  info.tmz_date.tm_mon = static_cast<uInt>(modified.date().month() - 1);
  info.tmz_date.tm_mday = static_cast<uInt>(modified.date().day());
  info.tmz_date.tm_hour = static_cast<uInt>(modified.time().hour());
  info.tmz_date.tm_min = static_cast<uInt>(modified.time().minute());
  info.tmz_date.tm_sec = static_cast<uInt>(modified.time().second());
  const QByteArray name = QFileInfo(path).fileName().toUtf8();
  // The negative window size asks for raw deflate, as zip entries need. The last argument turns on
  // zip64 for sizes the 32-bit fields cannot hold, and has to be decided before any data is
  // written.
  if (zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                              kUtf8NameFlag, source.size() >= 0xffffffffLL) != ZIP_OK) {
    error = QStringLiteral("无法在压缩文件中加入%1").arg(path);
    return false;
  }
  bool ok = true;
  while (ok && !source.atEnd()) {
    const QByteArray chunk = source.read(kChunk);
    // An empty chunk is no failure by itself; the file's error state decides.
    if (chunk.isEmpty() && source.error() != QFileDevice::NoError) ok = false;
    if (!chunk.isEmpty() && zipWriteInFileInZip(zip, chunk.constData(), static_cast<unsigned>(chunk.size())) != ZIP_OK)
      ok = false;
  }
  if (zipCloseFileInZip(zip) != ZIP_OK) ok = false;
  if (!ok) error = QStringLiteral("压缩文件%1时出错").arg(path);
  return ok;
}

}  // namespace

bool ZipFiles(const QStringList& files, const QString& zipPath, QString& error) {
  QSet<QString> names;
  for (const QString& file : files) {
    if (!QFileInfo(file).isFile()) {
      error = QStringLiteral("要压缩的文件%1不存在").arg(file);
      return false;
    }
    if (names.contains(QFileInfo(file).fileName())) {
      error = QStringLiteral("要压缩的文件中有同名文件%1").arg(QFileInfo(file).fileName());
      return false;
    }
    names.insert(QFileInfo(file).fileName());
  }
  // Nothing has touched zipPath before this point, so a refused list leaves an existing archive as
  // it was.
  QDir().mkpath(QFileInfo(zipPath).absolutePath());
  bool ok = true;
  {
    TZipFile zip;
    zip.handle = zipOpen64(NativePath(zipPath).constData(), APPEND_STATUS_CREATE);
    if (!zip.handle) {
      error = QStringLiteral("无法创建压缩文件%1").arg(zipPath);
      return false;
    }
    for (const QString& file : files)
      if (!(ok = AddFile(zip.handle, file, error))) break;
    // zipClose writes the central directory, so its result counts as much as the writes. It stands
    // before "&& ok" to run after a failure too, while the earlier message is kept.
    if (zipClose(zip.handle, nullptr) != ZIP_OK && ok) {
      ok = false;
      error = QStringLiteral("写压缩文件%1失败").arg(zipPath);
    }
    zip.handle = nullptr;
  }
  if (!ok) QFile::remove(zipPath);
  return ok;
}
