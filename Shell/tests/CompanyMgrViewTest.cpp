// The multi-company dialog against the real company manager: three valid
// companies (two filed for departments, one of them enabled), the first of
// them logged in, driven as a user would.

#include "Shell/RegisteVariants.h"
#include "Shell/f_FrmCompanyMgrView.h"
#include "Shell/f_Kel_AppEntry.h"
#include "Shell/f_Kel_HomePage.h"

#include "Business/Senior/Dunmere/tests/DunmereTestSupport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Host/Caddow/CaddowHost.h"
#include "Host/Services/RecordingUIService.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "CONTROLS/vxControls/KelEdit.h"

#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/TestDriver/Recorder.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <QTimer>

namespace {

// Shows the company dialog again and again against a seeded database and compares what the grid,
// labels and prompts display with what ends up in the tables. The dialog tests put their user
// actions in a script for Select, which starts the modal showing and runs the script from inside
// its message loop. One view object serves all showings of a test, so its state carries over from
// one showing to the next. Two recorder windows take the places of the sub-application and the
// frame and collect the message that announces a switch. The last test stands apart and checks a
// plain function from a table of cases.
const QString kFirst = QStringLiteral("91310000MA1FL01234");
const QString kSecond = QStringLiteral("91310000MA1FL05678");
const QString kThird = QStringLiteral("91330000MA2AB12399");

class CompanyMgrView : public DunmereOfficeTest {
 protected:
  // The order matters: the companies must be stored before Company(1) can find one to log in, and
  // both window handles must be registered before a test makes the dialog announce a switch.
  void SetUp() override {
    TFormDriver::EnsureApplication();
    DunmereOfficeTest::SetUp();
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Dunmere"))) << host.LastError();
    AddCompany(1, kFirst, QStringLiteral("企业一"), 1, 1, QStringLiteral("001"), QStringLiteral("财务部"));
    AddCompany(2, kSecond, QStringLiteral("企业二"), 1, 0, QString(), QString());
    AddCompany(3, kThird, QStringLiteral("企业三"), 0, 0, QString(), QString());
    GlobalVars()->SetCurrentKjywr(Company(1).get());
    // The invisible form owns and parents both recorders, so freeing it in TearDown frees them
    // too.
    windows = CreateForm<TForm>(nullptr);
    subApp = new TRecorder(windows);
    frame = new TRecorder(windows);
    for (TRecorder* window : {subApp, frame}) {
      window->SetParent(windows);
      // A range of just one message keeps other window traffic out of Messages, which lets a test
      // compare the whole list.
      window->From = window->To = WM_HOME_COMPANYSWITCHED;
      window->HandleNeeded();
    }
    GetSubAppInfo()->SetMainHandle(subApp->Handle());
    TCaddowFrame calls;
    calls.Frame = frame->Handle();
    CaddowRegisterFrame(&calls);
    view = CreateForm<TFrmCompanyMgrView>(nullptr);
    // This flag is global and outlives a test; a successful switch leaves it true, so it is set
    // back for each one.
    gCompanySwitching = false;
  }
  // Goes backwards through the set-up: the view goes first, then both handles are unregistered
  // while their windows still exist, then the windows are freed. The database of the base fixture
  // goes last, after the remaining messages have been handled.
  void TearDown() override {
    FreeObject(view);
    CaddowRegisterFrame(nullptr);
    GetSubAppInfo()->SetMainHandle(0);
    FreeObject(windows);
    UIApplication().DestroyComponents();
    TFormDriver::ProcessMessages();
    DunmereOfficeTest::TearDown();
  }
  // Writes one row to each of the two company tables. The code serves as both KJYWRBM and NSRSBH,
  // filed goes to FBMSBBABZ and enabled to FBMSBSFQY. With filed 1 and enabled 1 the grid says
  // 已启用, with 1 and 0 未启用, with filed 0 未备案. The texts are pasted into quoted SQL, so they must
  // hold no apostrophe.
  void AddCompany(int id, const QString& code, const QString& name, int filed, int enabled, const QString& bmbh,
                  const QString& bmmc) {
    Exec(QStringLiteral("INSERT INTO KJYWRXXB (KJYWRID, KJYWRBM, NSRSBH, YXBZ, KJYWRMC, FBMSBBABZ) "
                        "VALUES (%1, '%2', '%2', 1, '%3', %4);"
                        "INSERT INTO KJYWRXXBMFB (KJYWRID, KJYWRBM, YXBZ, FBMSBSFQY, BMBH, BMMC) "
                        "VALUES (%1, '%2', 1, %5, '%6', '%7');")
             .arg(id)
             .arg(code, name)
             .arg(filed)
             .arg(enabled)
             .arg(bmbh, bmmc));
  }
  // The id must belong to a valid company, because the index found for it is passed on unchecked.
  IntfPtr<IKjywrInfo> Company(int id) {
    IntfPtr<IKjywrInfos> valid;
    DKDJCompanyManager()->GetValidCompanies(valid);
    return valid->GetKjywrInfo(valid->IndexOfKJYWRID(id));
  }
  // Reading also empties the record, so each call returns just what was shown since the previous
  // one.
  QStringList Shown() {
    const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
    QStringList shown = ui->Shown();
    ui->ClearShown();
    return shown;
  }
  // Must be called before the click that raises the question, since the prompt takes its answer
  // while that click is still being handled.
  void Answer(const QString& answer) { GetUIService().As<IUIRecorder>()->QueueAnswer(answer); }
  TVirtualStringTree* Grid() { return view->VSTMain; }
  // Finds the row through the company behind the node, not through the cell text. A company that
  // the filter has removed gives null.
  TVirtualNode* RowOf(const QString& code) {
    for (TVirtualNode* node = Grid()->GetFirst(); node; node = Grid()->GetNext(node))
      if (view->NodeCompany(node) && view->NodeCompany(node)->GetNSRSBH() == code) return node;
    return nullptr;
  }
  // Collects column 2 from top to bottom, so a comparison checks the order of the rows as well as
  // the filter.
  QStringList ListedCodes() {
    QStringList codes;
    for (TVirtualNode* node = Grid()->GetFirst(); node; node = Grid()->GetNext(node)) codes << Grid()->Text(node, 2);
    return codes;
  }
  // Focuses the row; the mouse over its enter picture and a click there.
  void ClickEnter(TVirtualNode* node) {
    Grid()->ClearSelection();
    Grid()->SetFocusedNode(node);
    // The target is the centre of the picture, not of the cell: a picture starting at 700 and 16
    // wide is hit at 708.
    const TRect picture = TFrmCompanyMgrView::EnterPictureRect(Grid()->GetDisplayRect(node, 8, false));
    const TPoint at(picture.Left + picture.Width() / 2, picture.Top + picture.Height() / 2);
    TFormDriver::MouseMove(Grid(), at);
    TFormDriver::ClickAt(Grid(), at);
  }
  // The key press names no target, so the grid must hold the keyboard focus as well as the focused
  // row.
  void PressEnterOn(TVirtualNode* node) {
    Grid()->SetFocusedNode(node);
    Grid()->SetFocus();
    TFormDriver::KeyDown(VK_RETURN);
  }
  // One showing through the selector, driven by the script once the dialog is up: the chosen company.
  IntfPtr<IKjywrInfo> Select(const std::function<void()>& script) {
    // The call to view->Select below blocks until the dialog closes, so the script is queued first
    // and runs from the dialog's own message loop.
    QTimer::singleShot(0, [this, script] {
      // The timer may fire before the dialog is on screen, where clicks and cell rectangles would
      // mean nothing yet.
      TFormDriver::WaitFor([this] { return view->Visible(); });
      TFormDriver::ProcessMessages();
      script();
      // A script that chose nothing leaves the dialog open; cancelling it here lets Select return.
      // A result set by the script is kept.
      if (view->ModalResult() == mrNone) view->SetModalResult(mrCancel);
    });
    IntfPtr<IKjywrInfo> chosen;
    view->Select(nullptr, chosen);
    return chosen;
  }
  // Opens the remark editor on the row with a click and types the text.
  void EditRemark(TVirtualNode* node, const QString& text) {
    Grid()->ClearSelection();
    Grid()->SetFocusedNode(node);
    const TRect cell = Grid()->GetDisplayRect(node, 7, false);
    const TPoint at(cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2);
    TFormDriver::MouseMove(Grid(), at);
    TFormDriver::ClickAt(Grid(), at);
    // A failed assertion leaves just this helper, and the calling script goes on.
    ASSERT_TRUE(Grid()->IsEditing());
    TKelEdit* edit = nullptr;
    // The editor is a child control of the grid while a cell is being edited, so it is looked up
    // by type after the click.
    for (int i = 0; i < Grid()->ControlCount() && !edit; ++i) edit = dynamic_cast<TKelEdit*>(Grid()->Controls(i));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->MaxLength(), 100);
    edit->SetText(text);
    // Ending the edit hands the typed text over; the callers check the cell and the stored row
    // after this.
    Grid()->EndEditNode();
  }

