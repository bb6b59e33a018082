// The tax office on a free loopback port, driven through the client's own
// request channel with declarations built by hand.

#include "DeclarationFixture.h"

#include "Host/Services/tests/HostTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Host/Services/NetProtocol.h"
#include "Host/Services/ZipArchive.h"
#include "Platform/XmlDocument.h"
#include "TaxOffice/TaxOfficeError.h"
#include "TaxOffice/TaxOfficeProtocol.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <functional>
#include <memory>

namespace {

// Drives the tax office through whole exchanges: declare with "6012", fetch the feedback with
// "6022", void with "6047". The fixture starts a server in the test's own folder and writes its
// port into the client's configuration, so Send goes through the real channel. Checks then look at
// the answer the client received and at what Office() has stored. Two kinds of refusal are kept
// apart: a malformed request fails with a code and stores nothing, while a well-formed declaration
// that breaks a rule is sent with code 0 and refused in its feedback.
struct TFile {
  QString name;
  QByteArray data;
};

// The outcome of one exchange, where code 0 means the office took the request. The request is kept
// because its response files are read from it after Send has returned.
struct TSent {
  int code = 0;
  QString error;
  IntfPtr<INetRequest> request;
};

// Each test gets its own server and data folder, so the stored declarations of one test cannot
// count as earlier declarations in another.
class TaxOffice_ : public HostTest {
 protected:
  // The base fixture is set up before the server and torn down after it, so the server runs only
  // while the host environment exists.
  void SetUp() override {
    HostTest::SetUp();
    server = std::make_unique<TTaxOfficeServer>(root.Path() + QStringLiteral("/taxoffice"));
    PointAt(server->Start(0));
  }
  void TearDown() override {
    server.reset();
    HostTest::TearDown();
  }

  // Sends the client's channel to the given port by way of its configuration. The last test calls
  // it again to turn from the fixture's server to a separate process.
  void PointAt(int port) {
    const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
    app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Port"), QString::number(port));
    app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Timeout"), QStringLiteral("10"));
  }
  TTaxOffice& Office() { return server->Office(); }

  // An upload item takes a path and not bytes, so each file is first written to disk. The counter
  // in the path keeps files of the same name apart, while SetName passes on the plain name that
  // the office sees.
  TSent Send(const QString& code, const QMap<QString, QString>& head, const std::vector<TFile>& files) {
    const IntfPtr<INetManager> net = GetNetManager();
    TSent sent;
    sent.request = net->NewRequest(code);
    for (auto it = head.cbegin(); it != head.cend(); ++it) sent.request->GetHead()->SetValue(it.key(), it.value());
    for (const TFile& file : files) {
      const IntfPtr<INetFileItem> item = sent.request->GetUploadFiles()->NewItem();
      item->SetName(file.name);
      item->SetLocalPath(
          WriteFile(root.Path() + QStringLiteral("/up/") + QString::number(++FUploads) + QLatin1Char('_') + file.name,
                    file.data));
      sent.request->GetUploadFiles()->Add(item.get());
    }
    sent.code = net->Send(sent.request.get());
    // Read right after Send, because it is the manager's last error and a later request may
    // replace it.
    sent.error = net->GetLastError();
    return sent;
  }

  // The business files zipped as the client's host does it.
  QByteArray Package(const std::vector<TFile>& files) {
    // A fresh folder for each package lets the files keep their plain names, which the office
    // later checks as entry names, and keeps one p.zip from meeting another.
    const QString folder = root.Path() + QStringLiteral("/pack") + QString::number(++FUploads) + QLatin1Char('/');
    QStringList paths;
    for (const TFile& file : files) paths << WriteFile(folder + file.name, file.data);
    QString error;
    EXPECT_TRUE(ZipFiles(paths, folder + QStringLiteral("p.zip"), error)) << error.toStdString();
    return ReadFile(folder + QStringLiteral("p.zip"));
  }
  QByteArray Package(const TFixture& f) { return Package({{QLatin1String("TaxMLBd_A061005020.xml"), MainReport(f)}}); }

