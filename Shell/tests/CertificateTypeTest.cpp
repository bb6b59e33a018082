// The certificate-type check of the home page against the host's services
// and the real Dunmere: the types of the configuration file, the company's
// stored type, region "31"'s replacement of "0013", and the dialog as a
// user answers it.

#include "Shell/f_FrmJSTip.h"
#include "Shell/f_FrmSelectCA.h"
#include "Shell/f_Kel_CancelDepHint.h"

#include "Business/Senior/Dunmere/tests/DunmereTestSupport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Host/Services/RecordingUIService.h"

#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <QDir>

#include <functional>
#include <memory>

namespace {

// SetUp inserts kFirst without an online tax account and kSecond with one. The region 31 test
// depends on that difference, and kFirst is the current company in every test here.
const QString kFirst = QStringLiteral("91310000MA1FL0CT01");
const QString kSecond = QStringLiteral("91310000MA1FL0CT02");

// Wraps the entries in a complete CRYPTS document, so that a case spells out only the children it
// varies.
QByteArray Config(const QByteArray& children) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CRYPTS>\n" + children + "</CRYPTS>\n";
}
// One entry is spelled CRYPT and the other crypt, so a case that expects both in the list also
// requires the reader to accept either spelling.
const QByteArray kPassword = R"(<CRYPT NAME="0006" DESC="申报密码"/>)";
const QByteArray kCertificate = R"(<crypt NAME="0013" DESC="CA数字证书"/>)";

// A test writes the configuration, the stored type and the region, calls CheckCertificateType,
// then compares dialogs, Stored() and Shown(). The call does not return while a dialog it opened
// is waiting, so timers set up beforehand play the user.
class CertificateType : public DunmereTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    DunmereTest::SetUp();
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Dunmere"))) << host.LastError();
    install = QDir(root.Path()).filePath(QStringLiteral("install"));
    CopyShippedCodeDicts(install);
    UseInstallDir(install);
    ui = GetUIService().As<IUIRecorder>();
    // Drops what loading the deliverable may have recorded, so that the first Shown() of a test
    // holds only its own messages.
    ui->ClearShown();
    AddCompany(1, kFirst, QString());
    AddCompany(2, kSecond, QStringLiteral("310000WS002"));
    MakeCurrent(kFirst);
    watcher = std::make_unique<TTimer>(nullptr);
    watcher->SetInterval(30);
    // Each tick searches the open forms for a visible selection dialog, notes its list as one
    // string such as "申报密码|CA数字证书", and lets answer act on it.
    watcher->OnTimer = [this](TObject*) {
      for (int i = 0; i < Screen().FormCount(); ++i)
        if (auto* dialog = dynamic_cast<Tfrm_CustomDlgSelectCA*>(Screen().Forms(i)); dialog && dialog->Visible()) {
          QStringList items;
          for (int k = 0; k < dialog->cbxCertType->Items()->Count(); ++k)
            items << dialog->cbxCertType->Items()->Strings(k);
          dialogs << items.join(QLatin1Char('|'));
          if (answer) answer(dialog);
          // Ends a dialog that is still showing. Without this the check would never return in
          // tests that set no answer.
          if (dialog->Visible()) dialog->SetModalResult(mrCancel);
        }
    };
    watcher->SetEnabled(true);
    // The regional advice opens from the dialog's own button, so it has a watcher of its own.
    tipWatcher = std::make_unique<TTimer>(nullptr);
    tipWatcher->SetInterval(30);
    tipWatcher->OnTimer = [this](TObject*) {
      for (int i = 0; i < Screen().FormCount(); ++i)
        if (auto* tip = dynamic_cast<Tfrm_JSTip*>(Screen().Forms(i)); tip && tip->Visible()) {
          // Counted before the click that dismisses it. A tip that stayed visible would be counted
          // again on a later tick and break the expected count of 1.
          ++tips;
          TFormDriver::Click(tip->btnSave);
        }
    };
    tipWatcher->SetEnabled(true);
  }
  void TearDown() override {
    // The timers go first because their handlers use the fixture's members; no tick may run during
    // the message processing and teardown that follow.
    watcher.reset();
    tipWatcher.reset();
    TFormDriver::ProcessMessages();
    UseInstallDir(QString());
    ui = nullptr;
    DunmereTest::TearDown();
  }
  // The code serves as both KJYWRBM and NSRSBH, and the id also forms the name, so id 1 gives 企业1.
  // The id is filled in first; the two-argument arg() then replaces %2 and %3 in one pass. A null
  // onlineAccount ends up as an empty string in DZBSZH, not as NULL.
  void AddCompany(int id, const QString& code, const QString& onlineAccount) {
    Exec(QStringLiteral("INSERT INTO KJYWRXXB (KJYWRID, KJYWRBM, NSRSBH, SBMS, YXBZ, KJYWRMC, DZBSZH) "
                        "VALUES (%1, '%2', '%2', 1, 1, '企业%1', '%3');"
                        "INSERT INTO KJYWRXXBMFB (KJYWRID, KJYWRBM, SBMS, YXBZ) VALUES (%1, '%2', 1, 1);")
             .arg(id)
             .arg(code, onlineAccount));
  }
  // Changes the current company object in place. Both fields get the same code, matching the row
  // AddCompany wrote.
  void MakeCurrent(const QString& code) {
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    agent->SetKJYWRBM(code);
    agent->SetNSRSBH(code);
  }
  void WriteConfig(const QByteArray& bytes) {
    WriteFile(QDir(install).filePath(QStringLiteral("AppComs/crypt/cryptConfig.xml")), bytes);
  }
  // The type is kept per company, under the company code. Tests pass an empty string for a company
  // that has not chosen yet.
  void Store(const QString& code, const QString& type) {
    GetSubAppInfo()->WriteConfigText(code, QStringLiteral("cryptType"), type);
  }
  QString Stored(const QString& code) {
    return GetSubAppInfo()->ReadUserConfigText(code, QStringLiteral("cryptType"), QString());
  }
  // Takes a six-digit code; the tests' regions 31 and 32 are the first two digits of 310000 and
  // 320100.
  void SetRegion(const QString& region) {
    GetSubAppInfo()->WriteConfigText(QStringLiteral("Platform"), QStringLiteral("Region"), region);
  }
  // Reading also empties the record, so each call returns only the messages since the previous
  // one. Keep the result in a variable when several checks need it.
  QStringList Shown() {
    QStringList shown = ui->Shown();
    ui->ClearShown();
    return shown;
  }

  QString install;
  IntfPtr<IUIRecorder> ui;
  std::unique_ptr<TTimer> watcher;
  std::unique_ptr<TTimer> tipWatcher;
  int tips = 0;
  // Runs while the dialog is open. Left empty, the dialog is only recorded and cancelled.
  std::function<void(Tfrm_CustomDlgSelectCA*)> answer;
  QStringList dialogs;
};

