// The ini file: keys in file order, values read back, writes that keep the
// other lines, and a file that cannot be written.

#include "Platform/Exceptions.h"
#include "Platform/IniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Gives the raw bytes, so a test can compare line ends and key spelling exactly. A file that
// cannot be opened yields the same empty array as an empty one.
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(IniFile, KeysComeInFileOrderAndValuesReadBackWithoutRegardToCase) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.ini"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The text mixes both line ends, an empty line, a line without '=' and one with nothing before
  // it. For [Paths] the key list skips "noequals" but keeps the empty key of "=empty".
  file.write("[Other]\nK=x\n[Paths]\r\nP2=D:/b/\r\n\r\nP1=C:/a\r\nnoequals\n=empty\n");
  file.close();
  const TIniFile ini(path);
  EXPECT_EQ(ini.ReadSection(QStringLiteral("paths")), (QStringList{"P2", "P1", ""}));
  EXPECT_EQ(ini.ReadString(QStringLiteral("PATHS"), QStringLiteral("p1"), QStringLiteral("-")), QStringLiteral("C:/a"));
  // K exists only under [Other], so the lookup in [Paths] falls back to the default.
  EXPECT_EQ(ini.ReadString(QStringLiteral("Paths"), QStringLiteral("K"), QStringLiteral("-")), QStringLiteral("-"));
  EXPECT_TRUE(TIniFile(dir.filePath(QStringLiteral("none.ini"))).ReadSection(QStringLiteral("Paths")).isEmpty());
}

TEST(IniFile, WritesReplaceAKeyOrAppendItToItsSectionOrANewOne) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("b.ini"));
  TIniFile ini(path);
  ini.WriteString(QStringLiteral("A"), QStringLiteral("k1"), QStringLiteral("1"));
  ini.WriteString(QStringLiteral("B"), QStringLiteral("k"), QStringLiteral("b"));
  // By now [B] is the last section, so k2 has to be inserted at the end of [A], ahead of the [B]
  // line. Its value holds '=' itself, so reading it back must split at the first '=' only.
  ini.WriteString(QStringLiteral("A"), QStringLiteral("k2"), QStringLiteral("DJXH=9;TIME=2026-01-01 00:00:00"));
  // Matches section A and key k1 without regard to case; the header keeps its spelling while the
  // key takes the new one, K1.
  ini.WriteString(QStringLiteral("a"), QStringLiteral("K1"), QStringLiteral("one"));
  EXPECT_EQ(Read(path), QByteArray("[A]\nK1=one\nk2=DJXH=9;TIME=2026-01-01 00:00:00\n[B]\nk=b\n"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k2"), QString()),
            QStringLiteral("DJXH=9;TIME=2026-01-01 00:00:00"));
}

TEST(IniFile, AFileInAMissingFolderCannotBeWritten) {
  QTemporaryDir dir;
  TIniFile ini(dir.filePath(QStringLiteral("missing/c.ini")));
  EXPECT_THROW(ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")), EInOutError);
  EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("missing"))).exists());
}

}  // namespace
