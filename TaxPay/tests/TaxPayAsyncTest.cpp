// Paying asynchronously against the tax office: the request and its signed
// proof, the batches and declarations waiting, the result asked for under
// the serial, and what stays as it was when the request did not leave.

#include "TaxPayPaymentFixture.h"

#include "Host/Certificates/tests/Pkcs12Fixture.h"
#include "Host/Services/tests/HostHooks.h"
#include "Platform/TextCodec.h"

#include <QDir>

namespace {

// Adds to the payment fixture what the asynchronous path needs: control over the bank's answer and
// the user's certificate, and views of the requests received, the stored result codes and the
// proof files left on disk.
class TaxPayAsync : public TaxPayPaymentTest {
 protected:
  void SetUp() override {
    TaxPayPaymentTest::SetUp();
    // The bank answers at once unless a test makes it wait.
    office->Office().SetBankAnswerDelay(0);
  }
  // Takes back the global hooks before the base fixture goes down. The notice callbacks capture
  // locals of a finished test by reference, and the certificate manager was given a raw pointer to
  // the key input; either would dangle in the next test.
  void TearDown() override {
    SetTestEncryptNotices({}, {});
    if (SHCAManager()) SHCAManager()->SetKeyInputView(nullptr);
    TaxPayPaymentTest::TearDown();
  }
  void SetCertificateKind(const char* kind) {
    GetSubAppInfo()->WriteConfigText(kAgentCode, QStringLiteral("cryptType"), QLatin1String(kind));
  }
  // The company's certificate in the slot, its password given by the user,
  // registered at the office when it signs for the company.
  void InsertCertificate(bool registered) {
    const QString path = root.Path() + QStringLiteral("/certs/inserted/ca.p12");
    TPkcs12Spec spec;
    // The certificate names the company in both uses of this helper; registered decides just
    // whether the office knows it as the company's signer.
    spec.SubjectSerial = kAgentCode;
    // ASSERT in a helper leaves the helper, not the test, so after a failure here the test still
    // runs on.
    ASSERT_TRUE(WritePkcs12(path, spec));
    input = IntfPtr<TFixedKeyInput>(new TFixedKeyInput(spec.Password));
    SHCAManager()->SetKeyInputView(input.get());
    if (registered) office->Office().AddSigner(kAgentDjxh, Pkcs12Certificate(path, spec.Password));
  }
  // The answer counts for one company and agreement and may be changed between sending a payment
  // and asking for its result, which is how the tests let a waiting bank answer later.
  void SetBank(TBankAnswer::TKind kind, const QString& reason = {}) {
    office->Office().SetBankAnswer(kAgentDjxh, kAgreement, {kind, reason});
  }
  // The last request of the business code the office received.
  TJsonValue LastRequest(const char* code) {
    // Later matches overwrite earlier ones, so the last one remains. If the code was not received,
    // the value stays null, which tests use to show that nothing was sent.
    TJsonValue found;
    for (const TTaxRequest& request : office->Office().PaymentRequests())
      if (request.businessCode == QLatin1String(code)) found = TJsonValue::Parse(request.requestText);
    return found;
  }
  int StoredCode(const QString& code) {
    return Count(QStringLiteral("SELECT COUNT(*) FROM JKZB WHERE WYSBH = '%1' AND KKFHDM = '%2'").arg(wysbh, code));
  }
  // Looks for signed proof files left in the work folder; tests expect none, whether the payment
  // went through or failed.
  QStringList ProofFiles() {
    return QDir(GetSubAppInfo()->GetWorkPath()).entryList({QStringLiteral("*_CAJK*")}, QDir::Files);
  }

