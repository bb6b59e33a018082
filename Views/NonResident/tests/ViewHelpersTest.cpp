// The non-resident views' shared helpers and the view entry, with the host's
// services and the business libraries loaded.

#include "Views/NonResident/FJMViewCenter.h"
#include "Views/NonResident/f_FJMPublic.h"
#include "Views/NonResident/f_FrmFJMMgr.h"

#include "Business/NonResident/Items/TaxItemIntf.h"
#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Host/Services/RecordingUIService.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/Exceptions.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

#include <QFile>

namespace {

// Checks the views' helpers and the FJMViewCenter entry against a started host with two business
// libraries loaded. The two view rows below are built during static initialisation, so their codes
// are already known to the entry when the tests run. Messages go to the host's recording UI
// service, and Shown() drains that record, so each test compares just what its latest calls
// produced. gSeenHandle carries the handle from the second row's creator to the last test. It
// starts at 1, so that a later 0 proves the creator ran.
HWND gSeenHandle = 1;
// The creator throws, so that the entry's handling of a failed creation can be tested. The second
// argument is the name expected in the log line, "[ShowBroken]:" followed by the exception's
// message.
const TFJMViewRow kBrokenRow("09-98-00-00", "ShowBroken", [](const TFJMViewArgs&) -> TCustomForm* {
  throw Exception(QStringLiteral("窗体创建失败"));
});
// This creator makes no form. It only records the handle the entry passed on, so the test can see
// how the parameter text was interpreted.
const TFJMViewRow kHandleRow("09-98-01-00", "ShowHandle", [](const TFJMViewArgs& args) -> TCustomForm* {
  gSeenHandle = args.Handle;
  return nullptr;
});

class ViewHelpers : public HostTest {
 protected:
  // The application object comes first, then the host, then the libraries that load into it.
  // ASSERT_TRUE leaves SetUp at the first library that fails and prints the host's own error.
  void SetUp() override {
    TFormDriver::EnsureApplication();
    HostTest::SetUp();
    UseCountingFactory();
    for (const char* name : {"Dunmere", "Quarrin"})
      ASSERT_TRUE(host.LoadDeliverable(QString::fromLatin1(name))) << host.LastError().toStdString();
  }
  // Forms are destroyed and their pending messages processed while the host is still running; the
  // base TearDown comes last. The view opened by the last test is not closed there and is left to
  // this step.
  void TearDown() override {
    UIApplication().DestroyComponents();
    TFormDriver::ProcessMessages();
    HostTest::TearDown();
  }
  // Reading also clears, so a second call in a row returns an empty list. Take the result once per
  // action and compare it.
  QStringList Shown() {
    const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
    const QStringList shown = ui->Shown();
    ui->ClearShown();
    return shown;
  }
  // A code-2 list naming a result file with a line of text.
  IntfPtr<IErrorInfo> ResultList(const QString& file) {
    // The file is closed before the list is returned, so its text is on disk when ShowErrorResult
    // reads it. The list entry holds the path and not the text.
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("姓名【张伟】");
    out.close();
    IntfPtr<IErrorInfo> errors;
    CreateErrorInfo(errors);
    errors->Add(kReportFileErrorCode, file);
    return errors;
  }
};

}  // namespace

// 999.995 rounds up and carries into a new thousands group, giving 1,000.00, while -1234.004 drops
// its last digit. -0.5 keeps both its sign and the leading zero.
TEST_F(ViewHelpers, MoneyTextsGroupThousandsWithTwoDecimals) {
  const struct {
    const char* value;
    const char* text;
  } cases[] = {
      {"1234567.5", "1,234,567.50"}, {"-0.5", "-0.50"},          {"0", "0.00"},
      {"999.995", "1,000.00"},       {"-1234.004", "-1,234.00"}, {"100", "100.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // The amounts start as text because a value such as 999.995 has no exact binary double, which
    // would blur the rounding case.
    EXPECT_EQ(FormatMoneyText(Currency::Parse(QString::fromLatin1(c.value))), QString::fromUtf8(c.text));
  }
  EXPECT_EQ(GetFillStatusColor(QStringLiteral("待完善")), static_cast<TColor>(0x333333));
}

// A name the user does not control becomes one component of a file name.
TEST_F(ViewHelpers, AFileNameComponentKeepsEverythingInsideTheChosenFolder) {
  // Each forbidden character becomes one underscore, and runs are not merged: "<y>|z" gives
  // "_y__z". Leading dots are dropped but later ones stay, so dots, a control character, a slash
  // and dots give "__..". Inner spaces and a trailing dot are kept.
  const struct {
    const char* text;
    const char* component;
  } cases[] = {
      {"申城/贸易", "申城_贸易"}, {"a\\b:c*d?e", "a_b_c_d_e"}, {"\"x\"<y>|z", "_x__y__z"},
      {"..\x01/..", "__.."},      {"...hidden", "hidden"},     {"普通 公司.", "普通 公司."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FileNameComponent(QString::fromUtf8(c.text)), QString::fromUtf8(c.component));
  }
}

// A result file of the host's temporary folder is shown and deleted; a file
// elsewhere is shown and kept; a plain message is shown as it stands.
TEST_F(ViewHelpers, ResultListsAreShownAndOnlyTheHostsFilesDeleted) {
  const QString temporary = GetBaseFuncs()->GetTempFileName(QStringLiteral(".~tmp"));
  // The dialog must show the file's content, not its path, and the file must be gone once the call
  // returns.
  ShowErrorResult(QStringLiteral("发送申报"), ResultList(temporary).get(), QStringLiteral("关闭"));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("MessageDialog|发送申报|姓名【张伟】|关闭")});
  EXPECT_FALSE(QFile::exists(temporary));

  const QString outside = root.Path() + QStringLiteral("/outside-result.txt");
  ShowErrorResult(QStringLiteral("发送申报"), ResultList(outside).get(), QStringLiteral("关闭"));
  EXPECT_EQ(Shown().size(), 1);
  EXPECT_TRUE(QFile::exists(outside)) << "a file the client did not write is kept";

  // Code 1 marks an ordinary message: it goes to ShowInfo, and neither the heading nor the button
  // caption appears in the record.
  IntfPtr<IErrorInfo> message;
  CreateErrorInfo(message);
  message->Add(1, QStringLiteral("还未填写报表"));
  ShowErrorResult(QStringLiteral("发送申报"), message.get(), QStringLiteral("关闭"));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||还未填写报表")});
  message->Clear();
  message->Add(kReportFileErrorCode, QString());
  ShowErrorResult(QStringLiteral("发送申报"), message.get(), QStringLiteral("关闭"));
  EXPECT_TRUE(Shown().isEmpty()) << "an empty path shows nothing";
}

