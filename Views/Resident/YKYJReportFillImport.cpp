// The fill view's ways of bringing items in: the import choices of the kind
// (an earlier month, a workbook, zero-income rows), the workbook import with
// its result view and that view's save, re-check and error export, the offer
// made after an empty first load, and the prefill of the special additional
// deductions of wages.

#include "YKYJPrefillCheckRes.h"
#include "YKYJPrefillSelect.h"
#include "f_YKYJView_Main.h"
#include "f_YKYJView_ReportFill.h"

#include "CONTROLS/Grid/f_FrmImport_AccuLabor_Config.h"
#include "CONTROLS/Grid/f_FrmImport_Config.h"
#include "CONTROLS/Grid/f_FrmYKYJShowExcelContent.h"
#include "CONTROLS/Grid/f_ImportExcelResultVST.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/Grid/f_frmImportExcelRole.h"
#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ReportFile.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/ZXFJKCCategoryManagerIntf.h"
#include "Platform/Exceptions.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/WinUser.h"

#include <QFileInfo>
#include <QSet>

namespace Wendle {

namespace {

const QString kClose = QStringLiteral("关闭");

QString Method(const char* name) { return QStringLiteral("TFrm_YKYJView_ReportFill.%1").arg(QLatin1String(name)); }

// The result view's callbacks hand over plain item lists, while the manager's calls take tax
// items.
IntfPtr<IKel_YKYJ_TaxItems> AsTaxItems(IItems* items) { return IntfPtr<IItems>(items).As<IKel_YKYJ_TaxItems>(); }

// Finishes the progress view however the body ends.
struct TFinishProgress {
  // Borrowed, not owned: the pointer that owns the progress view has to be declared before this
  // guard, so that it is destroyed after it.
  IProgressView* Progress;
  ~TFinishProgress() {
    if (Progress) Progress->Finish();
  }
};

}  // namespace

// The field is emptied before the view is freed, so code that runs during the freeing finds null
// and not a half-destroyed view. A second call does nothing.
void TFrm_YKYJView_ReportFill::FreeResultView() {
  if (!FResultView) return;
  TfrmYKYJShowExcelContent* view = FResultView;
  FResultView = nullptr;
  FreeObject(view);
}

// --- the choices

bool TFrm_YKYJView_ReportFill::DoImport() {
  // Returns true only when the chosen road reports success; a declared month and a cancelled
  // choice both leave done at false.
  const TLogScope scope(Method("DoImport"));
  bool done = false;
  Guarded(scope, nullptr, [&] {
    if (!FManager || RefusedAsDeclared()) return;
    // The choice may name another month to copy; the view stays on its own.
    QString month = FSDYF;
    uint8_t mode = 0;
    // The prompt sets the mode: 1 copies a month, 2 reads a workbook, 3 makes zero-income rows.
    // The labour road has no branch for 1, and the workbook road asks nothing. A mode without a
    // branch leaves done false, yet the totals are still shown again below.
    switch (YKYJViewKind(FKind).Import) {
      case TYKYJImportRoad::Salary:
        if (!ShowPromtImp(month, mode, FManager.get())) return;
        if (mode == 1) done = DoImportFromPreMonth(month);
        if (mode == 2) done = DoImportExcel();
        if (mode == 3) done = DoImportZeroIncome();
        break;
      case TYKYJImportRoad::Labour:
        if (!ShowLaborPromtImp(month, mode, FManager.get())) return;
        if (mode == 2) done = DoImportExcel();
        if (mode == 3) done = DoImportZeroAccuLaborIncome();
        break;
      case TYKYJImportRoad::Excel:
        done = DoImportExcel();
        break;
    }
    ShowTSLHZInfo();
    if (done) FGrid->MainTree()->SetOffsetX(0);
  });
  return done;
}

// The month given is the one chosen in the prompt, while the reload at the end shows the view's
// own. A kind other than vkGZXJ copies nothing and still returns true, which DoImport takes as
// done.
bool TFrm_YKYJView_ReportFill::DoImportFromPreMonth(const QString& month) {
  const TLogScope scope(Method("DoImportFromPreMonth"));
  return Guarded(scope, nullptr, false, [&] {
    if (FKind != vkGZXJ) return true;
    const IntfPtr<IUIService> ui = GetUIService();
    // Asked before the progress view is made, so a refusal leaves nothing to finish.
    if (FManager->GetTaxItems()->GetCount() > 0 &&
        !ui->Confirm(QStringLiteral("您选择的所得期间已经存在收入数据，继续进行导入可能修改现有的数据，是否继续导入？"),
                     QString()))
      return false;
    const IntfPtr<IProgressView> progress = ui->NewProgressView();
    const TFinishProgress finish{progress.get()};
    progress->SetProgress(0, 50);
    QString message;
    // Only -1 counts as failure. Any other code goes on to the copy result and the reload, so what
    // the manager has to say about a partly successful copy is shown as well.
    if (FManager->ImportFromPreMonth(month, message, progress.get(), 0) == -1) {
      ShowResultInfo(QStringLiteral("导入结果"), FManager->GetErrorInfo().get(), kClose);
      return false;
    }
    ShowResultInfo(QStringLiteral("复制结果"), FManager->GetErrorInfo().get(), kClose);
    // The two steps share one bar: the copy ran from 0 to 50, and the reload takes the rest.
    progress->SetProgress(50, 100);
    IntfPtr<IKel_YKYJ_TaxItems> invalid;
    FManager->NewTaxItems(invalid);
    LoadData(invalid.get(), progress.get());
    return true;
  });
}

// --- the workbook

bool TFrm_YKYJView_ReportFill::DoImportExcel() {
  // The steps build on each other: the column list is made first, the user's mapping is chosen
  // from it, the workbook is read by that mapping into correct and faulty rows, and both lists go
  // to the result view. True means that this view was opened; storing the correct rows is left to
  // DoSaveSuccData, which the view calls.
  const TLogScope scope(Method("DoImportExcel"));
  return Guarded(scope, nullptr, false, [&] {
    const IntfPtr<IUIService> ui = GetUIService();
    QString fileName;
    if (!ui->OpenFileDialog(fileName, QStringLiteral("导入Excel文件"),
                            QStringLiteral("导入文件（*.xls;*.xlsx）|*.xls;*.xlsx")))
      return false;
    if (fileName.isEmpty() || !QFileInfo::exists(fileName)) return false;
    IntfPtr<IKel_YKYJ_TaxItems> correct, errors;
    FManager->NewTaxItems(correct);
    FManager->NewTaxItems(errors);
    // The result view shows the last import's mapping until it goes.
    FreeResultView();
    FExcelColumns.clear();
    IntfPtr<IColumnInfos> columns;
    NewColumnInfos(columns);
    // The columns go into a list of this method's own, so the deletion below does not shorten the
    // manager's list.
    columns->AddColumns(FManager->GetColumnInfos().get());
    if (!GetSysConfig()->GetTaxDeferredPension()) {
      // Runs from the end because a deletion moves the later columns down. With matches at 3 and
      // 4, an upward loop would delete 3, find the old 4 now at 3 and step past it.
      for (int i = columns->GetCount() - 1; i >= 0; --i) {
        IntfPtr<IColumnInfo> info;
        columns->GetItem(i, info);
        if (info && info->GetFieldName().endsWith(QLatin1String("SYYLBX"))) columns->Delete(i);
      }
    }
    const IntfPtr<IProgressView> progress = ui->NewProgressView();
    QString error;
    // False with an empty error text ends the import silently; only a text that was filled in is
    // shown.
    if (!GetExcelRoleText(fileName, FManager->GetSDXM(), columns.get(), FExcelColumns, error, progress.get(),
                          FManager->GetImportTemplateName())) {
      if (!error.isEmpty()) ui->ShowInfo(error, QString());
      return false;
    }
    // The 0 before the error list marks the first reading; DoReimport passes 1 there. Any code but
    // 0 ends the import here, before a result view exists.
    if (FManager->ImportExcelObjects(fileName, correct.get(), progress.get(), FExcelColumns, 0, errors.get()) != 0) {
      ShowResultInfo(QStringLiteral("导入结果"), FManager->GetErrorInfo().get(), kClose);
      return false;
    }
    const TFinishProgress finish{progress.get()};
    progress->Start(QStringLiteral("正在导入数据，请稍候..."), 100, QStringLiteral("进度"));
    IntfPtr<IColumnInfos> shown;
    NewColumnInfos(shown);
    // The result shows the mapped columns in the order of the mapping, not in that of the manager.
    // With columns A, B, C and a mapping of C, A, X the list becomes C, A: B was not mapped, and X
    // gives index -1 and is passed over.
    for (const TExcelColumnInfoRec& record : FExcelColumns) {
      const int index = columns->IndexOfFieldName(record.Name);
      IntfPtr<IColumnInfo> info;
      if (index >= 0) columns->GetItem(index, info);
      if (info) shown->Add(info.get());
    }
    IntfPtr<IBaseVSTMgr> succ, fail;
    progress->SetPosition(33);
    TBaseVSTMgrClass::CreateBaseVSTMgr(correct.get(), shown.get(), succ);
    progress->SetPosition(50);
    TBaseVSTMgrClass::CreateBaseVSTMgr(errors.get(), shown.get(), fail);
    progress->SetPosition(66);
    // The view receives the address of FExcelColumns and can use it after this method has
    // returned, so the mapping has to be a field and not a local. The three callbacks hold a bare
    // pointer to this form, which must outlive their use.
    FResultView = ShowImportExcelResult(
        this, fileName, succ.get(), fail.get(), &FExcelColumns,
        [this](IItems* e, IColumnInfos* c, int& r) { DoExportErrorData(e, c, r); },
        [this](const QString& f, IItems* c, IItems* e, TExcelColumnInfoRecs* l, int& r) { DoReimport(f, c, e, l, r); },
        [this](IItems* c, int& r) { DoSaveSuccData(c, r); });
    progress->SetPosition(100);
    return true;
  });
}

// The result goes back to the result view by reference. It starts at -1, so a list that holds no
// tax items or an exception caught by Guarded reads as a failure.
void TFrm_YKYJView_ReportFill::DoSaveSuccData(IItems* correct, int& result) {
  const TLogScope scope(Method("DoSaveSuccData"));
  result = -1;
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IKel_YKYJ_TaxItems> rows = AsTaxItems(correct);
    if (!rows) return;
    const IntfPtr<IProgressView> progress = GetUIService()->NewProgressView();
    {
      // The inner block ends the progress view at its closing brace, before the save result is
      // shown.
      const TFinishProgress finish{progress.get()};
      progress->SetProgress(0, 50);
      // Of the rows of one key the sheet's last is kept.
      IntfPtr<IKel_YKYJ_TaxItems> list;
      FManager->NewTaxItems(list);
      QSet<QString> keys;
      // Read from the end, the first row met for a key is the one that stays. Keys A, B, A at 0,
      // 1, 2 give the rows 2 and 1, and row 0 is dropped; the list is thus saved in the reverse
      // order of the sheet.
      for (int i = rows->GetCount() - 1; i >= 0; --i) {
        IntfPtr<IKel_YKYJ_TaxItem> item;
        rows->GetTaxItem(i, item);
        if (!item || keys.contains(item->GetKey())) continue;
        keys.insert(item->GetKey());
        list->AddTaxItem(item.get());
      }
      result = FManager->SaveObjects(list.get(), QStringLiteral("SAVETYPE=INSERT;"), progress.get());
      // Only a complete save empties the given list, so its rows cannot be saved a second time.
      // After any other code they stay where they are, and the grid is not loaded again.
      if (result == 0) {
        rows->Clear();
        progress->SetProgress(50, 100);
        IntfPtr<IKel_YKYJ_TaxItems> invalid;
        FManager->NewTaxItems(invalid);
        LoadData(invalid.get(), progress.get());
        ShowTSLHZInfo();
      }
    }
    ShowResultInfo(QStringLiteral("保存结果"), FManager->GetErrorInfo().get(), kClose);
  });
}