TEST_F(CertificateType, OneTypeIsSetSilentlyAndTwoOpenTheDialogUnlessAKnownTypeIsStored) {
  struct TCase {
    const char* rule;
    QByteArray children;
    const char* stored;
    const char* dialogs;  // the lists of the dialogs opened
    const char* after;    // the company's type afterwards
  };
  const TCase cases[] = {
      // A single type needs no choice.
      {"single", kPassword, "", "", "0006"},
      // With two the first is set, then the user may choose.
      {"two", kPassword + kCertificate, "", "申报密码|CA数字证书", "0006"},
      // A stored type the file offers is kept, without a dialog.
      {"known", kPassword + kCertificate, "0013", "", "0013"},
      // A stored type the file no longer offers is replaced.
      {"unknown", kPassword, "0019", "", "0006"},
      // Comments are skipped.
      {"comment", "<!-- 申报密码 -->" + kPassword + "<!-- CA -->", "", "", "0006"},
  };
  // The cases share one fixture, so every input is set anew. "single" leaves 0006 stored; without
  // the Store call "two" would start from a known type and open no dialog.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.rule);
    WriteConfig(Config(c.children));
    Store(kFirst, QLatin1String(c.stored));
    dialogs.clear();
    CheckCertificateType();
    // Dialogs are joined with a semicolon, so a second one would lengthen the string and fail,
    // while no dialog gives the empty string.
    EXPECT_EQ(dialogs.join(QLatin1Char(';')), QString::fromUtf8(c.dialogs));
    // In "two" the watcher cancels the dialog, so the 0006 found here is the type set before it
    // opened.
    EXPECT_EQ(Stored(kFirst), QLatin1String(c.after));
    EXPECT_EQ(Shown(), QStringList());
  }
}

TEST_F(CertificateType, AnUnusableFileOrTypeIsShownAndNothingOpens) {
  struct TCase {
    const char* rule;
    QByteArray bytes;
    // A key, not the text itself: "bad" selects the message about the file, and "failed" the one
    // about setting the certificate.
    const char* shown;
  };
  const QString bad = QStringLiteral("配置cryptConfig.xml文件非法，请检查！");
  const TCase cases[] = {
      {"missing", QByteArray(), "bad"},
      {"malformed", "<CRYPTS><CRYPT NAME=\"0006\"", "bad"},
      // Another element stops the list with the same reason, never an empty box.
      {"foreign element", Config(kPassword + "<OTHER/>"), "bad"},
      // A type the certificate layer does not take.
      {"refused type", Config(R"(<CRYPT NAME="0099" DESC="未知"/><CRYPT NAME="0006" DESC="申报密码"/>)"), "failed"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.rule);
    const QString file = QDir(install).filePath(QStringLiteral("AppComs/crypt/cryptConfig.xml"));
    QFile::remove(file);
    // Empty bytes mean no file at all, not an empty file, which is why the previous case's file is
    // removed first.
    if (!c.bytes.isEmpty()) WriteConfig(c.bytes);
    Store(kFirst, QString());
    dialogs.clear();
    CheckCertificateType();
    const QString text = QLatin1String(c.shown) == QLatin1String("bad") ? bad : QStringLiteral("设置证书失败。");
    const QStringList shown = Shown();
    // Must be an ASSERT, because the next check reads element 0.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).contains(text)) << shown.at(0);
    EXPECT_TRUE(dialogs.isEmpty());
  }
}