TEST_F(ViewHelpers, ARefusedFunctionShowsTheHostsReason) {
  // The recorded text repeats the requested code after "M9", which ties the message to this call.
  TFrmFJMMgr::CallFunc(QStringLiteral("300-09-02-01-00"), QString(), 0);
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||【M9300-09-02-01-00】暂不可用。")});
}

TEST_F(ViewHelpers, TheTaxItemValueObjectNeverWrites) {
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Kel_FJM_TaxItemManagerWJRZCGZXJ();
  IntfPtr<IKel_FJM_TaxItem> item;
  ASSERT_EQ(manager->NewTaxItem(item, QStringLiteral("0102")), 0);
  item->SetSRE(Currency::Parse(QStringLiteral("1234.5")));
  // The value object gets a raw pointer to the manager. The manager is declared earlier in the
  // test and so is released after it.
  const IntfPtr<IPropValueObject> values(new TKel_FJM_TaxItemValueObject(manager.get()));
  QString shown;
  manager->GetDisplayValueByCaption(item.get(), QStringLiteral("收入额"), shown);
  // The expected text is asked of the manager instead of being written out, so the test checks
  // that both agree, whatever the display format.
  EXPECT_EQ(values->GetPropValue(item->GetObject(), QStringLiteral("收入额")).AsString(), shown);
  // The write is ignored without an exception, and the amount stays 1234.5.
  values->SetPropValue(item->GetObject(), QStringLiteral("收入额"), Variant(QStringLiteral("999")));
  EXPECT_EQ(item->GetSRE(), Currency::Parse(QStringLiteral("1234.5")));
}

// Codes compare exactly; a creator that fails gives -1 and its log line.
TEST_F(ViewHelpers, TheViewEntryCreatesTheViewOfACodeOnly) {
  // On success the entry returns the new view's window handle. The window has to stay open,
  // because its handle serves as the valid one further down.
  const intptr_t centre = FJMViewCenter(QStringLiteral("09-01-00-00"), QString());
  EXPECT_GT(centre, 0);
  EXPECT_TRUE(IsWindow(static_cast<HWND>(centre)));
  // Near misses: an unknown code, a trailing space, a different last character and an empty code.
  // None may fall back to the similar registered code.
  for (const char* code : {"09-99-00-00", "09-01-00-00 ", "09-01-00-0A", ""}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(FJMViewCenter(QString::fromLatin1(code), QString()), -1);
  }
  EXPECT_EQ(FJMViewCenter(QStringLiteral("09-98-00-00"), QString()), -1);
  EXPECT_TRUE(Counter().Logged().contains(QStringLiteral("[ShowBroken]:窗体创建失败")))
      << Counter().Logged().join(QLatin1Char('\n')).toStdString();

  FJMViewCenter(QStringLiteral("09-98-01-00"), QStringLiteral("Handle=abc;"));
  EXPECT_EQ(gSeenHandle, 0u) << "a handle that is no number is none";
  FJMViewCenter(QStringLiteral("09-98-01-00"), QStringLiteral("Handle=%1;").arg(centre));
  EXPECT_EQ(gSeenHandle, static_cast<HWND>(centre));
  // The previous call left the centre's handle in gSeenHandle, so 0 here shows that the creator
  // ran again. The case relies on 987654 not being a live window.
  FJMViewCenter(QStringLiteral("09-98-01-00"), QStringLiteral("Handle=987654;"));
  EXPECT_EQ(gSeenHandle, 0u) << "a number that is no window is none";
}
