/*
 * Unpacks and builds zip packages in memory, with a scratch file in between because minizip is
 * given a path to work on. ReadZip checks count, name and size entry by entry before it keeps the
 * data, and one bad entry refuses the whole package. Faults in a package raise ETaxOfficeRefusal,
 * while trouble with scratch files or writing raises Exception.
 */
#include "ZipPackage.h"

#include "TaxOfficeError.h"

#include "Platform/ZipEntryName.h"

#include <QFile>
#include <QTemporaryFile>

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace {

constexpr int kUtf8NameFlag = 1 << 11;
constexpr unsigned kChunk = 64 * 1024;

[[noreturn]] void Refuse(const QString& reason) { throw ETaxOfficeRefusal(reason); }

// A scratch file that holds the bytes minizip reads or writes, removed afterwards.
class TScratchFile {
 public:
  TScratchFile() {
    if (!FFile.open()) throw Exception(QStringLiteral("无法创建临时文件：%1").arg(FFile.errorString()));
  }
  QByteArray Path() const { return QFile::encodeName(FFile.fileName()); }
  // The flush matters because minizip opens the file by its path and would miss bytes still in
  // Qt's buffer.
  void Write(const QByteArray& bytes) {
    if (FFile.write(bytes) != bytes.size() || !FFile.flush())
      throw Exception(QStringLiteral("无法写临时文件：%1").arg(FFile.errorString()));
  }
  // Opens the file a second time by name, as minizip wrote it through a handle of its own and
  // FFile's position knows nothing of that.
  QByteArray ReadAll() {
    QFile file(FFile.fileName());
    if (!file.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("无法读临时文件：%1").arg(file.errorString()));
    return file.readAll();
  }

 private:
  QTemporaryFile FFile;
};

// Closes the archive on the way out of ReadZip, also when a refusal is thrown.
struct TUnzipHandle {
  unzFile handle = nullptr;
  ~TUnzipHandle() {
    if (handle) unzClose(handle);
  }
};

QByteArray ReadCurrent(unzFile zip, const QString& name, qint64 limit) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) Refuse(QStringLiteral("压缩包中的文件%1无法读取。").arg(name));
  QByteArray data;
  QByteArray buffer(kChunk, Qt::Uninitialized);
  bool ok = true;
  for (;;) {
    const int read = unzReadCurrentFile(zip, buffer.data(), kChunk);
    if (read < 0) ok = false;
    if (read <= 0) break;
    // Counts the bytes really unpacked, whatever size the entry's header claims. With a limit of
    // 100000, a first chunk of 65536 is kept and a second full one is refused at 131072.
    if (data.size() + read > limit) {
      unzCloseCurrentFile(zip);
      Refuse(QStringLiteral("压缩包中的文件%1超过了允许的大小。").arg(name));
    }
    data.append(buffer.constData(), read);
  }
  // A damaged entry fails its check here.
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  if (!ok) Refuse(QStringLiteral("压缩包中的文件%1已损坏。").arg(name));
  return data;
}

}  // namespace

std::vector<TZipEntry> ReadZip(const QByteArray& package, const TZipLimits& limits) {
  if (package.isEmpty()) Refuse(QStringLiteral("压缩包为空。"));
  TScratchFile scratch;
  scratch.Write(package);
  // Declared after scratch, so it is destroyed first and the archive is closed before its file is
  // removed.
  TUnzipHandle zip;
  zip.handle = unzOpen64(scratch.Path().constData());
  if (!zip.handle) Refuse(QStringLiteral("压缩包无法识别。"));

  std::vector<TZipEntry> entries;
  qint64 total = 0;
  int count = 0;
  int rc = unzGoToFirstFile(zip.handle);
  for (; rc == UNZ_OK; rc = unzGoToNextFile(zip.handle)) {
    if (++count > limits.maxEntries) Refuse(QStringLiteral("压缩包中的文件超过%1个。").arg(limits.maxEntries));
    unz_file_info64 info{};
    // The first call gets the sizes alone; the name's length is bounded before a buffer of that
    // length is made for the second call.
    if (unzGetCurrentFileInfo64(zip.handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.size_filename > 1024)
      Refuse(QStringLiteral("压缩包已损坏。"));
    QByteArray raw(static_cast<qsizetype>(info.size_filename), '\0');
    unzGetCurrentFileInfo64(zip.handle, &info, raw.data(), static_cast<uLong>(raw.size()), nullptr, 0, nullptr, 0);
    const QString name = (info.flag & kUtf8NameFlag) ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
    if (PortableZipEntryPath(name).isEmpty())
      Refuse(QStringLiteral("压缩包中的文件名“%1”不是可用的文件名或指向压缩包以外，已拒绝。").arg(name));
    // Folder entries give no result, but they count towards maxEntries and their names are
    // checked.
    if (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'))) continue;
    // Refuses early on the declared size; ReadCurrent still applies the limit to the real one.
    if (static_cast<qint64>(info.uncompressed_size) > limits.maxEntrySize)
      Refuse(QStringLiteral("压缩包中的文件%1超过了允许的大小。").arg(name));
    QByteArray data = ReadCurrent(zip.handle, name, limits.maxEntrySize);
    total += data.size();
    if (total > limits.maxTotalSize) Refuse(QStringLiteral("压缩包解压后超过了允许的大小。"));
    entries.push_back({name, std::move(data)});
  }
  // The loop also stops on a read error, so any code but the regular end of the list means damage.
  if (rc != UNZ_END_OF_LIST_OF_FILE) Refuse(QStringLiteral("压缩包已损坏。"));
  return entries;
}

QByteArray WriteZip(const std::vector<TZipEntry>& entries) {
  TScratchFile scratch;
  zipFile zip = zipOpen64(scratch.Path().constData(), APPEND_STATUS_CREATE);
  if (!zip) throw Exception(QStringLiteral("无法创建压缩包。"));
  bool ok = true;
  for (const TZipEntry& entry : entries) {
    zip_fileinfo info{};
    const QByteArray name = entry.name.toUtf8();
    // The chain stops at the first step that fails. An entry without data skips the write and is
    // still opened and closed, so it is in the package with size zero.
    ok = zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                 Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                 kUtf8NameFlag, 0) == ZIP_OK &&
         (entry.data.isEmpty() ||
          zipWriteInFileInZip(zip, entry.data.constData(), static_cast<unsigned>(entry.data.size())) == ZIP_OK) &&
         zipCloseFileInZip(zip) == ZIP_OK;
    if (!ok) break;
  }
  // Runs after a failure too, to free the handle, and must come before ReadAll because closing
  // writes the central directory.
  if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
  if (!ok) throw Exception(QStringLiteral("写压缩包失败。"));
  return scratch.ReadAll();
}
