// The equity-transfer schedule editor opened from the schedule list through
// the host: the default rows of an empty schedule, the declaration type, the
// operation words, the cell editors and what they store, the checks before a
// save, a corrected letter case saved, stepping through the month, and the
// declared month that only shows.

#include "EquityFixture.h"

#include "Business/NonResident/Schedules/f_Kel_FJM_GQZRFBIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Frame/LibraryViewCenter.h"
#include "Platform/UI/CheckBox.h"
#include "Platform/UI/ComboBox.h"
#include "Platform/UI/Edit.h"

#include <QFileInfo>

namespace {

const QString kAgentNumber = QStringLiteral("91310000MA1FL1234X");
const QString kAgentName = QStringLiteral("申城贸易有限公司");

class EquityEditorTest : public EquityTest {
 protected:
  // The list from the centre, its error dialog closed.
  TCustomForm* List() {
    TCustomForm* list = OpenList([](TCustomForm* dialog) { TFormDriver::Click(In<TControl>(dialog, "btnClose")); });
    if (list) listGrid = MainTree(In<TWinControl>(list, "pnlClient"));
    return list;
  }
  TComponent* Editor() { return UIApplication().Owner()->FindComponent(QStringLiteral("frm_GQZRFBEditor")); }
  // "操作" on the list's row; the editor once its grids are filled.
  TCustomForm* OpenEditor(int row) {
    TVirtualNode* node = listGrid->RootNode(row);
    const TRect operation = listGrid->GetDisplayRect(node, 6, false);
    TFormDriver::ClickAt(listGrid, {operation.Left + 20, (operation.Top + operation.Bottom) / 2});
    TFormDriver::WaitFor([&] { return Editor() && Terms() && Terms()->RootNodeCount() > 0; });
    TFormDriver::ProcessMessages();
    TFormDriver::WaitFor([] { return false; }, 600);  // clicks apart, never a double click
    return dynamic_cast<TCustomForm*>(Editor());
  }
  TVirtualStringTree* Terms() { return MainTree(In<TWinControl>(Editor(), "pnlTransferorGrid")); }
  TVirtualStringTree* Transferees() { return MainTree(In<TWinControl>(Editor(), "pnlTransfereeList")); }
  TCustomEdit* Box(const char* name) { return In<TCustomEdit>(Editor(), name); }
  TControl* Control(const char* name) { return In<TControl>(Editor(), name); }

  // Clicks a data cell; the editor control when one opened.
  TWinControl* EditCell(TVirtualStringTree* tree, int row, int column) {
    TFormDriver::Grab(tree);
    TFormDriver::ClickAt(tree, CellCentre(tree, tree->RootNode(row), column));
    TFormDriver::ProcessMessages();
    TFormDriver::WaitFor([] { return false; }, 600);
    if (!tree->IsEditing()) return nullptr;
    for (int i = 0; i < tree->ControlCount(); ++i)
      if (auto* c = dynamic_cast<TWinControl*>(tree->Controls(i)); c && c->Visible()) return c;
    return nullptr;
  }
  // Types into a cell and ends the edit; false when the editor stays.
  bool SetCell(TVirtualStringTree* tree, int row, int column, const QString& text) {
    TWinControl* editor = EditCell(tree, row, column);
    if (!editor) return false;
    editor->SetText(text);
    return tree->EndEditNode();
  }
  // Clicks a word of the operation cell: the left one ("新增") or the right one ("删除").
  void ClickWord(TVirtualStringTree* tree, int row, bool add) {
    const int column = tree->Header()->Columns()->Count() - 1;
    TFormDriver::Grab(tree);
    const TRect cell = tree->GetDisplayRect(tree->RootNode(row), column, false);
    const int width = cell.Right - cell.Left;
    TFormDriver::ClickAt(tree, {cell.Left + (add ? width / 4 : width * 3 / 4), (cell.Top + cell.Bottom) / 2});
    TFormDriver::ProcessMessages();
    TFormDriver::WaitFor([] { return false; }, 600);
  }
  // Types a date into the date box's edit, as a user does.
  void TypeDate(const QString& text) {
    auto* box = In<TWinControl>(Editor(), "dt_GQZRSJ");
    for (int i = 0; box && i < box->ControlCount(); ++i)
      if (auto* edit = dynamic_cast<TCustomEdit*>(box->Controls(i))) {
        edit->SetText(text);
        edit->SetModified(true);
      }
  }
  void Back() {
    TFormDriver::Click(Control("btnBack"));
    TFormDriver::ProcessMessages();
  }
  QStringList Rows(TVirtualStringTree* tree, int first, int last) {
    QStringList rows;
    for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node)) {
      QStringList texts;
      for (int c = first; c <= last; ++c) texts << tree->Text(node, c);
      rows << texts.join(QLatin1Char('|'));
    }
    return rows;
  }
  IntfPtr<IFJM_GQZR_Item> Stored(const QString& id) {
    const IntfPtr<IFJM_GQZRFB_Manager> manager = FJM_GQZRFB_Manager();
    EXPECT_TRUE(manager->Init(QString(), nullptr));
    IntfPtr<IFJM_GQZR_Items> items;
    manager->GetItems(items);
    IntfPtr<IFJM_GQZR_Item> item;
    items->FindByGQZRWYID(id, item);
    return item;
  }

  TVirtualStringTree* listGrid = nullptr;
};

}  // namespace

