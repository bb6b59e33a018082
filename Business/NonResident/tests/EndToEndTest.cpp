// One month of non-resident tax rows declared, followed, voided and
// corrected through Quarrin as the host loads it, against the tax office.

#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_GQZRFBIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_JMXXMgrIntf.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/NetProtocol.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <QFile>

#include <memory>

namespace {

constexpr int32_t kAgent = 7;
constexpr int32_t kOtherAgent = 8;
const QString kMonth = QStringLiteral("202401");
const QString kOtherMonth = QStringLiteral("202312");
const QString kAgentNSRSBH = QStringLiteral("91310000MA1FL1234X");

// Runs the declaration against a tax office server started in the test itself, so both sides can
// be checked: the local tables through SQL and the received files through office.
class DeclarationEndToEnd : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    office = std::make_unique<TTaxOfficeServer>(root.Path() + QStringLiteral("/taxoffice"));
    // Port 0 leaves the choice of a free port to the system; Start returns the one in use, and it
    // has to be in the configuration before Quarrin connects.
    const int port = office->Start(0);
    const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
    app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Port"), QString::number(port));
    app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Timeout"), QStringLiteral("5"));
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Quarrin"))) << host.LastError().toStdString();

    const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
    agent->SetKJYWRID(kAgent);
    agent->SetNSRSBH(kAgentNSRSBH);
    agent->SetKJYWRBM(kAgentNSRSBH);
    agent->SetNSRMC(QStringLiteral("申城贸易有限公司"));
    agent->SetDJXH(QStringLiteral("10113100000012345678"));
    agent->SetZGSWJG(QStringLiteral("13101000000"));
    GlobalVars()->SetCurrentKjywr(agent.get());
    ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(kMonth, 0, nullptr));

    AddPerson(kAgent, QStringLiteral("P1"), QStringLiteral("E1001"), QStringLiteral("R0001"));
    AddPerson(kAgent, QStringLiteral("P2"), QStringLiteral("E1002"), QStringLiteral("R0002"));
    AddRow(QStringLiteral("Kel_FJM_LDSDB"), kAgent, kMonth, QStringLiteral("P1"), 12000, 2000);
    AddRow(QStringLiteral("Kel_FJM_FLDSDB"), kAgent, kMonth, QStringLiteral("P2"), 800, 160);
    // Rows that no operation of the month may touch.
    AddRow(QStringLiteral("Kel_FJM_LDSDB"), kAgent, kOtherMonth, QStringLiteral("P1"), 5000, 300);
    AddRow(QStringLiteral("Kel_FJM_LDSDB"), kOtherAgent, kMonth, QStringLiteral("P1"), 7000, 500);
  }

  void TearDown() override {
    // The manager is released before the host that loaded its library goes down; the server is
    // stopped in between, and the check covers a SetUp that never created it.
    manager = nullptr;
    if (office) office->Stop();
    HostTest::TearDown();
  }

  void Exec(const QString& sql, const QVariantList& values = {}) {
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    command->SetSQL(sql);
    // The values are bound by position: the first one is :P0, the second :P1.
    for (int i = 0; i < values.size(); ++i) command->GetParams()->SetParam(QStringLiteral("P%1").arg(i), values[i]);
    ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString() << " " << sql.toStdString();
  }

  // A person of the register; an empty registration number stays NULL.
  void AddPerson(int32_t agent, const QString& nsrid, const QString& zzhm, const QString& zzrdjxh) {
    Exec(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, XM, ZZLX, ZZHM, GJ, ZZRDJXH) "
                        "VALUES (:P0, :P1, :P2, '208', :P3, '840', :P4)"),
         {agent, nsrid, QStringLiteral("Person ") + nsrid, zzhm, zzrdjxh.isEmpty() ? QVariant() : QVariant(zzrdjxh)});
    // The insert goes past the register's manager, so the manager is told to drop what it holds.
    TaxNsrManager()->Reset();
  }

  // One tax row at 20 percent: the tax is payable, nothing of it withheld yet.
  void AddRow(const QString& table, int32_t agent, const QString& month, const QString& nsrid, double sre, double tax) {
    const bool labour = table == QLatin1String("Kel_FJM_LDSDB");
    // Static, so WYID values go on rising from W1 across the tests of one process and do not
    // repeat.
    static int wyid = 0;
    // Only a table other than Kel_FJM_LDSDB gets a WYID column and value; for the labour table
    // both pieces are empty text. :P4 is bound once and used for SRE and YNSSDE, :P5 for YNSE and
    // YBTSE, so 12000 and 2000 give a payable 2000 with nothing withheld.
    Exec(
        QStringLiteral("INSERT INTO %1 (%2KJYWRID, NSRID, SDYF, SDXM, SRE, MSSD, YXKCSF, QT, SQKCXMHJ, JCFY, ZYKCDJZE, "
                       "YNSSDE, SL, YNSE, JMSE, YKJSE, YBTSE) VALUES (%3:P0, :P1, :P2, :P3, :P4, 0, 0, 0, 0, 0, 0, "
                       ":P4, 20, :P5, 0, 0, :P5)")
            .arg(table, labour ? QString() : QStringLiteral("WYID, "),
                 labour ? QString() : QStringLiteral("'W%1', ").arg(++wyid)),
        {agent, nsrid, month, labour ? QStringLiteral("0102") : QStringLiteral("0700"), sre, tax});
  }

  int Count(const QString& sql) {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    EXPECT_TRUE(query->OpenSQL(sql)) << query->GetLastError().toStdString();
    // COUNT(*) gives a row even for zero matches, so -1 cannot be confused with a count of 0.
    return query->Eof() ? -1 : query->Fields(0)->AsInteger();
  }
  int MonthRows(int32_t agent, const QString& month) {
    return Count(
        QStringLiteral("SELECT COUNT(*) FROM Kel_FJM_LDSDB WHERE KJYWRID = %1 AND SDYF = '%2'").arg(agent).arg(month));
  }

  IntfPtr<IFJMDeclareManager> Manager() {
    // Fetched on first use and kept, so SetUp can finish seeding before the manager is asked for.
    // EXPECT is used because ASSERT cannot leave a function that returns a value.
    if (!manager) {
      const IntfPtr<IKel_FJM_CategoryManager> categories = Kel_FJM_CategoryManager();
      EXPECT_TRUE(categories);
      if (categories) manager = categories->GetDeclareManager();
    }
    return manager;
  }
  IntfPtr<IKel_DeclareInfo> Record() { return Manager()->GetDeclareInfo(); }

  // The error list's texts, with the contents of the report files it names.
  QString Errors() {
    const IntfPtr<IErrorInfo> errors = Manager()->GetErrorInfo();
    QStringList texts;
    for (int i = 0; i < errors->GetCount(); ++i) {
      QString text = errors->GetErrorText(i);
      // Code 2 marks an entry whose text is the path of a report file; the contents replace the
      // path so that tests can search them. A file that does not open leaves the path itself.
      if (errors->GetErrorCode(i) == 2) {
        QFile file(text);
        if (file.open(QIODevice::ReadOnly)) text = QString::fromUtf8(file.readAll());
      }
      texts << text;
    }
    return texts.join(QLatin1Char('\n'));
  }

  // The record as the table keeps it, read afresh.
  IntfPtr<IKel_DeclareInfo> Stored() {
    // stored starts empty and is filled by LoadData, apart from the record a test already holds;
    // comparing the two shows whether a change reached the table or only memory.
    IntfPtr<IKel_DeclareInfo> stored;
    Manager()->LoadData(kMonth, stored);
    return stored;
  }

  std::unique_ptr<TTaxOfficeServer> office;
  IntfPtr<IFJMDeclareManager> manager;
};

