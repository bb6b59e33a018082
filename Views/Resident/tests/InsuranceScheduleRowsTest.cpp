// The health and pension insurance schedules through their views and edit
// dialogs, over the real resident services: the pension dialog's own texts
// and columns, checks that warn or fail, rows added without an edit, a month
// declared under an open view, invalid summaries, the shipped templates
// filled and imported through the views, and the export of every item.

#include "ResidentTenKinds.h"
#include "ResidentTestHelpers.h"
#include "ResidentViewFixture.h"

#include "Views/Resident/YKYJFuBFillSYBX.h"
#include "Views/Resident/YKYJSYBXEdit.h"

#include "CONTROLS/Grid/f_VstEditor.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Host/Services/RecordingUIService.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/TestDriver/FormDriver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/file.h>

using namespace Wendle;

namespace {

// What a kind's tests need: the view, the wage item's deduction, and a
// complete row of the dialog (column, text) deducting 200.
struct TInsuranceKind {
  const char* Name;
  const char* Deduction;
  std::vector<std::pair<int, const char*>> FullRow;
  // The template's cells from column 4 on, deducting 200.
  std::vector<const char*> TemplateCells;
};

const TInsuranceKind kHealth{"health",
                             "BQQTKC.SYJKBX",
                             {{1, "Y31000020240000123"}, {2, "2024-01-01"}, {3, "2400"}, {4, "200"}, {5, "200"}},
                             {"SY001", "2024-01-01", "2400", "200", "200"}};
const TInsuranceKind kPension{"pension",
                              "BQQTKC.SYYLBX",
                              {{1, "ZH01"}, {2, "202403"}, {3, "JY01"}, {4, "7200"}, {5, "600"}, {6, "200"}},
                              {"ZH001", "202403", "JY001", "7200", "600", "200"}};

class InsuranceScheduleRows : public ResidentViewTest {
 protected:
  void SetUp() override {
    ResidentViewTest::SetUp();
    recorder = GetUIService().As<IUIRecorder>();
    AddTwoPersons();
  }
  void TearDown() override {
    FreeSYBXEdits();
    if (view) FreeObject(view);
    recorder = nullptr;
    ResidentViewTest::TearDown();
  }
  // A wage item of 20,000 of the person deducting the amounts.
  void AddWage(const QString& nsrid, const std::vector<std::pair<const char*, const char*>>& deductions) {
    const IntfPtr<IKel_YKYJ_TaxItemManager> manager = Kel_YKYJ_CategoryManager()->GetGZXJManager();
    IntfPtr<IKel_YKYJ_TaxItems> list;
    manager->NewTaxItems(list);
    const IntfPtr<IKel_YKYJ_TaxItem> item = ResidentTenKinds::NewItemFor(*manager, nsrid, {});
    ASSERT_TRUE(item);
    item->SetValue(QStringLiteral("SRE"), QStringLiteral("20000"));
    for (const auto& [field, amount] : deductions) item->SetValue(QLatin1String(field), QLatin1String(amount));
    list->AddTaxItem(item.get());
    ASSERT_EQ(manager->SaveObjects(list.get(), QStringLiteral("SAVETYPE=INSERT;"), nullptr), 0)
        << manager->GetErrorInfo()->GetText().toStdString();
  }
  // The person's health policies saved through the schedule manager, as the dialog saves them.
  void SaveHealth(const QString& nsrid, const std::vector<std::vector<std::pair<const char*, const char*>>>& items) {
    const IntfPtr<IKel_YKYJ_BXManager> manager = SYJKBXViewKind().Manager();
    ASSERT_EQ(SYJKBXViewKind().Load(*manager, QStringLiteral("202403")), 0);
    const IntfPtr<IKel_YKYJ_BXSummarys> summaries = manager->GetSummaryItems();
    IntfPtr<IKel_YKYJ_BXSummary> copy;
    for (int i = 0; i < summaries->GetCount(); ++i)
      if (summaries->GetSummary(i)->GetNSRID() == nsrid) {
        copy = manager->NewSummaryItem();
        copy->Assign(summaries->GetSummary(i).get());
      }
    ASSERT_TRUE(copy) << nsrid.toStdString();
    for (const auto& fields : items) {
      const IntfPtr<IKel_YKYJ_BXItem> item = manager->NewItem();
      for (const auto& [field, value] : fields) item->SetValue(QLatin1String(field), QString::fromUtf8(value));
      copy->GetItems()->AddBXItem(item.get());
    }
    ASSERT_EQ(SYJKBXEditKind().Save(*manager, copy.get()), 0) << manager->GetErrorInfo()->GetText().toStdString();
  }
  Tfrm_YKYJFuBFill_SYBX* Open(const TInsuranceKind& kind) {
    Tfrm_YKYJFuBFill_SYBX* form = nullptr;
    if (&kind == &kHealth)
      form = CreateForm<Tfrm_YKYJFuBFill_SYJKBX>(nullptr);
    else
      form = CreateForm<Tfrm_YKYJFuBFill_SYYLBX>(nullptr);
    view = form;
    form->SetBounds(0, 0, 1240, 560);
    TFormDriver::Show(form);
    TFormDriver::WaitFor([&] { return !form->tmrLoad->Enabled(); });
    TFormDriver::ProcessMessages();
    return form;
  }
  void Close() {
    FreeObject(view);
    view = nullptr;
  }
  // "修改" on the row, the dialog answered; how often it was shown.
  template <class D>
  int Edit(Tfrm_YKYJFuBFill_SYBX* form, int row, const std::function<void(D*)>& answer) {
    TFormAnswer<D> answered([&](D* d) { answer(d); });
    Select(form->VSTMain, row);
    TFormDriver::Click(form->btnModify);
    TFormDriver::ProcessMessages();
    return answered.Shown;
  }
  // The dialog of the kind on the view's row.
  int EditKind(const TInsuranceKind& kind, Tfrm_YKYJFuBFill_SYBX* form, int row,
               const std::function<void(Tfrm_YKYJSYBXEdit*)>& answer) {
    if (&kind == &kHealth) return Edit<Tfrm_YKYJSYJKBXEdit>(form, row, answer);
    return Edit<Tfrm_YKYJSYYLBXEdit>(form, row, answer);
  }
  // The information messages shown, as "caption|text", and forgetting them.
  QStringList Infos() {
    QStringList texts;
    for (const QString& line : recorder->Shown())
      if (line.startsWith(QLatin1String("ShowInfo|"))) texts << line.section(QLatin1Char('|'), 1);
    recorder->ClearShown();
    return texts;
  }
  int Asked() { return recorder->Shown().filter(QStringLiteral("您的数据尚未保存,是否保存?")).size(); }
  static void Type(TVirtualStringTree* grid, int row, int column, const QString& text) {
    ASSERT_TRUE(grid->EditNode(grid->RootNode(row), column)) << row << "," << column;
    auto* link = dynamic_cast<f_VstEditor::TPropertyEditLink*>(grid->EditLink());
    ASSERT_TRUE(link);
    link->Editor()->SetText(text);
    grid->EndEditNode();
  }
  static void TypeRow(TVirtualStringTree* grid, int row, const TInsuranceKind& kind) {
    for (const auto& [column, text] : kind.FullRow) Type(grid, row, column, QString::fromUtf8(text));
  }
  static QString Cell(TVirtualStringTree* grid, int row, int column) { return grid->Text(grid->RootNode(row), column); }
  static void Select(TVirtualStringTree* grid, int row) {
    grid->ClearSelection();
    TVirtualNode* node = grid->RootNode(row);
    grid->SetFocusedNode(node);
    grid->SetSelected(node, true);
  }