// Reads the same workbook again into the lists the result view passes in, with the mapping the
// view holds, or with FExcelColumns when it gives none. The manager's code is returned unchanged,
// and a message is shown only for -1.
void TFrm_YKYJView_ReportFill::DoReimport(const QString& fileName, IItems* correct, IItems* errors,
                                          TExcelColumnInfoRecs* list, int& result) {
  const TLogScope scope(Method("DoReimport"));
  result = -1;
  Guarded(scope, nullptr, [&] {
    result = FManager->ImportExcelObjects(fileName, AsTaxItems(correct).get(), GetUIService()->NewProgressView().get(),
                                          list ? *list : FExcelColumns, 1, AsTaxItems(errors).get());
    if (result == -1) ShowResultInfo(QStringLiteral("导入结果"), FManager->GetErrorInfo().get(), kClose);
  });
}

void TFrm_YKYJView_ReportFill::DoExportErrorData(IItems* errors, IColumnInfos*, int& result) {
  const TLogScope scope(Method("DoExportErrorData"));
  // A cancelled dialog, a file in use and a declined overwrite all return with this -1 and without
  // a result message.
  result = -1;
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IUIService> ui = GetUIService();
    // Without a current agent the name and number parts are empty and the export still goes on.
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    // Every stored part is one component of the name: the file stays in the folder chosen.
    QString fileName = KindName() + QStringLiteral("错误数据_%1_%2(%3)")
                                        .arg(FSDYF, FileNameComponent(agent ? agent->GetNSRMC() : QString()),
                                             FileNameComponent(agent ? agent->GetNSRSBH() : QString()));
    fileName = FileNameComponent(fileName);
    int32_t filter = 1;
    if (!ui->SaveFileDialog(fileName, QStringLiteral("导出Excel文件"), QStringLiteral("导出EXCEL文件（*.xls）|*.xls"),
                            QStringLiteral(".xls"), filter))
      return;
    // Trimmed before the checks, so that the name tested for use is the name written to.
    fileName = fileName.trimmed();
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    // Asked before the name is made free, which would step around the held file.
    if (funcs->IsFileInUse(fileName)) {
      ui->ShowInfo(QStringLiteral("\"%1\"文件正在被使用，请先关闭该文件，再进行本操作。").arg(fileName), QString());
      return;
    }
    if (!funcs->ConfirmSaveFile(fileName)) return;
    IntfPtr<IPagedItems> param;
    FManager->NewExportParam(param);
    param->SetFileName(fileName);
    param->SetFileKind(1);
    IntfPtr<IKel_YKYJ_TaxItems> rows;
    FManager->NewTaxItems(rows);
    const IntfPtr<IKel_YKYJ_TaxItems> given = AsTaxItems(errors);
    // The rows go into a list made by the manager, and empty entries are left out. If the given
    // list holds no tax items, the loop does not run and the export is called with an empty list.
    for (int i = 0; given && i < given->GetCount(); ++i) {
      IntfPtr<IKel_YKYJ_TaxItem> item;
      given->GetTaxItem(i, item);
      if (item) rows->AddTaxItem(item.get());
    }
    param->SetItems(rows.get());
    result = FManager->ExportErrorObjects(param.get(), ui->NewProgressView().get());
    ShowResultInfo(QStringLiteral("导出结果"), FManager->GetErrorInfo().get(), kClose);
  });
}