  // The head repeats what the envelope says, with the dashes taken out of the dates: 2024-02-01
  // becomes 20240201. The office compares the two, so both are built from the same fixture.
  static QMap<QString, QString> DeclarationHead(const TFixture& f) {
    return {{QStringLiteral("WYSBH"), f.wysbh},
            {QStringLiteral("BWMC"), f.wysbh + QStringLiteral(".zip")},
            {QStringLiteral("QSRQ"), QString(f.sssqq).remove(QLatin1Char('-'))},
            {QStringLiteral("ZZRQ"), QString(f.sssqz).remove(QLatin1Char('-'))},
            {QStringLiteral("BBLB"), QStringLiteral("SB0703")},
            {QStringLiteral("sblxDm"), QString::number(f.sblx)}};
  }
  // Head and envelope agree here because both come from f. A test that needs them to differ calls
  // Send with a head of its own.
  TSent Declare(const TFixture& f, const QByteArray& package) {
    return Send(QStringLiteral("6012"), DeclarationHead(f),
                {{QStringLiteral("technic_file_FJM.xml"), DeclarationEnvelope(f, package)}});
  }
  TSent Declare(const TFixture& f) { return Declare(f, Package(f)); }

  // The batch "N" asks for the declaration's own feedback. With the batch number of an earlier
  // void, the answer carries the result of that void.
  TSent Feedback(const QString& wysbh, const QString& zfpch = QStringLiteral("N")) {
    return Send(QStringLiteral("6022"),
                {{QStringLiteral("WYSBH"), wysbh},
                 {QStringLiteral("ZFPCH"), zfpch},
                 {QStringLiteral("MD5BM"), QStringLiteral("123")}},
                {{QStringLiteral("Request_6022_20240205.xml"),
                  FeedbackRequest(QStringLiteral("91110000TEST"), QStringLiteral("202401"))}});
  }
  // The batch number given here is the key under which the result is found later, by Feedback or
  // by Office().VoidRequest.
  TSent Void(const QString& wysbh, const QString& zfpch) {
    return Send(QStringLiteral("6047"), {{QStringLiteral("WYSBH"), wysbh}, {QStringLiteral("ZFPCH"), zfpch}},
                {{QStringLiteral("technic_file_FJM.xml"), VoidEnvelope(wysbh)}});
  }

  // The business file of the feedback package that an answer of "6022"
  // carries, unpacked and read as the client does.
  TXmlNode FeedbackEntry(const TSent& sent, const QString& wysbh) {
    const IntfPtr<INetFileItems> files = sent.request->GetResponseFiles();
    EXPECT_EQ(files->GetCount(), 2);
    // ASSERT macros work only in functions that return void, so a failed check is followed by a
    // null node. Callers test for it with IsNull before they read fields.
    if (files->GetCount() != 2) return {};
    EXPECT_EQ(files->GetItem(0)->GetName(), QStringLiteral("SB_HEAD.xml"));
    const QString name = files->GetItem(1)->GetName();
    const QByteArray zip = ReadFile(files->GetItem(1)->GetLocalPath());
    // The package's name must be the upper-case MD5 of its own bytes, then an underscore and the
    // declaration number, so the digest is computed from the file received.
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(zip, QCryptographicHash::Md5).toHex().toUpper());
    EXPECT_EQ(name, digest + QLatin1Char('_') + wysbh + QStringLiteral(".zip"));
    QStringList unpacked;
    QString error;
    EXPECT_TRUE(UnzipFiles(files->GetItem(1)->GetLocalPath(),
                           root.Path() + QStringLiteral("/fk") + QString::number(++FUploads), unpacked, error))
        << error.toStdString();
    EXPECT_EQ(unpacked.size(), 1);
    if (unpacked.size() != 1) return {};
    // The document is a member so that the returned node can still be used after this method ends.
    // The next call loads another file into it, so finish with one node before fetching the next.
    FDocument.LoadFromFile(unpacked.front());
    const TXmlNode body = FDocument.DocumentElement().Child(0);
    // A void result sits directly under the root, while a declaration's entry sits one level
    // deeper, inside a body element. Tests look at the parent's name to tell which of the two they
    // got.
    return body.NodeName() == QLatin1String("zffk") ? body : body.Child(0);
  }
  // Letter case matters: the void result has SFCG and FKXX where the declaration's entry has sfcg
  // and fkxx.
  static QString Field(const TXmlNode& node, const char* name) {
    return node.ChildNode(QLatin1String(name), Qt::CaseSensitive).Text();
  }