  IntfPtr<IUIRecorder> recorder;
  TCustomForm* view = nullptr;
};

const QString kNoSave = QStringLiteral("2");  // "不保存"

}  // namespace

// --- the dialogs

// The pension dialog's caption, total, months of a new row, five-deduction
// message and the error of row 2's deduction opened in column 6.
TEST_F(InsuranceScheduleRows, ThePensionDialogSpeaksItsOwnTextsAndOpensTheErrorInColumnSix) {
  AddWage(QStringLiteral("A"), {{kPension.Deduction, "200"}});
  auto* form = Open(kPension);
  Infos();
  form->VSTMain->ClearSelection();
  form->VSTMain->SetFocusedNode(form->VSTMain->RootNode(0));
  ASSERT_EQ(form->VSTMain->SelectedCount(), 0u);
  TFormDriver::Click(form->btnModify);
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("|请选择需要修改的税延养老保险。")});

  const int shown = Edit<Tfrm_YKYJSYYLBXEdit>(form, 0, [&](Tfrm_YKYJSYYLBXEdit* d) {
    TVirtualStringTree* grid = d->Grid();
    EXPECT_EQ(d->Caption(), QStringLiteral("税延养老保险明细"));
    EXPECT_EQ(d->lblTotalCaption->Caption(), QStringLiteral("税延养老保险总额：  "));
    EXPECT_EQ(d->lblTotal->Caption(), QStringLiteral("200.00"));
    ASSERT_EQ(grid->RootNodeCount(), 1u);
    EXPECT_EQ(Cell(grid, 0, 2), QStringLiteral("202403")) << "the summary's month is the deduction month";
    TypeRow(grid, 0, kPension);
    for (int i = 0; i < 4; ++i) d->AddClick();
    ASSERT_EQ(grid->RootNodeCount(), 5u);
    d->AddClick();
    EXPECT_EQ(Infos(), QStringList{QStringLiteral("|添加失败，最多允许添加五条扣除明细。")});
    EXPECT_EQ(grid->RootNodeCount(), 5u);
    for (int row = 4; row >= 2; --row) {
      Select(grid, row);
      d->DoDeleteItem();
    }
    ASSERT_EQ(grid->RootNodeCount(), 2u);
    // Row 2 complete but deducting nothing: its deduction, column 6, opens.
    Type(grid, 1, 1, QStringLiteral("ZH02"));
    Type(grid, 1, 3, QStringLiteral("JY02"));
    EXPECT_FALSE(d->CheckSave());
    EXPECT_EQ(Infos(), QStringList{QStringLiteral("税延养老保险明细|明细2：本期扣除金额应大于0。")});
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->FocusedNode(), grid->RootNode(1));
    EXPECT_EQ(grid->FocusedColumn(), 6);
    grid->CancelEditNode();
    TFormDriver::SavePng(d, QStringLiteral("resident-schedule-pension-edit.png"));
    recorder->QueueAnswer(kNoSave);
    TFormDriver::Click(d->btnCancel);
  });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SYYLBXB")), 0);
}

