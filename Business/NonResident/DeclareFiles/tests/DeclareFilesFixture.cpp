/*
 * Supplies the tests with data and with ways to read results back. SetUp makes the current agent,
 * AddRows fills the two tax tables for that agent, and SeedSmallMonth ties rows, persons and
 * schedules together through shared ids and item codes. The fake source answers from its own
 * fields and fixed lists. UnpackEnvelope reverses an envelope down to the business files, and
 * ExpectGolden compares bytes with a stored file after masking the current date.
 */
#include "DeclareFilesFixture.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <QFileInfo>
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/f_Base64.h"
#include "Platform/DateTimeText.h"

namespace {

// Fills the record by position, so the order here must follow the fields of TDeclarePerson. The
// last two values are built from the id: P1 gives 1000P1 and DAP1.
TDeclarePerson Person(const char* nsrid, const QString& name, const char* zzhm) {
  return {QLatin1String(nsrid),
          name,
          QStringLiteral("208"),
          QStringLiteral("外国护照"),
          QLatin1String(zzhm),
          QStringLiteral("840"),
          QStringLiteral("美国"),
          QStringLiteral("1000") + QLatin1String(nsrid),
          QStringLiteral("DA") + QLatin1String(nsrid)};
}

}  // namespace

// On a miss person keeps what it held, so a caller must look at the result first.
bool TFakeDeclareSource::FindPerson(const QString& nsrid, TDeclarePerson& person) {
  const auto found = Persons.constFind(nsrid);
  if (found == Persons.constEnd()) return false;
  person = *found;
  return true;
}

// Scans the values because the hash is keyed by NSRID. Case is ignored, so e1002 finds P2, whose
// ZZHM is E1002. Hash order is not fixed, so ZZHM values should stay unique.
bool TFakeDeclareSource::FindPersonByCode(const QString& code, TDeclarePerson& person) {
  for (const TDeclarePerson& p : std::as_const(Persons))
    if (p.ZZHM.compare(code, Qt::CaseInsensitive) == 0) {
      person = p;
      return true;
    }
  return false;
}

QStringList TFakeDeclareSource::GroupTaxpayerIds() {
  return {QStringLiteral("JTNSR_A"), QStringLiteral("JTNSR_B"), QStringLiteral("JTNSR_C")};
}

TIncomeItemCodes TFakeDeclareSource::IncomeItemCodes() {
  return {QStringLiteral("0401"), QStringLiteral("0500"), QStringLiteral("0600"), QStringLiteral("0900"),
          QStringLiteral("0901")};
}

QString TFakeDeclareSource::IncomeItemCaption(const QString& sdxm) {
  static const QHash<QString, QString> captions{{QStringLiteral("0101"), QStringLiteral("正常工资薪金")},
                                                {QStringLiteral("0400"), QStringLiteral("劳务报酬")},
                                                {QStringLiteral("0900"), QStringLiteral("利息、股息、红利所得")}};
  return captions.value(sdxm, QStringLiteral("其他所得"));
}

void DeclareFiles::SetUp() {
  HostTest::SetUp();
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  // AddRows writes this same 7 as KJYWRID in both inserts; change one and the rows no longer
  // belong to the current agent.
  agent->SetKJYWRID(7);
  agent->SetNSRSBH(QStringLiteral("91310000X"));
  // The ampersand here and the angle brackets in FRDB make the files show whether text is escaped.
  agent->SetNSRMC(QStringLiteral("Smith & Wesson 贸易公司"));
  agent->SetDJXH(QStringLiteral("10013101000012345678"));
  agent->SetSWDJZH(QStringLiteral("310000X"));
  agent->SetDZBSZH(QStringLiteral("ZH001"));
  agent->SetZGSWJG(QStringLiteral("13101000000"));
  for (const auto& [name, value] :
       {std::pair{"ZGSWJGMC", "第一税务所"}, std::pair{"FRDB", "王<法人>"}, std::pair{"BSRXM", ""},
        std::pair{"JDXZDM", "310101001"}, std::pair{"BMBH", "B01"}, std::pair{"BMMC", "财务部"}})
    agent->SetValue(QLatin1String(name), QString::fromUtf8(value));
  GlobalVars()->SetCurrentKjywr(agent.get());
}

void DeclareFiles::TearDown() { HostTest::TearDown(); }

