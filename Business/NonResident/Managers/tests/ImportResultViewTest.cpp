// An Excel import of labour remunerations in the user's own layout, as a user
// runs it: the column mapping, the kind's import, the result view inside a
// host form with the erroneous rows first and their messages in a balloon,
// and the save of the correct rows into the database.

#include "BulkTestSupport.h"

#include "CONTROLS/Grid/ExcelRoleVstEditLink.h"
#include "CONTROLS/Grid/f_FrmYKYJShowExcelContent.h"
#include "CONTROLS/Grid/f_ImportExcelResultVST.h"
#include "CONTROLS/Grid/f_frmImportExcelRole.h"
#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "CONTROLS/vxControls/f_IntelligentSearchPop.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"

#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

#include <QColor>
#include <QImage>

namespace {

// The persons in the register and the rows of the sheet are both counted with it, so a sheet row
// finds the person with the same number. The wrong rows and the asserted totals 15, 12 and 3 are
// written out, so they have to change along with it.
constexpr int kRows = 15;

// Fifteen rows under a title, headed in a layout of the user's own; rows 4, 9
// and 13 are wrong: an unknown person, letters in the income, no document number.
QStringList OwnLabourSheet() {
  QStringList rows{Utf8("2019年3月劳务报酬发放表"), Utf8("员工姓名|证件类型|证件号码|所得项目|报酬合计金额")};
  for (int i = 1; i <= kRows; ++i) {
    // Zero-padded to three digits as SetUp writes the numbers, so row 7 carries E007 and matches
    // person P7. X999 is given to nobody, and the null string of row 13 leaves an empty cell
    // between two separators.
    const QString number = i == 4    ? QStringLiteral("X999")
                           : i == 13 ? QString()
                                     : QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0'));
    // The amounts run from 1001 to 1015 and differ from row to row. "12a" occurs once, which lets
    // the test find this row again among the errors.
    const QString income = i == 9 ? QStringLiteral("12a") : QString::number(1000 + i);
    rows << QStringLiteral("P%1|").arg(i) + Utf8("外国护照|") + number + Utf8("|一般劳务报酬所得|") + income;
  }
  return rows;
}

class ImportResultView : public BulkTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    BulkTest::SetUp();
    QStringList persons;
    // arg replaces the lowest marker wherever it occurs, so the first call fills both %1 and the
    // second is left with %2: 1 gives N1|P1|E001.
    for (int i = 1; i <= kRows; ++i) persons << QStringLiteral("N%1|P%1|E%2").arg(i).arg(i, 3, 10, QLatin1Char('0'));
    AddPersons(persons);
    manager = Kel_FJM_TaxItemManagerLWBC();
    // A fatal failure here skips the test body but not TearDown, which is why the pointers it
    // looks at start out as null.
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->Init(), 0) << manager->GetErrorInfo()->GetText().toStdString();
    // Two lists from the one manager: the import puts correct rows in the first and refused ones
    // in the second.
    manager->NewTaxItems(items);
    manager->NewTaxItems(errors);
    form = CreateForm<TForm>(nullptr);
    form->SetBounds(0, 0, 1100, 640);
  }
  void TearDown() override {
    // The view goes before the form that hosts it, and the lists it displays are released only
    // after both. It is null when the test stopped before the result was shown.
    if (view) FreeObject(view);
    FreeObject(form);
    UIApplication().DestroyComponents();
    TFormDriver::ProcessMessages();
    items = errors = nullptr;
    manager = nullptr;
    BulkTest::TearDown();
  }
  // The mapping through the dialog, the script run once it shows.
  bool Map(const QString& file, const std::function<void(TfrmImportExcelRole*)>& script) {
    // The mapping call below does not return until its dialog is closed, so the dialog can only be
    // driven from within, by a timer that ticks in its message loop.
    TTimer timer(nullptr);
    timer.SetInterval(50);
    timer.OnTimer = [&](TObject*) {
      TfrmImportExcelRole* d = nullptr;
      // The call hands out no pointer to its dialog, so it is looked up among the screen's forms.
      // Until it exists and is visible the tick does nothing, and the next one comes 50 ms later.
      for (int i = 0; i < Screen().FormCount() && !d; ++i) d = dynamic_cast<TfrmImportExcelRole*>(Screen().Forms(i));
      if (!d || !d->Visible()) return;
      // Stopped before the script runs, because the script processes messages itself and a further
      // tick would start it a second time inside the first.
      timer.SetEnabled(false);
      script(d);
      if (d->ModalResult() == mrNone) d->SetModalResult(mrCancel);  // a failed script leaves no dialog open
    };
    timer.SetEnabled(true);
    QString error;
    const bool ok =
        GetExcelRoleText(file, manager->GetSDXM(), manager->GetColumnInfos().get(), mapping, error, nullptr, QString());
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
  }
  // The kind's column descriptions in the mapping's order: a cell's column is its index in the mapping.
  IntfPtr<IColumnInfos> MappedColumns() {
    IntfPtr<IColumnInfos> columns;
    NewColumnInfos(columns);
    const IntfPtr<IColumnInfos> all = manager->GetColumnInfos();
    // The mapping is the outer loop, so its order wins over the manager's. Each record has to find
    // its column: one that adds nothing would move the columns after it one place down.
    for (const TExcelColumnInfoRec& record : mapping)
      for (int i = 0; i < all->GetCount(); ++i) {
        IntfPtr<IColumnInfo> info;
        all->GetItem(i, info);
        if (info && info->GetFieldName() == record.Name) columns->Add(info.get());
      }
    return columns;
  }

  IntfPtr<IKel_FJM_TaxItemManagerLWBC> manager;
  IntfPtr<IKel_FJM_TaxItems> items;
  IntfPtr<IKel_FJM_TaxItems> errors;
  // Filled by Map, then read by the import and by MappedColumns. The result view gets its address,
  // so it has to outlive the view.
  TExcelColumnInfoRecs mapping;
  TForm* form = nullptr;
  TfrmYKYJShowExcelContent* view = nullptr;
};