// A row added, and one deleted again, is no edit: closing asks nothing,
// though a new pension row already holds its months.
TEST_F(InsuranceScheduleRows, AddedRowsAloneCloseWithoutAQuestion) {
  AddWage(QStringLiteral("A"), {{kHealth.Deduction, "200"}, {kPension.Deduction, "200"}});
  for (const TInsuranceKind* kind : {&kHealth, &kPension}) {
    SCOPED_TRACE(kind->Name);
    auto* form = Open(*kind);
    Infos();
    const int shown = EditKind(*kind, form, 0, [&](Tfrm_YKYJSYBXEdit* d) {
      d->AddClick();
      d->AddClick();
      EXPECT_EQ(d->Grid()->RootNodeCount(), 3u);
      EXPECT_FALSE(d->HasUnsavedEdits());
      Select(d->Grid(), 2);
      d->DoDeleteItem();
      EXPECT_FALSE(d->HasUnsavedEdits());
      recorder->ClearShown();
      TFormDriver::Click(d->btnCancel);
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Asked(), 0);
    Close();
  }
}

// Warnings only: shown under the dialog's caption, then the save goes on.
TEST_F(InsuranceScheduleRows, ACheckWithWarningsOnlyShowsThemAndSaves) {
  AddWage(QStringLiteral("A"), {{kHealth.Deduction, "200"}});
  auto* form = Open(kHealth);
  Infos();
  QStringList infos;
  EXPECT_EQ(Edit<Tfrm_YKYJSYJKBXEdit>(form, 0,
                                      [&](Tfrm_YKYJSYJKBXEdit* d) {
                                        TypeRow(d->Grid(), 0, kHealth);
                                        Type(d->Grid(), 0, 4, QStringLiteral("100"));  // monthly premium below it
                                        TFormDriver::Click(d->btnSave);
                                        infos = Infos();
                                        EXPECT_FALSE(d->HasUnsavedEdits());
                                        TFormDriver::Click(d->btnCancel);
                                      }),
            1);
  EXPECT_EQ(infos, (QStringList{QStringLiteral("商业健康保险明细|明细1：本期扣除金额大于月度保费。"),
                                QStringLiteral("|保存成功。")}));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SYJKBXB")), 1);
  EXPECT_EQ(Cell(form->VSTMain, 0, 5), QStringLiteral("已填写"));
}

// A failing check keeps the dialog on its summary: "下一条" stays without
// asking, and closing answered "保存" stays open; "不保存" then closes.
TEST_F(InsuranceScheduleRows, AFailingCheckKeepsTheDialogWhereItIs) {
  AddWage(QStringLiteral("A"), {{kHealth.Deduction, "200"}});
  AddWage(QStringLiteral("B"), {{kHealth.Deduction, "100"}});
  auto* form = Open(kHealth);
  Infos();
  bool stayedOpen = false;
  EXPECT_EQ(Edit<Tfrm_YKYJSYJKBXEdit>(form, 0,
                                      [&](Tfrm_YKYJSYJKBXEdit* d) {
                                        TypeRow(d->Grid(), 0, kHealth);
                                        Type(d->Grid(), 0, 5, QStringLiteral("300"));  // over the cap
                                        TFormDriver::Click(d->btnNext);
                                        EXPECT_EQ(Asked(), 0);
                                        EXPECT_EQ(d->lblXM->Caption(), QStringLiteral("姓名：张三"));
                                        EXPECT_EQ(Infos().filter(QStringLiteral("明细1：")).size(), 1);
                                        d->Grid()->CancelEditNode();
                                        EXPECT_TRUE(d->HasUnsavedEdits());

                                        recorder->QueueAnswer(QStringLiteral("1"));  // "保存"
                                        stayedOpen = !d->CloseQuery();
                                        EXPECT_EQ(Asked(), 1);
                                        d->Grid()->CancelEditNode();
                                        recorder->QueueAnswer(kNoSave);
                                        TFormDriver::Click(d->btnCancel);
                                      }),
            1);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SYJKBXB")), 0);
}

// The dialog is made once; one made while the month was open and opened
// after it was declared is read only: no row, editor or image, "保存"
// disabled, no moving, no question.
TEST_F(InsuranceScheduleRows, ADialogMadeBeforeTheMonthWasDeclaredOpensReadOnlyAfter) {
  AddWage(QStringLiteral("A"), {{kHealth.Deduction, "200"}});
  AddWage(QStringLiteral("B"), {{kHealth.Deduction, "100"}});
  auto* form = Open(kHealth);
  Infos();
  ASSERT_EQ(Edit<Tfrm_YKYJSYJKBXEdit>(form, 0,
                                      [&](Tfrm_YKYJSYJKBXEdit* d) {
                                        EXPECT_TRUE(d->btnSave->Enabled());
                                        TFormDriver::Click(d->btnCancel);
                                      }),
            1);
  Tfrm_YKYJSYBXEdit* made = SYJKBXEditDialog();
  ASSERT_TRUE(made);
  SetDeclareFlags(2, 0);
  EXPECT_EQ(Edit<Tfrm_YKYJSYJKBXEdit>(form, 0,
                                      [&](Tfrm_YKYJSYJKBXEdit* d) {
                                        EXPECT_EQ(d, made);
                                        TVirtualStringTree* grid = d->Grid();
                                        EXPECT_FALSE(d->btnSave->Enabled());
                                        EXPECT_EQ(grid->RootNodeCount(), 0u) << "no blank row added";
                                        d->AddClick();
                                        EXPECT_EQ(grid->RootNodeCount(), 0u);
                                        EXPECT_EQ(Infos(), QStringList{});
                                        TFormDriver::Click(d->btnNext);
                                        EXPECT_EQ(d->lblXM->Caption(), QStringLiteral("姓名：张三"));
                                        TFormDriver::SavePng(
                                            d, QStringLiteral("resident-schedule-health-edit-read-only.png"));
                                        recorder->ClearShown();
                                        TFormDriver::Click(d->btnCancel);
                                      }),
            1);
  EXPECT_EQ(Asked(), 0);
}

// A read-only dialog of a summary with a saved policy shows it, without editors.
TEST_F(InsuranceScheduleRows, AReadOnlyDialogShowsSavedPoliciesWithoutEditors) {
  AddWage(QStringLiteral("A"), {{kHealth.Deduction, "200"}});
  SaveHealth(QStringLiteral("A"), {{{"SYSBM", "Y1"}, {"BDSXRQ", "2024-01-01"}, {"BQKCJE", "200"}}});
  SetDeclareFlags(2, 0);
  auto* form = Open(kHealth);
  Infos();
  EXPECT_FALSE(form->btnModify->Enabled());
  TFormAnswer<Tfrm_YKYJSYJKBXEdit> answer([&](Tfrm_YKYJSYJKBXEdit* d) {
    TVirtualStringTree* grid = d->Grid();
    ASSERT_EQ(grid->RootNodeCount(), 1u);
    EXPECT_EQ(Cell(grid, 0, 1), QStringLiteral("Y1"));
    EXPECT_EQ(Cell(grid, 0, 5), QStringLiteral("200.00"));
    EXPECT_FALSE(grid->EditNode(grid->RootNode(0), 1));
    TFormDriver::Click(d->btnCancel);
  });
  Select(form->VSTMain, 0);
  TFormDriver::DoubleClick(form->VSTMain, TPoint(40, 60));
  TFormDriver::ProcessMessages();
  EXPECT_EQ(answer.Shown, 1);
}

// --- the views

// Policies of a person whose income no longer deducts are invalid: an open
// month clears them with the message, a declared one lists as it stands.
TEST_F(InsuranceScheduleRows, InvalidSummariesAreClearedOnlyWhileTheMonthIsOpen) {
  const struct {
    int Sbbz;
    QStringList Infos;
    int Left;
  } cases[] = {{0, {QStringLiteral("|您本月存在无效数据，已经自动清除。")}, 0}, {2, {}, 1}};
  AddWage(QStringLiteral("A"), {{kHealth.Deduction, "200"}});
  AddWage(QStringLiteral("B"), {{kHealth.Deduction, "100"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Sbbz);
    SetDeclareFlags(0, 0);
    Exec(QStringLiteral("UPDATE Kel_YKYJ_GZXJB SET SYJKBX = 200 WHERE NSRID = 'A'"));
    SaveHealth(QStringLiteral("A"), {{{"SYSBM", "Y1"}, {"BDSXRQ", "2024-01-01"}, {"BQKCJE", "200"}}});
    Exec(QStringLiteral("UPDATE Kel_YKYJ_GZXJB SET SYJKBX = 0 WHERE NSRID = 'A'"));
    SetDeclareFlags(c.Sbbz, 0);
    auto* form = Open(kHealth);
    EXPECT_EQ(Infos(), c.Infos);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SYJKBXB")), c.Left);
    const QStringList rows = Rows(form->VSTMain);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("B|李四|"))) << rows[0].toStdString();
    EXPECT_EQ(form->lblTotal->Caption(), QStringLiteral("100.00 元"));
    Close();
  }
}