TEST_F(EquityEditorTest, AnEmptyScheduleGetsDefaultRowsTheDeclarationTypeAndCellEditors) {
  ASSERT_TRUE(List());
  Shown();
  ASSERT_TRUE(OpenEditor(2)) << "C's schedule";
  EXPECT_EQ(Box("edt_XM")->GetText(), QStringLiteral("王芳"));
  EXPECT_EQ(Rows(Terms(), 0, 9), QStringList{"1||0.00|0.00|0.00|0.00|0.00|否||"});
  EXPECT_EQ(Rows(Transferees(), 0, 6),
            QStringList{QStringLiteral("1||组织|%1|%2|直系亲属|").arg(kAgentNumber, kAgentName)});
  TFormDriver::SavePng(frame, QStringLiteral("nonresident-equity-editor.png"));
  // Opening and closing without typing asks nothing; the list hears of it.
  Back();
  EXPECT_FALSE(Editor());
  EXPECT_TRUE(Shown().filter(QStringLiteral("Confirm")).isEmpty());

  ASSERT_TRUE(OpenEditor(2));
  auto* invested = In<TRadioButton>(Editor(), "rbBTZQYSB_GQZRGRSDSSBLX");
  auto* agentDeclares = In<TRadioButton>(Editor(), "rbKJYWRSB_GQZRGRSDSSBLX");
  ASSERT_TRUE(invested && agentDeclares);
  EXPECT_TRUE(agentDeclares->Checked());
  Box("edt_SSZB")->SetText(QStringLiteral("5.00"));
  TFormDriver::Click(invested);
  EXPECT_EQ(Box("edt_BTZQYKJYWRBM")->GetText(), kAgentNumber);
  EXPECT_EQ(Box("edt_BTZQYMC")->GetText(), kAgentName);
  EXPECT_TRUE(Box("edt_BTZQYKJYWRBM")->ReadOnly());
  EXPECT_TRUE(Box("edt_BTZQYMC")->ReadOnly());
  for (const char* amount : {"edt_BTZQYZCZB", "edt_ZRSQYZMJZCJE", "edt_SSZB", "edt_ZBGJ", "edt_YYGJ", "edt_WFPLR",
                             "edt_QTZCJE", "edt_YYGDZCDQYZRSJZCGYJZ"})
    EXPECT_EQ(Box(amount)->GetText(), QStringLiteral("0.00")) << amount;
  EXPECT_EQ(Control("dt_GQZRSJ")->GetText(), QString());

  // The transferee is a person now; the agent declaring turns it back into the agent.
  TFormDriver::Click(Control("Label1"));
  EXPECT_TRUE(SetCell(Transferees(), 0, 2, QStringLiteral("自然人")));
  EXPECT_EQ(Rows(Transferees(), 2, 4), QStringList{"自然人||"});
  TFormDriver::Click(agentDeclares);
  EXPECT_EQ(Box("edt_BTZQYKJYWRBM")->GetText(), QString());
  EXPECT_EQ(Box("edt_BTZQYMC")->GetText(), QString());
  EXPECT_FALSE(Box("edt_BTZQYKJYWRBM")->ReadOnly());
  EXPECT_EQ(Rows(Transferees(), 2, 4), QStringList{QStringLiteral("组织|%1|%2").arg(kAgentNumber, kAgentName)});
  // While the agent declares, the transferee's type, number and name open no editor.
  for (int column : {2, 3, 4}) EXPECT_FALSE(EditCell(Transferees(), 0, column)) << column;

  // A company code typed anew empties the name.
  Box("edt_BTZQYMC")->SetText(QStringLiteral("旧名称"));
  Box("edt_BTZQYKJYWRBM")->SetText(QStringLiteral("9"));
  EXPECT_EQ(Box("edt_BTZQYMC")->GetText(), QString());

  // Deleting the only transferee after the question leaves one blank row.
  Answer(QStringLiteral("1"));
  ClickWord(Transferees(), 0, false);
  EXPECT_TRUE(Shown().contains(QStringLiteral("Confirm||是否删除当前数据？")));
  EXPECT_EQ(Rows(Transferees(), 0, 4), QStringList{"1||组织||"});

  // Amounts: a decimal rounded to the fen, halves away from zero; no number is refused.
  TFormDriver::Click(Control("Label7"));
  EXPECT_TRUE(SetCell(Terms(), 0, 2, QStringLiteral("1.005")));
  EXPECT_TRUE(SetCell(Terms(), 0, 3, QStringLiteral("2.344")));
  EXPECT_EQ(Rows(Terms(), 2, 3), QStringList{"1.01|2.34"});
  TWinControl* amount = EditCell(Terms(), 0, 4);
  ASSERT_TRUE(amount);
  amount->SetText(QStringLiteral("abc"));
  EXPECT_FALSE(Terms()->EndEditNode());
  EXPECT_TRUE(Terms()->IsEditing());
  EXPECT_EQ(amount->GetText(), QStringLiteral("abc"));
  Terms()->CancelEditNode();
  EXPECT_EQ(Rows(Terms(), 4, 4), QStringList{"0.00"});
  EXPECT_TRUE(SetCell(Terms(), 0, 7, QStringLiteral("是")));
  EXPECT_EQ(Rows(Terms(), 7, 7), QStringList{"是"});

  // The transferee's contract number offers the terms' numbers in order.
  EXPECT_TRUE(SetCell(Terms(), 0, 1, QStringLiteral("HT01")));
  Terms()->SetOffsetX(-2000);
  ClickWord(Terms(), 0, true);
  ASSERT_EQ(Terms()->RootNodeCount(), 2u);
  Terms()->SetOffsetX(0);
  EXPECT_TRUE(SetCell(Terms(), 1, 1, QStringLiteral("HT02")));
  TFormDriver::Click(Control("Label1"));
  auto* numbers = dynamic_cast<TCustomComboBox*>(EditCell(Transferees(), 0, 1));
  ASSERT_TRUE(numbers);
  QStringList offered;
  for (int i = 0; i < numbers->Items()->Count(); ++i) offered << numbers->Items()->Strings(i);
  EXPECT_EQ(offered, (QStringList{"HT01", "HT02"}));
  Transferees()->CancelEditNode();

  // Leaving a changed schedule asks; No drops the changes.
  Answer(QStringLiteral("0"));
  Back();
  EXPECT_TRUE(Shown().contains(QStringLiteral("Confirm||当前页面数据已更改，是否保存？")));
  EXPECT_FALSE(Editor());
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_GQZR_CRFMXB WHERE GQZRWYID = 'WC'")), 0);
}

