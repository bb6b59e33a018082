// The registration variants' checks, and the new-company and department
// code dialogs against the real Dunmere and the tax office.

#include "Shell/RegisteVariants.h"
#include "Shell/f_FrmNewCompany_SBMM.h"
#include "Shell/f_FrmNewCompany_SH.h"
#include "Shell/f_FrmNewCompany_STD.h"
#include "Shell/f_FrmNewCompany_ZJ.h"
#include "Shell/f_FrmSetBMBH.h"

#include "Business/Senior/Dunmere/tests/DunmereTestSupport.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Host/Services/RecordingUIService.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Platform/Exceptions.h"
#include "Platform/InterfacedObject.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

// The cases name only the fields they fill.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// The number the cases register and then look up in KJYWRXXB.
const QString kCompany = QStringLiteral("110108000000002");

// Loads the Dunmere deliverable for each test and runs the dialogs modally with a script that acts
// as the user. What the dialogs tell the user is read from the recording UI service, not from the
// screen.
class NewCompanyDialogs : public DunmereOfficeTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    DunmereOfficeTest::SetUp();
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Dunmere"))) << host.LastError();
  }
  // The forms go first and their pending messages are run while the base fixture's host and office
  // still stand; the base is torn down last.
  void TearDown() override {
    UIApplication().DestroyComponents();
    TFormDriver::ProcessMessages();
    DunmereOfficeTest::TearDown();
  }
  // Reading also clears the record, so a call returns just what was shown since the previous one.
  // Messages a script has already read are therefore gone when the test asks again after Run.
  QStringList Shown() {
    const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
    QStringList shown = ui->Shown();
    ui->ClearShown();
    return shown;
  }
  // Creates the dialog, runs the script inside its modal loop and returns the modal result. The
  // picture argument is a mere switch: any text that is not empty saves the form, and the text
  // itself goes unused.
  template <class D>
  TModalResult Run(const std::function<void(D*)>& script, const QString& picture = {}) {
    auto* dialog = CreateForm<D>(UIApplication().Owner());
    const TModalResult result = TFormDriver::RunModal(dialog, [&] {
      TFormDriver::ProcessMessages();
      if (!picture.isEmpty()) TContactSheet::SaveForm(QStringLiteral("shell"), dialog);
      script(dialog);
      // A script that left the dialog open, or was left early by a failed ASSERT, would otherwise
      // keep the modal loop running for good. A result of mrCancel can thus come from here and not
      // from the dialog.
      if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
    });
    // The dialog is gone once Run returns, so a script must not hand its controls out to the test.
    FreeObject(dialog);
    return result;
  }
  // The recorder's line for an information message, whose middle part is empty in these cases.
  static QString Info(const QString& text) { return QStringLiteral("ShowInfo||") + text; }
};