  std::unique_ptr<TTaxOfficeServer> server;

 private:
  int FUploads = 0;
  TXmlDocument FDocument;
};

}  // namespace

TEST_F(TaxOffice_, ADeclarationIsStoredAndItsFeedbackAcceptsIt) {
  TFixture f;
  // A second row with the default amounts, so that the count and the sums below differ from those
  // of a single row.
  f.rows.push_back(TFixtureRow{});
  f.rows.back().name = QStringLiteral("玛丽·居里");
  f.rows.back().idNumber = QStringLiteral("P7654321");
  const QByteArray package = Package(f);
  const TSent declared = Declare(f, package);
  ASSERT_EQ(declared.code, 0) << declared.error.toStdString();

  const std::optional<TStoredDeclaration> stored = Office().Declaration(f.wysbh);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->nsrsbh, f.nsrsbh);
  EXPECT_EQ(stored->ssqq, f.sssqq);
  EXPECT_EQ(stored->rowCount, 2);
  // Stored amounts are in cents: two rows of 1600.00 make 3200.00, which is 320000.
  EXPECT_EQ(stored->ynse, 320000);
  EXPECT_EQ(stored->sfcg, kResultAccepted);
  // The envelope is kept as well as the business file unpacked from it, and the business file must
  // come back byte for byte.
  EXPECT_EQ(Office().DeclarationFiles(f.wysbh),
            (QStringList{QStringLiteral("technic_file_FJM.xml"), QStringLiteral("TaxMLBd_A061005020.xml")}));
  EXPECT_EQ(Office().DeclarationFile(f.wysbh, QStringLiteral("TaxMLBd_A061005020.xml")), MainReport(f));

  const TSent feedback = Feedback(f.wysbh);
  ASSERT_EQ(feedback.code, 0) << feedback.error.toStdString();
  const TXmlNode entry = FeedbackEntry(feedback, f.wysbh);
  ASSERT_FALSE(entry.IsNull());
  EXPECT_EQ(entry.ParentNode().NodeName(), QStringLiteral("sbfkbody"));
  EXPECT_EQ(Field(entry, "jywysbh"), f.wysbh);
  EXPECT_EQ(Field(entry, "sfcg"), QStringLiteral("1"));
  EXPECT_EQ(
      Field(entry, "fkxx"),
      QStringLiteral("申报成功。本次申报明细2条，应纳税额3200.00元，已扣缴税额0.00元，应补（退）税额3200.00元。"));

  // Nothing left to pay is accepted without a deduction.
  TFixture paid;
  // A new number and another month are needed, because January has just been accepted and a second
  // plain declaration for it would be refused.
  paid.wysbh = QStringLiteral("SB0703_91110000TEST_20240305103045123_0_01");
  paid.sssqq = QStringLiteral("2024-02-01");
  paid.sssqz = QStringLiteral("2024-02-29");
  // The 1600 already withheld equals the 1600 due, which leaves 0 to pay and gives the separate
  // accepted result.
  paid.rows.front().ykjse = QStringLiteral("1600");
  paid.rows.front().ybtse = QStringLiteral("0");
  ASSERT_EQ(Declare(paid).code, 0);
  EXPECT_EQ(Office().Declaration(paid.wysbh)->sfcg, kResultAcceptedNothingToPay);
}