TEST_F(EquityEditorTest, ChecksRefuseASaveUntilThePartsAgreeAndASavedScheduleShowsFilled) {
  ASSERT_TRUE(List());
  ASSERT_TRUE(OpenEditor(2));
  EXPECT_FALSE(Control("btnNext")->Enabled()) << "C is the last schedule";
  EXPECT_TRUE(Control("btnPre")->Enabled());
  ASSERT_TRUE(SetCell(Terms(), 0, 1, QStringLiteral("HT01")));
  Shown();
  TFormDriver::Click(Control("btnSave"));
  const QString checks = Shown().filter(QStringLiteral("ShowInfo")).join(QLatin1Char('\n'));
  EXPECT_TRUE(checks.contains(QStringLiteral("被投资企业统一社会信用代码不能为空。"))) << checks.toStdString();
  EXPECT_TRUE(checks.contains(QStringLiteral("股权出让方校验信息：")));
  EXPECT_TRUE(checks.contains(QStringLiteral("【行1】")));
  EXPECT_TRUE(checks.contains(QStringLiteral("出让方转让合同编号【HT01】未填写对应出让方明细。")));
  // Neither closing nor "上一条" gets past a schedule that fails its checks.
  Answer(QStringLiteral("1"));
  Back();
  EXPECT_TRUE(Editor());
  Answer(QStringLiteral("1"));
  TFormDriver::Click(Control("btnPre"));
  EXPECT_EQ(Box("edt_XM")->GetText(), QStringLiteral("王芳"));

  // Filled in whole, it saves, and the list shows it filled.
  Box("edt_BTZQYKJYWRBM")->SetText(QStringLiteral("91310000MA1FL5678Y"));
  Box("edt_BTZQYMC")->SetText(QStringLiteral("被投资企业"));
  TypeDate(QStringLiteral("2024.1.15"));
  for (int column = 2; column <= 6; ++column) ASSERT_TRUE(SetCell(Terms(), 0, column, QStringLiteral("10")));
  ASSERT_TRUE(SetCell(Terms(), 0, 8, QStringLiteral("BA01")));
  TFormDriver::Click(Control("Label1"));
  ASSERT_TRUE(SetCell(Transferees(), 0, 1, QStringLiteral("HT01")));
  Shown();
  TFormDriver::Click(Control("btnSave"));
  const QStringList saved = Shown();
  EXPECT_TRUE(saved.contains(QStringLiteral("ShowInfo||保存成功。"))) << saved.join(QLatin1Char('\n')).toStdString();
  Back();
  EXPECT_FALSE(Editor());
  EXPECT_TRUE(Shown().filter(QStringLiteral("Confirm")).isEmpty()) << "nothing left to save";
  TFormDriver::WaitFor([&] { return listGrid->Text(listGrid->RootNode(2), 5) == QStringLiteral("已填写"); });
  EXPECT_EQ(listGrid->Text(listGrid->RootNode(2), 6), QStringLiteral("查看"));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_GQZR_SRFMXB WHERE GQZRWYID = 'WC'")), 1);
}

