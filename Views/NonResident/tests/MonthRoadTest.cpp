// The month's road as a user walks it through the host's main window: the
// centre, a wage row typed in, a workbook imported with one wrong cell,
// mended in the file and checked again, the rows submitted, the month sent
// to the tax office stand-in, its feedback fetched, and the declaration
// voided so that the month can be filled again.

#include "CentreFixture.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Declare/f_Kel_FJM_DeclareIntf.h"
#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"

#include "Platform/UI/CheckBox.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QTemporaryDir>

namespace {

// The row's caption in the centre's grid; ClickFill and CentreCell both find the kind by it.
const QString kWage = QStringLiteral("非居民正常工资薪金所得");

class MonthRoadTest : public CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    // Both income tables start empty, so the counts and sums checked later come from this test's
    // rows alone.
    Exec(QStringLiteral("DELETE FROM Kel_FJM_LDSDB"));
    Exec(QStringLiteral("DELETE FROM Kel_FJM_FLDSDB"));
    UpdateSums();
    AddPerson(QStringLiteral("E1001"), QStringLiteral("测试一"));
    AddPerson(QStringLiteral("P3"), QStringLiteral("王芳"));
    AddPerson(QStringLiteral("P4"), QStringLiteral("赵磊"));
    // Job numbers become equal to the ids, so that the dialog's search and the workbook can name a
    // person by one text. The update goes past the person manager, hence the reset after it.
    Exec(QStringLiteral("UPDATE NSRJCXXZB SET GH = NSRID"));
    TaxNsrManager()->Reset();
    StartOffice();
  }

  // The wage kind's template filled with rows of job number, name and income.
  bool MakeBook(const QString& path, const QList<QStringList>& rows) {
    QString templet;
    Kel_FJM_TaxItemManagerWJRZCGZXJ()->GetTempletFile(templet);
    const IntfPtr<IExcelService> excel = GlobalVars()->GetExcelService();
    // The template is opened and saved under another path, so the template file itself stays as it
    // was for the next import.
    if (!excel->OpenFile(templet)) return false;
    WriteRows(excel.get(), rows);
    // The result is kept until the book is closed, so a failed save closes it too.
    const bool saved = excel->SaveFile(path);
    excel->CloseFile();
    return saved;
  }
  // Writes a person's income into a saved workbook, as the user mends it.
  bool MendBook(const QString& path, const QString& name, const QString& income) {
    // Gives false when the file does not open, no row has the name, or the save fails; without a
    // match the file is left untouched.
    const IntfPtr<IExcelService> excel = GlobalVars()->GetExcelService();
    if (!excel->OpenFile(path)) return false;
    const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
    bool found = false;
    // Row 0 holds the captions, so the persons start at row 1. The loop does not stop at a match:
    // every row with the name gets the income.
    for (int r = 1; r < sheet->GetRowCount(); ++r) {
      if (sheet->GetCellText(Column(sheet.get(), u"姓名"), r) != name) continue;
      sheet->SetCellText(Column(sheet.get(), u"收入"), r, income);
      found = true;
    }
    const bool saved = found && excel->SaveFile(path);
    excel->CloseFile();
    return saved;
  }
  static int Column(IExcelSheet* sheet, const char16_t* caption) {
    // The asterisk is dropped on the sheet's side only: "*收入" is found by "收入", and callers leave
    // the asterisk out. An absent caption gives -1.
    for (int c = 0; c < sheet->GetColumnCount(); ++c)
      if (sheet->GetCellText(c, 0).remove(QLatin1Char('*')) == QString::fromUtf16(caption)) return c;
    return -1;
  }
  static void WriteRows(IExcelService* excel, const QList<QStringList>& rows) {
    const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
    // Each entry needs three texts: job number, name and income. Entry 0 goes to sheet row 1,
    // below the captions.
    for (int r = 0; r < rows.size(); ++r) {
      sheet->SetCellText(Column(sheet.get(), u"工号"), r + 1, rows[r][0]);
      sheet->SetCellText(Column(sheet.get(), u"姓名"), r + 1, rows[r][1]);
      sheet->SetCellText(Column(sheet.get(), u"证照类型"), r + 1, QStringLiteral("外国护照"));
      // The document number is derived from the job number: P3 is written with EP3.
      sheet->SetCellText(Column(sheet.get(), u"证照号码"), r + 1, QStringLiteral("E") + rows[r][0]);
      sheet->SetCellText(Column(sheet.get(), u"收入"), r + 1, rows[r][2]);
    }
  }

  // Opens a pop button's drop-down and clicks its entry.
  void ChoosePop(TCustomForm* list, const QString& button, const QString& entry) {
    // The click opens a drop-down that is a form of its own, so the entry is looked for among the
    // screen's visible forms. The main window is left out, or a control there with the same
    // caption could be clicked instead.
    TFormDriver::Click(PartOf<TControl>(list, button));
    TFormDriver::ProcessMessages();
    TControl* row = nullptr;
    ASSERT_TRUE(TFormDriver::WaitFor([&] {
      for (int i = 0; i < Screen().FormCount() && !row; ++i)
        if (TCustomForm* form = Screen().Forms(i); form->Visible() && form != frame) row = Captioned(form, entry);
      return row != nullptr;
    })) << entry.toStdString();
    TFormDriver::Click(row);
    TFormDriver::ProcessMessages();
  }
  // The grid on a panel of the result view.
  static TVirtualStringTree* GridOn(TCustomForm* view, const QString& panel) {
    TVirtualStringTree* tree = nullptr;
    // Walks the controls depth first. A child that is no container casts to null and ends its
    // branch at once, and a found tree stops the loops on every level. Starting at the panel keeps
    // a grid of the same name on another panel from being taken.
    std::function<void(TWinControl*)> find = [&](TWinControl* p) {
      for (int i = 0; p && i < p->ControlCount() && !tree; ++i) {
        if (auto* t = dynamic_cast<TVirtualStringTree*>(p->Controls(i)); t && t->Name() == QLatin1String("vstMain"))
          tree = t;
        else
          find(dynamic_cast<TWinControl*>(p->Controls(i)));
      }
    };
    find(PartOf<TWinControl>(view, panel));
    return tree;
  }
  static int ColumnOf(TVirtualStringTree* tree, const QString& caption) {
    // The header text is copied first because remove changes the string it is called on.
    for (int c = 0; c < tree->Header()->Columns()->Count(); ++c)
      if (QString(tree->Header()->Columns()->Items(c)->Text()).remove(QLatin1Char('*')) == caption) return c;
    return -1;
  }
  QString CaptionOf(TComponent* form, const char* name) {
    auto* control = PartOf<TControl>(form, QString::fromLatin1(name));
    // A missing control gives a text such as "no lblRS", so the failed comparison names it instead
    // of the test crashing on null.
    return control ? control->Caption() : QStringLiteral("no ") + QLatin1String(name);
  }
  QString CentreCell(int column) {
    auto* grid = Part<TVirtualStringTree>(QStringLiteral("VSTFLSDGrid"));
    TVirtualNode* node = grid ? NodeNamed(grid, kWage) : nullptr;
    // Empty while the grid or the wage row is missing, which lets WaitFor poll this cell while the
    // centre is being refreshed.
    return node ? grid->Text(node, column) : QString();
  }
};

}  // namespace

