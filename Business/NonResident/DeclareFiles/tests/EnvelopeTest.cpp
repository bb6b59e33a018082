/*
 * Runs the generator against the fixture and checks what lands on disk: declaration and void
 * envelopes, the feedback request and the query file, along with the settings that alter an
 * envelope. Intermediate files vanish with their generator, so tests read them while it is in
 * scope and check the clean-up after the scope has closed.
 */
#include "DeclareFilesFixture.h"

#include "Business/NonResident/DeclareFiles/DeclareFileText.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The value of an expand pair of the envelope's head.
QString ExpandValue(const QByteArray& envelope, const char* name) {
  // The spaces between the tags are part of the search, so a change of layout in the envelope
  // counts as a missing pair. The mark returned for that differs from an empty string, which lets
  // a test tell an absent pair from an empty value.
  const QByteArray open = QByteArray("<name>") + name + "</name>        <value>";
  const qsizetype from = envelope.indexOf(open);
  if (from < 0) return QStringLiteral("<missing>");
  const qsizetype start = from + open.size();
  return QString::fromUtf8(envelope.mid(start, envelope.indexOf("</value>", start) - start));
}

// Holds a variable for the life of the object and unsets it afterwards, so the setting does not
// reach later tests. The name is kept as a pointer and must outlive the object, as a literal does.
class TEnvironmentSetting {
 public:
  TEnvironmentSetting(const char* name, const char* value) : FName(name) { qputenv(name, value); }
  ~TEnvironmentSetting() { qunsetenv(FName); }

 private:
  const char* FName;
};

}  // namespace