TEST_F(EquityEditorTest, ACorrectedLetterCaseIsSavedAndNavigationWalksTheWholeMonth) {
  Exec(QStringLiteral("UPDATE Kel_FJM_GQZRFB SET BTZQYKJYWRBM = '91310000ma1fl1234x' WHERE GQZRWYID = 'WA'"));
  TCustomForm* list = List();
  ASSERT_TRUE(list);
  // The list shows only B and C; the editor still walks A, B and C.
  TFormDriver::Click(In<TControl>(list, "btn_Find"));
  In<TCustomComboBox>(list, "cbxEdtTXZT")->SetItemIndex(1);
  TFormDriver::Click(In<TControl>(list, "btn1"));
  ASSERT_EQ(listGrid->RootNodeCount(), 2u);
  ASSERT_TRUE(OpenEditor(0));
  EXPECT_EQ(Box("edt_XM")->GetText(), QStringLiteral("李娜"));
  TFormDriver::Click(Control("btnPre"));
  EXPECT_EQ(Box("edt_XM")->GetText(), QStringLiteral("张伟"));
  EXPECT_FALSE(Control("btnPre")->Enabled()) << "A is the first schedule";
  EXPECT_TRUE(Control("btnNext")->Enabled());

  const QString name = Box("edt_BTZQYMC")->GetText();
  Box("edt_BTZQYKJYWRBM")->SetText(QStringLiteral("91310000MA1FL1234X"));
  Box("edt_BTZQYMC")->SetText(name);
  Shown();
  TFormDriver::Click(Control("btnSave"));
  EXPECT_TRUE(Shown().contains(QStringLiteral("ShowInfo||保存成功。")));
  Back();
  EXPECT_FALSE(Editor());
  const IntfPtr<IFJM_GQZR_Item> stored = Stored(QStringLiteral("WA"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetBTZQYKJYWRBM(), QStringLiteral("91310000MA1FL1234X"));
}

TEST_F(EquityEditorTest, ADeclaredMonthOnlyShowsTheSchedule) {
  DeclareMonth(2);
  ASSERT_TRUE(List());
  ASSERT_TRUE(OpenEditor(0));
  EXPECT_EQ(Terms()->Header()->Columns()->Count(), 10) << "no operation column";
  EXPECT_EQ(Transferees()->Header()->Columns()->Count(), 7);
  EXPECT_FALSE(Control("btnSave")->Enabled());
  for (const char* name : {"edt_BTZQYKJYWRBM", "edt_BTZQYMC", "edt_BTZQYZCZB", "edt_SSZB", "edt_YYGDZCDQYZRSJZCGYJZ"})
    EXPECT_TRUE(Box(name)->ReadOnly()) << name;
  for (const char* name : {"dt_GQZRSJ", "rbKJYWRSB_GQZRGRSDSSBLX", "rbBTZQYSB_GQZRGRSDSSBLX"})
    EXPECT_FALSE(Control(name)->Enabled()) << name;
  EXPECT_FALSE(EditCell(Terms(), 0, 1));
  TFormDriver::SavePng(frame, QStringLiteral("nonresident-equity-editor-declared.png"));
  Shown();
  Box("edt_BTZQYMC")->SetText(QStringLiteral("改过"));
  Back();
  EXPECT_FALSE(Editor());
  EXPECT_TRUE(Shown().filter(QStringLiteral("Confirm")).isEmpty());
}

TEST_F(EquityEditorTest, TheHostGetsNoEditorForAMissingHandleOrAnUnknownSchedule) {
  TInternalViewCenterProc center = nullptr;
  for (const auto& library : host.Deliverables())
    if (QFileInfo(library->Path()).completeBaseName() == QLatin1String("Tolvane"))
      center = reinterpret_cast<TInternalViewCenterProc>(library->Symbol("InternalViewCenter"));
  ASSERT_TRUE(center);
  ASSERT_TRUE(FJM_GQZRFB_Manager()->Init(QString(), nullptr));
  const QString handle = QString::number(frame->Handle());
  for (const QString& params : {QStringLiteral("GQZRWYID=WA;"), QStringLiteral("PreHandle=0;GQZRWYID=WA;"),
                                QStringLiteral("PreHandle=%1;GQZRWYID=;").arg(handle),
                                QStringLiteral("PreHandle=%1;GQZRWYID=NONE;").arg(handle)}) {
    SCOPED_TRACE(params.toStdString());
    EXPECT_EQ(center(0, QStringLiteral("09-02-16-00"), params), -1);
    EXPECT_FALSE(Editor());
  }
}