// A help folder without the template: "模板文件不存在！" and no save
// dialog; one whose template cannot be copied (a folder in its place) says
// why after the dialog.
TEST_F(InsuranceScheduleRows, AMissingOrUncopiableTemplateIsSaid) {
  for (const TInsuranceKind* kind : {&kHealth, &kPension}) {
    SCOPED_TRACE(kind->Name);
    auto* form = Open(*kind);
    Shown();
    QTemporaryDir installation;
    UseInstallDir(installation.path());
    form->DoDownloadTemplate();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("模板文件不存在！")});

    ASSERT_TRUE(
        QDir(installation.path()).mkpath(QStringLiteral("Help/") + QString::fromUtf16(form->Kind().TemplateFile)));
    const QString copy = root.Path() + QStringLiteral("/模板-%1.xls").arg(QLatin1String(kind->Name));
    recorder->QueueAnswer(copy);
    form->DoDownloadTemplate();
    UseInstallDir({});
    const QStringList shown = Shown();
    ASSERT_EQ(shown.size(), 2) << shown.join(u'\n').toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("SaveFileDialog|保存|") + QString::fromUtf16(form->Kind().TemplateName));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("模板下载失败！"))) << shown[1].toStdString();
    EXPECT_GT(shown[1].size(), QStringLiteral("模板下载失败！").size()) << "the reason follows";
    EXPECT_FALSE(QFile::exists(copy));
    Close();
  }
}

