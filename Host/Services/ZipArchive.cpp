#include "ZipArchive.h"

#include "Platform/ZipEntryName.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <minizip/unzip.h>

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

struct TUnzipFile {
  unzFile handle = nullptr;
  ~TUnzipFile() {
    if (handle) unzClose(handle);
  }
};

constexpr qint64 kMiB = 1024 * 1024;
// Below this an entry is not held to the packing ratio: small files of one
// repeated character pack better than any limit a real package needs.
constexpr qint64 kRatioFreeSize = kMiB;
constexpr uLong kMaxNameSize = 4096;

struct TEntry {
  QString name;      // as the package gives it
  QString relative;  // below the target folder
  bool folderEntry;
  ZPOS64_T packedSize;
};

QString Refused(const QString& zipPath, const QString& name, const QString& why) {
  return QStringLiteral("压缩文件%1中的条目“%2”%3，已拒绝解压").arg(zipPath, name, why);
}

// Every name and declared size, before anything is written: one unsafe entry
// or a package past the limits refuses the whole package.
bool ReadEntries(unzFile zip, const QString& zipPath, const TUnzipLimits& limits, std::vector<TEntry>& entries,
                 QString& error) {
  ZPOS64_T declared = 0;
  int rc = unzGoToFirstFile(zip);
  for (; rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    if (static_cast<qint64>(entries.size()) >= limits.maxEntries) {
      error = QStringLiteral("压缩文件%1中的文件超过%2个，已拒绝解压").arg(zipPath).arg(limits.maxEntries);
      return false;
    }
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.size_filename > kMaxNameSize) {
      error = QStringLiteral("压缩文件%1已损坏").arg(zipPath);
      return false;
    }
    QByteArray raw(static_cast<qsizetype>(info.size_filename), '\0');
    unzGetCurrentFileInfo64(zip, &info, raw.data(), static_cast<uLong>(raw.size()), nullptr, 0, nullptr, 0);
    const QString name = EntryName(raw, info.flag);
    const QString relative = PortableZipEntryPath(name);
    if (relative.isEmpty()) {
      error = Refused(zipPath, name, QStringLiteral("不是可用的文件名或指向目标文件夹以外"));
      return false;
    }
    if (info.uncompressed_size > static_cast<ZPOS64_T>(limits.maxEntrySize)) {
      error = Refused(zipPath, name, QStringLiteral("解压后超过%1字节的限制").arg(limits.maxEntrySize));
      return false;
    }
    declared += info.uncompressed_size;
    if (declared > static_cast<ZPOS64_T>(limits.maxTotalSize)) {
      error = QStringLiteral("压缩文件%1解压后超过%2字节的限制，已拒绝解压").arg(zipPath).arg(limits.maxTotalSize);
      return false;
    }
    entries.push_back({name, relative, relative.endsWith(QLatin1Char('/')), info.compressed_size});
  }
  if (rc != UNZ_END_OF_LIST_OF_FILE) {
    error = QStringLiteral("压缩文件%1已损坏").arg(zipPath);
    return false;
  }
  return true;
}

// One unpacking into a target folder, all or nothing: the entries are written
// to hidden files beside their places and moved there only when every entry
// was read whole; on failure what was written and the folders made go again.
class TUnpacking {
 public:
  TUnpacking(QString zipPath, QString root, const TUnzipLimits& limits)
      : FZipPath(std::move(zipPath)), FRoot(std::move(root)), FLimits(limits) {}
  ~TUnpacking() {
    if (FCommitted) return;
    for (const TStaged& staged : FStaged) QFile::remove(staged.partial);
    for (auto it = FMadeFolders.rbegin(); it != FMadeFolders.rend(); ++it) QDir().rmdir(*it);
  }
  TUnpacking(const TUnpacking&) = delete;
  TUnpacking& operator=(const TUnpacking&) = delete;

  bool MakeRoot(QString& error) {
    if (!QFileInfo(FRoot).isDir()) {
      // The folders of the target's path that are made here go again on failure.
      QStringList missing;
      for (QString path = FRoot; !QFileInfo::exists(path) && path != QFileInfo(path).path();
           path = QFileInfo(path).path())
        missing.prepend(path);
      if (!QDir().mkpath(FRoot)) {
        error = QStringLiteral("无法创建文件夹%1").arg(FRoot);
        return false;
      }
      FMadeFolders << missing;
    }
    FCanonicalRoot = QFileInfo(FRoot).canonicalFilePath();
    return !FCanonicalRoot.isEmpty();
  }

  // The first count parts of the entry's path as folders below the target.
  // Each part is checked before it is made: one that exists must be a folder
  // that lies inside the target, also when reached through a link.
  bool MakeFolders(const QStringList& parts, qsizetype count, const TEntry& entry, QString& error) {
    QString path = FRoot;
    for (qsizetype i = 0; i < count; ++i) {
      path += QLatin1Char('/') + parts[i];
      const QFileInfo info(path);
      if (info.exists() || info.isSymLink()) {
        if (!info.isDir() || !Inside(info.canonicalFilePath())) return Refuse(entry, error);
        continue;
      }
      if (!QDir().mkdir(path)) {
        error = QStringLiteral("无法创建文件夹%1").arg(path);
        return false;
      }
      FMadeFolders << path;
    }
    return true;
  }

