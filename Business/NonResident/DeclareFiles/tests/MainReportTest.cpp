/*
 * Generates the declaration report from seeded database rows and a fake source, then checks what
 * comes out. Each success test unpacks the one returned envelope into a map from file name to
 * bytes and looks at the main report, the schedules or both. The failure test checks that the
 * caller's list stays as it was and that the error text is exact. Within the looping tests the
 * fixture's source and tables are shared between rounds, so each round has to put them back before
 * it seeds its own data.
 */
#include "DeclareFilesFixture.h"

#include <QRegularExpression>

namespace {

// QMap returns its keys in ascending order, so an expected list has to be sorted the same way
// before it is compared.
QStringList Names(const QMap<QString, QByteArray>& files) { return files.keys(); }

}  // namespace

TEST_F(DeclareFiles, SmallMonthMatchesTheGoldenFiles) {
  SeedSmallMonth();
  TReportFileGenerator generator(source);
  QStringList list;
  ASSERT_TRUE(generator.GenerateReportFile(record, list, nullptr)) << ErrorTexts(generator).toStdString();
  ASSERT_EQ(list.size(), 1);
  const QMap<QString, QByteArray> files = UnpackEnvelope(list[0]);
  // The loop below visits just the files that were packed, so this count is what catches a missing
  // one: the main report and three schedules.
  ASSERT_EQ(files.size(), 4);
  for (auto it = files.begin(); it != files.end(); ++it) ExpectGolden(it.key(), it.value());

  const QByteArray main = files.value(QStringLiteral("TaxMLBd_A061005020.xml"));
  // The name outside GBK in its exact UTF-8 bytes, "&" as its entity.
  EXPECT_TRUE(main.contains(QStringLiteral("<nsrxm>𠮷野 Zoë</nsrxm>").toUtf8()));
  EXPECT_TRUE(main.contains("<nsrxm>Tom &amp; Jerry</nsrxm>"));
  EXPECT_TRUE(main.contains("<sdxmdm>0401</sdxmdm>"));
  // Rates are written as fractions without trailing zeros, so these lines would fail if the report
  // changed to "0.20" or to percentages.
  EXPECT_TRUE(main.contains("<sl1>0.2</sl1>"));
  EXPECT_TRUE(main.contains("<xdsl>0.075</xdsl>"));
  EXPECT_TRUE(main.contains("<jjbl>0.125</jjbl>"));
}

TEST_F(DeclareFiles, EmptyMonthGivesACompleteReportWithZeroTotals) {
  TReportFileGenerator generator(source);
  QStringList list;
  ASSERT_TRUE(generator.GenerateReportFile(record, list, nullptr)) << ErrorTexts(generator).toStdString();
  const QMap<QString, QByteArray> files = UnpackEnvelope(list[0]);
  EXPECT_EQ(Names(files), QStringList{QStringLiteral("TaxMLBd_A061005020.xml")});
  const QByteArray main = files.value(QStringLiteral("TaxMLBd_A061005020.xml"));
  // The detail element must be present though it has no rows, and the totals must follow it
  // directly.
  EXPECT_TRUE(main.contains("<fjmdkdjbgbMxLb></fjmdkdjbgbMxLb><fjmdkdjbgbMxHj><hjSre>0.00</hjSre>"));
  // Each total closes with a tag that begins "</hj", so this counts fourteen totals that are
  // written as zero rather than left out.
  EXPECT_EQ(main.count("0.00</hj"), 14);
  EXPECT_TRUE(main.endsWith("</body><bodyAffix>text</bodyAffix></taxML>"));
}

TEST_F(DeclareFiles, RowsAreNumberedAcrossPagesAndTables) {
  source.Persons.insert(QStringLiteral("P1"),
                        TDeclarePerson{QStringLiteral("P1"), QStringLiteral("甲"), {}, {}, {}, {}, {}, {}, {}});
  QList<TIncomeRow> labour;
  // The codes run from 010000 to 010999, so each row has its own, and the thousand rows are meant
  // to go past one page.
  for (int i = 0; i < 1000; ++i)
    labour << TIncomeRow{
        QStringLiteral("P1"), QStringLiteral("01%1").arg(i, 4, 10, QLatin1Char('0')), 1, 20, {}, {}, {}, {}};
  AddRows(true, labour);
  // JTNSR_B has no entry in Persons, yet its row is accepted, unlike P9 in the next test.
  AddRows(false, {{QStringLiteral("JTNSR_B"), QStringLiteral("0900"), 2, 20, {}, {}, {}, {}}});
  TReportFileGenerator generator(source);
  QStringList list;
  ASSERT_TRUE(generator.GenerateReportFile(record, list, nullptr)) << ErrorTexts(generator).toStdString();
  const QString main = QString::fromUtf8(UnpackEnvelope(list[0]).value(QStringLiteral("TaxMLBd_A061005020.xml")));
  QList<int> numbers;
  for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("<xh>(\\d+)</xh>")).globalMatch(main))
    numbers << m.captured(1).toInt();
  ASSERT_EQ(numbers.size(), 1001);
  for (int i = 0; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], i + 1);
  // The thousand rows of 1 and the single row of 2 add up to 1002.00, so the total spans both
  // tables as the numbering does.
  EXPECT_TRUE(main.contains(QStringLiteral("<hjSre>1002.00</hjSre>")));
  // The group taxpayer's row is the last one, with empty person fields.
  EXPECT_TRUE(main.contains(QStringLiteral("<xh>1001</xh><nsrxm></nsrxm><sfzjlxdm></sfzjlxdm>")));
}