// Follows one record through its states: declared, accepted, voided, declared again, accepted,
// under correction, and back to the accepted state. Each FeedBack fetches the office's answer to
// the operation before it, so the order of the calls matters.
TEST_F(DeclarationEndToEnd, DeclareFeedBackVoidAndACorrectionStartedAndRevoked) {
  // A group taxpayer's row needs no person of the register.
  AddRow(QStringLiteral("Kel_FJM_FLDSDB"), kAgent, kMonth, QStringLiteral("901_NCXYS0000000000"), 400, 80);
  const IntfPtr<IKel_DeclareInfo> info = Record();
  ASSERT_TRUE(info);
  // Kept now because an accepted void gives the record a new WYSBH.
  const QString wysbh = info->GetWYSBH();

  ASSERT_EQ(Manager()->Declare(info.get(), nullptr), 0) << Errors().toStdString();
  EXPECT_EQ(info->GetSBBZ(), SBBZ_Declared);
  EXPECT_TRUE(office->Office().DeclarationFiles(wysbh).contains(QStringLiteral("TaxMLBd_A061005020.xml")))
      << office->Office().DeclarationFiles(wysbh).join(QLatin1Char(',')).toStdString();
  const std::optional<TStoredDeclaration> received = office->Office().Declaration(wysbh);
  ASSERT_TRUE(received);
  // P1's 12000, P2's 800 and the group row of 400; the rows of the other month and the other agent
  // are not sent.
  EXPECT_EQ(received->rowCount, 3);

  ASSERT_EQ(Manager()->FeedBack(info.get(), nullptr), 0) << Errors().toStdString();
  EXPECT_EQ(info->GetSBFKBZ(), SBFKBZ_Accepted) << Errors().toStdString();
  EXPECT_EQ(info->GetSBZTText(), QStringLiteral("申报成功,未扣款"));
  EXPECT_EQ(Stored()->GetSBFKBZ(), SBFKBZ_Accepted);

  ASSERT_EQ(Manager()->InvalidDeclare(info.get(), nullptr), 0) << Errors().toStdString();
  // The call itself only files the void: the record is in processing until the next FeedBack
  // brings the answer.
  EXPECT_EQ(info->GetZFBZ(), ZFBZ_Processing);
  ASSERT_EQ(Manager()->FeedBack(info.get(), nullptr), 0) << Errors().toStdString();
  EXPECT_EQ(info->GetSBBZ(), SBBZ_New) << "the void was accepted: a new first declaration";
  EXPECT_EQ(info->GetSBLX(), 0);
  EXPECT_EQ(info->GetZFBZ(), ZFBZ_NotVoided);
  // A new WYSBH keeps the next declaration apart from the voided one at the office.
  EXPECT_NE(info->GetWYSBH(), wysbh);

  // Declared again and accepted, then corrected and the correction revoked.
  ASSERT_EQ(Manager()->Declare(info.get(), nullptr), 0) << Errors().toStdString();
  ASSERT_EQ(Manager()->FeedBack(info.get(), nullptr), 0) << Errors().toStdString();
  ASSERT_EQ(info->GetSBFKBZ(), SBFKBZ_Accepted) << Errors().toStdString();
  const QString accepted = info->GetWYSBH();
  const int sbcs = info->GetSBCS();
  ASSERT_EQ(Manager()->StartAmend(info.get(), nullptr), 0) << Errors().toStdString();
  EXPECT_EQ(info->GetSBLX(), SBLX_Correction);
  EXPECT_EQ(info->GetSBCS(), sbcs + 1);
  // Changes the month during the correction: the labour rows of this agent and month go, so that
  // RevokeAmend has something to bring back, the single row of P1.
  Exec(QStringLiteral("DELETE FROM Kel_FJM_LDSDB WHERE KJYWRID = 7 AND SDYF = '202401'"));
  ASSERT_EQ(MonthRows(kAgent, kMonth), 0);

  ASSERT_EQ(Manager()->RevokeAmend(info.get(), nullptr), 0) << Errors().toStdString();
  EXPECT_EQ(MonthRows(kAgent, kMonth), 1) << "the month's rows are back";
  EXPECT_EQ(
      Count(QStringLiteral("SELECT COUNT(*) FROM Kel_FJM_SBZB WHERE KJYWRID = 7 AND SDYF = '202401' AND SBLX = 1")), 0)
      << "the correction row is gone";
  // Revoking restores the caller's object in place, so info is usable without loading it again.
  EXPECT_EQ(info->GetWYSBH(), accepted);
  EXPECT_EQ(Record()->GetWYSBH(), accepted) << "the manager reads the accepted record afresh";
  EXPECT_EQ(MonthRows(kAgent, kOtherMonth), 1);
  EXPECT_EQ(MonthRows(kOtherAgent, kMonth), 1);
}

