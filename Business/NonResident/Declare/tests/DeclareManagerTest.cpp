/*
 * Runs the declaration manager through its whole cycle against a small HTTP server inside the test
 * process: create a record, declare, fetch feedback, correct, revoke and void. The fixture writes
 * the server's port into the configuration, swaps in a file generator that writes trivial files,
 * and adds one registered person with one item. A test sets the office's answer for a business
 * code, calls the manager, and then compares the record, the database rows, the error texts and
 * the head the office received. The last tests call Summarize directly and check its totals.
 */
#include "Business/NonResident/Declare/f_Kel_FJM_DeclareImpl.h"
#include "DeclareFixture.h"
#include "FeedbackPackages.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Host/Services/NetProtocol.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

#include <map>
#include <mutex>
#include <thread>

namespace {

// The tax office for one test: answers each business code with the answer set for it.
class TTaxOffice {
 public:
  // Binding comes before the thread starts, so the port is known as soon as the constructor ends.
  // The wait for is_running makes sure that the first request, or an early Stop, meets a server
  // that is already listening.
  TTaxOffice() {
    // Any last path segment is accepted and ignored; the business code in the form field selects
    // the answer. The handler runs on the server's threads, hence the lock it shares with Answer
    // and Head.
    FServer.Post(R"(/quillon/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard guard(FLock);
      const std::string code = req.get_file_value(kNetFieldBusinessCode).content;
      // Keeps the head of the latest request per code; an earlier one is overwritten.
      FHeads[code] =
          QJsonDocument::fromJson(QByteArray::fromStdString(req.get_file_value(kNetFieldHead).content)).object();
      // A code without a prepared answer yields an empty JSON object, because operator[] inserts a
      // default entry.
      res.set_content(QJsonDocument(FAnswers[code]).toJson().toStdString(), "application/json");
    });
    FPort = FServer.bind_to_any_port("127.0.0.1");
    FThread = std::thread([this] { FServer.listen_after_bind(); });
    while (!FServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TTaxOffice() { Stop(); }
  void Stop() {
    // Makes a second call harmless: a test may stop the office itself, and the destructor calls
    // Stop again. The join is needed because destroying a joinable std::thread ends the process.
    if (!FThread.joinable()) return;
    FServer.stop();
    FThread.join();
  }
  int Port() const { return FPort; }
  // Replaces the whole earlier answer for the code. A nonzero result carries a message with the
  // number in it, such as 税局拒绝：9002, which tests look for in the manager's errors; result 0 sends
  // an empty message. File contents travel as base64 because JSON cannot hold raw bytes.
  void Answer(const std::string& code, int result, const QList<QPair<QString, QByteArray>>& files = {}) {
    QJsonArray list;
    for (const auto& [name, bytes] : files)
      list.append(QJsonObject{{QLatin1String(kNetAnswerFileName), name},
                              {QLatin1String(kNetAnswerFileData), QString::fromLatin1(bytes.toBase64())}});
    std::lock_guard guard(FLock);
    FAnswers[code] =
        QJsonObject{{QLatin1String(kNetAnswerCode), result},
                    {QLatin1String(kNetAnswerMessage), result ? QStringLiteral("税局拒绝：%1").arg(result) : QString()},
                    {QLatin1String(kNetAnswerFiles), list}};
  }
  // Gives an empty object for a code never received, which lets a test prove that nothing was
  // sent.
  QJsonObject Head(const std::string& code) {
    std::lock_guard guard(FLock);
    return FHeads[code];
  }

 private:
  httplib::Server FServer;
  std::thread FThread;
  std::mutex FLock;
  std::map<std::string, QJsonObject> FAnswers;
  std::map<std::string, QJsonObject> FHeads;
  int FPort = 0;
};

// Writes one small file per request.
class TTestGenerator final : public IFJMDeclareFileGenerator {
 public:
  // The three file kinds differ here in nothing but the file name.
  bool GenerateReportFile(IFJMDeclareInfo& info, QStringList& files, IProgressView*) override {
    return Write(info, QStringLiteral("technic_file_FJM.xml"), files);
  }
  bool GenerateFeedBackFile(IFJMDeclareInfo& info, QStringList& files, IProgressView*) override {
    return Write(info, QStringLiteral("fk_request.xml"), files);
  }
  bool GenerateInvalidFile(IFJMDeclareInfo& info, QStringList& files, IProgressView*) override {
    return Write(info, QStringLiteral("sh_cxsb_request.xml"), files);
  }
  bool GenerateQueryFile(IFJMDeclareInfo&, QString&, int32_t) override { return false; }
  IntfPtr<IErrorInfo> GetErrorInfo() override { return nullptr; }