// --- zero-income rows

namespace {

// Holds pointers to string literals, which live as long as the program, so nothing is copied or
// freed.
struct TZeroRowTexts {
  const char16_t* NoPersons;
  // "%1" the month "yyyyMM", "%2" the kind's name.
  const char16_t* Made;
};

// clang-format off
const TZeroRowTexts kSalaryZeroRows = {
    u"当月不存在没有工资信息的员工。",
    u"系统已根据人员登记信息生成了[%1]月份的工资薪金数据，请检查！"};
const TZeroRowTexts kLabourZeroRows = {
    u"当前没有【任职受雇从业类型】为保险营销员或证券经纪人的人员，请先通过【人员信息采集】菜单进行确认。",
    u"系统已根据人员登记信息生成了[%1]月份的%2数据，请检查！"};
// clang-format on

}  // namespace

// Makes rows for vkGZXJ only; another kind returns true with nothing made, as DoImportFromPreMonth
// does.
bool TFrm_YKYJView_ReportFill::DoImportZeroIncome() {
  const TLogScope scope(Method("DoImportZeroIncome"));
  return Guarded(scope, nullptr, false, [&] {
    if (FKind != vkGZXJ) return true;
    return MakeZeroRows(kSalaryZeroRows.NoPersons, kSalaryZeroRows.Made);
  });
}