// The shipped template, copied through "模板下载", opened through the Excel
// service and filled in as a user would, imported through the view: a row
// of nobody known is reported and nothing saved; a good one is asked about
// with "继续导入;取消", "继续导入" saves, and the view reloads the summary
// as filled.
TEST_F(InsuranceScheduleRows, AFilledTemplateImportsThroughTheView) {
  AddWage(QStringLiteral("A"), {{kHealth.Deduction, "200"}, {kPension.Deduction, "200"}});
  const IntfPtr<IExcelService> excel = GetExcelService();
  for (const TInsuranceKind* kind : {&kHealth, &kPension}) {
    SCOPED_TRACE(kind->Name);
    auto* form = Open(*kind);
    Shown();
    const QString templet = root.Path() + QStringLiteral("/模板-%1").arg(QLatin1String(kind->Name));
    recorder->QueueAnswer(templet);
    form->DoDownloadTemplate();
    ASSERT_EQ(Shown().filter(QStringLiteral("模板下载成功！")).size(), 1);
    // The copy with one row of the person of the document number, saved under another name.
    const auto fill = [&](const QString& zzhm) {
      const QString filled = root.Path() + QStringLiteral("/%1-%2.xls").arg(QLatin1String(kind->Name), zzhm);
      EXPECT_TRUE(excel->OpenFile(templet + QStringLiteral(".xls"))) << templet.toStdString();
      const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
      sheet->SetCellText(1, 1, QStringLiteral("张三"));
      sheet->SetCellText(2, 1, GetZZLXCodeDict()->GetCaption(QStringLiteral("201")));
      sheet->SetCellText(3, 1, zzhm);
      for (size_t i = 0; i < kind->TemplateCells.size(); ++i)
        sheet->SetCellText(static_cast<int>(4 + i), 1, QString::fromUtf8(kind->TemplateCells[i]));
      EXPECT_TRUE(excel->SaveFile(filled));
      excel->CloseFile();
      return filled;
    };

    // A file of nobody known reads no row: the result is shown, nothing asked or saved.
    recorder->QueueAnswer(fill(QStringLiteral("IDX")));
    form->DoImport();
    const QStringList none = Shown();
    ASSERT_EQ(none.size(), 2) << none.join(u'\n').toStdString();
    EXPECT_EQ(none[0], QStringLiteral("OpenFileDialog|打开|"));
    EXPECT_TRUE(none[1].startsWith(QStringLiteral("MessageDialog|导入结果|成功读取0条明细，失败1条。")))
        << none[1].toStdString();
    EXPECT_TRUE(none[1].contains(QStringLiteral("当前企业没有证照号码为[IDX]的人员信息")));
    EXPECT_TRUE(none[1].endsWith(QStringLiteral("|关闭")));
    EXPECT_FALSE(form->tmrLoad->Enabled());

    recorder->QueueAnswer(fill(QStringLiteral("IDA")));
    recorder->QueueAnswer(QStringLiteral("1"));  // "继续导入"
    form->DoImport();
    const QStringList shown = Shown();
    const QStringList question = shown.filter(QStringLiteral("|继续导入;取消"));
    ASSERT_EQ(question.size(), 1) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(question[0].startsWith(QStringLiteral("MessageDialog|结果|成功读取1条明细，失败0条。")))
        << question[0].toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("导入成功"))) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(form->tmrLoad->Enabled()) << "a full reload follows";
    TFormDriver::WaitFor([&] { return !form->tmrLoad->Enabled(); });
    TFormDriver::ProcessMessages();
    EXPECT_EQ(Cell(form->VSTMain, 0, 5), QStringLiteral("已填写"));
    EXPECT_EQ(Cell(form->VSTMain, 0, 4), QStringLiteral("200.00"));
    Close();
  }
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SYJKBXB")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SYYLBXB")), 1);
}