void DeclareFiles::AddRows(bool labour, const QList<TIncomeRow>& rows) {
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  const IntfPtr<IDBCommand> command = db->NewCommand();
  // SRE is bound twice, the second time as YNSSDE, while YNSE and YKJSE stay 1.5 whatever the row
  // says. A row with SRE 1200 and SL 20 therefore still has YNSE 1.5.
  command->SetSQL(
      labour
          ? QStringLiteral("INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, QSRQ, ZZRQ, SDYF, SDXM, SRE, LJXQSR, MSSD, "
                           "YXKCSF, QT, ZYCB, SQKCXMHJ, JCFY, ZYKCDJZE, YNSSDE, SL, SSKCS, YNSE, JMSE, YKJSE, YBTSE, "
                           "BZ, FY, XDSL) VALUES (7, :NSRID, '2024-01-01', '2024-01-31', '202401', "
                           ":SDXM, :SRE, NULL, 0, 0, 10, 5, 0, 0, 0, :SRE, :SL, 0, 1.5, 0, 1.5, 0, :BZ, :FY, :XDSL)")
          : QStringLiteral("INSERT INTO Kel_FJM_FLDSDB (WYID, KJYWRID, NSRID, SDYF, SDXM, SRE, MSSD, CCYZ, YXKCSF, "
                           "QT, SQKCXMHJ, JCFY, ZYKCDJZE, YNSSDE, SL, YNSE, JMSE, YKJSE, YBTSE, BZ, XDSL, JJBL) "
                           "VALUES (:WYID, 7, :NSRID, '202401', :SDXM, :SRE, 0, 2.25, "
                           "0, 0, 0, 0, 0, :SRE, :SL, 1.5, 0, 1.5, 0, :BZ, :XDSL, :JJBL)"));
  ASSERT_TRUE(db->BeginTransaction());
  int n = 0;
  for (const TIncomeRow& row : rows) {
    const IntfPtr<IDBParams> params = command->GetParams();
    // The number is raised first, giving W000001 for the first row, and starts again with each
    // call. Both inserts get the full set of parameters, though the labour one names no WYID or
    // JJBL and the other no FY.
    params->SetParam(QStringLiteral("WYID"), QStringLiteral("W%1").arg(++n, 6, 10, QLatin1Char('0')));
    params->SetParam(QStringLiteral("NSRID"), row.NSRID);
    params->SetParam(QStringLiteral("SDXM"), row.SDXM);
    params->SetParam(QStringLiteral("SRE"), row.SRE);
    params->SetParam(QStringLiteral("SL"), row.SL);
    params->SetParam(QStringLiteral("BZ"), row.BZ);
    params->SetParam(QStringLiteral("FY"), row.FY);
    params->SetParam(QStringLiteral("XDSL"), row.XDSL);
    params->SetParam(QStringLiteral("JJBL"), row.JJBL);
    ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString();
  }
  ASSERT_TRUE(db->Commit());
}

// Persons go in first, because the schedules below copy P1 and P2 out of the hash; a missing key
// would yield an empty person without any error.
void DeclareFiles::SeedSmallMonth() {
  // 𠮷 lies outside GBK.
  source.Persons.insert(QStringLiteral("P1"), Person("P1", QStringLiteral(" 𠮷野 Zoë "), "E1001"));
  source.Persons.insert(QStringLiteral("P2"), Person("P2", QStringLiteral("Tom & Jerry"), "E1002"));
  AddRows(true, {{QStringLiteral("P1"), QStringLiteral("0400"), 1200, 20, 100.0, QVariant(), QVariant(),
                  QStringLiteral("备注<一>")},
                 {QStringLiteral("P2"), QStringLiteral("0101"), 50000.5, 20, 7.0, 7.5, QVariant(), QString()}});
  AddRows(false,
          {{QStringLiteral("JTNSR_A"), QStringLiteral("0900"), 800, 20, QVariant(), -1.0, 12.5, QString()},
           {QStringLiteral("P2"), QStringLiteral("0600"), 300, 10, QVariant(), QVariant(), QVariant(), QString()}});
  const TDeclarePerson p1 = source.Persons.value(QStringLiteral("P1"));
  const TDeclarePerson p2 = source.Persons.value(QStringLiteral("P2"));
  source.Reductions.TaxReductions << TReductionMatter{
      p1, QStringLiteral("0400"), QStringLiteral("SXA031900001"), QStringLiteral("0001"), 1, Currency::Parse(u"12.5")};
  source.Reductions.TaxFree << TReductionMatter{
      p2, QStringLiteral("0101"), QStringLiteral("SXA031900002"), QStringLiteral("0002"), 2, Currency(200)};
  source.Treaties << TTreatyMatter{p2,
                                   QStringLiteral("0101"),
                                   QStringLiteral("01"),
                                   QStringLiteral("840"),
                                   QStringLiteral("T840"),
                                   QStringLiteral("中美协定第15条"),
                                   QStringLiteral("15"),
                                   Currency::Parse(u"0.05")};
  TEquitySchedule equity;
  equity.Person = p1;
  equity.XM = p1.XM;
  equity.ZZLX = QStringLiteral("A");
  equity.ZZLXDM = p1.ZZLXDM;
  equity.ZZLXMC = p1.ZZLXMC;
  equity.ZZHM = p1.ZZHM;
  equity.BTZQYKJYWRBM = QStringLiteral("91310000Y");
  equity.BTZQYMC = QStringLiteral("A&B 投资");
  equity.BTZQYDJXH = QStringLiteral("1001");
  equity.BTZQYZCZB = Currency(1000000);
  equity.GQZRSJ = EncodeDateTime(2024, 1, 15, 10, 0, 0, 0);
  equity.SSZB = Currency(500000);
  equity.Transferors << TEquityTransferor{QStringLiteral("HT-1"),
                                          Currency::Parse(u"0.3"),
                                          Currency(0),
                                          Currency(300000),
                                          Currency(0),
                                          Currency(0),
                                          true,
                                          QStringLiteral("BA1"),
                                          QString()};
  // The first transferee matches a person only when case is ignored. The second has a code no
  // person holds and names HT-2, while the only transferor has HT-1.
  equity.Transferees << TEquityTransferee{QStringLiteral("HT-1"),        1, QStringLiteral("e1002"),
                                          QStringLiteral("Tom & Jerry"), 1, QString()}
                     << TEquityTransferee{QStringLiteral("HT-2"), 2,  QStringLiteral("X"),
                                          QStringLiteral("其他"), 12, QString()};
  source.Equity << equity;
}