// Feeds CheckRegisteInput one input per rule and compares the message and the field at fault.
// Several inputs break a later rule as well, which fixes the order: "1101-08" comes with an empty
// confirmation, yet the refusal is about its characters and not about the two numbers differing.
TEST_F(NewCompanyDialogs, EachVariantChecksItsInputInOrder) {
  const QString number = kCompany;
  struct {
    const char* rule;
    TRegisteVariant variant;
    TRegisteCaller caller;
    TRegisteInput input;
    const char16_t* refusal;  // null: passes
    // Compared for refusals alone; the passing cases name rfNumber just to fill the place.
    TRegisteField field;
  } cases[] = {
      {"an empty number", rvSTD, rcWizard, {.Number = ""}, u"请输入纳税人识别号。", rfNumber},
      {"a number of other characters",
       rvSTD,
       rcWizard,
       {.Number = "1101-08"},
       u"您输入的纳税人识别号格式不正确，只允许输入数字或字母。",
       rfNumber},
      {"a number of 21 characters",
       rvSTD,
       rcDialog,
       {.Number = "110108000000002000000"},
       u"您输入的纳税人识别号长度不能大于20位。",
       rfNumber},
      {"a confirmation that differs",
       rvSTD,
       rcWizard,
       {.Number = number, .Confirmation = "110108000000003"},
       u"您两次输入的纳税人识别号不一致，请重新输入。",
       rfConfirmation},
      {"network mode needs no name", rvSTD, rcWizard, {.Number = number, .Confirmation = number}, nullptr, rfNumber},
      {"media mode needs the name",
       rvSTD,
       rcDialog,
       {.Mode = rmMedia, .Number = number, .Confirmation = number},
       u"请输入纳税人名称。",
       rfName},
      {"a name of 201 characters",
       rvSTD,
       rcWizard,
       {.Mode = rmMedia, .Number = number, .Confirmation = number, .Name = QString(201, u'名')},
       u"您输入的纳税人名称已大于200位。",
       rfName},
      {"the declaration password is needed", rvSBMM, rcWizard, {.Number = number}, u"请输入申报密码。", rfPassword},
      {"a declaration password of 21",
       rvSBMM,
       rcDialog,
       {.Number = number, .Password = QString(21, u'a')},
       u"您输入的申报密码长度不能大于20位。",
       rfPassword},
      {"the online-tax user name", rvZJ, rcDialog, {}, u"请输入网税系统用户名。", rfAccount},
      {"the online-tax password", rvZJ, rcDialog, {.Account = "user"}, u"请输入网税系统用户密码。", rfPassword},
      {"an online-tax name of 101",
       rvZJ,
       rcWizard,
       {.Account = QString(101, u'u')},
       u"您输入的网税系统用户名长度不能大于100位。",
       rfAccount},
      {"the wizard's certificate mode asks for the account",
       rvSH,
       rcWizard,
       {.Mode = rmNetwork},
       u"请输入网上报税账号。",
       rfAccount},
      {"and then the private-key password",
       rvSH,
       rcWizard,
       {.Mode = rmNetwork, .Account = "310101000000000-1", .Number = "310101000000000"},
       u"请输入私钥密码。",
       rfPassword},
      {"the dialog's certificate mode asks for the number",
       rvSH,
       rcDialog,
       {.Mode = rmNetwork},
       u"请输入纳税人识别号。",
       rfNumber},
      {"a project number of 15 ending in W",
       rvSH,
       rcWizard,
       {.Mode = rmMedia, .Number = "31010100000000W", .Confirmation = "31010100000000W", .Name = "外建"},
       u"外建企业请输入14位项目编号即可，请重新输入。",
       rfNumber},
      {"and in lower case",
       rvSH,
       rcDialog,
       {.Mode = rmPassword, .Number = "31010100000000w", .Confirmation = "31010100000000w"},
       u"外建企业请输入14位项目编号即可，请重新输入。",
       rfNumber},
      {"16 characters ending in W pass",
       rvSH,
       rcWizard,
       {.Mode = rmMedia, .Number = "310101000000000W", .Confirmation = "310101000000000W", .Name = "外建"},
       nullptr,
       rfNumber},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    const auto refusal = CheckRegisteInput(c.variant, c.caller, c.input);
    if (!c.refusal) {
      // The message is streamed only when the expectation fails, that is when there is a refusal
      // to read it from.
      EXPECT_FALSE(refusal) << refusal->Message;
      continue;
    }
    // Must be an ASSERT, since the next lines read through the refusal. It ends the whole test, so
    // the cases after it are not run.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->Message, QString::fromUtf16(c.refusal));
    EXPECT_EQ(refusal->Field, c.field);
  }
  // The number is the part of the account before the dash: "310101000000000-1" gives the 15
  // digits, and an account without a dash is taken whole.
  EXPECT_EQ(NumberFromAccount(QStringLiteral("310101000000000-1")), QStringLiteral("310101000000000"));
  EXPECT_EQ(NumberFromAccount(QStringLiteral("310101000000000")), QStringLiteral("310101000000000"));
}

// Registers through the standard dialog in network mode, after a detour through media mode that
// shows the name field coming and going with the mode.
TEST_F(NewCompanyDialogs, TheStandardDialogRegistersAndMarksTheOperator) {
  const TModalResult result = Run<Tfrm_NewCompany_STD>(
      [&](Tfrm_NewCompany_STD* d) {
        TRegisteFields* f = d->Fields();
        EXPECT_FALSE(f->Edit(rfName)->Visible()) << "network mode has no name";
        TFormDriver::Click(f->ModeButton(rmMedia));
        EXPECT_TRUE(f->Edit(rfName)->Visible());
        TContactSheet::SaveForm(QStringLiteral("shell"), d);
        // Back to network mode before saving: media mode would refuse the empty name.
        TFormDriver::Click(f->ModeButton(rmNetwork));
        f->Edit(rfNumber)->SetTypedText(kCompany);
        f->Edit(rfConfirmation)->SetTypedText(kCompany);
        TFormDriver::Click(d->btnSave);
      },
      QStringLiteral("picture"));
  EXPECT_EQ(result, mrOk);
  // Filtered, because the recorder may hold entries of other kinds from the registration besides
  // the one message looked for here.
  EXPECT_EQ(Shown().filter(QStringLiteral("ShowInfo")), QStringList{Info(QStringLiteral("保存成功。"))});
  // Exactly one row proves that the company was stored, and not stored twice.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM KJYWRXXB WHERE KJYWRBM = '%1'").arg(kCompany)),
            QStringLiteral("1"));
}