  bool Extract(unzFile zip, const QStringList& parts, const TEntry& entry, QString& error) {
    const QString target = FRoot + QLatin1Char('/') + parts.join(QLatin1Char('/'));
    const QFileInfo existing(target);
    if (existing.isSymLink() || existing.isDir()) return Refuse(entry, error);
    const QString partial = QFileInfo(target).path() + QStringLiteral("/.") + QFileInfo(target).fileName() +
                            QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".part");
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
      error = QStringLiteral("无法读取压缩包中的%1").arg(entry.name);
      return false;
    }
    QFile out(partial);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    if (ok) FStaged.push_back({partial, target});
    const qint64 ratioBound =
        std::max<qint64>(kRatioFreeSize, static_cast<qint64>(entry.packedSize) * FLimits.maxRatio);
    qint64 size = 0;
    QByteArray buffer(static_cast<qsizetype>(kChunk), Qt::Uninitialized);
    while (ok) {
      const int read = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
      if (read < 0) ok = false;
      if (read <= 0) break;
      size += read;
      FTotal += read;
      if (size > FLimits.maxEntrySize || size > ratioBound) {
        unzCloseCurrentFile(zip);
        error = Refused(FZipPath, entry.name,
                        size > FLimits.maxEntrySize ? QStringLiteral("解压后超过%1字节的限制").arg(FLimits.maxEntrySize)
                                                    : QStringLiteral("的压缩比超过%1倍的限制").arg(FLimits.maxRatio));
        return false;
      }
      if (FTotal > FLimits.maxTotalSize) {
        unzCloseCurrentFile(zip);
        error = QStringLiteral("压缩文件%1解压后超过%2字节的限制，已拒绝解压").arg(FZipPath).arg(FLimits.maxTotalSize);
        return false;
      }
      if (out.write(buffer.constData(), read) != read) ok = false;
    }
    // A damaged entry fails its check here.
    if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
    if (ok && !out.flush()) ok = false;
    if (!ok) error = QStringLiteral("解压文件%1失败").arg(target);
    return ok;
  }

  // Moves every entry to its place; the paths of the files, each once.
  bool Commit(QStringList& written, QString& error) {
    for (const TStaged& staged : FStaged) {
      if (QFileInfo(staged.target).isSymLink() || std::rename(QFile::encodeName(staged.partial).constData(),
                                                              QFile::encodeName(staged.target).constData()) != 0) {
        error = QStringLiteral("解压文件%1失败").arg(staged.target);
        return false;
      }
      if (!written.contains(staged.target)) written << staged.target;
    }
    FCommitted = true;
    return true;
  }

 private:
  struct TStaged {
    QString partial;
    QString target;
  };

  bool Inside(const QString& canonical) const {
    return canonical == FCanonicalRoot || canonical.startsWith(FCanonicalRoot + QLatin1Char('/'));
  }
  bool Refuse(const TEntry& entry, QString& error) const {
    error = Refused(FZipPath, entry.name, QStringLiteral("指向目标文件夹以外"));
    return false;
  }

  QString FZipPath;
  QString FRoot;
  const TUnzipLimits& FLimits;
  QString FCanonicalRoot;
  QStringList FMadeFolders;
  std::vector<TStaged> FStaged;
  qint64 FTotal = 0;
  bool FCommitted = false;
};
}  // namespace

bool UnzipFiles(const QString& zipPath, const QString& folder, QStringList& written, QString& error,
                const TUnzipLimits& limits) {
  written.clear();
  TUnzipFile zip;
  zip.handle = unzOpen64(NativePath(zipPath).constData());
  if (!zip.handle) {
    error = QStringLiteral("无法打开压缩文件%1").arg(zipPath);
    return false;
  }
  std::vector<TEntry> entries;
  if (!ReadEntries(zip.handle, zipPath, limits, entries, error)) return false;

  TUnpacking unpacking(zipPath, QDir::cleanPath(QDir(folder).absolutePath()), limits);
  if (!unpacking.MakeRoot(error)) return false;
  int index = 0;
  for (int rc = unzGoToFirstFile(zip.handle); rc == UNZ_OK; rc = unzGoToNextFile(zip.handle), ++index) {
    const TEntry& entry = entries[static_cast<size_t>(index)];
    const QStringList parts = entry.relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (entry.folderEntry) {
      if (!unpacking.MakeFolders(parts, parts.size(), entry, error)) return false;
    } else if (!unpacking.MakeFolders(parts, parts.size() - 1, entry, error) ||
               !unpacking.Extract(zip.handle, parts, entry, error)) {
      return false;
    }
  }
  return unpacking.Commit(written, error);
}
