/*
 * Checks the XML binding of the report-category configuration and the enciphered file it is read
 * from. A document is built or parsed, wrapped by the typed root, and walked down from report
 * types to categories to reports. For the file tests, WriteEnciphered puts a document on disk
 * under a chosen key and ReadCategoryConfig turns it back into one. The last test reads the staged
 * file with the configuration key instead of a test key.
 */
#include "Business/NonResident/Categories/CategoryConfig.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/f_VandleDESCryptFile.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QString TestFile(const char* name) {
  return QString::fromLocal8Bit(qgetenv("BREVIK_DATA_ROOT")) + QStringLiteral("/binding/") + QLatin1String(name);
}

// The XML is taken by value because CryptBytes works in the buffer it is given; false selects
// enciphering. A failed write is reported but does not stop the test, since ASSERT macros need a
// function returning void.
QString WriteEnciphered(const char* name, QByteArray xml, const QString& key) {
  TDes(key).CryptBytes(xml, false);
  const QString path = TestFile(name);
  EXPECT_TRUE(WriteStringToFileEx(path, xml));
  return path;
}

}  // namespace

TEST(CategoryConfig, WhatTheBindingWritesItReadsBack) {
  TXmlDocument built;
  TXMLRootType root(built.CreateDocumentElement(QStringLiteral("Root")));
  root.SetUniqueID(QStringLiteral("U1"));
  TXMLRepType repType = root.Add();
  repType.SetTYPE(1);
  repType.SetCAPTION(QStringLiteral("申报表"));
  TXMLRepCategoryType category = repType.Add();
  category.SetCODE(QStringLiteral("GZXJ"));
  category.SetCAPTION(QStringLiteral("工资薪金所得"));
  // Both reports go in at index 0, so the codes are given in reverse: 09-02-02-00 is pushed to
  // index 1 when 09-02-01-00 arrives.
  for (const char* code : {"09-02-02-00", "09-02-01-00"}) {
    TXMLReportType report = category.Insert(0);
    report.SetCLASS(QStringLiteral("{01B335A8-6DC7-4238-9743-8894A91ABC23}"));
    report.SetCAPTION(QStringLiteral("报表"));
    report.SetENABLE(QStringLiteral("TRUE"));
    report.SetNbFuncCode(QLatin1String(code));
  }
  const QString path = WriteEnciphered("built.dat", built.SaveToBuffer(), QStringLiteral("TestKey1"));

  const TXmlDocument read = ReadCategoryConfig(path, QStringLiteral("TestKey1"));
  const TXMLRootType readRoot = LoadRoot(read);
  EXPECT_EQ(readRoot.GetUniqueID(), QStringLiteral("U1"));
  ASSERT_EQ(readRoot.Count(), 1);
  EXPECT_EQ(readRoot.GetRepType(0).GetTYPE(), 1);
  const TXMLRepCategoryType readCategory = readRoot.GetRepType(0).GetRepCategory(0);
  EXPECT_EQ(readCategory.GetCAPTION(), QStringLiteral("工资薪金所得"));
  ASSERT_EQ(readCategory.Count(), 2);
  EXPECT_EQ(readCategory.GetReport(0).GetNbFuncCode(), QStringLiteral("09-02-01-00")) << "inserted before the first";
  EXPECT_EQ(readCategory.GetReport(1).GetNbFuncCode(), QStringLiteral("09-02-02-00"));
}

TEST(CategoryConfig, NamesAreCaseSensitiveAndMissingAttributesRaise) {
  TXmlDocument document;
  document.LoadFromBuffer(
      "<Root><reptype TYPE=\"1\"/><RepType CAPTION=\"x\"><RepCategory code=\"A\"><Report/></RepCategory></RepType>"
      "</Root>");
  const TXMLRootType root = LoadRoot(document);
  ASSERT_EQ(root.Count(), 1) << "an element named reptype is no report type";
  const TXMLRepType repType = root.GetRepType(0);
  EXPECT_THROW(repType.GetTYPE(), EXmlError);
  EXPECT_THROW(repType.GetRepCategory(0).GetCODE(), EXmlError) << "the attribute is CODE, not code";
  EXPECT_THROW(repType.GetRepCategory(0).GetReport(0).GetCLASS(), EXmlError);
  // The category count is 1, so index 1 is just past the end and raises instead of giving an empty
  // wrapper.
  EXPECT_THROW(repType.GetRepCategory(1), EXmlError);
  EXPECT_THROW(root.GetUniqueID(), EXmlError);

  TXmlDocument other;
  other.LoadFromBuffer("<root/>");
  EXPECT_THROW(LoadRoot(other), EXmlError);
}

TEST(CategoryConfig, AFileThatCannotBeDecipheredRaises) {
  try {
    ReadCategoryConfig(TestFile("missing.dat"), QStringLiteral("TestKey1"));
    ADD_FAILURE() << "a missing file raises";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), QStringLiteral("系统异常，解密失败！"));
  }
  // A wrong key is noticed later than a missing file: the bytes are read and deciphered, but the
  // result does not parse, so the error is EXmlError and not the decipher message checked above.
  const QString path =
      WriteEnciphered("other-key.dat", "<Root><RepType TYPE=\"1\"/></Root>", QStringLiteral("KeyOne11"));
  EXPECT_THROW(ReadCategoryConfig(path, QStringLiteral("KeyTwo22")), EXmlError) << "another key gives no document";
}

TEST(CategoryConfig, TheShippedFileIsEncipheredWithTheConfigurationKey) {
  const QString path = qEnvironmentVariable("BREVIK_STAGE_DIR") + QStringLiteral("/Config/Kel_FJM_CategoryConfig.dat");
  QByteArray raw;
  ASSERT_TRUE(ReadFileToStringEx(path, raw));
  EXPECT_FALSE(raw.contains("RepType")) << "the file is not stored in the clear";
  // Reading the staged file with this key ties the packaging step to the client's key: if the two
  // differed, no document would come out.
  const TXMLRootType root = LoadRoot(ReadCategoryConfig(path, CategoryConfigCipherKey()));
  ASSERT_EQ(root.Count(), 2);
  EXPECT_EQ(root.GetRepType(0).GetTYPE(), 1);
  EXPECT_EQ(root.GetRepType(1).GetTYPE(), 2);
}