// Works inwards: the text of body is itself an XML document, its ywbw element holds base64, and
// that decodes to a zip of the files. Failures are recorded with EXPECT, so the method still runs
// to its end.
QMap<QString, QByteArray> DeclareFiles::UnpackEnvelope(const QString& envelopePath) {
  QMap<QString, QByteArray> files;
  QXmlStreamReader outer(ReadFile(envelopePath));
  QString inner;
  // readNextStartElement answers false at a closing tag as well as at the end, so atEnd decides
  // whether to go on.
  while (outer.readNextStartElement() || !outer.atEnd()) {
    if (outer.isStartElement() && outer.name() == QLatin1String("body")) {
      inner = outer.readElementText();
      break;
    }
    // Only service is entered; other elements are skipped whole, so a body nested inside one of
    // them is not taken.
    if (outer.isStartElement() && outer.name() != QLatin1String("service")) outer.skipCurrentElement();
  }
  EXPECT_FALSE(outer.hasError()) << outer.errorString().toStdString();
  QXmlStreamReader request(inner);
  QString base64;
  while (!request.atEnd()) {
    if (request.readNext() == QXmlStreamReader::StartElement && request.name() == QLatin1String("ywbw"))
      base64 = request.readElementText();
  }
  EXPECT_FALSE(request.hasError()) << request.errorString().toStdString();
  const QString zip = root.Path() + QStringLiteral("/envelope.zip");
  WriteFile(zip, Base64DecodeStr(base64));
  QString list;
  // NewID gives each call its own folder, so files of an earlier envelope are not mixed in.
  EXPECT_TRUE(
      GetBaseFuncs()->DecompressFile(zip, root.Path() + QStringLiteral("/unpacked/") + GetBaseFuncs()->NewID(), list));
  for (const QString& path : list.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    files.insert(QFileInfo(path).fileName(), ReadFile(path));
  return files;
}

void DeclareFiles::ExpectGolden(const QString& name, const QByteArray& actual) {
  const QString path = QStringLiteral(DECLARE_GOLDEN_DIR "/") + name;
  const QByteArray today = FormatDateTime(u"yyyy-mm-dd", Date()).toUtf8();
  QByteArray stable = actual;
  // The date differs from day to day, so it becomes a fixed mark. The bytes must have been made on
  // the same day for this to match.
  stable.replace(today, "@TODAY@");
  // With the variable at 1 the file is written first and then compared with itself, so such a run
  // shows no difference.
  if (qEnvironmentVariableIntValue("BREVIK_UPDATE_GOLDEN") == 1) WriteFile(path, stable);
  EXPECT_EQ(stable.toStdString(), ReadFile(path).toStdString()) << name.toStdString();
}

QString ErrorTexts(TReportFileGenerator& generator) { return generator.GetErrorInfo()->GetText(); }