// Goes through the item manager instead of SQL: a saved row must reach the summary and the
// declaration, and once the month is declared the same path must refuse.
TEST_F(DeclarationEndToEnd, RowsSavedThroughAManagerAreDeclaredAndThenKeptFromChange) {
  const IntfPtr<IKel_FJM_TaxItemManager> incidental = Kel_FJM_TaxItemManagerORSD();
  ASSERT_TRUE(incidental);
  ASSERT_EQ(incidental->Init(), 0) << incidental->GetErrorInfo()->GetText().toStdString();
  const IntfPtr<INsrItems> persons = TaxNsrManager()->GetKeyedNsrItems();
  // Builds, taxes and saves one row of P1 and returns the save's result, so the same steps run
  // before and after the declaration.
  const auto save = [&](int income) {
    IntfPtr<IKel_FJM_TaxItem> item;
    EXPECT_EQ(incidental->NewTaxItem(item, QString()), 0) << incidental->GetErrorInfo()->GetText().toStdString();
    if (!item) return -1;
    item->SetNsr(persons->GetNsrItem(persons->IndexOfNSRID(QStringLiteral("P1"))));
    item->SetSRE(Currency(income));
    EXPECT_EQ(item->CalcTax(QString()), 0);
    IntfPtr<IKel_FJM_TaxItems> list;
    incidental->NewTaxItems(list);
    list->AddTaxItem(item.get());
    QString option = QStringLiteral("SAVETYPE=INSERT;");
    return incidental->SaveObjects(list.get(), option, nullptr);
  };
  ASSERT_EQ(save(5000), 0) << incidental->GetErrorInfo()->GetText().toStdString();
  EXPECT_EQ(incidental->GetSumSRE(), Currency(5000)) << "the month's summary row follows the save";

  const IntfPtr<IKel_DeclareInfo> info = Record();
  ASSERT_TRUE(info);
  ASSERT_EQ(Manager()->Declare(info.get(), nullptr), 0) << Errors().toStdString();
  const std::optional<TStoredDeclaration> received = office->Office().Declaration(info->GetWYSBH());
  ASSERT_TRUE(received);
  EXPECT_EQ(received->rowCount, 3) << "the two seeded rows and the saved one";
  // The persons' country is named from the country dictionary.
  QByteArray files;
  // The name may be in any of the sent files, so they are joined and searched as one.
  for (const QString& name : office->Office().DeclarationFiles(info->GetWYSBH()))
    files += office->Office().DeclarationFile(info->GetWYSBH(), name);
  // AddPerson stores the country as code 840, so the name has to come from a lookup. It is
  // accepted in either of two encodings, raw bytes or UTF-8.
  EXPECT_TRUE(files.contains(QByteArray("<gjhdqmc>\xC3\xC0\xB9\xFA</gjhdqmc>")) ||
              files.contains(QStringLiteral("<gjhdqmc>美国</gjhdqmc>").toUtf8()));

  EXPECT_EQ(save(6000), -1) << "a declared month takes no more rows";
  EXPECT_TRUE(incidental->GetErrorInfo()->GetText().contains(QStringLiteral("已申报")))
      << incidental->GetErrorInfo()->GetText().toStdString();
  EXPECT_EQ(
      Count(QStringLiteral("SELECT COUNT(*) FROM Kel_FJM_FLDSDB WHERE KJYWRID = 7 AND SDYF = '202401' AND SRE = 6000")),
      0);
}

