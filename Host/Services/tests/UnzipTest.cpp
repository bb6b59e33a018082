// Unpacking packages from outside: crafted names, links in the target folder
// and packages past the limits are refused whole, and leave nothing behind.

#include "HostTestSupport.h"

#include "Host/Services/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <minizip/zip.h>

namespace {

using TRawEntry = QPair<QByteArray, QByteArray>;  // name, content

// Writes the names byte for byte through minizip, so an entry can carry a line break, a "./" or a
// path through a link. Gives the path back so that the call can stand where a file name is wanted.
QString RawZip(const QString& path, const QList<TRawEntry>& entries) {
  zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  EXPECT_TRUE(zip);
  for (const TRawEntry& entry : entries) {
    zip_fileinfo info{};
    EXPECT_EQ(zipOpenNewFileInZip64(zip, entry.first.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_BEST_COMPRESSION, 0),
              ZIP_OK);
    // An entry with no content is opened and closed only, which leaves it in the package with size
    // 0; "out/sub/" is made this way.
    if (!entry.second.isEmpty())
      zipWriteInFileInZip(zip, entry.second.constData(), static_cast<unsigned>(entry.second.size()));
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);
  return path;
}

// Every path below the folder, links not followed.
QStringList Tree(const QString& folder) {
  QStringList paths;
  for (const QFileInfo& info :
       QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    // Hidden and system entries are listed too, so that a temporary file or a dangling link left
    // behind would show up in a comparison.
    paths << info.fileName();
    // isDir() looks through a link, so a link to a folder needs the second test: "out" is listed
    // by its name, but what lies behind it is not.
    if (info.isDir() && !info.isSymLink())
      for (const QString& inner : Tree(info.filePath())) paths << info.fileName() + QLatin1Char('/') + inner;
  }
  return paths;
}

class Unzip : public HostTest {};

}  // namespace