  TControl* Button(const char* name) { return TFormDriver::Find<TControl>(view, QString::fromLatin1(name)); }

  TForm* windows = nullptr;
  TRecorder* subApp = nullptr;
  TRecorder* frame = nullptr;
  TFrmCompanyMgrView* view = nullptr;
};

}  // namespace

TEST_F(CompanyMgrView, TheFiltersNarrowTheListAndTheDepartmentColumnsWidenTheDialog) {
  Select([&] {
    EXPECT_EQ(ListedCodes(), QStringList({kFirst, kSecond, kThird}));
    EXPECT_TRUE(Grid()->Header()->Columns()->Items(4)->Visible());
    EXPECT_TRUE(Grid()->Header()->Columns()->Items(5)->Visible());
    EXPECT_FALSE(Grid()->Header()->Columns()->Items(6)->Visible());
    // Columns 4 and 5 together widen the dialog by 250; column 6 stays hidden and adds nothing.
    EXPECT_EQ(view->Width(), view->DesignedWidth() + 250);
    EXPECT_EQ(Grid()->Text(RowOf(kFirst), 4), QStringLiteral("财务部[001]"));
    EXPECT_EQ(Grid()->Text(RowOf(kFirst), 5), QStringLiteral("已启用"));
    EXPECT_EQ(Grid()->Text(RowOf(kSecond), 5), QStringLiteral("未启用"));
    EXPECT_EQ(Grid()->Text(RowOf(kThird), 5), QStringLiteral("未备案"));
    EXPECT_EQ(view->lbl_QYZS->Caption(), QStringLiteral("3"));
    EXPECT_FALSE(view->lbl_YSB->Visible());
    // The first row is selected and ticked; deleting waits for a later showing.
    EXPECT_TRUE(Grid()->Checked(Grid()->GetFirst()));
    EXPECT_FALSE(Button("btnDelete")->Visible());
    TFormDriver::SavePng(view, QStringLiteral("Shell-CompanyMgrView.png"));

    // The text may stand anywhere in the code: 12 occurs in the first company's ending 01234 and
    // in the third's 12399, but not in the second's 05678.
    view->edtNSRSBH->SetText(QStringLiteral("12"));
    TFormDriver::Click(Button("btnSearch"));
    EXPECT_EQ(ListedCodes(), QStringList({kFirst, kThird}));
    EXPECT_TRUE(Button("btnDelete")->Visible());
    // The code filter is still in its box, so the name search starts from the first and third
    // companies and leaves the third.
    view->edtNSRMC->SetText(QStringLiteral("三"));
    TFormDriver::Click(Button("btnSearch"));
    EXPECT_EQ(ListedCodes(), QStringList({kThird}));
    // The department columns follow the valid companies, not the filtered ones.
    EXPECT_EQ(view->Width(), view->DesignedWidth() + 250);
  });
}