TEST_F(DeclareFiles, OffendingRowsStopTheReport) {
  struct Case {
    const char* name;
    std::function<void(DeclareFiles&)> seed;
    const char* message;
  };
  const Case cases[] = {
      {"rate 0",
       [](DeclareFiles& t) {
         // The person exists, so the rate of 0 is the one thing wrong with this row.
         t.source.Persons.insert(QStringLiteral("P1"),
                                 TDeclarePerson{QStringLiteral("P1"), {}, {}, {}, {}, {}, {}, {}, {}});
         t.AddRows(true, {{QStringLiteral("P1"), QStringLiteral("0101"), 1, 0, {}, {}, {}, {}}});
       },
       "系统检测到您本次申报数据中存在税率非法的异常数据，无法完成申报。请联系服务商或主管税务机关处理。"},
      {"unknown person",
       [](DeclareFiles& t) {
         // The rate is valid here, which leaves the missing person as the reason to stop.
         t.AddRows(false, {{QStringLiteral("P9"), QStringLiteral("0600"), 1, 20, {}, {}, {}, {}}});
       },
       "组织申报文件失败，明细数据中查询不到对应的人员信息。"},
      {"transferor without transferee",
       [](DeclareFiles& t) {
         TEquitySchedule s;
         s.XM = QStringLiteral("张三");
         s.ZZLXMC = QStringLiteral("外国护照");
         s.ZZHM = QStringLiteral("E1");
         // The schedule gets a transferor for contract HT-9 but no transferee; the message must
         // name the person's fields and that contract.
         s.Transferors << TEquityTransferor{QStringLiteral("HT-9"), {}, {}, {}, {}, {}, false, {}, {}};
         t.source.Equity << s;
       },
       "股权转让附表中姓名【张三】证照类型【外国护照】证照号码【E1】转让合同编号【HT-9】未填写对应的受让方信息。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows inserted by the previous case stay in the database, and its rate of 0 would otherwise
    // stop the next report with the wrong message.
    const IntfPtr<IDBCommand> clear = GetDBMechanism()->NewCommand();
    ASSERT_TRUE(clear->ExecuteSQL(QStringLiteral("DELETE FROM Kel_FJM_LDSDB; DELETE FROM Kel_FJM_FLDSDB")));
    source = TFakeDeclareSource();
    c.seed(*this);
    TReportFileGenerator generator(source);
    // The list starts with an entry of its own, so that a failed run which clears or extends it is
    // noticed.
    QStringList list{QStringLiteral("unchanged")};
    EXPECT_FALSE(generator.GenerateReportFile(record, list, nullptr));
    EXPECT_EQ(list, QStringList{QStringLiteral("unchanged")});
    EXPECT_EQ(generator.GetErrorInfo()->GetErrorCode(0), kMessageErrorCode);
    EXPECT_EQ(generator.GetErrorInfo()->GetErrorText(0), QString::fromUtf8(c.message));
  }
}

TEST_F(DeclareFiles, SchedulesArePackedExactlyWhenTheyHaveRows) {
  SeedSmallMonth();
  const TFakeDeclareSource full = source;
  const QString reductions = QStringLiteral("TaxMLBd_A061001054.xml");
  const QString treaty = QStringLiteral("TaxMLBd_A061001055.xml");
  const QString equity = QStringLiteral("TaxMLBd_A061001056.xml");
  struct Case {
    bool reductions, treaty, equity;
  };
  // No schedule, each one alone, and the three together: a schedule that depended on another being
  // present would show up here.
  for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                       Case{false, false, true}, Case{true, true, true}}) {
    // The previous round emptied parts of the source, so the full one is restored before this
    // round removes its own.
    source = full;
    if (!c.reductions) source.Reductions = {};
    if (!c.treaty) source.Treaties.clear();
    if (!c.equity) source.Equity.clear();
    TReportFileGenerator generator(source);
    QStringList list;
    ASSERT_TRUE(generator.GenerateReportFile(record, list, nullptr)) << ErrorTexts(generator).toStdString();
    QStringList expected{QStringLiteral("TaxMLBd_A061005020.xml")};
    if (c.reductions) expected << reductions;
    if (c.treaty) expected << treaty;
    if (c.equity) expected << equity;
    // With the three schedules present the order becomes 1054, 1055, 1056, 5020: the main report,
    // added first, sorts last.
    expected.sort();
    EXPECT_EQ(Names(UnpackEnvelope(list[0])), expected);
    // An empty schedule is still written, and closed, beside the others.
    EXPECT_TRUE(ReadFile(WorkFolder() + treaty).endsWith("</ssxdlb></taxML>"));
  }
}