// Copies the balloon's picture onto the view's at their places on the screen.
QImage WithBalloon(TControl* viewControl, TControlMsgHint* hint) {
  // The balloon is a window of its own and does not appear in a picture of the view. Both pictures
  // get the same pixel format, so values can be copied unchanged.
  QImage image = TFormDriver::Grab(viewControl).convertToFormat(QImage::Format_ARGB32);
  const QImage balloon = TFormDriver::Grab(hint).convertToFormat(QImage::Format_ARGB32);
  // Screen coordinates are the common ground of the two windows. With the view at (100, 100) and
  // the balloon at (340, 260), the balloon's first pixel lands on (240, 160).
  const TPoint origin = viewControl->ClientToScreen({0, 0});
  const TPoint at = hint->ClientToScreen({0, 0});
  for (int y = 0; y < balloon.height(); ++y)
    for (int x = 0; x < balloon.width(); ++x) {
      const int tx = at.X - origin.X + x, ty = at.Y - origin.Y + y;
      // A balloon may reach beyond the view; what lies outside is cut off, since setPixel needs a
      // position within the image.
      if (tx >= 0 && ty >= 0 && tx < image.width() && ty < image.height()) image.setPixel(tx, ty, balloon.pixel(x, y));
    }
  return image;
}

}  // namespace