 private:
  // The content is just the record's WYSBH. Opening with WriteOnly truncates, so a repeated
  // request replaces the file, and the path is added to the list only after the file could be
  // opened.
  static bool Write(IFJMDeclareInfo& info, const QString& name, QStringList& files) {
    const QString path = GetSubAppInfo()->GetTempPath() + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(info.GetWYSBH().toUtf8());
    files << path;
    return true;
  }
};

const QString kMonthText = QString::fromUtf16(kMonth);

// The office is a member and thus already listening when SetUp asks for its port. It is declared
// before the manager, so it is also destroyed after it.
class DeclareManager : public DeclareFixture {
 protected:
  void SetUp() override {
    DeclareFixture::SetUp();
    // Port and timeout are written after the host is up and before the manager exists, so the
    // manager cannot have read older values.
    GetSubAppInfo()->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Port"),
                                     QString::number(office.Port()));
    GetSubAppInfo()->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Timeout"), QStringLiteral("5"));
    manager = new TFJMDeclareManager();
    // The factory hands out a new generator per call, owned by whoever asked for it.
    manager->SetFileGeneratorFactory([] { return std::make_unique<TTestGenerator>(); });
    AddPerson(1, QStringLiteral("R0001"));
    AddItem(QStringLiteral("Kel_FJM_LDSDB"), kAgent, kMonthText, 1, 10000, 2000, 0);
  }
  void TearDown() override {
    // The manager is let go while the host and its database still run.
    manager = nullptr;
    DeclareFixture::TearDown();
  }

  // The first call in a month creates and stores the record; the test below relies on that when it
  // counts rows.
  IntfPtr<IKel_DeclareInfo> Record() { return manager->GetDeclareInfo(); }
  QString Errors() { return manager->GetErrorInfo()->GetText(); }
  // The feedback of the record's declaration as the tax office returns it.
  void AnswerFeedback(IKel_DeclareInfo& info, const QList<TPackageEntry>& entries) {
    const QString zip = WritePackage(GetSubAppInfo()->GetTempPath() + QStringLiteral("office"),
                                     QStringLiteral("D1GEST_") + info.GetWYSBH() + QStringLiteral(".zip"), entries);
    QFile file(zip);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    office.Answer(
        "6022", 0,
        {{QStringLiteral("SB_HEAD.xml"), QByteArrayLiteral("<head/>")}, {QFileInfo(zip).fileName(), file.readAll()}});
  }
  // Tells whether the host's variables hold Force_Crypt. The tests ask after a successful and
  // after a failed declaration, as neither may leave it set.
  static bool ForceCryptSet() {
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    IntfPtr<IVariables> store;
    factory->GetVariables(store);
    return store->IndexOf(QStringLiteral("Force_Crypt")) >= 0;
  }

  TTaxOffice office;
  IntfPtr<TFJMDeclareManager> manager;
};

}  // namespace

TEST_F(DeclareManager, TheMonthsRecordIsCreatedOnceAndReadBackIntact) {
  IntfPtr<IKel_DeclareInfo> loaded;
  // Loading does not create: before Record is called the month has no row, and the caller gets a
  // null pointer and a message.
  manager->LoadData(kMonthText, loaded);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(Errors(), QStringLiteral("加载当前所得月份申报记录异常，请联系服务提供商。"));

  const IntfPtr<IKel_DeclareInfo> info = Record();
  ASSERT_TRUE(info);
  // MARK tells the two writes apart: it is -1 after the record is created and 0 once
  // SaveDeclareInfo has stored it.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT MARK FROM Kel_FJM_SBZB")).toInt(), -1);
  EXPECT_EQ(info->GetSBCS(), 1);
  // The quotes have to survive both the write and the read back.
  info->SetSBFKXX(QStringLiteral("it's 'quoted'"));
  ASSERT_EQ(manager->SaveDeclareInfo(info.get()), 0) << Errors().toStdString();
  manager->LoadData(kMonthText, loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetSBFKXX(), QStringLiteral("it's 'quoted'"));
  EXPECT_EQ(loaded->GetWYSBH(), info->GetWYSBH());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT MARK FROM Kel_FJM_SBZB")).toInt(), 0);

  // A new month of the host's period drops the cached record.
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QString::fromUtf16(kOtherMonth), 0, nullptr));
  // Init is what makes the manager notice the changed period; Record then creates a second row,
  // for 201812.
  EXPECT_EQ(manager->Init(), 0);
  EXPECT_EQ(Record()->GetSDYF(), QString::fromUtf16(kOtherMonth));
  IntfPtr<IKel_DeclareInfos> all;
  ASSERT_EQ(manager->LoadDataList(0, all), 0);
  ASSERT_EQ(all->GetCount(), 2);
  IntfPtr<IKel_DeclareInfo> first;
  all->GetItem(0, first);
  // The 201812 record was created last, yet 201901 leads, so the order follows the month.
  EXPECT_EQ(first->GetSDYF(), kMonthText) << "the latest month first";
}