// The labour counterpart, for vkLWBCAccumulate only. It differs from DoImportZeroIncome just in
// the kind tested and the texts passed on.
bool TFrm_YKYJView_ReportFill::DoImportZeroAccuLaborIncome() {
  const TLogScope scope(Method("DoImportZeroAccuLaborIncome"));
  return Guarded(scope, nullptr, false, [&] {
    if (FKind != vkLWBCAccumulate) return true;
    return MakeZeroRows(kLabourZeroRows.NoPersons, kLabourZeroRows.Made);
  });
}

// Loads the persons, then has the manager generate their rows straight into its own item list.
// That is why ShowGridData is enough at the end and no LoadData follows. False is returned for a
// failed call and for an empty person list alike.
bool TFrm_YKYJView_ReportFill::MakeZeroRows(const char16_t* noPersons, const char16_t* made) {
  const IntfPtr<IUIService> ui = GetUIService();
  const IntfPtr<IProgressView> progress = ui->NewProgressView();
  const TFinishProgress finish{progress.get()};
  progress->SetProgress(0, 40);
  IntfPtr<INsrItems> persons;
  // A failure and an empty list are told apart: -1 shows the manager's error, while no persons
  // shows the kind's own text.
  if (FManager->LoadNsrItems(persons, 1, nullptr, progress.get(), 0, 0) == -1) {
    ShowResultInfo(QStringLiteral("生成结果"), FManager->GetErrorInfo().get(), kClose);
    return false;
  }
  if (!persons || persons->GetCount() == 0) {
    ui->ShowInfo(QString::fromUtf16(noPersons), QString());
    return false;
  }
  progress->SetProgress(40, 95);
  // Both kinds are given the salary category's item; the services choose the labour sub-item.
  QString option;
  GetBaseFuncs()->SetParamValue(option, QStringLiteral("SDXM"), YKYJKindItemCode(vkGZXJ));
  // The option names the item, and the third argument's progress runs in the range from 40 to 95
  // set above.
  if (FManager->GenerateZeroSRObjects(persons.get(), FManager->GetTaxItems().get(), progress.get(), option) == -1) {
    ShowResultInfo(QStringLiteral("生成结果"), FManager->GetErrorInfo().get(), kClose);
    return false;
  }
  progress->SetPosition(100);
  ShowGridData(true, false);
  // Replacing the marks works for both texts: the salary text has no "%2", and the second
  // replacement then finds nothing, where arg would complain about a missing mark.
  ui->ShowInfo(QString::fromUtf16(made).replace(QLatin1String("%1"), FSDYF).replace(QLatin1String("%2"), KindName()),
               QString());
  return true;
}