// The export writes every item of every summary, in order; a file another
// program holds is named and left alone, by the export and the template copy.
TEST_F(InsuranceScheduleRows, TheExportWritesEveryItemAndSparesAFileInUse) {
  AddWage(QStringLiteral("A"), {{kHealth.Deduction, "200"}});
  AddWage(QStringLiteral("B"), {{kHealth.Deduction, "100"}});
  SaveHealth(QStringLiteral("A"), {{{"SYSBM", "Y1"}, {"BDSXRQ", "2024-01-01"}, {"BQKCJE", "120"}},
                                   {{"SYSBM", "Y2"}, {"BDSXRQ", "2024-02-01"}, {"BQKCJE", "80"}}});
  SaveHealth(QStringLiteral("B"), {{{"SYSBM", "Y3"}, {"BDSXRQ", "2024-03-01"}, {"BQKCJE", "100"}}});
  auto* form = Open(kHealth);
  Shown();
  const QString file = root.Path() + QStringLiteral("/保险.xls");
  recorder->QueueAnswer(root.Path() + QStringLiteral("/保险"));
  TFormDriver::Click(form->btnExport);
  EXPECT_EQ(Shown(), (QStringList{QStringLiteral("SaveFileDialog|保存|商业健康保险税前扣除情况明细表"),
                                  QStringLiteral("导出成功。")}));

  const IntfPtr<IExcelService> excel = GetExcelService();
  ASSERT_TRUE(excel->OpenFile(file));
  const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
  QStringList rows;
  for (int row = 1; row < sheet->GetRowCount(); ++row)
    if (!sheet->IsRowEmpty(row))
      rows << QStringList{sheet->GetCellText(1, row), sheet->GetCellText(4, row), sheet->GetCellText(5, row)}.join(
          u'|');
  excel->CloseFile();
  EXPECT_EQ(rows, (QStringList{QStringLiteral("张三|Y1|2024-01-01"), QStringLiteral("张三|Y2|2024-02-01"),
                               QStringLiteral("李四|Y3|2024-03-01")}));

  QFile held(file);
  ASSERT_TRUE(held.open(QIODevice::ReadOnly));
  const QByteArray before = held.readAll();
  ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
  recorder->QueueAnswer(file);
  TFormDriver::Click(form->btnExport);
  EXPECT_EQ(Shown(), (QStringList{QStringLiteral("SaveFileDialog|保存|商业健康保险税前扣除情况明细表"),
                                  QStringLiteral("\"保险.xls\"文件正在被使用，请先关闭该文件，再进行本操作。")}));
  // The template copied onto it is told the same, not refused without a word.
  recorder->QueueAnswer(file);
  form->DoDownloadTemplate();
  EXPECT_EQ(Shown(), (QStringList{QStringLiteral("SaveFileDialog|保存|商业健康保险税前扣除情况明细表-导入模板"),
                                  QStringLiteral("\"保险.xls\"文件正在被使用，请先关闭该文件，再进行本操作。")}));
  QFile after(file);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), before);
}