TEST_F(DeclareManager, AFailedSendRestoresTheRecordAndSaysWhy) {
  EXPECT_EQ(manager->Declare(nullptr, nullptr), -1);
  EXPECT_EQ(Errors(), QStringLiteral("参数异常。"));

  const IntfPtr<IKel_DeclareInfo> info = Record();
  struct Case {
    const char* name;
    int answer;  // 0: the office is gone
  };
  // Result 1 is included because a positive code could be mistaken for success; here 0 alone
  // counts as such.
  for (const Case& c : {Case{"timeout code", 9002}, Case{"code 1 is no success", 1}}) {
    office.Answer("6012", c.answer);
    EXPECT_EQ(manager->Declare(info.get(), nullptr), -1) << c.name;
    // The record does not go back to SBBZ_New but ends as not declared and without a feedback
    // state. From there it can be sent again, which the next case does with the same record.
    EXPECT_EQ(info->GetSBBZ(), SBBZ_NotDeclared) << c.name;
    EXPECT_EQ(info->GetSBFKBZ(), SBFKBZ_None) << c.name;
    EXPECT_TRUE(Errors().contains(QStringLiteral("税局拒绝：%1").arg(c.answer))) << c.name;
    EXPECT_FALSE(ForceCryptSet()) << c.name;
  }
  office.Stop();
  // With the server stopped the connection itself fails, so the message speaks of the connection
  // and not of a refusal.
  EXPECT_EQ(manager->Declare(info.get(), nullptr), -1);
  EXPECT_TRUE(Errors().contains(QStringLiteral("无法连接到税务机关服务器"))) << Errors().toStdString();
  IntfPtr<IKel_DeclareInfo> stored;
  // Read from the database, to show that the restored state was saved and not just set on the
  // object in hand.
  manager->LoadData(kMonthText, stored);
  EXPECT_EQ(stored->GetSBBZ(), SBBZ_NotDeclared);
  EXPECT_EQ(stored->GetSBFKBZ(), SBFKBZ_None);

  // A declared record refuses another send.
  info->SetSBBZ(SBBZ_Declared);
  // The state was set on the object without saving, so the refusal comes from the record passed
  // in. The exact text also shows that messages of the earlier sends are gone.
  EXPECT_EQ(manager->Declare(info.get(), nullptr), -1);
  EXPECT_EQ(Errors(), QStringLiteral("当前申报记录不可执行申报操作。"));
}

TEST_F(DeclareManager, APersonNeverRegisteredBlocksTheDeclaration) {
  AddPerson(2, std::nullopt);
  AddItem(QStringLiteral("Kel_FJM_FLDSDB"), kAgent, kMonthText, 2, 500);
  // The office would accept the declaration, so the failure below can come only from the check
  // made before sending.
  office.Answer("6012", 0);
  const IntfPtr<IKel_DeclareInfo> info = Record();
  EXPECT_FALSE(manager->CanDeclare());
  EXPECT_EQ(manager->Declare(info.get(), nullptr), -1);
  EXPECT_EQ(
      Errors(),
      QStringLiteral("存在人员信息采集后，从未报送成功过的人员，请从【人员信息采集】菜单进行【报送】和【获取反馈】。"));
  // Unlike a failed send, which ends in SBBZ_NotDeclared, a blocked one leaves the new record as
  // it was.
  EXPECT_EQ(info->GetSBBZ(), SBBZ_New);
  EXPECT_TRUE(office.Head("6012").isEmpty()) << "nothing was sent";
}