// --- after the first load

void TFrm_YKYJView_ReportFill::LoadDataAfterProcess() {
  // Does nothing for a declared month or for a kind whose AfterLoadOffer is not set. In the other
  // cases the grid is shown at the end whatever the user answers, so rows made by an accepted
  // import appear as well.
  const TLogScope scope(Method("LoadDataAfterProcess"));
  Guarded(scope, nullptr, [&] {
    if (!FManager || FDeclared || !YKYJViewKind(FKind).AfterLoadOffer) return;
    const IntfPtr<INsrItems> register_ = TaxNsrManager()->GetNsrItems();
    // The offer needs both an empty month and a register with persons in it.
    if (FManager->GetTaxItems()->GetCount() == 0 && register_ && register_->GetCount() > 0) {
      QString question;
      if (FKind == vkLWBCAccumulate) {
        question = QStringLiteral("您本月[%1]还没有%2明细数据。\r\n可以点击【确定】按钮使用自动导入向导")
                       .arg(MonthText(), KindName());
      } else {
        const IntfPtr<ISDXMCodeDict> items = GetSDXMCodeDict();
        // Without the dictionary the kind's own name stands in for the item's caption.
        const QString name = items ? items->GetCaption(YKYJKindItemCode(vkGZXJ)) : KindName();
        question = QStringLiteral("您本月[%1]还没有生成过%2明细数据。\r\n需要使用自动导入%2数据向导吗？")
                       .arg(MonthText(), name);
      }
      if (GetUIService()->Confirm(question, QString())) DoImport();
    } else if (FKind == vkGZXJ) {
      IntfPtr<INsrItems> persons;
      FManager->LoadNsrItems(persons, 0, nullptr, nullptr, 0, 0);
    }
    ShowGridData(true, false);
  });
}

