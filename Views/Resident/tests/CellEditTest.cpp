// The resident fill grid's in-cell editor: a changed amount is saved as an
// update at once, the footer and totals follow, Enter and Tab move on.

#include "ResidentViewFixture.h"

#include "Views/Resident/YKYJPropertyEditLink.h"
#include "Views/Resident/f_YKYJViewManager.h"
#include "Views/Resident/f_YKYJView_ReportFill.h"

#include "CONTROLS/Grid/f_VstGridView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Platform/Fennick/FennickEditEx.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

using namespace Wendle;

namespace {

// Each test opens the fill view on two wage rows and drives the grid through the control that
// really has the focus. Results are then read from the places an edit must reach: the table, the
// cell text, the footer and the total label. The helpers use view and tree, so they work only
// after SetUp has found the form and its grid.
class CellEditTest : public ResidentViewTest {
 protected:
  void SetUp() override {
    ResidentViewTest::SetUp();
    for (const char* id : {"E1", "E2"}) AddPerson(QString::fromLatin1(id), QString::fromLatin1(id));
    const IntfPtr<IKel_YKYJ_TaxItemManager> manager = Kel_YKYJ_CategoryManager()->GetGZXJManager();
    // The two incomes make a total of 21000, so raising E1 to 25000 must give 26000.
    AddItems(manager.get(),
             {{QStringLiteral("E1"), QStringLiteral("20000")}, {QStringLiteral("E2"), QStringLiteral("1000")}});
    ASSERT_GT(YKYJViewCenter(0, QStringLiteral("06-02-01-00"), QStringLiteral("SDXM=0101;")), 0);
    view = dynamic_cast<TFrm_YKYJView_ReportFill*>(
        UIApplication().Owner()->FindComponent(QStringLiteral("Frm_YKYJView_ReportFill")));
    ASSERT_NE(view, nullptr);
    view->SetBounds(0, 0, 1240, 700);
    TFormDriver::Show(view);
    // Loading runs from a timer while the view is disabled. Both conditions must hold before the
    // tree is used, or the tests could start without their rows.
    ASSERT_TRUE(TFormDriver::WaitFor([&] { return !view->tmrLoad->Enabled() && view->Enabled(); }));
    TFormDriver::ProcessMessages();
    tree = view->Grid()->MainTree();
    Shown();
  }
  // The index counts header columns but is looked up in the grid's column list, so both must keep
  // the same order. An unknown field gives -1.
  int Column(const QString& field) const {
    for (int c = 0; c < tree->Header()->Columns()->Count(); ++c)
      if (view->Grid()->Columns()->GetColumn(c)->FieldName() == field) return c;
    return -1;
  }
  // Gives null as soon as the focus is on anything but a cell editor.
  TFennickEditEx* Editor() const { return dynamic_cast<TFennickEditEx*>(TFormDriver::Focused()); }
  // Starts editing a cell of a row, types the text and ends with the key.
  void EditCell(TVirtualNode* node, const QString& field, const QString& text, uint16_t key = VK_RETURN) {
    // A failed ASSERT leaves only this helper, not the calling test, which runs on with its own
    // checks.
    ASSERT_TRUE(tree->EditNode(node, Column(field)));
    TFormDriver::ProcessMessages();
    ASSERT_NE(Editor(), nullptr);
    Editor()->SetText(text);
    TFormDriver::KeyPress(key);
    TFormDriver::ProcessMessages();
  }
  // Asks the database and not the loaded rows, so a value found here has really been written.
  // Without a row for the person the result is empty.
  QString Stored(const QString& column, const QString& nsrid) {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    EXPECT_TRUE(query->OpenSQL(QStringLiteral("SELECT %1 FROM Kel_YKYJ_GZXJB WHERE NSRID = '%2'").arg(column, nsrid)));
    return query->Eof() ? QString() : query->Fields(0)->AsString();
  }
  QStringList Footer() const {
    QStringList texts;
    for (const Variant& value : view->Grid()->SummaryValues()) texts << value.AsString();
    return texts;
  }