// Saves with a user name but no password. The refusal names the password, yet the user name is
// emptied too.
TEST_F(NewCompanyDialogs, TheOnlineTaxDialogEmptiesBothFieldsOnARefusal) {
  Run<Tfrm_NewCompany_ZJ>([&](Tfrm_NewCompany_ZJ* d) {
    TRegisteFields* f = d->Fields();
    // GetText returns the placeholder while nothing is typed, so it cannot tell an empty field
    // from a filled one; Typed() is what the check below has to use.
    EXPECT_EQ(f->Edit(rfAccount)->GetText(), QStringLiteral("请输入浙江网税系统用户名"));
    f->Edit(rfAccount)->SetTypedText(QStringLiteral("zjuser"));
    TFormDriver::Click(d->btnSave);
    EXPECT_EQ(Shown(), QStringList{Info(QStringLiteral("请输入网税系统用户密码。"))});
    EXPECT_TRUE(f->Edit(rfAccount)->Typed().isEmpty()) << "emptied, and focused";
    EXPECT_TRUE(f->Edit(rfPassword)->ShowsPlaceholder());
    // The refusal leaves the dialog open for another try. Run then closes it.
    EXPECT_EQ(d->ModalResult(), mrNone);
  });
}

// Types the very words of the number's placeholder. Were they taken for input, the refusal could
// not be the one for an empty number.
TEST_F(NewCompanyDialogs, TheDeclarationPasswordPlaceholderTypedCountsAsEmpty) {
  Run<Tfrm_NewCompany_SBMM>([&](Tfrm_NewCompany_SBMM* d) {
    TRegisteFields* f = d->Fields();
    TContactSheet::SaveForm(QStringLiteral("shell"), d);
    f->Edit(rfNumber)->SetTypedText(QStringLiteral("请输入纳税人识别号"));
    TFormDriver::Click(d->btnSave);
    EXPECT_EQ(Shown(), QStringList{Info(QStringLiteral("请输入纳税人识别号。"))});
  });
}

// In network mode the number follows the account and cannot be edited, so there is nothing to
// confirm. Password mode turns this round: the account goes, and the number is typed and confirmed
// by hand.
TEST_F(NewCompanyDialogs, TheRegionDialogTakesTheNumberFromTheAccount) {
  Run<Tfrm_NewCompany_SH>([&](Tfrm_NewCompany_SH* d) {
    TRegisteFields* f = d->Fields();
    EXPECT_EQ(f->Mode(), rmNetwork);
    // Setting the account is enough to fill the number: the part before "-1" appears there without
    // a save or a change of focus.
    f->Edit(rfAccount)->SetText(QStringLiteral("310101000000000-1"));
    EXPECT_EQ(f->Edit(rfNumber)->GetText(), QStringLiteral("310101000000000"));
    EXPECT_TRUE(f->Edit(rfNumber)->ReadOnly());
    EXPECT_FALSE(f->Edit(rfConfirmation)->Visible());
    TContactSheet::SaveForm(QStringLiteral("shell"), d);
    TFormDriver::Click(f->ModeButton(rmPassword));
    EXPECT_FALSE(f->Edit(rfNumber)->ReadOnly());
    EXPECT_TRUE(f->Edit(rfConfirmation)->Visible());
    EXPECT_FALSE(f->Edit(rfAccount)->Visible());
  });
}

// The regional certificate manager of a certificate that matches every
// company, whose reset after a registration fails.
class TFailingResetCA final : public TInterfaced<TInterfacedObject, ISHCAManager> {
 public:
  // The zero codes and the true from VerifyIdentity let a registration pass each step of this
  // manager, so that ResetCA is the one call that fails.
  int32_t CheckPassword(const QString&) override { return 0; }
  void AfterPasswordCheck() override {}
  void GetCertCode(QString&) override {}
  void GetStoredPassword(QString&) override {}
  int32_t GetLastErrorCode() override { return 0; }
  IntfPtr<IErrorInfo> GetLastError() override { return nullptr; }
  bool HasCompanyCertCode() override { return false; }
  bool GetRemember() override { return false; }
  void GetCompanyCertCode(QString&) override {}
  int32_t RegisterCompany(IKjywrInfo*, IProgressView*) override { return 0; }
  void SetKeyInputView(ISHCAKeyInputView*) override {}
  bool VerifyIdentity(IKjywrInfo*, int32_t) override { return true; }
  int32_t VerifyCompanyCA(IKjywrInfo*, const QString&, IProgressView*) override { return 0; }
  // Counted before the throw, so that the test can tell a reset that failed from one that was
  // never reached.
  void ResetCA() override {
    ++Resets;
    throw Exception(QStringLiteral("证书管理器重置失败。"));
  }
  int Resets = 0;
};