TEST_F(CompanyMgrView, WithoutAnEnabledDepartmentTheColumnsStayHiddenAndOneCompanyHasNoDelete) {
  // Company 1 stays valid and filed but is no longer enabled; companies 2 and 3 become invalid in
  // both tables.
  Exec(
      QStringLiteral("UPDATE KJYWRXXBMFB SET FBMSBSFQY = 0; UPDATE KJYWRXXB SET YXBZ = 0 WHERE KJYWRID <> 1;"
                     "UPDATE KJYWRXXBMFB SET YXBZ = 0 WHERE KJYWRID <> 1"));
  IntfPtr<IKjywrInfos> all;
  DKDJCompanyManager()->GetAllCompanies(all);
  // The companies were already loaded when one was logged in, and the tables have been changed by
  // plain SQL since. The list is emptied so that the showings below see the changed rows.
  all->Clear();
  // The delete button is hidden at the start of a first showing anyway, so a second showing is
  // needed to prove that the single company is the reason.
  for (int showing = 0; showing < 2; ++showing)
    Select([&] {
      EXPECT_EQ(ListedCodes(), QStringList({kFirst}));
      EXPECT_FALSE(Grid()->Header()->Columns()->Items(4)->Visible());
      EXPECT_EQ(view->Width(), view->DesignedWidth());
      // With several companies this click brings the delete button up, as the filter test shows;
      // with one it must stay hidden.
      TFormDriver::Click(Button("btnSearch"));
      EXPECT_FALSE(Button("btnDelete")->Visible());
    });
}