  TFrm_YKYJView_ReportFill* view = nullptr;
  TVirtualStringTree* tree = nullptr;
};

TEST_F(CellEditTest, AChangedIncomeIsSavedAndTheTotalsFollow) {
  TVirtualNode* first = tree->GetFirst();
  EditCell(first, QStringLiteral("SRE"), QStringLiteral("25000"));
  EXPECT_DOUBLE_EQ(Stored(QStringLiteral("SRE"), QStringLiteral("E1")).toDouble(), 25000);
  EXPECT_EQ(tree->Text(first, Column(QStringLiteral("SRE"))), QStringLiteral("25000.00"));
  // 25000 + 1000 = 26000. The footer groups thousands, while the cell and the label show plain
  // digits.
  EXPECT_TRUE(Footer().contains(QStringLiteral("26,000.00"))) << Footer().join('|').toStdString();
  EXPECT_EQ(view->lblSRE->Caption(), QStringLiteral("收入总额：26000.00 元"));
  // On to the next editable cell of the row.
  EXPECT_TRUE(tree->IsEditing());
  EXPECT_EQ(tree->FocusedColumn(), Column(QStringLiteral("MSSD")));
  // Enter has opened an editor in the next cell; cancelling it ends the test with no edit under
  // way.
  tree->CancelEditNode();
}

TEST_F(CellEditTest, TheSameTextSavesNothingAndACaseChangeIsAChange) {
  TVirtualNode* first = tree->GetFirst();
  Exec(QStringLiteral("UPDATE Kel_YKYJ_GZXJB SET BZ = 'abc' WHERE NSRID = 'E1'"));
  IntfPtr<IKel_YKYJ_TaxItem> row;
  view->Manager()->GetTaxItems()->GetTaxItem(0, row);
  // Table and loaded row both hold abc, so the later edit to ABC differs in case alone.
  row->SetValue(QStringLiteral("BZ"), QStringLiteral("abc"));
  // The same income, typed again: the row stays as stored, nothing is written.
  Exec(QStringLiteral("UPDATE Kel_YKYJ_GZXJB SET MSSD = 1 WHERE NSRID = 'E1'"));
  // MSSD was set to 1 behind the view's back. A save of the loaded row would put its old value
  // back, so a 1 still stored proves that nothing was written.
  EditCell(first, QStringLiteral("SRE"), tree->Text(first, Column(QStringLiteral("SRE"))));
  EXPECT_DOUBLE_EQ(Stored(QStringLiteral("MSSD"), QStringLiteral("E1")).toDouble(), 1);
  if (tree->IsEditing()) tree->CancelEditNode();
  EditCell(first, QStringLiteral("BZ"), QStringLiteral("ABC"));
  EXPECT_EQ(Stored(QStringLiteral("BZ"), QStringLiteral("E1")), QStringLiteral("ABC"));
  if (tree->IsEditing()) tree->CancelEditNode();
}

TEST_F(CellEditTest, AVerificationErrorKeepsTheEditorOpenWithTheText) {
  TVirtualNode* first = tree->GetFirst();
  // 99999 is far above the row's income of 20000. The refusal must leave three things: the editor
  // with the typed text, the stored 0 and a message.
  EditCell(first, QStringLiteral("MSSD"), QStringLiteral("99999"));
  ASSERT_TRUE(tree->IsEditing());
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(Editor()->GetText(), QStringLiteral("99999"));
  EXPECT_DOUBLE_EQ(Stored(QStringLiteral("MSSD"), QStringLiteral("E1")).toDouble(), 0);
  EXPECT_FALSE(Shown().isEmpty());
  tree->CancelEditNode();
}

TEST_F(CellEditTest, TabInARowsLastEditableCellGoesToTheNextRowAndEndsInTheLast) {
  TVirtualNode* first = tree->GetFirst();
  TVirtualNode* second = tree->GetNextSibling(first);
  // BZ is the last editable cell of a row and SRE the first, so Tab wraps from E1's BZ to E2's
  // SRE.
  EditCell(first, QStringLiteral("BZ"), QStringLiteral("x"), VK_TAB);
  ASSERT_TRUE(tree->IsEditing());
  EXPECT_EQ(tree->FocusedNode(), second);
  EXPECT_EQ(tree->FocusedColumn(), Column(QStringLiteral("SRE")));
  // The sideways move shows in the horizontal bar and the footer.
  EXPECT_EQ(view->Grid()->FooterTree()->OffsetX(), tree->OffsetX());
  tree->CancelEditNode();
  EditCell(second, QStringLiteral("BZ"), QStringLiteral("y"), VK_TAB);
  // No row follows the second one, so Tab closes the editor and also takes the selection off the
  // row.
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_FALSE(tree->Selected(second));
}

}  // namespace
