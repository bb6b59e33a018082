// The company manager's choices on the way to a login: the company picker
// among the companies of one number, and the department selector.

#include "Shell/SelectBM.h"
#include "Shell/SelectQYXX.h"

#include "DunmereDialogFixture.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"

#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

namespace {

// Both tests hand WhenShown their user actions before making the call that opens the dialog, since
// that call returns only when the dialog is finished. The result comes back through chosen.
class CompanyChoice : public DunmereDialogTest {};

TEST_F(CompanyChoice, ThePickerConfirmsTheCheckedCompany) {
  const IntfPtr<IKjywrInfos> companies = GlobalVars()->GetKjywrInfos();
  const char* names[] = {"甲公司", "乙公司"};
  // The two companies share authority and date and differ only in name, so the name alone proves
  // which row was picked.
  for (const char* name : names) {
    const IntfPtr<IKjywrInfo> company = GlobalVars()->NewKjywrInfo();
    company->SetValue(QStringLiteral("KJYWRMC"), QString::fromUtf8(name));
    company->SetValue(QStringLiteral("ZGSWJGMC"), QStringLiteral("国家税务总局北京市海淀区税务局"));
    company->SetValue(QStringLiteral("DJRQ"), QStringLiteral("20190315"));
    companies->Add(company.get());
  }
  auto* picker = CreateForm<TfrmSelectQYXX>(UIApplication().Owner());
  const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
  IntfPtr<IKjywrInfo> chosen;
  WhenShown(picker, [&] {
    TVirtualStringTree* grid = picker->vstQYXX;
    // The second row is used so that a picker that simply returned the first company would fail.
    TVirtualNode* second = grid->GetNext(grid->GetFirst());
    // The cell drops the leading 国家税务总局, while the balloon and the confirmation give the full
    // name. The date stored as 20190315 is shown as 2019-03-15.
    EXPECT_EQ(picker->CellText(second, 3), QStringLiteral("北京市海淀区税务局"));
    EXPECT_EQ(picker->CellText(second, 2), QStringLiteral("2019-03-15"));
    // The balloon shows the authority in full.
    const TRect cell = grid->GetDisplayRect(second, 3, false);
    // Ten pixels in from the cell's corner, so that the pointer lands inside column 3 of that row.
    TFormDriver::MouseMove(grid, TPoint(cell.Left + 10, cell.Top + 10));
    EXPECT_EQ(picker->BalloonShown(), QStringLiteral("国家税务总局北京市海淀区税务局"));
    TFormDriver::Click(picker->btnSave);
    // Saving with no row checked only shows the hint. The dialog must stay open, as the steps
    // below go on using it.
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||请选择一家企业！")});
    grid->SetCheckState(second, csCheckedNormal);
    TContactSheet::SaveForm(QStringLiteral("shell"), picker);
    // Answered "no", the dialog stays with the row checked.
    ui->QueueAnswer(QStringLiteral("0"));
    // The answer has to be queued before the click, because the question is asked while the click
    // is being handled.
    TFormDriver::Click(picker->btnSave);
    EXPECT_EQ(Shown(),
              QStringList{QStringLiteral(
                  "Confirm||您选择的单位为【乙公司】，主管税务机关为【国家税务总局北京市海淀区税务局】，是否继续？")});
    // mrNone means that no result was set, which keeps the modal dialog running after the "no".
    EXPECT_EQ(picker->ModalResult(), mrNone);
    EXPECT_TRUE(grid->Checked(second));
    ui->QueueAnswer(QStringLiteral("1"));
    TFormDriver::Click(picker->btnSave);
    // Takes the second confirmation out of the record; its text was already checked above.
    Shown();
  });
  picker->Pick(companies.get(), chosen);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->GetValue(QStringLiteral("KJYWRMC")), QStringLiteral("乙公司"));
  // Pick leaves the form hidden but alive, so it can still be queried here and is freed
  // afterwards.
  EXPECT_FALSE(picker->Visible());
  FreeObject(picker);
}

TEST_F(CompanyChoice, AClickOnADepartmentEntersIt) {
  // Departments travel in the same list type as companies, but carry BMBH and BMMC instead of the
  // company fields.
  const IntfPtr<IKjywrInfos> departments = GlobalVars()->GetKjywrInfos();
  for (const char* bmbh : {"1", "2"}) {
    const IntfPtr<IKjywrInfo> department = GlobalVars()->NewKjywrInfo();
    department->SetValue(QStringLiteral("BMBH"), QLatin1String(bmbh));
    department->SetValue(QStringLiteral("BMMC"), QStringLiteral("部门") + QLatin1String(bmbh));
    departments->Add(department.get());
  }
  auto* selector = CreateForm<Tfrm_SelectBM>(UIApplication().Owner());
  IntfPtr<IKjywrInfo> chosen;
  WhenShown(selector, [&] {
    TFormDriver::ProcessMessages();
    TVirtualNode* second = selector->VSTMain->GetNext(selector->VSTMain->GetFirst());
    EXPECT_EQ(selector->CellText(second, 0), QStringLiteral("2"));
    EXPECT_EQ(selector->CellText(second, 3), QStringLiteral("进入"));
    TContactSheet::SaveForm(QStringLiteral("shell"), selector);
    const TRect cell = selector->VSTMain->GetDisplayRect(second, 3, false);
    // A single click on the 进入 cell is the whole choice: unlike the picker, no box is checked, no
    // button pressed and no question answered before Select returns.
    TFormDriver::ClickAt(selector->VSTMain, TPoint(cell.Left + 10, cell.Top + 10));
  });
  selector->Select(departments.get(), chosen);
  ASSERT_TRUE(chosen);
  // Number 2 belongs to the clicked second row, so the click was matched to its own node and not
  // to the first one.
  EXPECT_EQ(chosen->GetValue(QStringLiteral("BMBH")), QStringLiteral("2"));
  FreeObject(selector);
}

}  // namespace
