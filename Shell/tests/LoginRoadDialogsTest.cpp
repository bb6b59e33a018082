// The dialogs the company manager shows on the way to a login: the
// operator's details, the department of a company and the welcome, against
// the real Dunmere.

#include "Shell/AddCompanyBMXX.h"
#include "Shell/CZYDataCollect.h"
#include "Shell/DkdjWelcome.h"

#include "DunmereDialogFixture.h"

#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"

#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

namespace {

// Exercises three dialogs on the way to a login: the operator's details, a department's number and
// name, and the welcome. The input dialogs are driven from scripts that run inside their modal
// loops, where typed text and clicks produce the messages checked. The refusals follow the order
// of the checks, so a script corrects one entry at a time until the next check is reached. What
// was saved is then read from the database.
class LoginRoadDialogs : public DunmereDialogTest {};

TEST_F(LoginRoadDialogs, AKnownOperatorIsNotAsked) {
  auto* dialog = CreateForm<Tfrm_CZYDataCollect>(UIApplication().Owner());
  CZYManager()->SetXM(QStringLiteral("张三"));
  // With a name already stored Collect answers false and leaves the form hidden.
  EXPECT_FALSE(dialog->Collect());
  EXPECT_FALSE(dialog->Visible());
  EXPECT_EQ(dialog->CheckInput(), 0);
  FreeObject(dialog);
}

TEST_F(LoginRoadDialogs, TheMobileTakesDigitsOnlyAndTheNameIsRequired) {
  // The name is emptied before the dialog is created, so the missing name is what the first save
  // complains about.
  CZYManager()->SetXM(QString());
  auto* dialog = CreateForm<Tfrm_CZYDataCollect>(UIApplication().Owner());
  EXPECT_GT(dialog->cbb_GW->Items()->Count(), 0) << "the posts of the operator manager";
  // Set inside the script and checked afterwards, so the test cannot pass without the script
  // having run.
  bool shown = false;
  TFormDriver::RunModal(dialog, [&] {
    TFormDriver::ProcessMessages();
    shown = true;
    TContactSheet::SaveForm(QStringLiteral("shell"), dialog);
    dialog->edt_SJ->SetFocus();
    // Letters are dropped as they are typed: "13a8b0" leaves "1380".
    TFormDriver::TypeText(QStringLiteral("13a8b0"));
    EXPECT_EQ(dialog->edt_SJ->GetText(), QStringLiteral("1380"));
    dialog->edt_GDDH->SetFocus();
    // The fixed line also accepts a hyphen, so of "010-8x" just the x is lost.
    TFormDriver::TypeText(QStringLiteral("010-8x"));
    EXPECT_EQ(dialog->edt_GDDH->GetText(), QStringLiteral("010-8"));
    TFormDriver::Click(dialog->btnSave1);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||请输入姓名。")});
    dialog->edt_XM->SetText(QStringLiteral("李四"));
    // The name now passes and the check moves on to the mobile, which still holds the 4 digits
    // typed above instead of 11.
    TFormDriver::Click(dialog->btnSave1);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||请填写办税人员正确的11位手机号码（只能填写数字）。")});
    // A refused save leaves the dialog open, so the script has to cancel it.
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    dialog->SetModalResult(mrCancel);
  });
  EXPECT_TRUE(shown);
  FreeObject(dialog);
}

TEST_F(LoginRoadDialogs, TheBranchSetterRefusesANumberOfAnotherDepartment) {
  // Two departments of one company that filed for declaring by department.
  Exec(
      QStringLiteral("INSERT INTO KJYWRXXB (KJYWRID, KJYWRBM, YXBZ, KJYWRMC, FBMSBBABZ) "
                     "VALUES (1, '110108000000002', 1, '部门公司', 1)"));
  // Department 1 has the number and name "1", department 2 has neither. One argument fills both
  // columns, since both use the same placeholder.
  for (const auto& [id, bmbh] : {std::pair{1, "1"}, std::pair{2, ""}})
    Exec(QStringLiteral("INSERT INTO KJYWRXXBMFB (KJYWRID, KJYWRBM, YXBZ, FBMSBSFQY, BMBH, BMMC) "
                        "VALUES (%1, '110108000000002', 1, 1, '%2', '%2')")
             .arg(id)
             .arg(QLatin1String(bmbh)));
  IntfPtr<IKjywrInfos> valid;
  DKDJCompanyManager()->GetValidCompanies(valid);
  ASSERT_TRUE(valid);
  const IntfPtr<IKjywrInfo> second = valid->GetKjywrInfo(valid->IndexOfKJYWRID(2));
  ASSERT_TRUE(second);
  auto* setter = CreateForm<TFrmAddCompanyBMXX>(UIApplication().Owner());
  // The script is set up beforehand, as BranchSet below shows the dialog and returns after it
  // closes.
  WhenShown(setter, [&] {
    TFormDriver::ProcessMessages();
    EXPECT_TRUE(setter->edtBMBH->ShowsPlaceholder());
    EXPECT_TRUE(setter->edtBMMC->ShowsPlaceholder());
    EXPECT_EQ(setter->edtBMBH->Font()->Color(), 13553358) << "light grey";
    EXPECT_EQ(setter->edtBMMC->Font()->Color(), 13553358);
    TContactSheet::SaveForm(QStringLiteral("shell"), setter);
    // Number 1 belongs to the other department of this company, so the save is refused although
    // the entry is well formed.
    setter->edtBMBH->SetTypedText(QStringLiteral("1"));
    setter->edtBMMC->SetTypedText(QStringLiteral("一部"));
    TFormDriver::Click(setter->btnSave);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||当前部门编号已被本企业使用，请输入其他部门编号。")});
    setter->edtBMBH->SetTypedText(QStringLiteral("1a"));
    TFormDriver::Click(setter->btnSave);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||部门编号只能为三位以内的数字")});
    // The number is now free and numeric, so the check reaches the name. "二部-1" is short enough;
    // the hyphen is what is refused.
    setter->edtBMBH->SetTypedText(QStringLiteral("2"));
    setter->edtBMMC->SetTypedText(QStringLiteral("二部-1"));
    TFormDriver::Click(setter->btnSave);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||部门名称只能为10位以内的汉字、数字或字母")});
    setter->edtBMMC->SetTypedText(QStringLiteral("二部"));
    TFormDriver::Click(setter->btnSave);
    // Other kinds of messages are filtered out, so the comparison covers the ShowInfo entries
    // alone.
    EXPECT_EQ(Shown().filter(QStringLiteral("ShowInfo")), QStringList{QStringLiteral("ShowInfo||部门设置成功。")});
  });
  EXPECT_TRUE(setter->BranchSet(second.get()));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT BMBH || '|' || BMMC || '|' || FBMSBSFQY FROM KJYWRXXBMFB WHERE KJYWRID = 2")),
            QStringLiteral("2|二部|1"));
  FreeObject(setter);
}

TEST_F(LoginRoadDialogs, TheWelcomeClosesItselfAfterItsTicks) {
  auto* welcome = CreateForm<TfrmDkdjWelcome>(UIApplication().Owner());
  // No script closes this dialog. ShowModal returns because the form sets mrOk itself, after 180
  // ticks, with the label then at 18 percent.
  EXPECT_EQ(welcome->ShowModal(), mrOk);
  EXPECT_EQ(welcome->Ticks(), 180);
  EXPECT_EQ(welcome->lblPosition->Caption(), QStringLiteral("已加载 18 %"));
  FreeObject(welcome);
}

}  // namespace
