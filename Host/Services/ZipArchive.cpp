#include "ZipArchive.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace {

constexpr int kUtf8NameFlag = 1 << 11;
constexpr qint64 kChunk = 64 * 1024;

QByteArray NativePath(const QString& path) { return QFile::encodeName(path); }

// The entry's name as text: UTF-8 when flagged or valid, else the local code page.
QString EntryName(const QByteArray& raw, uLong flags) {
  if (flags & kUtf8NameFlag) return QString::fromUtf8(raw);
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(raw);
  return utf8.hasError() ? QString::fromLocal8Bit(raw) : text;
}

// The entry's path below the target folder; empty when the entry is absolute
// or leaves the folder.
QString SafeRelativePath(const QString& name) {
  QString path = name;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (path.isEmpty() || path.startsWith(QLatin1Char('/'))) return {};
  if (path.size() >= 2 && path[1] == QLatin1Char(':')) return {};  // a drive letter
  const QStringList parts = path.split(QLatin1Char('/'));
  for (const QString& part : parts)
    if (part == QLatin1String("..")) return {};
  return path;
}

struct TUnzipFile {
  unzFile handle = nullptr;
  ~TUnzipFile() {
    if (handle) unzClose(handle);
  }
};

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
  info.tmz_date.tm_mon = static_cast<uInt>(modified.date().month() - 1);
  info.tmz_date.tm_mday = static_cast<uInt>(modified.date().day());
  info.tmz_date.tm_hour = static_cast<uInt>(modified.time().hour());
  info.tmz_date.tm_min = static_cast<uInt>(modified.time().minute());
  info.tmz_date.tm_sec = static_cast<uInt>(modified.time().second());
  const QByteArray name = QFileInfo(path).fileName().toUtf8();
  if (zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                              0, kUtf8NameFlag, source.size() >= 0xffffffffLL) != ZIP_OK) {
    error = QStringLiteral("无法在压缩文件中加入%1").arg(path);
    return false;
  }
  bool ok = true;
  while (ok && !source.atEnd()) {
    const QByteArray chunk = source.read(kChunk);
    if (chunk.isEmpty() && source.error() != QFileDevice::NoError) ok = false;
    if (!chunk.isEmpty() && zipWriteInFileInZip(zip, chunk.constData(), static_cast<unsigned>(chunk.size())) != ZIP_OK)
      ok = false;
  }
  if (zipCloseFileInZip(zip) != ZIP_OK) ok = false;
  if (!ok) error = QStringLiteral("压缩文件%1时出错").arg(path);
  return ok;
}

bool ExtractCurrent(unzFile zip, const QString& target, QString& error) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) {
    error = QStringLiteral("无法读取压缩包中的%1").arg(QFileInfo(target).fileName());
    return false;
  }
  QFile out(target);
  bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
  QByteArray buffer(static_cast<qsizetype>(kChunk), Qt::Uninitialized);
  while (ok) {
    const int read = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (read < 0) ok = false;
    if (read <= 0) break;
    if (out.write(buffer.constData(), read) != read) ok = false;
  }
  // A damaged entry fails its check here.
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  if (!ok) {
    out.close();
    QFile::remove(target);
    error = QStringLiteral("解压文件%1失败").arg(target);
  }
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
    if (zipClose(zip.handle, nullptr) != ZIP_OK && ok) {
      ok = false;
      error = QStringLiteral("写压缩文件%1失败").arg(zipPath);
    }
    zip.handle = nullptr;
  }
  if (!ok) QFile::remove(zipPath);
  return ok;
}

bool UnzipFiles(const QString& zipPath, const QString& folder, QStringList& written, QString& error) {
  written.clear();
  TUnzipFile zip;
  zip.handle = unzOpen64(NativePath(zipPath).constData());
  if (!zip.handle) {
    error = QStringLiteral("无法打开压缩文件%1").arg(zipPath);
    return false;
  }
  const QString root = QDir::cleanPath(QDir(folder).absolutePath()) + QLatin1Char('/');

  // First every name: one unsafe entry refuses the whole package.
  struct TEntry {
    QString relative;
    bool folderEntry;
  };
  std::vector<TEntry> entries;
  for (int rc = unzGoToFirstFile(zip.handle); rc == UNZ_OK; rc = unzGoToNextFile(zip.handle)) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip.handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
      error = QStringLiteral("压缩文件%1已损坏").arg(zipPath);
      return false;
    }
    QByteArray raw(static_cast<qsizetype>(info.size_filename), '\0');
    unzGetCurrentFileInfo64(zip.handle, &info, raw.data(), static_cast<uLong>(raw.size()), nullptr, 0, nullptr, 0);
    const QString name = EntryName(raw, info.flag);
    const QString relative = SafeRelativePath(name);
    const QString target = QDir::cleanPath(root + relative);
    if (relative.isEmpty() || !(target + QLatin1Char('/')).startsWith(root) || target + QLatin1Char('/') == root) {
      error = QStringLiteral("压缩文件%1中的条目“%2”指向目标文件夹以外，已拒绝解压").arg(zipPath, name);
      return false;
    }
    entries.push_back({relative, relative.endsWith(QLatin1Char('/'))});
  }

  if (!QDir().mkpath(root)) {
    error = QStringLiteral("无法创建文件夹%1").arg(root);
    return false;
  }
  // Folders that already exist below the target may be links to elsewhere:
  // what is written must still land inside the target folder.
  const QString canonicalRoot = QFileInfo(root).canonicalFilePath() + QLatin1Char('/');
  const auto staysInside = [&canonicalRoot](const QString& path) {
    return (QFileInfo(path).canonicalFilePath() + QLatin1Char('/')).startsWith(canonicalRoot);
  };
  int index = 0;
  for (int rc = unzGoToFirstFile(zip.handle); rc == UNZ_OK; rc = unzGoToNextFile(zip.handle), ++index) {
    const TEntry& entry = entries[static_cast<size_t>(index)];
    const QString target = QDir::cleanPath(root + entry.relative);
    if (entry.folderEntry) {
      QDir().mkpath(target);
      continue;
    }
    const QString parent = QFileInfo(target).absolutePath();
    QDir().mkpath(parent);
    if (!staysInside(parent) || QFileInfo(target).isSymLink()) {
      error = QStringLiteral("压缩文件%1中的条目“%2”指向目标文件夹以外，已拒绝解压").arg(zipPath, entry.relative);
      return false;
    }
    if (!ExtractCurrent(zip.handle, target, error)) return false;
    written << target;
  }
  return true;
}