// Two failures on the same record: the office answers with an error, then it cannot be reached at
// all. The second attempt starts from the not declared state that the first one restored.
TEST_F(DeclarationEndToEnd, AFailedSendRestoresTheRecord) {
  const IntfPtr<IKel_DeclareInfo> info = Record();
  ASSERT_TRUE(info);

  office->Office().InjectFailure(QStringLiteral("6012"), 9002, QStringLiteral("税务机关响应超时"));
  EXPECT_EQ(Manager()->Declare(info.get(), nullptr), -1);
  EXPECT_EQ(info->GetSBBZ(), SBBZ_NotDeclared);
  EXPECT_EQ(info->GetSBFKBZ(), SBFKBZ_None);
  EXPECT_EQ(Stored()->GetSBBZ(), SBBZ_NotDeclared);
  EXPECT_TRUE(Errors().contains(QStringLiteral("9002")) || Errors().contains(QStringLiteral("超时")))
      << Errors().toStdString();

  office->Stop();
  EXPECT_EQ(Manager()->Declare(info.get(), nullptr), -1);
  EXPECT_TRUE(Errors().contains(QStringLiteral("无法连接到税务机关服务器"))) << Errors().toStdString();
  EXPECT_EQ(Stored()->GetSBBZ(), SBBZ_NotDeclared) << "nothing stays half sent";
  EXPECT_EQ(Stored()->GetSBFKBZ(), SBFKBZ_None);
}