TEST_F(DeclareFiles, EnvelopeGivesBackTheBusinessFilesAndTheWorkFilesGo) {
  SeedSmallMonth();
  QStringList list;
  QMap<QString, QByteArray> written;
  {
    TReportFileGenerator generator(source);
    ASSERT_TRUE(generator.GenerateReportFile(record, list, nullptr)) << ErrorTexts(generator).toStdString();
    // Read before the block closes, since the destructor of the generator deletes these files.
    for (const QString& name : {QStringLiteral("TaxMLBd_A061005020.xml"), QStringLiteral("TaxMLBd_A061001054.xml"),
                                QStringLiteral("TaxMLBd_A061001055.xml"), QStringLiteral("TaxMLBd_A061001056.xml")})
      written.insert(name, ReadFile(WorkFolder() + name));
  }
  EXPECT_EQ(UnpackEnvelope(list[0]), written);
  // Only the envelope stays, in a folder only the user can read.
  EXPECT_EQ(QDir(WorkFolder()).entryList(QDir::Files), QStringList{QStringLiteral("technic_file_FJM.xml")});
  EXPECT_EQ(QFileInfo(WorkFolder()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
  EXPECT_EQ(QFileInfo(list[0]).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

  const QByteArray envelope = ReadFile(list[0]);
  EXPECT_TRUE(envelope.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<service xmlns="));
  // With neither variable of the next test set, the envelope carries these two values; macdz is
  // empty because the source has no addresses.
  EXPECT_EQ(ExpandValue(envelope, "dzqjbs"), QStringLiteral("066327534321"));
  EXPECT_EQ(ExpandValue(envelope, "Password"), QStringLiteral("3146"));
  EXPECT_EQ(ExpandValue(envelope, "jywysbh"), record.WYSBH);
  EXPECT_EQ(ExpandValue(envelope, "macdz"), QString());
  EXPECT_TRUE(envelope.contains("<tran_id>SWZJ.GSGL.SB.SBXXBC</tran_id>"));
}

TEST_F(DeclareFiles, EnvelopeValuesComeFromSettingsAndAddressesAreCapped) {
  const TEnvironmentSetting password("BREVIK_ENVELOPE_PASSWORD", "9876");
  const TEnvironmentSetting dzqjbs("BREVIK_ENVELOPE_DZQJBS", "111222333444");
  struct Case {
    QString lines;
    QString macdz;
  };
  QStringList twelve;
  for (int i = 1; i <= 12; ++i) twelve << QStringLiteral("00-00-00-00-00-%1").arg(i, 2, 10, QLatin1Char('0'));
  // Lines are joined with commas, and one with a space is put in quotes. Of twelve addresses of 17
  // characters only eleven come through, each followed by a comma: 11 times 18 gives 198
  // characters.
  const Case cases[] = {
      {QStringLiteral("AA-01\r\nAA 02\r\n"), QStringLiteral("AA-01,\"AA 02\"")},
      {twelve.join(QLatin1Char('\n')), twelve.mid(0, 11).join(QLatin1Char(',')) + QLatin1Char(',')},
  };
  for (const Case& c : cases) {
    source.Addresses = c.lines;
    TReportFileGenerator generator(source);
    QStringList list;
    ASSERT_TRUE(generator.GenerateReportFile(record, list, nullptr)) << ErrorTexts(generator).toStdString();
    const QByteArray envelope = ReadFile(list[0]);
    EXPECT_EQ(ExpandValue(envelope, "Password"), QStringLiteral("9876"));
    EXPECT_EQ(ExpandValue(envelope, "dzqjbs"), QStringLiteral("111222333444"));
    // XmlText is applied to the expected text because ExpandValue does not undo escapes.
    EXPECT_EQ(ExpandValue(envelope, "macdz"), XmlText(c.macdz));
  }
}

TEST_F(DeclareFiles, VoidEnvelopeCarriesTheRequestItself) {
  TReportFileGenerator generator(source);
  QStringList list;
  ASSERT_TRUE(generator.GenerateInvalidFile(record, list, nullptr)) << ErrorTexts(generator).toStdString();
  const QByteArray voidRequest = ReadFile(WorkFolder() + QStringLiteral("sh_cxsb_request.xml"));
  ExpectGolden(QStringLiteral("sh_cxsb_request.xml"), voidRequest);
  const QByteArray envelope = ReadFile(list[0]);
  // The request stands in the body as plain bytes, without the zip and base64 that UnpackEnvelope
  // expects.
  EXPECT_TRUE(envelope.contains("<body><![CDATA[" + voidRequest + "]]></body>\r\n</service>"));
  EXPECT_TRUE(envelope.contains("<tran_id>SWZJ.GSGL.SB.SBZF</tran_id>"));
}

TEST_F(DeclareFiles, FeedbackRequestIsGBK) {
  TReportFileGenerator generator(source);
  QStringList list;
  ASSERT_TRUE(generator.GenerateFeedBackFile(record, list, nullptr)) << ErrorTexts(generator).toStdString();
  ASSERT_EQ(list.size(), 1);
  EXPECT_TRUE(QFileInfo(list[0]).fileName().startsWith(QStringLiteral("Request_6022_")));
  const QString text = DecodeText(ReadFile(list[0]), "GBK");
  // The value of QQRQ is left out of the comparison, so the text is checked up to it and again
  // from WJLX on.
  EXPECT_TRUE(
      text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<DZSBB>\r\n  <QQIDFK>\r\n"
                                     "    <BTXX KJYWRBM=\"91310000X\" KJYWRMC=\"Smith &amp; Wesson 贸易公司\" "
                                     "SWDJZH=\"310000X\" FFYF=\"202401\" QQRQ=\"")));
  EXPECT_TRUE(text.endsWith(
      QStringLiteral("WJLX=\"20\" FILEVERSION=\"1.02\" />\r\n    <QQID></QQID>\r\n    "
                     "<SLID></SLID>\r\n    <SBLX></SBLX>\r\n    <SBCS></SBCS>\r\n  </QQIDFK>\r\n</DZSBB>")));
}

TEST_F(DeclareFiles, QueryFileIsTheEncipheredMainReport) {
  SeedSmallMonth();
  QString fileName;
  {
    TReportFileGenerator generator(source);
    ASSERT_TRUE(generator.GenerateQueryFile(record, fileName, 0)) << ErrorTexts(generator).toStdString();
  }
  EXPECT_EQ(fileName, GetSubAppInfo()->GetQueryPath() + record.WYSBH + QStringLiteral(".dat"));
  // The generator is gone by now, so even the main report it wrote must have left the work folder.
  EXPECT_TRUE(QDir(WorkFolder()).entryList(QDir::Files).isEmpty());
  const QString zip = root.Path() + QStringLiteral("/query.zip");
  ASSERT_TRUE(GetBaseFuncs()->DecryptFile(fileName, zip, 0, GlobalVars()->GetFileCryptKey()));
  QString unpacked;
  ASSERT_TRUE(GetBaseFuncs()->DecompressFile(zip, root.Path() + QStringLiteral("/query"), unpacked));
  ExpectGolden(QStringLiteral("TaxMLBd_A061005020.xml"), ReadFile(unpacked.trimmed()));

  TReportFileGenerator generator(source);
  // WYSBH becomes part of the file name, so a value that steps out of the query folder must be
  // refused.
  record.WYSBH = QStringLiteral("../escape");
  EXPECT_FALSE(generator.GenerateQueryFile(record, fileName, 0));
}