// The reset comes after the company is stored but before it becomes the current one. When it
// throws, the new row stays in the database, the current company is still the old one and no
// success is reported.
TEST_F(NewCompanyDialogs, TheRegionDialogKeepsTheCurrentCompanyWhenTheCertificateResetFails) {
  const IntfPtr<TFailingResetCA> certificates(new TFailingResetCA());
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  // Registered before the dialog runs, so that its manager is the failing one. The cast hands over
  // the interface that the IID names.
  factory->RegisterService(ISHCAManager::IID, static_cast<ISHCAManager*>(certificates.get()));
  const IntfPtr<IKjywrInfo> current = GlobalVars()->GetCurrentKjywr();
  // A number other than kCompany, or the last check could not tell whether the current company was
  // replaced.
  current->SetKJYWRBM(QStringLiteral("110108000000009"));
  const TModalResult result = Run<Tfrm_NewCompany_SH>([&](Tfrm_NewCompany_SH* d) {
    TRegisteFields* f = d->Fields();
    ASSERT_EQ(f->Mode(), rmNetwork);
    // No dash in this account, so the whole of it becomes the company's number.
    f->Edit(rfAccount)->SetText(kCompany);
    f->Edit(rfPassword)->SetText(QStringLiteral("private-key"));
    TFormDriver::Click(d->btnSave);
    EXPECT_EQ(d->ModalResult(), mrNone) << "the failure stops the dialog";
  });
  // This is Run's own closing; the dialog had set no result.
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(certificates->Resets, 1) << "the company was registered before the reset";
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM KJYWRXXB WHERE KJYWRBM = '%1'").arg(kCompany)),
            QStringLiteral("1"));
  // Asked for afresh instead of through the pointer held above, which would miss another object
  // having been put in its place.
  EXPECT_EQ(GlobalVars()->GetCurrentKjywr()->GetKJYWRBM(), QStringLiteral("110108000000009"));
  EXPECT_TRUE(Shown().filter(QStringLiteral("保存成功")).isEmpty());
}

// The dialog stores a department for the company that is logged in, so the test first registers
// one and logs it in through the company manager, without a dialog.
TEST_F(NewCompanyDialogs, TheDepartmentCodeIsStoredAsNumberAndName) {
  // The login prepares the non-resident business too.
  ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Quarrin"))) << host.LastError();
  IntfPtr<IDKDJRegisteInfo> info;
  DKDJCompanyManager()->NewRegisteInfo(info);
  info->SetKJYWRBM(kCompany);
  IntfPtr<IKjywrInfo> company;
  DKDJCompanyManager()->RegisteCompany(info.get(), nullptr, company);
  // The login and the final query both read through this pointer.
  ASSERT_TRUE(company);
  ASSERT_TRUE(DKDJCompanyManager()->Login(company.get(), nullptr)) << Shown().join(u'\n');
  // Drops what the registration and login showed, so that the first message read in the script is
  // the dialog's own.
  Shown();
  auto* dialog = CreateForm<TfrmSetBMBH>(UIApplication().Owner());
  const TModalResult result = TFormDriver::RunModal(dialog, [&] {
    TFormDriver::ProcessMessages();
    EXPECT_FALSE(dialog->sbtn_Close->Visible());
    TContactSheet::SaveForm(QStringLiteral("shell"), dialog);
    // Saving with nothing typed is refused and must leave the dialog open for the second try.
    TFormDriver::Click(dialog->btnSave);
    EXPECT_EQ(Shown(), QStringList{Info(QStringLiteral("部门编号不能为空。"))});
    // TypeText sends keys to the focused control, so the focus has to be set first. Keys are used
    // here because the filter on typing is what is tested: of "a7" the "a" is dropped and the "7"
    // stays.
    dialog->edtBMBH->SetFocus();
    TFormDriver::TypeText(QStringLiteral("a7"));
    EXPECT_EQ(dialog->edtBMBH->GetText(), QStringLiteral("7")) << "only digits";
    TFormDriver::Click(dialog->btnSave);
    // The same guard as in Run, in case the second save is refused too.
    if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
  });
  FreeObject(dialog);
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(Shown().filter(QStringLiteral("ShowInfo")), QStringList{Info(QStringLiteral("部门设置成功。"))});
  // The one number typed is stored as both code and name, with the flag set to 1: "7|7|1". Joining
  // with || gives NULL when a part is NULL, so a column left unset fails the comparison as well.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT BMBH || '|' || BMMC || '|' || FBMSBSFQY FROM KJYWRXXBMFB WHERE KJYWRID = %1")
                       .arg(company->GetKJYWRID())),
            QStringLiteral("7|7|1"));
}

}  // namespace