TEST_F(DeclarationEndToEnd, ARefusedDeclarationBringsItsRowMessages) {
  // No document number but a registration number: that passes the check before sending, and the
  // refusal comes from the office.
  AddPerson(kAgent, QStringLiteral("P3"), QString(), QStringLiteral("R0003"));
  AddRow(QStringLiteral("Kel_FJM_LDSDB"), kAgent, kMonth, QStringLiteral("P3"), 3000, 100);
  const IntfPtr<IKel_DeclareInfo> info = Record();
  ASSERT_TRUE(info);
  ASSERT_EQ(Manager()->Declare(info.get(), nullptr), 0) << Errors().toStdString();
  // FeedBack returns 0 because fetching the answer worked; the refusal is in SBFKBZ and in the
  // messages.
  ASSERT_EQ(Manager()->FeedBack(info.get(), nullptr), 0) << Errors().toStdString();
  EXPECT_EQ(info->GetSBFKBZ(), SBFKBZ_Failed);
  EXPECT_TRUE(Errors().contains(QStringLiteral("身份证件号码不能为空。"))) << Errors().toStdString();
  EXPECT_TRUE(info->GetOperations().Contains(daDeclare)) << "a refused declaration may be sent again";
}

TEST_F(DeclarationEndToEnd, APersonWithoutRegistrationNumberBlocksTheDeclaration) {
  // The reverse of the refused case: a document number but no registration number, which is caught
  // before anything is sent.
  AddPerson(kAgent, QStringLiteral("P3"), QStringLiteral("E1003"), QString());
  AddRow(QStringLiteral("Kel_FJM_FLDSDB"), kAgent, kMonth, QStringLiteral("P3"), 3000, 600);
  const IntfPtr<IKel_DeclareInfo> info = Record();
  ASSERT_TRUE(info);
  EXPECT_EQ(Manager()->Declare(info.get(), nullptr), -1);
  EXPECT_TRUE(Errors().contains(
      QStringLiteral("存在人员信息采集后，从未报送成功过的人员，请从【人员信息采集】菜单进行【报送】和【获取反馈】。")))
      << Errors().toStdString();
  EXPECT_FALSE(office->Office().Declaration(info->GetWYSBH())) << "nothing reached the tax office";
  EXPECT_NE(Stored()->GetSBBZ(), SBBZ_Declared);
}