// The sending itself succeeds in these cases. The refusal appears in the stored result and in the
// feedback text, which names the schedule or row and the value at fault.
TEST_F(TaxOffice_, DataThatBreaksARuleIsRefusedInTheFeedbackWithPerRowMessages) {
  struct TCase {
    const char* what;
    std::function<void(TFixture&)> change;
    std::vector<TFile> schedules;
    QString message;
  };
  // Each case changes one thing in a valid declaration, so the expected message is the only one.
  // In the totals case the single row adds up to 1600.00 while the total line says 1.00. The last
  // case leaves the main report alone and adds a faulty schedule.
  const std::vector<TCase> cases = {
      {"empty identity number",
       [](TFixture& f) { f.rows.front().idNumber.clear(); },
       {},
       QStringLiteral("明细第1行【JOHN SMITH】：身份证件号码不能为空。")},
      {"zero rate",
       [](TFixture& f) { f.rows.front().rate = QStringLiteral("0"); },
       {},
       QStringLiteral("明细第1行【JOHN SMITH】：税率【0】不正确。")},
      {"amount not a number",
       [](TFixture& f) { f.rows.front().ynse = QStringLiteral("12a"); },
       {},
       QStringLiteral("明细第1行【JOHN SMITH】：应纳税额【12a】不是有效的金额。")},
      {"totals disagree",
       [](TFixture& f) { f.ynseTotal = QStringLiteral("1.00"); },
       {},
       QStringLiteral("合计行的应纳税额【1.00】与明细之和【1600.00】不一致。")},
      {"schedule row without identity number",
       [](TFixture&) {},
       {{QStringLiteral("TaxMLBd_A061001054.xml"), ReductionSchedule(QStringLiteral("JOHN SMITH"), QString())}},
       QStringLiteral("减免事项附表第1行【JOHN SMITH】：身份证件号码不能为空。")},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TFixture f;
    // Each case gets its own number, the first ending in 45121_0_01 and the second in 45122_0_01.
    // The period stays the same, which works because a refused declaration does not use it up.
    f.wysbh = QStringLiteral("SB0703_91110000TEST_2024020510304512%1_0_01").arg(++n);
    c.change(f);
    std::vector<TFile> files{{QStringLiteral("TaxMLBd_A061005020.xml"), MainReport(f)}};
    files.insert(files.end(), c.schedules.begin(), c.schedules.end());
    ASSERT_EQ(Declare(f, Package(files)).code, 0);
    EXPECT_EQ(Office().Declaration(f.wysbh)->sfcg, kResultRefused);

    const TSent feedback = Feedback(f.wysbh);
    ASSERT_EQ(feedback.code, 0) << feedback.error.toStdString();
    const TXmlNode entry = FeedbackEntry(feedback, f.wysbh);
    ASSERT_FALSE(entry.IsNull());
    EXPECT_EQ(Field(entry, "sfcg"), QStringLiteral("0"));
    // The whole text is compared, so a second message after the expected one would also fail the
    // case.
    EXPECT_EQ(Field(entry, "fkxx"), QStringLiteral("申报失败，原因如下：\r\n") + c.message);
  }

  // A row of a group of taxpayers names no person and passes.
  TFixture group;
  group.wysbh = QStringLiteral("SB0703_91110000TEST_20240205103045199_0_01");
  // Only the first four fields are emptied. The others keep their defaults, so the amounts still
  // match the totals.
  group.rows.front() = TFixtureRow{QString(), QString(), QString(), QString()};
  ASSERT_EQ(Declare(group).code, 0);
  EXPECT_EQ(Office().Declaration(group.wysbh)->sfcg, kResultAccepted);
}