  // Kept as a member because the certificate manager gets a raw pointer to it and uses it when the
  // payment signs.
  IntfPtr<TFixedKeyInput> input;
};

TEST_F(TaxPayAsync, APaymentWaitsForTheBankAndItsResultComesUnderItsSerial) {
  Prepare();
  const qint64 before = Balance();
  // Without an answer from the bank the payment stays in its waiting state long enough to be
  // examined.
  SetBank(TBankAnswer::baTimeout);
  TTableChangeRecorder notices;
  ASSERT_EQ(Manager()->PayTax_YB(agreement.get(), batches, nullptr), 0) << ErrorText();
  const IntfPtr<ITaxPayG3PCItem> batch = batches->GetItem(0);
  const QString serial = batch->GetYBLSH();
  EXPECT_FALSE(serial.isEmpty());
  EXPECT_EQ(batch->GetKKFHDM(), QStringLiteral("003"));
  EXPECT_EQ(batch->GetJKZT(), KKFKBZ_Processing);
  EXPECT_EQ(Record()->GetKKFKBZ(), KKFKBZ_Processing);
  // The stored code follows the payment: "003" while it waits, "000" once paid, "002" when it
  // failed.
  EXPECT_EQ(StoredCode(QStringLiteral("003")), 1);

  // The request as the office got it.
  const TJsonValue sent = LastRequest("J026");
  EXPECT_EQ(sent.TextAt(QStringLiteral("zzdjxh")), agreement->GetDJXH());
  EXPECT_EQ(sent.TextAt(QStringLiteral("nsrsbh")), kAgentCode);
  ASSERT_TRUE(sent.Find(QStringLiteral("yzpzxhGridlb")));
  ASSERT_EQ(sent.Find(QStringLiteral("yzpzxhGridlb"))->Count(), 1);
  EXPECT_EQ(sent.Find(QStringLiteral("yzpzxhGridlb"))->At(0).TextAt(QStringLiteral("yzpzxh")), batch->GetYZPZXH());
  EXPECT_EQ(sent.TextAt(QStringLiteral("sfxyh")), kAgreement);
  EXPECT_EQ(sent.TextAt(QStringLiteral("zgswjgDm")), agreement->GetSKSSSWJGDM());
  EXPECT_EQ(sent.TextAt(QStringLiteral("lrrDm")), QStringLiteral("99999999999"));
  EXPECT_EQ(sent.TextAt(QStringLiteral("yblsh")), serial);
  EXPECT_FALSE(sent.Find(QStringLiteral("cafile")));
  // The platform heard of the declaration's change.
  ASSERT_FALSE(notices.Changes().empty());
  const TTableChange change = notices.Changes().back();
  EXPECT_EQ(change.TableName, QStringLiteral("SBZB"));
  EXPECT_EQ(change.Djxh, kAgentDjxh);
  EXPECT_EQ(change.KeyValue, kMonth);
  EXPECT_EQ(change.KeyName, QStringLiteral("SDYF"));
  EXPECT_EQ(change.Nsrsbh, kAgentCode);
  EXPECT_EQ(change.KjywrId, QString::number(kAgent));

  // Asked before the bank answered: still waiting.
  EXPECT_EQ(Manager()->FeedBack_YB(nullptr, batches.get(), nullptr), -1);
  EXPECT_TRUE(ErrorText().find("银行尚未返回扣款结果") != std::string::npos) << ErrorText();
  EXPECT_EQ(batch->GetKKFHDM(), QStringLiteral("003"));
  EXPECT_EQ(Record()->GetKKFKBZ(), KKFKBZ_Processing);
  EXPECT_EQ(Balance(), before);

  // Once the bank answered, the waiting batches of the months are found and paid.
  SetBank(TBankAnswer::baSuccess);
  const IntfPtr<ITaxPayG3PCQueryCondition> months = Months(kMonth, kMonth);
  // With a condition and no list, the manager has to find the waiting batches in the database
  // itself.
  EXPECT_EQ(Manager()->FeedBack_YB(months.get(), nullptr, nullptr), 0) << ErrorText();
  EXPECT_EQ(months->GetJKZT(), KKFKBZ_Processing);
  EXPECT_EQ(Errors()->GetErrorText(Errors()->GetCount() - 1), QStringLiteral("缴款成功！"));
  EXPECT_EQ(Record()->GetKKFKBZ(), KKFKBZ_Deducted);
  EXPECT_EQ(Record()->GetKKFKXX(), QStringLiteral("缴款成功，扣款金额[1030.00]！"));
  EXPECT_EQ(StoredCode(QStringLiteral("000")), 1);
  // Balances are counted in hundredths: 103000 is the 1030.00 named in the message above.
  EXPECT_EQ(Balance(), before - 103000);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM JKMX WHERE WYSBH = '%1' AND SJSE > 0").arg(wysbh)), 2);
}

TEST_F(TaxPayAsync, ASerialTheOfficeDoesNotHaveFailsTheBatchAndClearsItsSerial) {
  Prepare();
  ASSERT_EQ(Manager()->PayTax_YB(agreement.get(), batches, nullptr), 0) << ErrorText();
  const IntfPtr<ITaxPayG3PCItem> batch = batches->GetItem(0);
  // Changing the serial on the batch alone is enough to make the result fail, so the batch's own
  // field is what is asked about when a list is given.
  batch->SetYBLSH(QStringLiteral("NEVER-SENT"));
  EXPECT_EQ(Manager()->FeedBack_YB(nullptr, batches.get(), nullptr), -1);
  EXPECT_EQ(batch->GetKKFHDM(), QStringLiteral("002"));
  EXPECT_EQ(batch->GetJKZT(), KKFKBZ_Failed);
  EXPECT_TRUE(batch->GetYBLSH().isEmpty());
  EXPECT_EQ(Record()->GetKKFKBZ(), KKFKBZ_Failed);
  EXPECT_EQ(StoredCode(QStringLiteral("002")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM JKZB WHERE WYSBH = '%1' AND YBLSH = ''").arg(wysbh)), 1);
}

TEST_F(TaxPayAsync, ABankThatRefusesFailsThePaymentWithItsReason) {
  Prepare();
  const qint64 before = Balance();
  SetBank(TBankAnswer::baRefuse, QStringLiteral("账户已冻结"));
  // Sending succeeds even though the bank will refuse: 0 means that the office took the request,
  // and the refusal comes out when the result is asked for.
  ASSERT_EQ(Manager()->PayTax_YB(agreement.get(), batches, nullptr), 0) << ErrorText();
  EXPECT_EQ(Manager()->FeedBack_YB(nullptr, batches.get(), nullptr), -1);
  EXPECT_TRUE(Errors()->GetErrorText(Errors()->GetCount() - 1).startsWith(QStringLiteral("缴款失败！"))) << ErrorText();
  EXPECT_EQ(batches->GetItem(0)->GetKKFHDM(), QStringLiteral("002"));
  EXPECT_EQ(Record()->GetKKFKBZ(), KKFKBZ_Failed);
  EXPECT_EQ(Record()->GetKKFKXX(), QStringLiteral("缴款失败，失败原因[账户已冻结]！"));
  EXPECT_EQ(Balance(), before);
}

TEST_F(TaxPayAsync, ARequestThatDidNotLeaveLeavesNothingWaitingAndAnUnknownFateKeepsTheMarks) {
  Prepare();
  struct TCase {
    int failure;
    int32_t state;  // the declaration's after the payment
  };
  // 9001: the office was never reached; 1: it refused; 9002: it may have the request.
  for (const TCase& c : {TCase{9001, KKFKBZ_NotDeducted}, {1, KKFKBZ_NotDeducted}, {9002, KKFKBZ_Processing}}) {
    SCOPED_TRACE(c.failure);
    office->Office().InjectFailure(QStringLiteral("J026"), c.failure, QStringLiteral("注入的失败"));
    // The result is 1 when the request fails at the office, as opposed to the -1 returned when the
    // payment stops before anything is sent.
    EXPECT_EQ(Manager()->PayTax_YB(agreement.get(), batches, nullptr), 1);
    EXPECT_EQ(Errors()->GetErrorCode(0), c.failure);
    EXPECT_EQ(Record()->GetKKFKBZ(), c.state);
    EXPECT_EQ(batches->GetItem(0)->GetJKZT(), c.state);
    EXPECT_EQ(StoredCode(QStringLiteral("003")), c.state == KKFKBZ_Processing ? 1 : 0);
  }
}

TEST_F(TaxPayAsync, ASignedProofWrapsTheRequestForKind0019AndIsOnlyMadeFor0017) {
  Prepare();
  InsertCertificate(true);
  int before = 0, after = 0;
  // Counts just the notices with flag 0, so one signing adds one to each counter.
  SetTestEncryptNotices([&](int32_t flag) { before += flag == 0; }, [&](int32_t flag) { after += flag == 0; });

  SetCertificateKind("0019");
  SetBank(TBankAnswer::baTimeout);
  ASSERT_EQ(Manager()->PayTax_YB(agreement.get(), batches, nullptr), 0) << ErrorText();
  const QString serial = batches->GetItem(0)->GetYBLSH();
  const TJsonValue wrapped = LastRequest("J053");
  EXPECT_EQ(wrapped.TextAt(QStringLiteral("cajmfs")), QStringLiteral("0019"));
  EXPECT_EQ(wrapped.TextAt(QStringLiteral("yblsh")), serial);
  const TJsonValue inner =
      TJsonValue::Parse(DecodeText(QByteArray::fromBase64(wrapped.TextAt(QStringLiteral("data")).toLatin1()), "GBK"));
  EXPECT_EQ(inner.TextAt(QStringLiteral("sfxyh")), kAgreement);
  // The serial travels in the wrapper alone and is not part of the wrapped request.
  EXPECT_FALSE(inner.Find(QStringLiteral("yblsh")));
  EXPECT_TRUE(office->Office().AsyncPayment(serial)) << "the office took the proof";
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(ProofFiles().isEmpty());

  // "0017": the proof is made, the request is the plain one.
  SetBank(TBankAnswer::baSuccess);
  // Settles the first payment, so the declaration is no longer waiting when it is paid again
  // below.
  ASSERT_EQ(Manager()->FeedBack_YB(nullptr, batches.get(), nullptr), 0) << ErrorText();
  SetCertificateKind("0017");
  IntfPtr<ITaxPayG3PCItems> held = Manager()->NewPCItems();
  // The second payment uses a batch built by hand with just its identifiers, month and form; the
  // voucher number is taken from the request sent before.
  const IntfPtr<ITaxPayG3PCItem> copy = held->Add();
  copy->SetWYSBH(wysbh);
  copy->SetYZPZXH(inner.Find(QStringLiteral("yzpzxhGridlb"))->At(0).TextAt(QStringLiteral("yzpzxh")));
  copy->SetSDYF(kMonth);
  copy->SetBBLB(QStringLiteral("SB0703"));
  ASSERT_EQ(Manager()->PayTax_YB(agreement.get(), held, nullptr), 0) << ErrorText();
  // The counter went up, so a proof was signed for "0017" too, although the request below carries
  // no trace of it.
  EXPECT_EQ(before, 2);
  const TJsonValue plain = LastRequest("J026");
  EXPECT_EQ(plain.TextAt(QStringLiteral("yblsh")), held->GetItem(0)->GetYBLSH());
  EXPECT_FALSE(plain.Find(QStringLiteral("cafile")));
  EXPECT_TRUE(ProofFiles().isEmpty());
}

TEST_F(TaxPayAsync, AProofThatCannotBeSignedOrIsNotTheCompanysSendsNothingOrLeavesNothingWaiting) {
  Prepare();
  SetCertificateKind("0019");
  // No certificate in the slot: nothing stored, nothing sent.
  EXPECT_EQ(Manager()->PayTax_YB(agreement.get(), batches, nullptr), -1);
  EXPECT_EQ(Errors()->GetErrorText(0), QStringLiteral("未检测到CA证书，请确认CA证书已与电脑连接。"));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM JKZB")), 0);
  EXPECT_EQ(Record()->GetKKFKBZ(), KKFKBZ_NotDeducted);
  EXPECT_TRUE(LastRequest("J053").IsNull());
  EXPECT_TRUE(ProofFiles().isEmpty());

  // A certificate the office does not know for the company: refused, the marks undone.
  InsertCertificate(false);
  EXPECT_EQ(Manager()->PayTax_YB(agreement.get(), batches, nullptr), 1);
  EXPECT_TRUE(Errors()->GetText().contains(QStringLiteral("签名证书不属于该纳税人"))) << ErrorText();
  EXPECT_EQ(Record()->GetKKFKBZ(), KKFKBZ_NotDeducted);
  EXPECT_EQ(StoredCode(QStringLiteral("003")), 0);
}

}  // namespace