// A month with all three schedules: P1's wages with two reduction matters,
// P2's royalties with a treaty matter, P3's equity transfer with its schedule.
class ScheduleDeclarationEndToEnd : public DeclarationEndToEnd {
 protected:
  void SetUp() override {
    DeclarationEndToEnd::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be tested
    // here before the host and managers are used.
    if (HasFatalFailure()) return;
    AddPerson(kAgent, QStringLiteral("P3"), QStringLiteral("E1003"), QStringLiteral("R0003"));
    // Tax 2000 less a reduction of 300 leaves 1700 payable; the two matters entered below, 200 and
    // 100, add up to the same 300.
    Exec(
        QStringLiteral("UPDATE Kel_FJM_LDSDB SET JMSE = 300, YBTSE = 1700 WHERE KJYWRID = 7 AND SDYF = '202401' "
                       "AND NSRID = 'P1'"));
    AddRow(QStringLiteral("Kel_FJM_LDSDB"), kAgent, kMonth, QStringLiteral("P2"), 1000, 200);
    // AddRow writes 0102 into the labour table, so the royalty code is set afterwards; 200 less 50
    // leaves 150.
    Exec(
        QStringLiteral("UPDATE Kel_FJM_LDSDB SET SDXM = '0600', JMSE = 50, YBTSE = 150 WHERE KJYWRID = 7 AND "
                       "SDYF = '202401' AND NSRID = 'P2'"));
    AddRow(QStringLiteral("Kel_FJM_FLDSDB"), kAgent, kMonth, QStringLiteral("P3"), 10000, 2000);
    Exec(QStringLiteral("UPDATE Kel_FJM_FLDSDB SET SDXM = '0901' WHERE KJYWRID = 7 AND NSRID = 'P3'"));
    ASSERT_TRUE(Record());

    reductions = Kel_FJM_JMXXManager();
    // Runs after the SQL above, since the summaries looked up next have to reflect the reductions
    // just written.
    ASSERT_EQ(reductions->Init(kMonth, QStringLiteral("FORCEUPDATE")), 0);
    IntfPtr<IKel_FJM_JMSummarys> summarys;
    reductions->GetJMSESummarys(summarys);
    IntfPtr<IKel_FJM_JMSummary> wages;
    summarys->Find(QStringLiteral("P1"), QStringLiteral("0102"), 0, wages);
    ASSERT_TRUE(wages);
    // The amounts choose the codes: 200 is over 150 and takes SX01, 100 takes SX02.
    for (const double amount : {200.0, 100.0}) {
      IntfPtr<IKel_FJM_JMItem> matter;
      reductions->NewJMItem(matter);
      matter->SetKJYWRID(kAgent);
      matter->SetNSRID(QStringLiteral("P1"));
      matter->SetNsrItem(wages->GetNsrItem().get());
      matter->SetSDYF(kMonth);
      matter->SetSDXM(QStringLiteral("0102"));
      matter->SetJMSX(amount > 150 ? QStringLiteral("SX01") : QStringLiteral("SX02"));
      matter->SetJMXZ(QStringLiteral("XZ01"));
      matter->SetJMJE(Currency(amount));
      wages->GetJMItems()->Add(matter.get());
    }
    ASSERT_EQ(reductions->SaveObject(wages.get(), QString()), 0) << ReductionErrors().toStdString();
    IntfPtr<IKel_FJM_SSXDItems> treaties;
    reductions->GetSSXDItems(treaties);
    // No treaty entry was created here: the one in the list comes from P2's reduced 0600 row. It
    // is only completed below.
    ASSERT_EQ(treaties->Count(), 1);
    const IntfPtr<IKel_FJM_SSXDItem> treaty = treaties->GetItem(0);
    treaty->SetXDNR(QStringLiteral("03"));
    treaty->SetSSXDDM(QStringLiteral("840-11"));
    treaty->SetSSXDTK(QStringLiteral("第十一条"));
    treaty->SetSSXDJMSXDM(QStringLiteral("JMSX1"));
    treaty->SetSSXDJMXZDM(QStringLiteral("JMXZ1"));
    ASSERT_EQ(reductions->SaveSSXDObject(treaty.get(), QString()), 0) << ReductionErrors().toStdString();

    transfers = FJM_GQZRFB_Manager();
    ASSERT_TRUE(transfers->Init(QString(), nullptr));
    IntfPtr<IFJM_GQZR_Items> schedules;
    transfers->GetItems(schedules);
    ASSERT_EQ(schedules->GetCount(), 1);
    // Likewise from P3's 0901 row; kept as a member since AddTerm and the tests work on it.
    schedule = schedules->GetItem(0);
    schedule->SetGQZRGRSDSSBLX(1);
    schedule->SetBTZQYKJYWRBM(QStringLiteral("91310000MA1FL5678Y"));
    schedule->SetBTZQYMC(QStringLiteral("被投资企业"));
    schedule->SetGQZRSJ(TDateTime(45300.0));
    AddTerm(QStringLiteral("HT-01"));
    IntfPtr<IFJM_GQZR_TRANSFEREE_Item> transferee;
    transfers->NewTransfereeItem(transferee);
    // The contract number ties a transferee to its term, so it is the same HT-01 as in the AddTerm
    // call.
    transferee->SetZRHTBH(QStringLiteral("HT-01"));
    transferee->SetKJYWRBM(QStringLiteral("91310000MA1FL1234X"));
    transferee->SetKJYWRMC(QStringLiteral("受让企业"));
    IntfPtr<IFJM_GQZR_TRANSFEREE_Items> transferees;
    schedule->GetTransfereeItems(transferees);
    transferees->Add(transferee.get());
    ASSERT_EQ(transfers->SaveObject(schedule.get(), false), 0) << TransferErrors().toStdString();
  }
  void TearDown() override {
    // Released from the inside out: the schedule, the manager's items, the managers, and then the
    // host in the base class. transfers is null if SetUp stopped early.
    schedule = nullptr;
    if (transfers) transfers->ClearItems();
    transfers = nullptr;
    reductions = nullptr;
    DeclarationEndToEnd::TearDown();
  }