// One record goes through all the steps in order, and each step needs the state the one before it
// left: feedback needs a declaration, and the correction and the void need accepted feedback.
TEST_F(DeclareManager, DeclareFeedbackCorrectionAndVoid) {
  const IntfPtr<IKel_DeclareInfo> info = Record();
  office.Answer("6012", 0);
  ASSERT_EQ(manager->Declare(info.get(), nullptr), 0) << Errors().toStdString();
  EXPECT_EQ(info->GetSBBZ(), SBBZ_Declared);
  EXPECT_EQ(info->GetSBFKBZ(), SBFKBZ_Processing);
  EXPECT_FALSE(ForceCryptSet());
  const QJsonObject head = office.Head("6012");
  EXPECT_EQ(head.value(QStringLiteral("WYSBH")).toString(), info->GetWYSBH());
  EXPECT_EQ(head.value(QStringLiteral("BWMC")).toString(), info->GetWYSBH() + QStringLiteral(".zip"));
  // The period runs from the first to the last day of the record's month, so 201901 becomes
  // 20190101 to 20190131.
  EXPECT_EQ(head.value(QStringLiteral("QSRQ")).toString(), QStringLiteral("20190101"));
  EXPECT_EQ(head.value(QStringLiteral("ZZRQ")).toString(), QStringLiteral("20190131"));
  EXPECT_EQ(head.value(QStringLiteral("BBLB")).toString(), QStringLiteral("SB0703"));
  EXPECT_EQ(head.value(QStringLiteral("sblxDm")).toString(), QStringLiteral("0"));

  AnswerFeedback(*info, {{"SB_FK.xml", DeclarationResult(info->GetWYSBH(), 1, QStringLiteral("申报成功"))}});
  ASSERT_EQ(manager->FeedBack(info.get(), nullptr), 0) << Errors().toStdString();
  EXPECT_EQ(info->GetSBZTText(), QStringLiteral("申报成功,未扣款"));
  // Without a void under way the request carries N here; for the void itself the office gets the
  // record's own ZFPCH.
  EXPECT_EQ(office.Head("6022").value(QStringLiteral("ZFPCH")).toString(), QStringLiteral("N"));
  // FeedBack succeeded, yet the error list ends with an entry: its code marks a report, and its
  // text is the path of the file that holds the message.
  ASSERT_EQ(manager->GetErrorInfo()->GetErrorCode(manager->GetErrorInfo()->GetCount() - 1), kReportFileErrorCode);
  QFile message(manager->GetErrorInfo()->GetErrorText(manager->GetErrorInfo()->GetCount() - 1));
  ASSERT_TRUE(message.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(message.readAll()), QStringLiteral("“获取反馈”操作完成。\r\n申报成功"));

  // A correction backs up the month; revoking it brings the rows and the first record back.
  ASSERT_EQ(manager->StartAmend(info.get(), nullptr), 0) << Errors().toStdString();
  EXPECT_EQ(info->GetSBCS(), 2);
  EXPECT_EQ(info->GetSBLX(), SBLX_Correction);
  // The correction is a second row beside the first declaration, which has to stay so that
  // revoking can return to it.
  EXPECT_EQ(Count(QStringLiteral("Kel_FJM_SBZB")), 2);
  EXPECT_EQ(Count(QStringLiteral("Kel_FJM_LDSDBBG")), 1);
  // Changes the live row after the back-up, so finding 10000.0 again proves that it came from the
  // back-up table.
  Exec(QStringLiteral("UPDATE Kel_FJM_LDSDB SET SRE = 1"));
  ASSERT_EQ(manager->RevokeAmend(info.get(), nullptr), 0) << Errors().toStdString();
  // The caller's own object is switched back to the first record; no reload is needed.
  EXPECT_EQ(info->GetSBCS(), 1);
  EXPECT_EQ(Count(QStringLiteral("Kel_FJM_SBZB")), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SRE FROM Kel_FJM_LDSDB")).toString(), QStringLiteral("10000.0"));

  // A void the office never got leaves voiding possible.
  office.Answer("6047", 9001);
  // The office answers 9001, so the call fails and the record must keep offering the void instead
  // of waiting for feedback that will not come.
  EXPECT_EQ(manager->InvalidDeclare(info.get(), nullptr), -1);
  EXPECT_EQ(info->GetZFBZ(), ZFBZ_NotVoided);
  EXPECT_TRUE(info->GetOperations().Contains(daCancel));

  office.Answer("6047", 0);
  ASSERT_EQ(manager->InvalidDeclare(info.get(), nullptr), 0) << Errors().toStdString();
  EXPECT_EQ(info->GetZFBZ(), ZFBZ_Processing);
  EXPECT_EQ(office.Head("6047").value(QStringLiteral("ZFPCH")).toString(), info->GetZFPCH());
  // Kept in a variable because the feedback on the void gives the record a new WYSBH.
  const QString declared = info->GetWYSBH();
  AnswerFeedback(*info, {{"ZF_FK.xml", VoidResult(declared, info->GetZFPCH(), 1, QStringLiteral("作废成功"))}});
  ASSERT_EQ(manager->FeedBack(info.get(), nullptr), 0) << Errors().toStdString();
  // After an accepted void the month starts over: new state, new number, and declaring is possible
  // again.
  EXPECT_EQ(info->GetSBBZ(), SBBZ_New);
  EXPECT_NE(info->GetWYSBH(), declared);
  EXPECT_TRUE(info->GetOperations().Contains(daDeclare));
}

// Two packages for the same declaration arrive in one answer: the first is valid, the second holds
// an unknown element. The call as a whole has to fail without undoing the first.
TEST_F(DeclareManager, AFeedbackFileThatFailsIsAFailureAndKeepsWhatCameBefore) {
  const IntfPtr<IKel_DeclareInfo> info = Record();
  office.Answer("6012", 0);
  ASSERT_EQ(manager->Declare(info.get(), nullptr), 0) << Errors().toStdString();
  const QString wysbh = info->GetWYSBH();
  const QString zip1 = WritePackage(GetSubAppInfo()->GetTempPath() + QStringLiteral("office"),
                                    QStringLiteral("D1_") + wysbh + QStringLiteral(".zip"),
                                    {{"SB_FK.xml", DeclarationResult(wysbh, 1, QStringLiteral("申报成功"))}});
  const QString zip2 = WritePackage(GetSubAppInfo()->GetTempPath() + QStringLiteral("office"),
                                    QStringLiteral("D2_") + wysbh + QStringLiteral(".zip"),
                                    {{"bad.xml", QByteArrayLiteral("<taxML><unknown/></taxML>")}});
  QFile f1(zip1), f2(zip2);
  ASSERT_TRUE(f1.open(QIODevice::ReadOnly) && f2.open(QIODevice::ReadOnly));
  // The order of the list matters: the valid package has to be handled before the bad one for its
  // result to exist when the failure occurs.
  office.Answer("6022", 0, {{QFileInfo(zip1).fileName(), f1.readAll()}, {QFileInfo(zip2).fileName(), f2.readAll()}});
  EXPECT_EQ(manager->FeedBack(info.get(), nullptr), -1);
  EXPECT_TRUE(Errors().contains(QStringLiteral("处理反馈信息出错！具体信息：申报反馈文件非法！")))
      << Errors().toStdString();
  IntfPtr<IKel_DeclareInfo> stored;
  manager->LoadData(kMonthText, stored);
  EXPECT_EQ(stored->GetSBFKBZ(), SBFKBZ_Accepted) << "the first file's result stays";
}

// With the fixture's row, agent 7 has three rows in 201901 across both tables: two of person 1 and
// one of person 3. Agent 8's row must not count.
TEST_F(DeclareManager, SummarizeCountsPersonsOnceAndRoundsAtTheFourthDecimal) {
  AddItem(QStringLiteral("Kel_FJM_FLDSDB"), kAgent, kMonthText, 1, 0.123456, 0, 0);
  AddItem(QStringLiteral("Kel_FJM_FLDSDB"), kAgent, kMonthText, 3, 100, 20, 5);
  AddItem(QStringLiteral("Kel_FJM_FLDSDB"), kOtherAgent, kMonthText, 4, 100, 20, 5);
  const IntfPtr<IKel_DeclareInfo> info = Record();
  IntfPtr<IErrorInfo> errors = manager->GetErrorInfo();
  ASSERT_TRUE(Summarize(info.get(), errors.get(), *manager)) << errors->GetText().toStdString();
  EXPECT_EQ(info->GetSBRS(), 2);
  EXPECT_EQ(info->GetSBRC(), 3);
  // 10000 + 0.123456 + 100 is 10100.123456, which rounds to 10100.1235.
  EXPECT_EQ(info->GetSRE(), Currency::Parse(u"10100.1235"));
  EXPECT_EQ(info->GetYNSE(), Currency(2020));
  EXPECT_EQ(info->GetYKJSE(), Currency(5));
  IntfPtr<IKel_DeclareInfo> stored;
  manager->LoadData(kMonthText, stored);
  // Summarize also stores the record, so the totals can be loaded again.
  EXPECT_EQ(stored->GetSBRC(), 3);

  // An empty month, and a month with a quote, sum to nothing without error.
  const IntfPtr<IKel_DeclareInfo> other = manager->NewDeclareInfo();
  other->SetSDYF(QStringLiteral("2019'02"));
  // A stale count of 9 that has to become 0, since a month without rows must overwrite old totals
  // and not leave them.
  other->SetSBRS(9);
  ASSERT_TRUE(Summarize(other.get(), errors.get(), *manager)) << errors->GetText().toStdString();
  EXPECT_EQ(other->GetSBRS(), 0);
  EXPECT_EQ(other->GetSRE(), Currency());
  EXPECT_FALSE(Summarize(nullptr, errors.get(), *manager));
}

// A caller that already holds one table's totals can pass them in place of a second read. Giving
// correct totals first, then altered ones, shows which figures come from the caller and which from
// the rows.
TEST_F(DeclareManager, SummarizeTakesATableThatTheCallerHasReadFromItsTotals) {
  AddItem(QStringLiteral("Kel_FJM_FLDSDB"), kAgent, kMonthText, 1, 100, 20, 5);
  AddItem(QStringLiteral("Kel_FJM_LDSDB"), kAgent, kMonthText, 1, 50, 10, 2);
  AddItem(QStringLiteral("Kel_FJM_LDSDB"), kAgent, kMonthText, 2, 25, 5, 1);
  IntfPtr<IErrorInfo> errors = manager->GetErrorInfo();
  // Returns persons|rows|SRE|YNSE|YKJSE, the order that the indexes below rely on. Each call sums
  // into the month's record again, so what the previous call left there must not show.
  const auto summed = [&](const TKnownTableTotals* known) {
    const IntfPtr<IKel_DeclareInfo> info = Record();
    EXPECT_TRUE(Summarize(info.get(), errors.get(), *manager, known)) << errors->GetText().toStdString();
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(info->GetSBRS())
        .arg(info->GetSBRC())
        .arg(info->GetSRE().ToString(), info->GetYNSE().ToString(), info->GetYKJSE().ToString());
  };
  const QString read = summed(nullptr);
  // The labour table's month as the caller read it: the fixture's row and
  // the two above.
  TKnownTableTotals known{QStringLiteral("Kel_FJM_LDSDB"), {}};
  // The rows 10000/2000/0, 50/10/2 and 25/5/1 add up to 10075/2015/3. With the other table's row
  // of 100/20/5, the full sum is 4 rows and 10175/2035/8 for 2 persons.
  known.Totals.SBRC = 3;
  known.Totals.SRE = Currency(10075);
  known.Totals.YNSE = Currency(2015);
  known.Totals.YKJSE = Currency(3);
  EXPECT_EQ(summed(&known), read);
  // The table is not read again: its totals are what the caller gave; its
  // persons are still counted from the rows.
  known.Totals.SRE += Currency(1);
  // Deliberately wrong figures: a fresh read would give 4 rows again, while the caller's totals
  // give 14.
  known.Totals.SBRC += 10;
  const QStringList changed = summed(&known).split(QLatin1Char('|'));
  const QStringList before = read.split(QLatin1Char('|'));
  EXPECT_EQ(changed[0], before[0]);
  EXPECT_EQ(changed[1].toInt(), before[1].toInt() + 10);
  EXPECT_EQ(Currency::Parse(changed[2]), Currency::Parse(before[2]) + Currency(1));
  // Totals of a table the declaration does not sum are not added.
  known.Table = QStringLiteral("Kel_FJM_SBCB");
  // The altered totals are still in place, so adding them by mistake would change the result.
  EXPECT_EQ(summed(&known), read);
  // The caller's persons count only while no other table has rows in the
  // month: here the other table's person 1 is counted across the tables.
  known.Table = QStringLiteral("Kel_FJM_LDSDB");
  // 99 cannot come from the rows, so it reveals whose count was used. Person 1 has items in both
  // tables, and adding counts per table would count that person twice.
  known.Totals.SBRS = 99;
  EXPECT_EQ(summed(&known).section(QLatin1Char('|'), 0, 0), before[0]);
  // With the other table empty there is nothing to match persons against, and the caller's 99 is
  // taken as it is.
  Exec(QStringLiteral("DELETE FROM Kel_FJM_FLDSDB"));
  EXPECT_EQ(summed(&known).section(QLatin1Char('|'), 0, 0), QStringLiteral("99"));
}