TEST_F(CompanyMgrView, ChoosingTheLoggedInCompanyAnswersNoneUnlessItIsNotSetUpLocally) {
  // Entering the company already logged in is no switch: the result is null and neither the choice
  // nor a message goes out.
  EXPECT_FALSE(Select([&] { ClickEnter(RowOf(kFirst)); }));
  EXPECT_TRUE(subApp->Messages.isEmpty());
  // The mark is set on the logged-in company itself. With it the same click does return the
  // company, so its set-up can go on.
  GlobalVars()->GetCurrentKjywr()->SetValue(QStringLiteral("BZ"), QStringLiteral("unlocalinit"));
  const IntfPtr<IKjywrInfo> chosen = Select([&] { ClickEnter(RowOf(kFirst)); });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->GetNSRSBH(), kFirst);
}

TEST_F(CompanyMgrView, AnotherCompanyChosenByMouseOrEnterIsSwitchedToAndTheWindowsAreTold) {
  using TChoice = std::function<void(TVirtualNode*)>;
  const struct {
    const char* how;
    TChoice choose;
  } cases[] = {
      {"mouse", [this](TVirtualNode* node) { ClickEnter(node); }},
      {"enter", [this](TVirtualNode* node) { PressEnterOn(node); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // Both cases run in one fixture, so the flag and both message lists are reset; otherwise the
    // second case could pass on the first one's results.
    gCompanySwitching = false;
    subApp->Messages.clear();
    frame->Messages.clear();
    // The dialog returns the choice but does not log it in: the first company stays current, which
    // is why the second case can choose the second company again.
    const IntfPtr<IKjywrInfo> chosen = Select([&] { c.choose(RowOf(kSecond)); });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->GetNSRSBH(), kSecond);
    // The announcement may still be waiting in the queue, so messages are handled before the
    // recorders are read.
    TFormDriver::ProcessMessages();
    EXPECT_EQ(subApp->Messages, QList<UINT>({WM_HOME_COMPANYSWITCHED}));
    EXPECT_EQ(frame->Messages, QList<UINT>({WM_HOME_COMPANYSWITCHED}));
    EXPECT_TRUE(gCompanySwitching);
  }
  // A click elsewhere in the row chooses nothing.
  EXPECT_FALSE(
      Select([&] { TFormDriver::ClickAt(Grid(), Grid()->GetDisplayRect(RowOf(kSecond), 3, false).TopLeft()); }));
}

TEST_F(CompanyMgrView, DeletingKeepsTheLoggedInCompanyAndMarksTheOperatorChanged) {
  Select([&] {
    // In a first showing the delete button appears after a search.
    TFormDriver::Click(Button("btnSearch"));
    // All three ticks are set explicitly, because the dialog opens with its first row already
    // ticked.
    Grid()->SetCheckState(RowOf(kFirst), csCheckedNormal);
    Grid()->SetCheckState(RowOf(kSecond), csCheckedNormal);
    Grid()->SetCheckState(RowOf(kThird), csUncheckedNormal);
    Answer(QStringLiteral("1"));
    TFormDriver::Click(Button("btnDelete"));
    // Of the two ticked rows just the second goes: the first is refused as the logged-in company,
    // and the third was not ticked.
    EXPECT_EQ(ListedCodes(), QStringList({kFirst, kThird}));
  });
  const QStringList shown = Shown();
  EXPECT_EQ(shown.filter(QStringLiteral("不能删除当前登录的企业。")).size(), 1) << shown.join(u'\n');
  // Deleting clears the valid flag and keeps the row.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT YXBZ FROM KJYWRXXB WHERE KJYWRID = 2")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT YXBZ FROM KJYWRXXB WHERE KJYWRID = 1")), QStringLiteral("1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT GXBZ FROM CZYXXB")), QStringLiteral("1"));

  // Nothing ticked: the user is asked to choose.
  Select([&] {
    // The row ticked on opening has to be cleared too, or there would be something to delete.
    for (TVirtualNode* node = Grid()->GetFirst(); node; node = Grid()->GetNext(node))
      Grid()->SetCheckState(node, csUncheckedNormal);
    TFormDriver::Click(Button("btnDelete"));
  });
  EXPECT_EQ(Shown().filter(QStringLiteral("请选择需要删除的企业。")).size(), 1);
}

TEST_F(CompanyMgrView, TheRemarkIsSavedAsTypedAndAnUnchangedOneIsNotSaved) {
  Select([&] {
    // The text looks like a second field assignment. It must be stored whole as the remark, and
    // the company's KJYWRBM must keep its value, which the two queries below check.
    EditRemark(RowOf(kSecond), QStringLiteral("x;KJYWRBM=Y"));
    EXPECT_EQ(Grid()->Text(RowOf(kSecond), 7), QStringLiteral("x;KJYWRBM=Y"));
  });
  EXPECT_EQ(Scalar(QStringLiteral("SELECT BZ FROM KJYWRXXBMFB WHERE KJYWRID = 2")), QStringLiteral("x;KJYWRBM=Y"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT KJYWRBM FROM KJYWRXXB WHERE KJYWRID = 2")), kSecond);

  // The same text again: the stored row, changed behind the dialog's back, stays as it is.
  Exec(QStringLiteral("UPDATE KJYWRXXBMFB SET BZ = 'elsewhere' WHERE KJYWRID = 2"));
  // The dialog compares with the remark it holds, not with the table. A needless save would
  // overwrite the marker text written just above.
  Select([&] { EditRemark(RowOf(kSecond), QStringLiteral("x;KJYWRBM=Y")); });
  EXPECT_EQ(Scalar(QStringLiteral("SELECT BZ FROM KJYWRXXBMFB WHERE KJYWRID = 2")), QStringLiteral("elsewhere"));
}

TEST_F(CompanyMgrView, AtTheCompanyLimitNoDialogOpens) {
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("CompanyLimitOn"), QStringLiteral("1"));
  // Three companies are valid and the limit is two, so the add button answers with a message that
  // names the limit.
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("MaxCompanyCount"), QStringLiteral("2"));
  Select([&] { TFormDriver::Click(Button("btnAdd")); });
  // Comparing the whole list also proves that nothing else was shown.
  EXPECT_EQ(Shown(), QStringList({QStringLiteral("ShowInfo||为保证系统正常运行，最多可添加2户企业")}));
}

// The password setting wins even for region 3100. Otherwise the region must match in its two-digit
// or four-digit form: 31 and 3100 give rvSH, 33 and 3300 give rvZJ. A longer code such as 310000
// is not matched by its beginning and gives rvSTD, as does an empty one.
TEST(RegisteVariantOf, TheDeclarePasswordSettingComesFirstThenTheRegion) {
  const struct {
    bool password;
    const char* region;
    TRegisteVariant variant;
  } cases[] = {
      {true, "3100", rvSBMM}, {false, "31", rvSH},      {false, "3100", rvSH}, {false, "33", rvZJ},
      {false, "3300", rvZJ},  {false, "310000", rvSTD}, {false, "", rvSTD},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.region);
    EXPECT_EQ(RegisteVariantOf(c.password, QString::fromLatin1(c.region)), c.variant);
  }
}