// --- the special additional deductions

void TFrm_YKYJView_ReportFill::btnZXFJKCYTClick(TObject*) {
  // Nothing thrown may leave the click handler: the exception is written to the log and no message
  // is shown.
  try {
    if (!FManager || RefusedAsDeclared()) return;
    PrefillZXFJKC();
  } catch (...) {
    LogMessage(QStringLiteral("TFrm_YKYJView_ReportFill.btnZXFJKCYTClick") +
               ExceptionMessage(std::current_exception()));
  }
}

// The order matters: the scope is settled, the persons are collected, possible objections are
// shown, the deductions are prefilled, and only then are they filled into the wage items. Each
// return before FillZXFJKC leaves the wage items as they were.
void TFrm_YKYJView_ReportFill::PrefillZXFJKC() {
  const IntfPtr<IUIService> ui = GetUIService();
  if (!FShownItems || FShownItems->GetCount() == 0) {
    ui->ShowInfo(QStringLiteral("请在所有人员的收入信息填写完成后，再使用该预填功能。"), QString());
    return;
  }
  TList* checked = FGrid->GetCheckedDataList();
  const int checkedCount = checked ? checked->Count() : 0;
  // 1 stands for everyone and 2 for the checked rows. This is only the proposal, which the
  // selection can change.
  int32_t scope = checkedCount > 0 ? 2 : 1;
  int32_t confirmed = 0;
  QString message;
  if (ShowYKYJSelect(scope, confirmed, message) != 1) {
    if (!message.isEmpty()) ui->ShowInfo(message, QString());
    return;
  }
  // The scope is tested again because the user may have changed it. With nothing checked the
  // proposal is 1; switched to 2, it would give an empty person list, so the prefill stops here.
  if (scope == 2 && checkedCount == 0) {
    ui->ShowInfo(QStringLiteral("请选择需要自动预填的人员。"), QString());
    return;
  }
  const IntfPtr<INsrItems> persons = TaxNsrManager()->NewNsrItems();
  persons->Clear();
  // Rows without an item or without a person are passed over, so the list can be shorter than the
  // number of rows.
  const auto addPerson = [&](IKel_YKYJ_TaxItem* item) {
    if (const IntfPtr<INsrItem> person = item ? item->GetNsr() : nullptr) persons->Add(person.get());
  };
  if (scope == 2) {
    const IntfPtr<IKel_YKYJ_TaxItems> items = CheckedItems(u"表格数据的关联对象为nil！");
    for (int i = 0; i < items->GetCount(); ++i) {
      IntfPtr<IKel_YKYJ_TaxItem> item;
      items->GetTaxItem(i, item);
      addPerson(item.get());
    }
  } else {
    // Everyone means the manager's items and not FShownItems, which was used above only to see
    // whether there is anything to fill.
    const IntfPtr<IKel_YKYJ_TaxItems> items = FManager->GetTaxItems();
    for (int i = 0; i < items->GetCount(); ++i) {
      IntfPtr<IKel_YKYJ_TaxItem> item;
      items->GetTaxItem(i, item);
      addPerson(item.get());
    }
  }
  const IntfPtr<IKel_ZXFJKC_CategoryManager> deductions = Kel_ZXFJKC_CategoryManager();
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  // A true answer here is the refusal, not the permission. The year is the first four characters
  // of the month, so 202403 asks for 2024; without an agent the id is 0.
  if (deductions->CheckCanPrefill(agent ? agent->GetKJYWRID() : 0, FSDYF.left(4))) {
    // The refusal names the persons: a result file of lines, or one text.
    const IntfPtr<IErrorInfo> info = deductions->GetErrorInfo();
    QStringList lines;
    // With this code the error text names a file. Its lines must be read before
    // DeleteShownResultFile is called on it; if no text comes back, lines stays empty and the
    // check view is still opened.
    if (info->GetCode() == kReportFileErrorCode) {
      const std::optional<QString> text = ReportFileText(*info);
      if (text) lines = text->split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
      DeleteShownResultFile(info->GetText());
    } else {
      lines << info->GetText();
    }
    // The refusal is not final: the user can go on from the check view, and only a zero answer
    // ends the prefill.
    if (!ShowYKYJCheckRes(lines)) return;
  }
  const IntfPtr<IProgressView> progress = ui->NewProgressView();
  const TFinishProgress finish{progress.get()};
  if (deductions->PrefillZXFJKC(nullptr, progress.get()) != 0) {
    ShowResultInfo(QStringLiteral("重计人员的扣除金额结果"), deductions->GetErrorInfo().get(), kClose);
    return;
  }
  // The fill belongs to the wage manager's interface, so a manager that does not offer it ends the
  // prefill here, after the deductions were fetched.
  const IntfPtr<IKel_YKYJ_TaxItemManagerGZXJ> wages = FManager.As<IKel_YKYJ_TaxItemManagerGZXJ>();
  if (!wages) return;
  QString option;
  // The scope travels with the persons, so the fill is told whether they are everyone or a choice,
  // together with what was confirmed in the selection.
  GetBaseFuncs()->SetParamValue(option, QStringLiteral("FW"), QString::number(scope));
  GetBaseFuncs()->SetParamValue(option, QStringLiteral("FG"), QString::number(confirmed));
  // Only the main form's refresh depends on a result of 0. The message and the reload below follow
  // a failed fill too, so the grid shows the items as the call left them.
  if (wages->FillZXFJKC(persons.get(), option, progress.get()) == 0 && IsWindow(FMainForm))
    PostMessage(FMainForm, CONST_UI_MSG_RefreshMain, 0, 0);
  // Read from FManager because wages is the same object seen through another interface; the error
  // text of deductions belongs to the earlier step.
  const QString text = FManager->GetErrorInfo()->GetText();
  if (!text.isEmpty()) ui->ShowInfo(text, QString());
  IntfPtr<IKel_YKYJ_TaxItems> invalid;
  FManager->NewTaxItems(invalid);
  LoadData(invalid.get(), progress.get());
  ShowTSLHZInfo();
  TraceMsg(QStringLiteral("TFrm_YKYJView_ReportFill 自动预填 结束"));
}

}  // namespace Wendle