// Each opening enables the moves from the row it opens on, whatever the
// last opening's moves left.
TEST_F(InsuranceScheduleRows, AnOpeningEnablesTheMovesFromItsRow) {
  AddWage(QStringLiteral("A"), {{kHealth.Deduction, "200"}});
  AddWage(QStringLiteral("B"), {{kHealth.Deduction, "100"}});
  auto* form = Open(kHealth);
  QList<std::pair<bool, bool>> enabled;  // "上一条", "下一条"
  const auto note = [&](Tfrm_YKYJSYJKBXEdit* d) {
    enabled << std::pair{d->btnPrior->Enabled(), d->btnNext->Enabled()};
  };
  EXPECT_EQ(Edit<Tfrm_YKYJSYJKBXEdit>(form, 0,
                                      [&](Tfrm_YKYJSYJKBXEdit* d) {
                                        note(d);
                                        TFormDriver::Click(d->btnNext);
                                        note(d);
                                        TFormDriver::Click(d->btnCancel);
                                      }),
            1);
  EXPECT_EQ(Edit<Tfrm_YKYJSYJKBXEdit>(form, 0,
                                      [&](Tfrm_YKYJSYJKBXEdit* d) {
                                        note(d);
                                        TFormDriver::Click(d->btnCancel);
                                      }),
            1);
  const QList<std::pair<bool, bool>> expected{{false, true}, {true, false}, {false, true}};
  EXPECT_EQ(enabled, expected);
}