// Follows one period through four attempts: a correction that comes too early, the first
// declaration, a repeat under a new number, and the same correction again.
TEST_F(TaxOffice_, APeriodIsDeclaredOnceAndThenCorrected) {
  TFixture correction;
  correction.wysbh = QStringLiteral("SB0703_91110000TEST_20240206093000000_1_02");
  // With sblx 1 the declaration is a correction, which needs an accepted declaration for the same
  // period.
  correction.sblx = 1;
  // No correction before the period was accepted.
  ASSERT_EQ(Declare(correction).code, 0);
  EXPECT_EQ(Office().Declaration(correction.wysbh)->fkxx,
            QStringLiteral("申报失败，原因如下：\r\n该税款所属期没有申报成功的申报，不能更正。"));

  TFixture first;
  ASSERT_EQ(Declare(first).code, 0);
  EXPECT_EQ(Office().Declaration(first.wysbh)->sfcg, kResultAccepted);

  TFixture again;
  again.wysbh = QStringLiteral("SB0703_91110000TEST_20240206100000000_0_01");
  ASSERT_EQ(Declare(again).code, 0);
  // The new number does not help: the period counts as declared, and a plain declaration for it is
  // refused.
  EXPECT_EQ(Office().Declaration(again.wysbh)->sfcg, kResultRefused);
  EXPECT_TRUE(Office().Declaration(again.wysbh)->fkxx.contains(QStringLiteral("36661014")));

  // Sent again under its number (after an answer that was lost), the correction is now accepted.
  ASSERT_EQ(Declare(correction).code, 0);
  // A refused result does not block its number. The new sending replaces it, unlike a voided
  // declaration, whose number stays closed.
  EXPECT_EQ(Office().Declaration(correction.wysbh)->sfcg, kResultAccepted);
}

TEST_F(TaxOffice_, AVoidIsAnsweredInTheNextFeedback) {
  TFixture f;
  ASSERT_EQ(Declare(f).code, 0);
  // The batch number ties the void to the feedback request that asks for its result.
  const QString batch = QStringLiteral("{6B0D2F3E-0001-4C55-9D7A-5E0F1A2B3C4D}");
  const TSent voided = Void(f.wysbh, batch);
  ASSERT_EQ(voided.code, 0) << voided.error.toStdString();
  EXPECT_TRUE(Office().Declaration(f.wysbh)->voided);

  const TSent feedback = Feedback(f.wysbh, batch);
  ASSERT_EQ(feedback.code, 0) << feedback.error.toStdString();
  const TXmlNode result = FeedbackEntry(feedback, f.wysbh);
  ASSERT_FALSE(result.IsNull());
  EXPECT_EQ(result.NodeName(), QStringLiteral("zffk"));
  // The void result must be the root's first child, since that is where FeedbackEntry looks for
  // it.
  EXPECT_EQ(result.ParentNode().Child(0), result);
  EXPECT_EQ(Field(result, "WYSBH"), f.wysbh);
  EXPECT_EQ(Field(result, "ZFPCH"), batch);
  EXPECT_EQ(Field(result, "SFCG"), QStringLiteral("1"));
  EXPECT_EQ(Field(result, "FKXX"), QStringLiteral("作废成功。"));

  // Asked without the batch, the declaration reads as voided by the authority;
  // a batch it never received brings no void result.
  const TXmlNode plain = FeedbackEntry(Feedback(f.wysbh), f.wysbh);
  ASSERT_FALSE(plain.IsNull());
  // Without the batch the answer has the usual declaration entry, and only its result value shows
  // the void.
  EXPECT_EQ(Field(plain, "sfcg"), QString::number(kResultVoided));
  const TXmlNode unknown = FeedbackEntry(Feedback(f.wysbh, QStringLiteral("OTHER")), f.wysbh);
  ASSERT_FALSE(unknown.IsNull());
  // An unknown batch is no error: the answer falls back to the declaration's entry under sbfkbody.
  EXPECT_EQ(unknown.ParentNode().NodeName(), QStringLiteral("sbfkbody"));

  // A voided declaration is voided once, and its number cannot be declared again.
  ASSERT_EQ(Void(f.wysbh, QStringLiteral("B2")).code, 0);
  // The second void is taken with code 0 and stored under its own batch, with the refusal as its
  // result.
  EXPECT_EQ(Office().VoidRequest(f.wysbh, QStringLiteral("B2"))->sfcg, kVoidRefused);
  // Here the request itself fails with a code, whereas a broken data rule would give code 0 and a
  // refusal in the feedback.
  EXPECT_EQ(Declare(f).code, kTaxOfficeRefused);

  // A refused declaration has nothing to void.
  TFixture refused;
  refused.wysbh = QStringLiteral("SB0703_91110000TEST_20240205103045999_0_01");
  // The empty identity number gets this declaration refused, which leaves nothing in force to
  // void.
  refused.rows.front().idNumber.clear();
  ASSERT_EQ(Declare(refused).code, 0);
  ASSERT_EQ(Void(refused.wysbh, QStringLiteral("B3")).code, 0);
  const std::optional<TStoredVoid> refusedVoid = Office().VoidRequest(refused.wysbh, QStringLiteral("B3"));
  ASSERT_TRUE(refusedVoid);
  EXPECT_EQ(refusedVoid->sfcg, kVoidRefused);
  EXPECT_EQ(refusedVoid->fkxx, QStringLiteral("申报未成功，不需要作废。"));
}