TEST_F(ImportResultView, FifteenRowsInTheirOwnLayoutGiveTwelveSavedRows) {
  const QString file = TempPath(QStringLiteral("labour-own.xls"));
  WriteSheet(file, OwnLabourSheet());

  // The income column's header is unknown to the dictionary: it is picked through the search editor.
  ASSERT_TRUE(Map(file, [&](TfrmImportExcelRole* d) {
    TVirtualNode* income = nullptr;
    for (unsigned i = 0; i < d->VSTDataView->RootNodeCount() && !income; ++i)
      if (d->VSTDataView->Text(d->VSTDataView->RootNode(i), 1) == Utf8("*收入")) income = d->VSTDataView->RootNode(i);
    ASSERT_TRUE(income);
    const TRect cell = d->VSTDataView->GetDisplayRect(income, 2, false);
    TFormDriver::ClickAt(d->VSTDataView, {cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2});
    ASSERT_TRUE(d->VSTDataView->IsEditing());
    auto* link = dynamic_cast<TExcelRoleVstEditLink*>(d->VSTDataView->EditLink());
    // The type is checked here so that the static_cast on the next line is valid.
    ASSERT_TRUE(link && dynamic_cast<TIntelligentSearch*>(link->Editor()));
    auto* search = static_cast<TIntelligentSearch*>(link->Editor());
    search->ShowDropDown();
    TFormDriver::ProcessMessages();
    search->DropDown()->Edit->SetText(Utf8("报酬合计"));
    TFormDriver::ProcessMessages();
    search->DropDown()->lstListView->SetItemIndex(0);
    search->DropDown()->SelectCurrent();
    TFormDriver::ProcessMessages();
    TFormDriver::SavePng(d, QStringLiteral("NonResident-ImportMapping.png"));
    TFormDriver::Click(d->NextButton());
  }));
  QStringList mapped;
  // A negative column marks a field without a column in the sheet. The script touches the income
  // alone, so the document number below must have been mapped without it.
  for (const TExcelColumnInfoRec& r : mapping)
    if (r.ExcelColumn >= 0) mapped << r.Name + QLatin1Char(':') + r.ExcelCaption;
  EXPECT_TRUE(mapped.contains(Utf8("SRE:报酬合计金额"))) << mapped.join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(mapped.contains(Utf8("ZZHM:证件号码"))) << mapped.join(QLatin1Char(',')).toStdString();

  // Wrong rows do not make the import fail: it returns 0 and the three are in the error list.
  ASSERT_EQ(manager->ImportExcelObjects(file, items.get(), errors.get(), false, mapping, nullptr), 0)
      << manager->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(items->GetCount(), 12);
  ASSERT_EQ(errors->GetCount(), 3);

  const IntfPtr<IColumnInfos> columns = MappedColumns();
  IntfPtr<IBaseVSTMgr> succMgr, failMgr;
  TBaseVSTMgrClass::CreateBaseVSTMgr(items.get(), columns.get(), succMgr);
  TBaseVSTMgrClass::CreateBaseVSTMgr(errors.get(), columns.get(), failMgr);
  ASSERT_TRUE(succMgr && failMgr);
  int saves = 0;
  TFormDriver::Show(form);
  // The first two callbacks only report success with 0. The third does the real save and counts
  // its calls.
  view = ShowImportExcelResult(
      form, file, succMgr.get(), failMgr.get(), &mapping, [](IItems*, IColumnInfos*, int& result) { result = 0; },
      [](const QString&, IItems*, IItems*, TExcelColumnInfoRecs*, int& result) { result = 0; },
      [&](IItems* correct, int& result) {
        ++saves;
        QString option = QStringLiteral("SAVETYPE=INSERT;");
        result = manager->SaveObjects(IntfPtr<IItems>(correct).As<IKel_FJM_TaxItems>().get(), option, nullptr);
      });
  TFormDriver::ProcessMessages();
  EXPECT_EQ(view->lblTitle->Caption(), Utf8("共读取【15】条信息,其中【12】信息正确,【3】条信息有误。"));
  ASSERT_TRUE(view->ShowingErrors());

  // A cell in error: two blanks before the file's text, tinted, and its message in the balloon.
  TVirtualStringTree* tree = view->FailViewer()->MainTree();
  // The search starts at column 1, and -1 stands for not found, so the assertion below also
  // catches a missing column.
  int incomeColumn = -1;
  for (int c = 1; c < view->FailViewer()->Columns()->Count() && incomeColumn < 0; ++c)
    if (view->FailViewer()->Columns()->GetColumn(c)->FieldName() == QStringLiteral("SRE")) incomeColumn = c;
  ASSERT_GT(incomeColumn, 0);
  TVirtualNode* wrongIncome = nullptr;
  for (unsigned i = 0; i < tree->RootNodeCount() && !wrongIncome; ++i)
    if (tree->Text(tree->RootNode(i), incomeColumn) == QStringLiteral("  12a")) wrongIncome = tree->RootNode(i);
  ASSERT_TRUE(wrongIncome) << "the wrong income shows as the file had it";
  // The text's rectangle is where the mouse goes, the whole cell's is for the tint. The colour is
  // read close to the right edge, from a picture taken before the mouse moves, so hovering cannot
  // affect it.
  const TRect text = tree->GetDisplayRect(wrongIncome, incomeColumn, true);
  const TRect cell = tree->GetDisplayRect(wrongIncome, incomeColumn, false);
  const QImage pixels = TFormDriver::Grab(tree);
  EXPECT_EQ(QColor(pixels.pixel(cell.Right - 3, cell.Top + cell.Height() / 2)), QColor(0xF9, 0xC5, 0xCF));
  TFormDriver::MouseMove(tree, {text.Left + text.Width() / 2, text.Top + text.Height() / 2});
  TFormDriver::ProcessMessages();
  auto* grid = dynamic_cast<TBaseVSTMgr*>(failMgr.get());
  ASSERT_TRUE(grid && grid->Hint());
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return IsWindowVisible(grid->Hint()->Handle()); }));
  TFormDriver::SavePng(WithBalloon(form, grid->Hint()), QStringLiteral("NonResident-ImportResultBalloon.png"));

  // The save, on the correct tab, stores the twelve rows; "完成" with erroneous rows left goes back to them.
  view->btnSucc->Click();
  ASSERT_FALSE(view->ShowingErrors());
  TFormDriver::Click(view->Button(QStringLiteral("btnSaveData")));
  EXPECT_EQ(saves, 1);
  ASSERT_TRUE(view->Saved()) << manager->GetErrorInfo()->GetText().toStdString();
  // Counted in the table itself, independently of what the view reports about the save.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_FJM_LDSDB WHERE KJYWRID = %1").arg(kTestAgent)),
            QStringLiteral("12"));
  EXPECT_TRUE(view->pnlOver->Visible());
  TFormDriver::SavePng(form, QStringLiteral("NonResident-ImportResultSaved.png"));
  TFormDriver::Click(view->Button(QStringLiteral("btnFinish")));
  EXPECT_TRUE(view->Visible());
  EXPECT_TRUE(view->ShowingErrors());
}