  void AddTerm(const QString& contract) {
    // Needs schedule and transfers set. The term lands in the schedule's list only; a SaveObject
    // has to follow to store it.
    IntfPtr<IFJM_GQZR_TRANSFEROR_Item> term;
    transfers->NewTransferorItem(term);
    term->SetZRHTBH(contract);
    term->SetGQZRFE(Currency(100));
    term->SetZRGQZQYZGFBZ(Currency(10));
    term->SetGQZRHTXYJG(Currency(10000));
    IntfPtr<IFJM_GQZR_TRANSFEROR_Items> terms;
    schedule->GetTransferorItems(terms);
    terms->Add(term.get());
  }
  QString ReductionErrors() {
    IntfPtr<IErrorInfo> errors;
    reductions->GetErrorInfo(errors);
    return errors->GetText();
  }
  QString TransferErrors() {
    IntfPtr<IErrorInfo> errors;
    transfers->GetErrorInfo(errors);
    return errors->GetText();
  }

  IntfPtr<IKel_FJM_JMXXManager> reductions;
  IntfPtr<IFJM_GQZRFB_Manager> transfers;
  IntfPtr<IFJM_GQZR_Item> schedule;
};

TEST_F(ScheduleDeclarationEndToEnd, AMonthWithAllThreeSchedulesIsDeclaredAndAccepted) {
  EXPECT_TRUE(reductions->GetCanDeclare()) << ReductionErrors().toStdString();
  EXPECT_TRUE(transfers->GetCanDeclare()) << TransferErrors().toStdString();
  const IntfPtr<IKel_DeclareInfo> info = Record();
  ASSERT_EQ(Manager()->Declare(info.get(), nullptr), 0) << Errors().toStdString();

  const QString wysbh = info->GetWYSBH();
  const QStringList files = office->Office().DeclarationFiles(wysbh);
  for (const char* name : {"TaxMLBd_A061001054.xml", "TaxMLBd_A061001055.xml", "TaxMLBd_A061001056.xml"})
    EXPECT_TRUE(files.contains(QLatin1String(name))) << name << " in " << files.join(QLatin1Char(',')).toStdString();
  const auto file = [&](const char* name) { return office->Office().DeclarationFile(wysbh, QLatin1String(name)); };
  const QByteArray reductionFile = file("TaxMLBd_A061001054.xml");
  // One element per matter, the 200 and the 100, not a single total of 300.
  EXPECT_EQ(reductionFile.count("<jmse>"), 2) << reductionFile.toStdString();
  EXPECT_TRUE(reductionFile.contains("<jmse>200") && reductionFile.contains("<jmse>100"))
      << reductionFile.toStdString();
  const QByteArray treatyFile = file("TaxMLBd_A061001055.xml");
  EXPECT_EQ(treatyFile.count("<ssxdDm>840-11</ssxdDm>"), 1) << treatyFile.toStdString();
  // 50 is the JMSE put into P2's row in SetUp; the treaty entry itself never had an amount set.
  EXPECT_TRUE(treatyFile.contains("<jmse>50")) << treatyFile.toStdString();
  const QByteArray equityFile = file("TaxMLBd_A061001056.xml");
  EXPECT_EQ(equityFile.count("<zrhtbh>HT-01</zrhtbh>"), 1) << equityFile.toStdString();
  // SetUp gave the schedule 1; the file carries 3, so the value is not passed through as set.
  EXPECT_TRUE(equityFile.contains("<gqzrgrsdssblx>3</gqzrgrsdssblx>")) << equityFile.toStdString();

  ASSERT_EQ(Manager()->FeedBack(info.get(), nullptr), 0) << Errors().toStdString();
  EXPECT_EQ(info->GetSBZTText(), QStringLiteral("申报成功,未扣款")) << Errors().toStdString();
}