TEST_F(TaxOffice_, AnInjectedFailureAnswersItsCodeAndKeepsNothing) {
  TFixture f;
  // Without a count the failure hits one request, and without a text the office builds a message
  // that contains the code.
  Office().InjectFailure(QStringLiteral("6012"), nrTimeout);
  const TSent failed = Declare(f);
  EXPECT_EQ(failed.code, nrTimeout);
  EXPECT_EQ(failed.error, QStringLiteral("税务机关服务器模拟故障，失败代码9002。"));
  // The failure comes before anything is stored, so the same declaration can be sent again below
  // as if for the first time.
  EXPECT_FALSE(Office().Declaration(f.wysbh));

  // Other codes are not affected, and the failure is used up.
  Office().InjectFailure(QStringLiteral("6022"), 2, QStringLiteral("系统繁忙"), 2);
  ASSERT_EQ(Declare(f).code, 0);
  // Each line sends a request of its own, so the order matters: the first two use up the failure
  // and the third gets the normal feedback.
  EXPECT_EQ(Feedback(f.wysbh).error, QStringLiteral("系统繁忙"));
  EXPECT_EQ(Feedback(f.wysbh).code, 2);
  EXPECT_EQ(Feedback(f.wysbh).code, 0);
}

// Every case must fail at sending and leave no declaration behind. Most start from a good package
// or head and spoil one part, so the message shows which check refused it.
TEST_F(TaxOffice_, MalformedRequestsAreRefusedWithAClearMessage) {
  const TFixture f;
  const QByteArray good = Package(f);
  const auto envelopeWith = [&f](const QByteArray& package) { return DeclarationEnvelope(f, package); };
  const auto zipOf = [](const QString& name) { return WriteZip({{name, QByteArrayLiteral("<a/>")}}); };
  QByteArray dtd = envelopeWith(good);
  // Puts a document type with an external entity before the root element. The document must be
  // refused for having such a declaration at all.
  dtd.replace("<service", "<!DOCTYPE service [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><service");
  QByteArray badBase64 = envelopeWith(good);
  // An asterisk is not in the Base64 alphabet, so the package text is spoiled at its first
  // character.
  badBase64.replace("<ywbw><![CDATA[", "<ywbw><![CDATA[*");
  QMap<QString, QString> badNumber = DeclarationHead(f);
  // The number becomes part of file names, so one with path separators is refused for its form.
  // The next head has a well-formed number that merely differs from the envelope's.
  badNumber[QStringLiteral("WYSBH")] = QStringLiteral("../../etc/passwd");
  QMap<QString, QString> otherNumber = DeclarationHead(f);
  otherNumber[QStringLiteral("WYSBH")] = QStringLiteral("SB0703_OTHER");
  QMap<QString, QString> otherPeriod = DeclarationHead(f);
  // The head now starts in December 2023 while the envelope still says 20240101.
  otherPeriod[QStringLiteral("QSRQ")] = QStringLiteral("20231201");
  const QString envelopeName = QStringLiteral("technic_file_FJM.xml");

  struct TCase {
    const char* what;
    QMap<QString, QString> head;
    std::vector<TFile> files;
    QString message;
  };
  const std::vector<TCase> cases = {
      {"no envelope", DeclarationHead(f), {}, QStringLiteral("请求应附带一个信封文件，实际附带了0个文件。")},
      {"envelope not XML",
       DeclarationHead(f),
       {{envelopeName, "PK\x03\x04"}},
       QStringLiteral("信封文件不是有效的XML文档")},
      {"document type declaration",
       DeclarationHead(f),
       {{envelopeName, dtd}},
       QStringLiteral("document type declarations are not allowed")},
      {"package not base64",
       DeclarationHead(f),
       {{envelopeName, badBase64}},
       QStringLiteral("ywbw不是有效的Base64编码")},
      {"package not a zip",
       DeclarationHead(f),
       {{envelopeName, envelopeWith("not a zip")}},
       QStringLiteral("压缩包无法识别。")},
      {"entry climbing out",
       DeclarationHead(f),
       {{envelopeName, envelopeWith(zipOf(QStringLiteral("../TaxMLBd_A061005020.xml")))}},
       QStringLiteral("压缩包中的文件名“../TaxMLBd_A061005020.xml”不是可用的文件名或指向压缩包以外，已拒绝。")},
      {"absolute entry",
       DeclarationHead(f),
       {{envelopeName, envelopeWith(zipOf(QStringLiteral("/tmp/x.xml")))}},
       QStringLiteral("指向压缩包以外")},
      {"no main report",
       DeclarationHead(f),
       {{envelopeName, envelopeWith(zipOf(QStringLiteral("TaxMLBd_A061001054.xml")))}},
       QStringLiteral("业务报文中缺少主表TaxMLBd_A061005020.xml。")},
      {"unknown business file",
       DeclarationHead(f),
       {{envelopeName, envelopeWith(zipOf(QStringLiteral("run.sh")))}},
       QStringLiteral("业务报文中有无法识别的文件run.sh。")},
      {"number unfit for a file name", badNumber, {{envelopeName, envelopeWith(good)}}, QStringLiteral("格式不正确")},
      {"number differs from the envelope's",
       otherNumber,
       {{envelopeName, envelopeWith(good)}},
       QStringLiteral("与请求头的【SB0703_OTHER】不一致")},
      {"period differs from the envelope's",
       otherPeriod,
       {{envelopeName, envelopeWith(good)}},
       QStringLiteral("请求头的QSRQ【20231201】与报文内容【20240101】不一致。")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TSent sent = Send(QStringLiteral("6012"), c.head, c.files);
    EXPECT_EQ(sent.code, kTaxOfficeRefused);
    // Compared as a part of the answer, because some cases give only the telling piece of a longer
    // message.
    EXPECT_TRUE(sent.error.contains(c.message)) << sent.error.toStdString();
    EXPECT_FALSE(Office().Declaration(f.wysbh));
  }

  // Requests about nothing it knows.
  EXPECT_EQ(Feedback(f.wysbh).error, QStringLiteral("税务机关没有唯一识别号为【%1】的申报。").arg(f.wysbh));
  EXPECT_EQ(Void(f.wysbh, QStringLiteral("B1")).code, kTaxOfficeRefused);
  // The code is refused before any head or file is looked at, since the request has neither.
  EXPECT_EQ(Send(QStringLiteral("6999"), {}, {}).error, QStringLiteral("税务机关不受理业务代码【6999】。"));
  ASSERT_EQ(Declare(f).code, 0);
  // The declaration is for 202401 and is on file, so only the month in the request's file can
  // cause the refusal.
  const TSent otherMonth =
      Send(QStringLiteral("6022"), {{QStringLiteral("WYSBH"), f.wysbh}},
           {{QStringLiteral("Request_6022_1.xml"), FeedbackRequest(f.nsrsbh, QStringLiteral("202402"))}});
  EXPECT_EQ(otherMonth.error, QStringLiteral("反馈请求的所得月份【202402】与申报的【202401】不一致。"));
}

TEST(ZipPackage, CountsAndSizesAreBounded) {
  // The entries hold 1000 and 1 bytes, 1001 together, and the limits below are set just under
  // these figures.
  const QByteArray two = WriteZip({{QStringLiteral("a.xml"), QByteArray(1000, 'a')}, {QStringLiteral("b.xml"), "b"}});
  EXPECT_EQ(ReadZip(two).size(), 2u);
  EXPECT_EQ(ReadZip(two).front().data, QByteArray(1000, 'a'));
  struct TCase {
    TZipLimits limits;
    const char* message;
  };
  // The limits are the number of entries, the size of one entry and the size of all. Each case
  // tightens one and leaves the others wide: 1 entry against 2, 999 bytes against 1000, and 1000
  // bytes in all against 1001.
  for (const TCase& c : {TCase{{1, 1 << 20, 1 << 20}, "压缩包中的文件超过1个。"},
                         TCase{{16, 999, 1 << 20}, "压缩包中的文件a.xml超过了允许的大小。"},
                         TCase{{16, 1 << 20, 1000}, "压缩包解压后超过了允许的大小。"}}) {
    try {
      ReadZip(two, c.limits);
      // Reached only if the package was read in spite of the limit.
      ADD_FAILURE() << c.message;
    } catch (const ETaxOfficeRefusal& refusal) {
      EXPECT_EQ(refusal.Message(), QString::fromUtf8(c.message));
    }
  }
}

// Runs the built program as a separate process with its own data folder, and checks that it serves
// requests and ends in an orderly way.
TEST_F(TaxOffice_, TheProgramServesOnTheLoopbackUntilItIsTerminated) {
  QProcess program;
  program.start(StageDir() + QStringLiteral("/taxoffice"),
                {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                 root.Path() + QStringLiteral("/program")});
  ASSERT_TRUE(program.waitForStarted(5000));
  ASSERT_TRUE(program.waitForReadyRead(5000));
  const QString line = QString::fromLocal8Bit(program.readLine());
  // With port 0 the system picks the port, so the number has to be taken from the line the program
  // prints.
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+),")).match(line);
  ASSERT_TRUE(match.hasMatch()) << line.toStdString();
  // From here on the channel talks to the program, although the fixture's own server is still
  // running.
  PointAt(match.captured(1).toInt());

  const TFixture f;
  EXPECT_EQ(Declare(f).code, 0);
  EXPECT_EQ(Feedback(f.wysbh).code, 0);
  EXPECT_TRUE(QFileInfo::exists(root.Path() + QStringLiteral("/program/taxoffice.db")));

  program.terminate();
  ASSERT_TRUE(program.waitForFinished(5000));
  // On Unix terminate sends SIGTERM, which would count as a crash if the program left it
  // unhandled. A normal exit with code 0 shows that it shuts itself down.
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  // The configuration still names the program's port, where nothing listens now. An answer here
  // would mean that the requests had gone to the fixture's server.
  EXPECT_EQ(Feedback(f.wysbh).code, nrNoConnection);
}