TEST_F(CertificateType, RegionThirtyOneTurnsTheReplacedTypeIntoTheGeneralOneForCompaniesWithoutAnOnlineAccount) {
  SetRegion(QStringLiteral("310000"));
  WriteConfig(Config(kPassword + kCertificate));
  Store(kFirst, QStringLiteral("0013"));
  Store(kSecond, QStringLiteral("0013"));
  CheckCertificateType();
  // 0013 is still offered by the file, so the change to 0006 comes from the region and not from a
  // missing entry.
  EXPECT_EQ(Stored(kFirst), QStringLiteral("0006"));
  EXPECT_EQ(Stored(kSecond), QStringLiteral("0013")) << "the company with an online tax account keeps its type";
  EXPECT_TRUE(dialogs.isEmpty()) << "region 31 never asks";

  // Nothing to replace: nothing changes.
  Store(kFirst, QStringLiteral("0020"));
  CheckCertificateType();
  // 0020 is not in the file either. Without the region setting, the "unknown" case above has such
  // a type replaced; here it stays.
  EXPECT_EQ(Stored(kFirst), QStringLiteral("0020"));
  EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(CertificateType, SavingTheChosenTypeKeepsTheDialogOpenUntilTheLayerTakesIt) {
  SetRegion(QStringLiteral("320100"));
  // The order fixes the indexes used below: 0 is the type set before the dialog opens, 1 is the
  // refused 0099, 2 is the accepted 0013.
  WriteConfig(Config(R"(<CRYPT NAME="0006" DESC="申报密码"/><CRYPT NAME="0099" DESC="CA证书"/>)"
                     R"(<CRYPT NAME="0013" DESC="CA数字证书"/>)"));
  Store(kFirst, QString());
  QStringList steps;
  answer = [&](Tfrm_CustomDlgSelectCA* dialog) {
    dialog->cbxCertType->SetItemIndex(1);
    TFormDriver::Click(dialog->btnSave);
    steps << (dialog->Visible() ? QStringLiteral("open") : QStringLiteral("closed"));
    dialog->cbxCertType->SetItemIndex(2);
    TFormDriver::Click(dialog->btnSave);
    // A dialog whose result is already mrOk counts as closed, even if its window is still visible
    // at this moment.
    steps << (dialog->Visible() && dialog->ModalResult() != mrOk ? QStringLiteral("open") : QStringLiteral("closed"));
    answer = nullptr;
  };
  CheckCertificateType();
  EXPECT_EQ(steps, QStringList({QStringLiteral("open"), QStringLiteral("closed")}));
  EXPECT_EQ(Stored(kFirst), QStringLiteral("0013"));
  const QStringList shown = Shown();
  // One message per save, in order: the refusal of 0099, then the success of 0013.
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown.at(0).contains(QStringLiteral("设置证书失败。")));
  EXPECT_TRUE(shown.at(1).contains(QStringLiteral("设置证书成功。")));
  EXPECT_EQ(tips, 1) << "a certificate type saved in region 32 brings the regional advice";
}

TEST_F(CertificateType, TheDialogsLookRight) {
  WriteConfig(Config(kPassword + kCertificate));
  auto* select = CreateForm<Tfrm_CustomDlgSelectCA>(nullptr);
  QString reason;
  // The form is created directly here, so its list has to be filled before it is shown.
  ASSERT_TRUE(select->LoadCertTypes(reason));
  TFormDriver::Show(select);
  TFormDriver::SavePng(select, QStringLiteral("Shell-SelectCA.png"));
  FreeObject(select);
  auto* tip = CreateForm<Tfrm_JSTip>(nullptr);
  TFormDriver::Show(tip);
  // The pictures are only saved, not compared; the cursor and the label positions are what this
  // test checks on the tip.
  TFormDriver::SavePng(tip, QStringLiteral("Shell-JSTip.png"));
  EXPECT_EQ(tip->Label4->Cursor(), crHandPoint);
  EXPECT_GT(tip->Label5->Left(), tip->Label4->Left()) << "the link sits inside its line";
  FreeObject(tip);
  auto* hint = CreateForm<Tfrm_CancelDepHint>(nullptr);
  TFormDriver::Show(hint);
  TFormDriver::SavePng(hint, QStringLiteral("Shell-CancelDepHint.png"));
  FreeObject(hint);
}

}  // namespace