TEST_F(ScheduleDeclarationEndToEnd, ATermWithoutATransfereeStopsTheDeclarationBeforeTheOffice) {
  AddTerm(QStringLiteral("HT-02"));
  // Saving accepts a term without a transferee; completeness is checked when GetCanDeclare or
  // Declare is called.
  ASSERT_EQ(transfers->SaveObject(schedule.get(), false), 0) << TransferErrors().toStdString();
  EXPECT_FALSE(transfers->GetCanDeclare());
  // GetCanDeclare leaves its reasons in the manager's error list, so they are read right after it.
  const QString reasons = TransferErrors();
  EXPECT_TRUE(reasons.startsWith(QStringLiteral("证照类型[外国护照] 证照号码[E1003] 姓名[Person P3] 原因：")))
      << reasons.toStdString();
  EXPECT_TRUE(reasons.contains(QStringLiteral("出让方转让合同编号【HT-02】未填写对应出让方明细。")))
      << reasons.toStdString();

  const IntfPtr<IKel_DeclareInfo> info = Record();
  // Declare refuses too, and its message names the person and the contract HT-02 in its own
  // wording.
  EXPECT_EQ(Manager()->Declare(info.get(), nullptr), -1);
  EXPECT_TRUE(
      Errors().contains(QStringLiteral("股权转让附表中姓名【Person P3】证照类型【外国护照】证照号码【E1003】"
                                       "转让合同编号【HT-02】未填写对应的受让方信息。")))
      << Errors().toStdString();
  EXPECT_FALSE(office->Office().Declaration(info->GetWYSBH())) << "nothing reached the tax office";
}

}  // namespace
