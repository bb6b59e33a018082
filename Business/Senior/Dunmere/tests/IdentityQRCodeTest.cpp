#include <httplib.h>

#include <QImage>
#include <atomic>
#include <thread>

#include "Business/Senior/Dunmere/NetCommunication.h"
#include "Business/Senior/Dunmere/f_IdentityVerificationImpl.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/NetManagerIntf.h"
#include "DunmereTestSupport.h"
#include "TaxOffice/TaxOfficeProtocol.h"
#include "TaxOffice/TaxOfficeServer.h"

namespace {

const QString kWaiting = QStringLiteral("待扫描二维码。");

}  // namespace

class IdentityQRCode : public DunmereOfficeTest {
 protected:
  void SetUp() override {
    DunmereOfficeTest::SetUp();
    manager = IntfPtr<TIdentityManager>(new TIdentityManager());
  }
  // Releases the code and the manager before the base fixture is taken down, the reverse of the
  // order in SetUp.
  void TearDown() override {
    params = nullptr;
    manager = nullptr;
    DunmereOfficeTest::TearDown();
  }

  // A new code, fetched as the poll thread does.
  void Acquire() { ASSERT_TRUE(manager->AcquireQRCode(params, nullptr)) << LastError(); }
  // The tests below pin the answers: 0 confirmed, 1 still waiting, 2 expired, 3 cancelled, and -1
  // for an unknown state or a code that was never issued.
  int32_t Poll() { return manager->QueryQRCode(params.get(), nullptr); }
  // Takes the newest entry, so it needs at least one error in the list. A waiting code counts as
  // well: Poll answers 1 and leaves kWaiting there.
  QString LastError() {
    const IntfPtr<IErrorInfo> errors = manager->GetLastError();
    return errors->GetErrorText(errors->GetCount() - 1);
  }
  // What the phone does on the code's confirmation page.
  httplib::Result OpenPage() { return Phone().Get(PagePath()); }
  // The result is empty when no response arrived, which is why callers assert it before reading
  // the status.
  httplib::Result AnswerPage(const char* action, const QString& account, const QString& password) {
    return Phone().Post(
        PagePath(),
        httplib::Params{{"action", action}, {"account", account.toStdString()}, {"password", password.toStdString()}});
  }

  IntfPtr<TIdentityManager> manager;
  IntfPtr<IIdentityParam> params;

 private:
  httplib::Client Phone() { return httplib::Client("127.0.0.1", office->Port()); }
  // The account of params holds the code's identifier, which completes the path of its page.
  std::string PagePath() { return std::string(kQRCodePath) + params->GetAccount().toStdString(); }
};

TEST_F(IdentityQRCode, AWorkerThreadFetchesAndPollsWhileTheUserInterfaceThreadSendsItsOwnRequests) {
  // The user-interface thread asks for a company's assessed information over
  // the same channel meanwhile, now and then for a company the office does
  // not know, and the poll thread now and then for a code the office never
  // issued: neither thread may see the other's answer or error.
  GetCurrentKjywr()->SetKJYWRBM(QStringLiteral("91110108MA0000001X"));
  const IntfPtr<INetManager> channel = GetJsonNetManager();
  std::atomic<bool> done{false};
  // The worker only counts its failures, at most four per round, and the test's own thread checks
  // the sum after the join.
  std::atomic<int> pollFailures{0};
  std::thread poll([&] {
    for (int i = 0; i < 8; ++i) {
      IntfPtr<IIdentityParam> own;
      if (!manager->AcquireQRCode(own, nullptr) || manager->QueryQRCode(own.get(), nullptr) != 1) ++pollFailures;
      if (manager->GetLastError()->GetErrorText(manager->GetLastError()->GetCount() - 1) != kWaiting) ++pollFailures;
      const IntfPtr<IIdentityParam> unknown = manager->NewRCodeParam();
      unknown->SetAccount(QStringLiteral("0123456789ABCDEF"));
      if (manager->QueryQRCode(unknown.get(), nullptr) != -1) ++pollFailures;
      if (manager->GetLastError()->GetErrorText(manager->GetLastError()->GetCount() - 1) !=
          QStringLiteral("二维码标识【0123456789ABCDEF】无效。"))
        ++pollFailures;
      // Leaves the last of the eight codes in the fixture. The other thread doesn't touch params
      // until the worker is joined, so no lock is needed.
      params = own;
    }
    done = true;
  });
  int sent = 0;
  // Runs as long as the worker does, but for at least four requests, so two known and two unknown
  // companies are asked for even if the worker finishes first.
  while (!done || sent < 4) {
    const bool known = sent % 2 == 0;
    const IntfPtr<INetRequest> request = channel->NewRequest(QStringLiteral("J042"));
    request->SetRequestText(known ? QStringLiteral(R"({"djxh":"10111010800000001","swjgdm":"","hqkzxx":"Y"})")
                                  : QStringLiteral(R"({"djxh":"999","swjgdm":"","hqkzxx":"Y"})"));
    const int32_t code = channel->Send(request.get());
    // The counts below are exact: 0 errors after a good answer and 1 after a refusal. A waiting
    // message from the poll thread turning up in this list would break either one.
    const IntfPtr<IErrorInfo> errors = channel->GetErrorInfo();
    if (known) {
      EXPECT_EQ(code, 0) << channel->GetLastError();
      EXPECT_TRUE(request->GetResponseText().contains(QStringLiteral("qyxx")));
      EXPECT_EQ(errors->GetCount(), 0);
    } else {
      EXPECT_NE(code, 0);
      ASSERT_EQ(errors->GetCount(), 1);
      EXPECT_EQ(errors->GetErrorText(0), QStringLiteral("税务机关没有登记序号为【999】的企业。"));
    }
    ++sent;
  }
  // The join has to come before params is read below, because the worker writes it.
  poll.join();
  EXPECT_EQ(pollFailures, 0);

  // The code's picture is a PNG.
  QImage image;
  EXPECT_TRUE(image.loadFromData(params->GetImage(), "PNG"));
  EXPECT_GT(image.width(), 0);
  EXPECT_EQ(params->IdenType(), itRCode);
}