TEST_F(Unzip, HostilePackagesAreRefusedWholeAndLeaveNothingBehind) {
  const QString target = root.Path() + QStringLiteral("/target");
  const QString outside = root.Path() + QStringLiteral("/outside");
  const QByteArray good = "good.txt";
  // Each case that uses these limits breaks one of them alone: four entries against 3, 1001 bytes
  // against 1000, and 800 + 800 = 1600 bytes against 1500 with each entry still under 1000.
  TUnzipLimits small;
  small.maxEntries = 3;
  small.maxEntrySize = 1000;
  small.maxTotalSize = 1500;
  struct Case {
    const char* name;
    QList<TRawEntry> entries;
    TUnzipLimits limits;
    const char16_t* message;
  };
  // Each package begins with an acceptable entry, so a refusal has to cover that entry as well.
  // The 3 MiB of zeros run under the default limits and deflate far beyond 200 to 1.
  const Case cases[] = {
      // Names a list of files joined by line breaks could split, or that no system can hold.
      {"line break", {{good, "a"}, {"x\n/etc/passwd", "b"}}, {}, u"不是可用的文件名"},
      {"control character", {{good, "a"}, {"x\x01y.txt", "b"}}, {}, u"不是可用的文件名"},
      {"colon", {{good, "a"}, {"x:y.txt", "b"}}, {}, u"不是可用的文件名"},
      {"star", {{good, "a"}, {"x*.txt", "b"}}, {}, u"不是可用的文件名"},
      {"empty part", {{good, "a"}, {"x//y.txt", "b"}}, {}, u"不是可用的文件名"},
      {"dot part", {{good, "a"}, {"./y.txt", "b"}}, {}, u"不是可用的文件名"},
      // Links in the target folder that lead out of it are never followed.
      {"folder through a link", {{good, "a"}, {"out/sub/", ""}}, {}, u"指向目标文件夹以外"},
      {"file through a link", {{good, "a"}, {"out/new.txt", "b"}}, {}, u"指向目标文件夹以外"},
      {"file that is a link", {{good, "a"}, {"link.txt", "b"}}, {}, u"指向目标文件夹以外"},
      // Limits: counted before anything is written, and again while writing.
      {"too many entries", {{good, "a"}, {"b", "b"}, {"c", "c"}, {"d", "d"}}, small, u"中的文件超过3个"},
      {"entry too large", {{good, "a"}, {"big.txt", QByteArray(1001, 'x')}}, small, u"解压后超过1000字节的限制"},
      {"package too large",
       {{good, QByteArray(800, 'x')}, {"b.txt", QByteArray(800, 'y')}},
       small,
       u"解压后超过1500字节的限制"},
      {"packing ratio", {{good, "a"}, {"zeros.bin", QByteArray(3 * 1024 * 1024, '\0')}}, {}, u"压缩比超过200倍"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both folders are built anew for each case, so that what one case leaves behind cannot decide
    // the next.
    QDir(target).removeRecursively();
    QDir(outside).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inner")));
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(WriteFile(outside + QStringLiteral("/kept.txt"), "kept").size() > 0);
    // The two links are what the entries "out/sub/", "out/new.txt" and "link.txt" run into: one
    // leads to a folder outside the target, the other to a file there.
    ASSERT_TRUE(QFile::link(outside, target + QStringLiteral("/out")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/kept.txt"), target + QStringLiteral("/link.txt")));
    // Taken after the links are made, so they belong to the expected state and their loss would be
    // noticed too.
    const QStringList before = Tree(target);
    const QString zip = RawZip(root.Path() + QStringLiteral("/hostile.zip"), c.entries);
    // Filled beforehand: the list can only be empty afterwards if the failing call cleared it.
    QStringList written{QStringLiteral("untouched")};
    QString error;
    EXPECT_FALSE(UnzipFiles(zip, target, written, error, c.limits));
    EXPECT_TRUE(error.contains(QString::fromUtf16(c.message))) << error.toStdString();
    EXPECT_TRUE(written.isEmpty());
    EXPECT_EQ(Tree(target), before) << "nothing is left in the target";
    EXPECT_EQ(Tree(outside), QStringList{QStringLiteral("kept.txt")}) << "nothing is written outside";
    // Tree compares names only; a write through link.txt would keep the name and change the
    // content.
    EXPECT_EQ(ReadFile(outside + QStringLiteral("/kept.txt")), QByteArray("kept"));
    QFile::remove(zip);
  }
}

TEST_F(Unzip, AFailedUnpackRemovesTheFoldersItMadeAndKeepsTheFilesItWouldReplace) {
  const QString target = root.Path() + QStringLiteral("/made/by/unpack");
  // The package needs the new folders a, a/b and a/c, and its second.txt meets a file that is
  // already in the target.
  const QString zip = RawZip(root.Path() + QStringLiteral("/late.zip"),
                             {{"a/b/first.txt", "1"}, {"second.txt", "2"}, {"a/c/last.txt", QByteArray(999, 'x')}});
  ASSERT_TRUE(QDir().mkpath(target));
  ASSERT_FALSE(WriteFile(target + QStringLiteral("/second.txt"), "old").isEmpty());

  // The last entry is damaged: it fails only once the others were unpacked.
  QByteArray bytes = ReadFile(zip);
  // The first match is the name in the entry's local header, because the central directory, which
  // repeats the names, stands at the end of a zip. A local header has 30 bytes before the name,
  // and the earlier entries push this one further; a name not found gives -1 and fails here too.
  const qsizetype header = bytes.indexOf("a/c/last.txt");
  ASSERT_GT(header, 30);
  // The name is 12 bytes long and no extra field was written, so the packed data starts at header
  // + 12. The third byte of it is changed, while names and sizes stay valid.
  bytes[header + 12 + 2] = static_cast<char>(bytes[header + 12 + 2] ^ 0x55);
  const QString damaged = WriteFile(root.Path() + QStringLiteral("/damaged.zip"), bytes);
  QStringList written;
  QString error;
  EXPECT_FALSE(UnzipFiles(damaged, target, written, error));
  EXPECT_FALSE(error.isEmpty());
  // The folders a, a/b and a/c are gone again along with first.txt, although that entry came
  // before the damaged one.
  EXPECT_EQ(Tree(target), QStringList{QStringLiteral("second.txt")});
  EXPECT_EQ(ReadFile(target + QStringLiteral("/second.txt")), QByteArray("old"));

  // Unpacked whole, the package replaces the file and lists each file once.
  ASSERT_TRUE(UnzipFiles(zip, target, written, error)) << error.toStdString();
  // Only the three files count, not their folders, and nothing is carried over from the failed
  // call that used the same list.
  EXPECT_EQ(written.size(), 3);
  EXPECT_EQ(ReadFile(target + QStringLiteral("/second.txt")), QByteArray("2"));
  EXPECT_EQ(ReadFile(target + QStringLiteral("/a/c/last.txt")).size(), 999);
  // This takes the target folder away as well, so the next call has to make made/by/unpack itself
  // before it fails.
  QDir(root.Path() + QStringLiteral("/made")).removeRecursively();
  EXPECT_FALSE(UnzipFiles(damaged, target, written, error));
  EXPECT_FALSE(QFileInfo::exists(root.Path() + QStringLiteral("/made"))) << "the target folders made go too";
}