// One long test, because each step starts from what the step before left. The typed 30000 and the
// imported 20000, 12000 and 8000 make the 4 rows and the 70000.00 that the list and the centre
// must show; the office must hold the same 4 rows.
TEST_F(MonthRoadTest, FromTheNavigatorThroughImportSendingAndVoid) {
  // 1. The navigator's entry opens the centre on its first step.
  ClickEntry(QStringLiteral("M9300-09-01-00-00"));
  ASSERT_TRUE(Centre());
  EXPECT_TRUE(Part<TControl>(QStringLiteral("btnTXBB"))->Enabled());
  TFormDriver::SavePng(frame, QStringLiteral("nonresident-road-1-centre.png"));

  // 2. The wage list, and a row typed into its dialog.
  ClickFill(kWage);
  TCustomForm* list = OpenList(QStringLiteral("frmFJMListWJRZCGZXJ"));
  ASSERT_TRUE(list);
  // Drops earlier messages, so that the dialog's script sees only what its own save showed.
  Shown();
  QStringList seen;
  // Registered before the click on "btn_Add", since that click does not return until the modal
  // dialog is closed. What the script reads is collected in seen and compared afterwards.
  WhenOpen(QStringLiteral("frmEditWJRZCGZXJ"), [&](TCustomForm* dialog) {
    ChoosePerson(PartOf<TControl>(dialog, QStringLiteral("edtGH")), QStringLiteral("E1001"));
    PartOf<TControl>(dialog, QStringLiteral("edtEdtSRE"))->SetText(QStringLiteral("30000"));
    TFormDriver::ProcessMessages();
    seen << PartOf<TControl>(dialog, QStringLiteral("edtEdtYNSE"))->GetText();
    TFormDriver::SavePng(dialog, QStringLiteral("nonresident-road-2-edit.png"));
    TFormDriver::Click(PartOf<TControl>(dialog, QStringLiteral("btnSave")));
    seen << Shown().join(QLatin1Char(','));
    // Ends the modal loop after the save; the row stays saved, as the record count of 1 below
    // shows.
    TFormDriver::Click(PartOf<TControl>(dialog, QStringLiteral("btnCancel")));
  });
  TFormDriver::Click(PartOf<TControl>(list, QStringLiteral("btn_Add")));
  TFormDriver::ProcessMessages();
  // 30000 less the 5000 basic deduction leaves 25000; 20 percent of that is 5000, and less the
  // quick deduction of 1410 the tax is 3590.00.
  EXPECT_EQ(seen, (QStringList{QStringLiteral("3590.00"), QStringLiteral("ShowInfo||新增成功！")}));
  EXPECT_EQ(CaptionOf(list, "lblPageRecCount"), QStringLiteral("共1条记录"));

  // 3. A workbook from the template with a wrong income, imported through the options.
  QTemporaryDir dir;
  // The directory is removed when dir goes out of scope at the end of the test, so the same file
  // is still there to be mended in step 4.
  const QString book = dir.filePath(QStringLiteral("wages.xls"));
  // "abc" is no number, so one of the three rows has to fail and the other two pass.
  ASSERT_TRUE(MakeBook(book, {{QStringLiteral("P2"), QStringLiteral("李娜"), QStringLiteral("20000")},
                              {QStringLiteral("P3"), QStringLiteral("王芳"), QStringLiteral("abc")},
                              {QStringLiteral("P4"), QStringLiteral("赵磊"), QStringLiteral("8000")}}));
  bool standard = false;
  // The options form is recognised by its radio button. Its state is noted before "btnOk" is
  // clicked, since the form may be gone once the import goes on.
  WhenFound([] { return FormWith(QStringLiteral("RBtnImport")); },
            [&](TCustomForm* options) {
              auto* choice = PartOf<TRadioButton>(options, QStringLiteral("RBtnImport"));
              standard = choice && choice->Checked();
              TFormDriver::SavePng(options, QStringLiteral("nonresident-road-3-options.png"));
              TFormDriver::Click(PartOf<TControl>(options, QStringLiteral("btnOk")));
            });
  // The path is queued first because the import asks for its file while ChoosePop is still
  // running.
  Answer(book);
  ChoosePop(list, QStringLiteral("pc_Import"), QStringLiteral("导入数据"));
  EXPECT_TRUE(standard) << "the options came first with the template import chosen";
  const QStringList dialogs = Shown();
  EXPECT_TRUE(dialogs.contains(QStringLiteral("OpenFileDialog|导入Excel文件|")))
      << dialogs.join(QLatin1Char('\n')).toStdString();
  TCustomForm* view = FormNamed(QStringLiteral("frmFJMShowExcelContent"));
  ASSERT_TRUE(view && view->Visible()) << "the result view shows in the list";
  EXPECT_EQ(CaptionOf(view, "lblFailCount"), QStringLiteral("(1)"));
  EXPECT_EQ(CaptionOf(view, "lblSuccCount"), QStringLiteral("(2)"));
  // The wrong row's income cell is marked for its error.
  TVirtualStringTree* wrong = GridOn(view, QStringLiteral("pnlFail"));
  ASSERT_TRUE(wrong);
  // Checked before GetFirst is used, so the cell texts below belong to the one wrong row.
  ASSERT_EQ(wrong->RootNodeCount(), 1u);
  const int income = ColumnOf(wrong, QStringLiteral("收入"));
  ASSERT_GE(income, 0);
  EXPECT_EQ(wrong->Text(wrong->GetFirst(), 2), QStringLiteral("王芳"));
  // The two leading blanks are part of the marked cell's text, so the comparison includes them.
  EXPECT_EQ(wrong->Text(wrong->GetFirst(), income), QStringLiteral("  abc"));
  TFormDriver::SavePng(frame, QStringLiteral("nonresident-road-3-result.png"));

  // 4. The cell mended in the file and checked again, then the rows submitted.
  ASSERT_TRUE(MendBook(book, QStringLiteral("王芳"), QStringLiteral("12000")));
  // Reads the file again from the path chosen at the import. The mended row moves over: (1) and
  // (2) become (0) and (3).
  TFormDriver::Click(PartOf<TControl>(view, QStringLiteral("btnReLoad")));
  TFormDriver::ProcessMessages();
  EXPECT_EQ(CaptionOf(view, "lblFailCount"), QStringLiteral("(0)"));
  EXPECT_EQ(CaptionOf(view, "lblSuccCount"), QStringLiteral("(3)"));
  TFormDriver::SavePng(frame, QStringLiteral("nonresident-road-4-rechecked.png"));
  TFormDriver::Click(PartOf<TControl>(view, QStringLiteral("btnSaveData")));
  TFormDriver::ProcessMessages();
  // One typed row and three imported ones.
  EXPECT_EQ(CaptionOf(list, "lblPageRecCount"), QStringLiteral("共4条记录"));
  EXPECT_EQ(CaptionOf(list, "lblRS"), QStringLiteral("4"));
  EXPECT_EQ(CaptionOf(list, "lblSRZE"), QStringLiteral("70000.00"));
  TFormDriver::SavePng(frame, QStringLiteral("nonresident-road-4-saved.png"));

  // 5. Back in the centre, the month sent and its feedback fetched.
  TFormDriver::Click(PartOf<TControl>(list, QStringLiteral("btnBack")));
  // The centre's figures may arrive some time after the list is left, so the row count is waited
  // for before the sum is compared.
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return CentreCell(2) == QStringLiteral("4"); }))
      << CentreCell(2).toStdString();
  EXPECT_EQ(CentreCell(3), QStringLiteral("70000.00"));
  TFormDriver::Click(Part<TControl>(QStringLiteral("btnSBBBS")));
  TFormDriver::ProcessMessages();
  EXPECT_EQ(CaptionOf(Centre(), "lblRS"), QStringLiteral("4"));
  TFormDriver::SavePng(frame, QStringLiteral("nonresident-road-5-send.png"));
  Shown();
  Press(QStringLiteral("发送申报"));
  EXPECT_TRUE(Shown().contains(QStringLiteral("ShowInfo||已成功发送申报，请稍候获取反馈结果。")));
  // The declaration's own number is the key under which the office is asked for what it received.
  const IntfPtr<IKel_DeclareInfo> info = Kel_FJM_CategoryManager()->GetDeclareManager()->GetDeclareInfo();
  const auto sent = office->Office().Declaration(info->GetWYSBH());
  ASSERT_TRUE(sent) << "the office holds the declaration";
  EXPECT_EQ(sent->rowCount, 4);
  // Sending only hands the declaration over; the status label has its result once the feedback is
  // fetched.
  Press(QStringLiteral("获取反馈"));
  EXPECT_EQ(CaptionOf(Centre(), "lblStatus"), QStringLiteral("申报成功,未扣款"));
  TFormDriver::SavePng(frame, QStringLiteral("nonresident-road-5-feedback.png"));

  // 6. The void asked and confirmed, and the month open again.
  Answer(QStringLiteral("1"));
  Shown();
  Press(QStringLiteral("作废申报"));
  EXPECT_EQ(Shown().filter(QStringLiteral("Confirm")),
            QStringList{QStringLiteral("Confirm||确定要作废[2024年01月]的申报表吗？")});
  // The void too is completed by fetching the feedback, after which sending is offered again.
  Press(QStringLiteral("获取反馈"));
  EXPECT_TRUE(Buttons().contains(QStringLiteral("发送申报"))) << Buttons().join(QLatin1Char(',')).toStdString();
  TFormDriver::SavePng(frame, QStringLiteral("nonresident-road-6-voided.png"));
  TFormDriver::Click(Part<TControl>(QStringLiteral("btnTXBB")));
  TFormDriver::ProcessMessages();
  ClickFill(kWage);
  // The list is looked up anew; the pointer from step 2 belongs to the list that was left through
  // "btnBack".
  list = OpenList(QStringLiteral("frmFJMListWJRZCGZXJ"));
  ASSERT_TRUE(list);
  // Adding and importing are both checked, since either one left disabled would keep the month
  // from being filled again.
  EXPECT_TRUE(PartOf<TControl>(list, QStringLiteral("btn_Add"))->Enabled()) << "the list is editable again";
  EXPECT_TRUE(PartOf<TControl>(list, QStringLiteral("pc_Import"))->Enabled());
}