TEST_F(IdentityQRCode, TheCodeWaitsUntilThePhoneConfirmsAsAPersonWithItsPassword) {
  Acquire();
  EXPECT_EQ(Poll(), 1);
  EXPECT_EQ(LastError(), kWaiting);
  const httplib::Result page = OpenPage();
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("确认"), std::string::npos);
  // Opening the page is no confirmation, so the code goes on waiting.
  EXPECT_EQ(Poll(), 1);
  EXPECT_FALSE(manager->GetIdentified());

  // A wrong password confirms nothing.
  const httplib::Result refused = AnswerPage("confirm", QStringLiteral("wangbs"), QStringLiteral("wrong"));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 403);
  // The refusal leaves the code open: the same code is confirmed just below.
  EXPECT_EQ(Poll(), 1);

  const httplib::Result confirmed =
      AnswerPage("confirm", QStringLiteral("110108198001010011"), QStringLiteral("Wang@2026"));
  ASSERT_TRUE(confirmed);
  EXPECT_EQ(confirmed->status, 200);
  EXPECT_EQ(Poll(), 0) << LastError();
  EXPECT_TRUE(manager->GetIdentified());
  EXPECT_EQ(manager->GetNetIdentityFlag(), nifQRCode);
  EXPECT_EQ(manager->GetZRRDAH(), QStringLiteral("10011010800000101"));
  EXPECT_EQ(manager->GetXM(), QStringLiteral("王办税"));
  EXPECT_EQ(manager->GetAuthCompanies()->GetCount(), 2);
}

TEST_F(IdentityQRCode, ACancelledExpiredOrUnknownStateEndsThePoll) {
  Acquire();
  ASSERT_TRUE(AnswerPage("cancel", {}, {}));
  EXPECT_EQ(Poll(), 3);
  EXPECT_EQ(LastError(), QStringLiteral("用户取消扫码登录。"));

  // With a lifetime of 0 the code has already expired at its first poll, so the test need not
  // wait.
  office->Office().SetQRCodeLifetime(0);
  Acquire();
  EXPECT_EQ(Poll(), 2);
  EXPECT_EQ(LastError(), QStringLiteral("二维码过期。"));
  // An expired code can no longer be confirmed.
  const httplib::Result late = AnswerPage("confirm", QStringLiteral("wangbs"), QStringLiteral("Wang@2026"));
  ASSERT_TRUE(late);
  EXPECT_EQ(late->status, 410);

  // A usable lifetime is needed again, so that the poll reports the forced state and not an
  // expired code.
  office->Office().SetQRCodeLifetime(300);
  Acquire();
  office->Office().ForceQRCodeStatus(params->GetAccount(), QStringLiteral("09"));
  EXPECT_EQ(Poll(), -1);
  EXPECT_EQ(LastError(), QStringLiteral("未知的验证状态【09】，请联系服务提供商。"));
  EXPECT_FALSE(manager->GetIdentified());

  // A code the office never issued.
  params->SetAccount(QStringLiteral("0123456789ABCDEF"));
  // The answer is the same -1 as for the unknown state above; the message for a code never issued
  // is checked in the threaded test.
  EXPECT_EQ(Poll(), -1);
}

// Reads "J071" answers as the processor does after a successful send.
class TQRCodeAnswerReader : public TNetAcquireQRCode {
 public:
  using TNetAcquireQRCode::ParseReponse;
  using TNetAcquireQRCode::TNetAcquireQRCode;
};

TEST_F(IdentityQRCode, AnAnswerWhosePictureIsNotBase64IsRefused) {
  // The answers go straight into ParseReponse, which the reader class makes public, so no request
  // is sent.
  const IntfPtr<TQRCodeAnswerReader> reader(new TQRCodeAnswerReader(*manager));
  struct TCase {
    const char* what;
    // The "not base64" row differs from the good one only in its last character. A decoder that
    // skips foreign characters, as QByteArray::fromBase64 does by default, would accept it.
    QString answer;
    int32_t result;
  };
  // clang-format off
  const TCase cases[] = {
      {"a picture and its identifier", QStringLiteral(R"({"data":{"wybs":"AB12","ewm":"iVBORw0KGgo="}})"), 0},
      {"no data",                      QStringLiteral(R"({"wybs":"AB12","ewm":"iVBORw0KGgo="})"),          -1},
      {"no JSON",                      QStringLiteral("<html>"),                                           -1},
      {"not base64",                   QStringLiteral(R"({"data":{"wybs":"AB12","ewm":"iVBORw0KGgo*"}})"), -1},
      {"padding inside",               QStringLiteral(R"({"data":{"wybs":"AB12","ewm":"iV==w0KGgo="}})"), -1},
      {"no picture",                   QStringLiteral(R"({"data":{"wybs":"AB12"}})"),                      -1},
      {"no identifier",                QStringLiteral(R"({"data":{"ewm":"iVBORw0KGgo="}})"),               -1},
  };
  // clang-format on
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(reader->ParseReponse(row.answer), row.result);
    // One reader serves all rows and its errors are not cleared in between, so the newest entry is
    // the one compared.
    if (row.result != 0) {
      const IntfPtr<IErrorInfo> errors = reader->GetLastError();
      EXPECT_EQ(errors->GetErrorText(errors->GetCount() - 1), QStringLiteral("报文格式非法，请联系服务提供商。"));
    }
  }
}
