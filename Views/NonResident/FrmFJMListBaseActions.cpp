// The income-kind list view's actions on many rows: importing a sheet
// through the column mapping and the result view, the template, the
// regular-wage kind's zero rows, exporting, the column set, the batch change
// of one column and clearing the month. The kind's manager does the row
// work; the view chooses files, asks and shows the outcome.

#include "f_FrmFJMImport_Config.h"
#include "f_FrmFJMListBase.h"
#include "f_FrmFJMShowExcelContent.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Declare/f_Kel_FJM_DeclareIntf.h"
#include "CONTROLS/Grid/VSTDataTypes.h"
#include "CONTROLS/Grid/f_FrmColumnSet.h"
#include "CONTROLS/Grid/f_FrmEditCol.h"
#include "CONTROLS/Grid/f_ImportExcelResultVST.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/Grid/f_frmImportExcelRole.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/f_ColumnSetMgrIntf.h"
#include "Platform/DateTimeText.h"

#include <QFileInfo>

namespace {

const QString kClose = QStringLiteral("关闭");

// A stored name as one file-name component: no folder separators, no
// characters a file name cannot hold, no leading dots.
QString FileNamePart(const QString& text) {
  // Refused characters are replaced one for one, so the length holds until the leading dots go:
  // "a/b:c" becomes "a_b_c" and "..x" becomes "x". A name made of dots alone, or an empty one,
  // comes back empty.
  QString part;
  for (const QChar c : text) {
    // Control characters below 0x20 and 0x7F are refused together with the separators and
    // wildcards that Windows file names do not allow.
    const bool refused = c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c);
    part += refused ? QChar(u'_') : c;
  }
  while (part.startsWith(u'.')) part.remove(0, 1);
  return part;
}

// Each call makes a new view for one operation. Saving and deleting use the FProgress member
// instead.
IntfPtr<IProgressView> NewProgress() { return UIService()->NewProgressView(); }

}  // namespace

// The gate in front of importing, the batch change and clearing the month: it shows the message
// itself, so a caller just returns on true.
bool TfrmFJMListBase::RefusedAsDeclared() {
  // Once FDeclared is true the declare manager is not asked again here; while it is false each
  // call asks anew, so a declaration made since the last call is noticed.
  FDeclared = FDeclared || Kel_FJM_CategoryManager()->GetDeclareManager()->IsDeclared();
  if (!FDeclared) return false;
  UIService()->ShowInfo(
      QStringLiteral("您本月[") + lblSDYF->Caption() + QStringLiteral("]数据已经申报，不能修改明细数据！"), {});
  return true;
}

void TfrmFJMListBase::FreeResultView() {
  if (!FResultView) return;
  TfrmFJMShowExcelContent* view = FResultView;
  // The member is emptied before the view is destroyed, so code that runs during the destruction
  // finds no view instead of a half-destroyed one.
  FResultView = nullptr;
  FreeObject(view);
  // DoImportExcel hides the grid's pager when the result view takes its place. It must come back
  // with the grid, or the user could not change pages.
  pnlPage->SetVisible(true);
}

// --- importing

bool TfrmFJMListBase::DoImport() {
  // Set from inside the lambda, because a return there leaves just the lambda and not DoImport.
  bool done = false;
  Logged("DoImport", [&] {
    if (RefusedAsDeclared()) return;
    // Kinds whose manager lacks this interface have one way to import, the sheet. The kind that
    // has it lets the user choose between the sheet (mode 2) and generated zero rows (mode 3);
    // with another mode, or when the dialog is cancelled, nothing is imported.
    if (!FTaxItemManager.As<IKel_FJM_TaxItemManagerWJRZCGZXJ>()) {
      done = DoImportExcel();
    } else {
      QString month = FSDYF;
      uint8_t mode = 0;
      if (f_FrmFJMImport_Config::ShowPromtImp(month, mode, FTaxItemManager.get())) {
        if (mode == 2) done = DoImportExcel();
        if (mode == 3) done = DoImportZeroIncome();
      }
    }
    // Reached after a cancelled import too, but not after the refusal for a declared month, which
    // returns earlier.
    ShowTSLHZInfo();
    if (done && Grid) Grid->MainTree()->SetOffsetX(0);
  });
  return done;
}

// Returns true once the result view is on screen, which does not mean that rows are saved: the
// correct rows wait in that view until DoSaveSuccData runs. A cancelled file dialog, a missing
// file, a mapping not completed or a failed read gives false.
bool TfrmFJMListBase::DoImportExcel() {
  bool done = false;
  Logged("DoImportExcel", [&] {
    QString fileName;
    if (!UIService()->OpenFileDialog(fileName, QStringLiteral("导入Excel文件"),
                                     QStringLiteral("导入文件（*.xls;*.xlsx）|*.xls;*.xlsx")))
      return;
    if (fileName.isEmpty() || !QFileInfo::exists(fileName)) return;
    // Two separate lists take the outcome of the read, since the result view shows correct and
    // faulty rows apart and each has its own follow-up action.
    IntfPtr<IKel_FJM_TaxItems> correct;
    IntfPtr<IKel_FJM_TaxItems> errors;
    FTaxItemManager->NewTaxItems(correct);
    FTaxItemManager->NewTaxItems(errors);
    // The result view still shows the last import's mapping until it goes.
    FreeResultView();
    // The mapping starts empty for each sheet and is filled by the mapping step below. It stays in
    // the member because the result view, a repeated import and the export of faulty rows use it
    // later.
    FExcelColumns.clear();
    const IntfPtr<IColumnInfos> columns = FTaxItemManager->GetColumnInfos();
    QString message;
    QString templateFile;
    FTaxItemManager->GetTempletFile(templateFile);
    if (!GetExcelRoleText(fileName, FTaxItemManager->GetSDXM(), columns.get(), FExcelColumns, message,
                          NewProgress().get(), templateFile)) {
      // An empty message means there is nothing to tell the user, so the import ends silently. The
      // old result view is already gone by then and the grid is back.
      if (!message.isEmpty()) UIService()->ShowInfo(message, {});
      return;
    }
    if (FTaxItemManager->ImportExcelObjects(fileName, correct.get(), errors.get(), false, FExcelColumns,
                                            NewProgress().get()) != 0) {
      ShowErrorResult(QStringLiteral("导入结果"), FTaxItemManager->GetErrorInfo().get(), kClose);
      return;
    }
    // The result view shows the mapped columns in the order of the mapping, not all columns of the
    // kind. With mapped fields B, X, A, where X is unknown to the kind, it gets B and A.
    IntfPtr<IColumnInfos> importColumns;
    NewColumnInfos(importColumns);
    for (const TExcelColumnInfoRec& record : FExcelColumns) {
      const int index = columns->IndexOfFieldName(record.Name);
      if (index < 0) continue;
      IntfPtr<IColumnInfo> info;
      columns->GetItem(index, info);
      if (info) importColumns->Add(info.get());
    }
    IntfPtr<IBaseVSTMgr> succ;
    IntfPtr<IBaseVSTMgr> fail;
    TBaseVSTMgrClass::CreateBaseVSTMgr(correct.get(), importColumns.get(), succ);
    TBaseVSTMgrClass::CreateBaseVSTMgr(errors.get(), importColumns.get(), fail);
    // The view takes the grid's place and brings its own pager; the head with
    // its buttons and totals stays, so the user can go on or go back.
    pnlPage->SetVisible(false);
    // The view gets the address of FExcelColumns, not a copy, so the member must stay alive and in
    // place while the view exists. The three callbacks capture this form in the same way and lead
    // back into its methods.
    FResultView = f_FrmFJMShowExcelContent::ShowImportExcelResult(
        pnlClientPanel, fileName, succ.get(), fail.get(), &FExcelColumns,
        [this](IItems* e, IColumnInfos* c, int& r) { DoExportErrorData(e, c, r); },
        [this](const QString& f, IItems* c, IItems* e, TExcelColumnInfoRecs* l, int& r) { DoReimport(f, c, e, l, r); },
        [this](IItems* c, int& r) { DoSaveSuccData(c, r); });
    done = true;
  });
  return done;
}

// Saves the rows the result view holds as correct. The result stays -1 unless SaveObjects returns
// something else, so a list of the wrong type or an exception before the save is reported as a
// failure.
void TfrmFJMListBase::DoSaveSuccData(IItems* correct, int& result) {
  result = -1;
  Logged("DoSaveSuccData", [&] {
    const IntfPtr<IKel_FJM_TaxItems> rows = IntfPtr<IItems>(correct).As<IKel_FJM_TaxItems>();
    if (!rows) return;
    // This save takes the first half of the bar and reloading the month the second. When the save
    // fails, the second range is not set.
    FProgress->SetProgress(0, 50);
    try {
      // Of rows with one key the sheet's last is kept.
      IntfPtr<IKel_FJM_TaxItems> list;
      FTaxItemManager->NewTaxItems(list);
      QStringList keys;
      // Walking from the end lets the first row met with a key win, which is the sheet's last.
      // Keys "A1", "B1", "a1" give a list of "a1" and "B1": the comparison ignores case, so "A1"
      // counts as a repeat. The list to save is therefore in reverse sheet order.
      for (int i = rows->GetCount() - 1; i >= 0; --i) {
        IntfPtr<IKel_FJM_TaxItem> item;
        rows->GetTaxItem(i, item);
        if (!item) continue;
        QString key;
        item->GetUniqueKey(key);
        if (keys.contains(key, Qt::CaseInsensitive)) continue;
        keys << key;
        list->AddTaxItem(item.get());
      }
      QString option = QStringLiteral("SAVETYPE=INSERT;");
      result = FTaxItemManager->SaveObjects(list.get(), option, FProgress.get());
      if (result == 0) {
        FChanged = true;
        // The saved rows leave the result view's own list, so that saving again from the same view
        // does not send them twice.
        rows->Clear();
        FProgress->SetProgress(50, 100);
        IntfPtr<IKel_FJM_TaxItems> errors;
        FTaxItemManager->NewTaxItems(errors);
        // The month is loaded again so that the grid's rows come from the manager's data and not
        // from the imported list.
        LoadData(errors.get());
      }
    } catch (...) {
      // The progress view must be closed on this path as well, or it would stay open over whatever
      // reports the exception.
      FProgress->Finish();
      throw;
    }
    FProgress->Finish();
    // Shown after success and failure alike, and after the progress view is finished so that the
    // two do not overlap.
    ShowErrorResult(QStringLiteral("保存结果"), FTaxItemManager->GetErrorInfo().get(), kClose);
  });
}

// Reads the sheet again for the result view, into the two lists the view already holds. The fourth
// argument is true here and false in the first import.
void TfrmFJMListBase::DoReimport(const QString& fileName, IItems* correct, IItems* errors, TExcelColumnInfoRecs* list,
                                 int& result) {
  result = -1;
  Logged("DoReimport", [&] {
    const IntfPtr<IKel_FJM_TaxItems> good = IntfPtr<IItems>(correct).As<IKel_FJM_TaxItems>();
    const IntfPtr<IKel_FJM_TaxItems> bad = IntfPtr<IItems>(errors).As<IKel_FJM_TaxItems>();
    // Without a mapping from the view, the one kept from the last import is used.
    result = FTaxItemManager->ImportExcelObjects(fileName, good.get(), bad.get(), true, list ? *list : FExcelColumns,
                                                 NewProgress().get());
    // Just -1 opens the error result; any other value goes back to the view through result without
    // a dialog.
    if (result == -1) ShowErrorResult(QStringLiteral("导入结果"), FTaxItemManager->GetErrorInfo().get(), kClose);
  });
}

// Writes the faulty rows to an Excel file, with the mapping of the import they came from.
void TfrmFJMListBase::DoExportErrorData(IItems* errors, IColumnInfos*, int&) {
  Logged("DoExportErrorData", [&] {
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    // The placeholders are filled in the literal alone, before the kind's name is put in front, so
    // a percent sign in that name is not taken for one. FileNamePart then cleans the whole name,
    // including the stored taxpayer name. Without a current agent both of its parts are empty and
    // the name ends in "()".
    QString fileName = FileNamePart(
        KindName() + QStringLiteral("错误数据_%1_%2(%3)")
                         .arg(FSDYF, agent ? agent->GetNSRMC() : QString(), agent ? agent->GetNSRSBH() : QString()));
    int32_t filter = 1;
    if (!UIService()->SaveFileDialog(fileName, QStringLiteral("导出Excel文件"),
                                     QStringLiteral("导出EXCEL文件（*.xls）|*.xls"), QStringLiteral(".xls"), filter))
      return;
    fileName = fileName.trimmed();
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    // A file still open in another program could not be replaced, so the user is asked to close it
    // before any export work starts.
    if (funcs->IsFileInUse(fileName)) {
      UIService()->ShowInfo(QStringLiteral("\"%1\"文件正在被使用，请先关闭该文件，再进行本操作。").arg(fileName), {});
      return;
    }
    if (!funcs->PrepareFilePath(fileName)) return;
    IntfPtr<IPagedItems> param;
    FTaxItemManager->NewTaxItemList(param);
    param->SetFileName(fileName);
    // Kind 1 is the Excel format, the same value DoExport passes for .xls.
    param->SetFileKind(1);
    IntfPtr<IKel_FJM_TaxItems> rows;
    FTaxItemManager->NewTaxItems(rows);
    const IntfPtr<IKel_FJM_TaxItems> given = IntfPtr<IItems>(errors).As<IKel_FJM_TaxItems>();
    // The faulty rows are gathered in a list made by the manager, since the export parameter needs
    // the kind's own list type. If the given list is null or of another type, the new list stays
    // empty.
    for (int i = 0; given && i < given->GetCount(); ++i) {
      IntfPtr<IKel_FJM_TaxItem> item;
      given->GetTaxItem(i, item);
      if (item) rows->AddTaxItem(item.get());
    }
    param->SetItems(rows.get());
    FTaxItemManager->ExportErrorObjects(param.get(), FExcelColumns, NewProgress().get());
    ShowErrorResult(QStringLiteral("导出结果"), FTaxItemManager->GetErrorInfo().get(), kClose);
  });
}

// Adds zero rows for the staff who have no wage row in the month. A kind without the wage
// interface has nothing to generate and returns true at once.
bool TfrmFJMListBase::DoImportZeroIncome() {
  bool done = false;
  Logged("DoImportZeroIncome", [&] {
    if (!FTaxItemManager.As<IKel_FJM_TaxItemManagerWJRZCGZXJ>()) {
      done = true;
      return;
    }
    // One progress view serves the three stages, 0 to 40 for loading the persons, 40 to 95 for
    // making the rows and 95 to 100 for showing them. Each early exit finishes it before its
    // message appears.
    const IntfPtr<IProgressView> progress = NewProgress();
    progress->SetProgress(0, 40);
    IntfPtr<INsrItems> persons;
    // The rows already loaded are handed in with the month, because who lacks a wage row depends
    // on them.
    if (FTaxItemManager->LoadNsrByOption(persons, true, FSDYF, 0, progress.get(),
                                         FTaxItemManager->GetTaxItems().get()) == -1) {
      progress->Finish();
      ShowErrorResult(QStringLiteral("生成结果"), FTaxItemManager->GetErrorInfo().get(), kClose);
      return;
    }
    // With nobody left to generate for, the method returns false: nothing changed, and DoImport
    // leaves the grid's scroll position alone.
    if (!persons || persons->GetCount() == 0) {
      progress->Finish();
      UIService()->ShowInfo(QStringLiteral("当月不存在没有工资信息的员工。"), {});
      return;
    }
    progress->SetProgress(40, 95);
    QString options;
    // The income item travels as a named value inside the option text, with its code taken from
    // the dictionary.
    GetBaseFuncs()->SetParamValue(options, QStringLiteral("SDXM"),
                                  CodeDictManager()->GetSDXMCodeDict()->GetMemberCode(smWJRZCGZXJ));
    if (FTaxItemManager->GenerateZeroSRObjects(persons.get(), FTaxItemManager->GetTaxItems().get(), options,
                                               progress.get()) == -1) {
      progress->Finish();
      ShowErrorResult(QStringLiteral("生成结果"), FTaxItemManager->GetErrorInfo().get(), kClose);
      return;
    }
    progress->SetProgress(95, 100);
    // The first page is asked for because the set of rows has changed. No sort is applied here.
    ShowVstData(true, false);
    progress->Finish();
    FChanged = true;
    UIService()->ShowInfo(QStringLiteral("系统已根据人员登记信息生成了[%1]月份的工资薪金数据，请检查！").arg(FSDYF),
                          {});
    done = true;
  });
  return done;
}

void TfrmFJMListBase::DoDownloadTemplate() {
  Logged("DoDownloadTemplate", [&] { FTaxItemManager->DownLoadTemplet(); });
}

// --- exporting

QString TfrmFJMListBase::ExportFileName(const QString& chosen, int filterIndex) {
  // The filter number counts from 1, so 2 is the text entry of the dialog's filter list; any other
  // number means .xls.
  const QString extension = filterIndex == 2 ? QStringLiteral(".txt") : QStringLiteral(".xls");
  QString fileName = chosen.trimmed();
  // The extension is added, not exchanged: "a.xls" with filter 2 becomes "a.xls.txt", while
  // "A.XLS" with filter 1 stays as it is because case is ignored.
  if (!fileName.endsWith(extension, Qt::CaseInsensitive)) fileName += extension;
  return fileName;
}

void TfrmFJMListBase::DoExport(const QString& key) {
  Logged("DoExport", [&] {
    QString fileName = FileNamePart(FSDYF + QStringLiteral("_") + KindName());
    int32_t filter = 1;
    if (!UIService()->SaveFileDialog(fileName, QStringLiteral("导出") + KindName(),
                                     QStringLiteral("导出EXCEL文件（*.xls）|*.xls|导出文本文件（*.txt）|*.txt"),
                                     QStringLiteral(".xls"), filter))
      return;
    const bool text = filter == 2;
    // The name is completed before the write test, so that the test is made on the file that is
    // really written.
    fileName = ExportFileName(fileName, filter);
    if (!GetBaseFuncs()->CanWriteFile(fileName)) return;
    IntfPtr<IPagedItems> param;
    FTaxItemManager->NewTaxItemList(param);
    param->SetFileName(fileName);
    param->SetFileKind(text ? 0 : 1);
    // One menu key selects the page shown; every other key exports all loaded rows.
    const IntfPtr<IKel_FJM_TaxItems> source =
        key == QLatin1String("M_ExportCurPage") ? FTaxItemManager->GetPageTaxItems() : FTaxItemManager->GetTaxItems();
    IntfPtr<IKel_FJM_TaxItems> rows;
    FTaxItemManager->NewTaxItems(rows);
    for (int i = 0; source && i < source->GetCount(); ++i) {
      IntfPtr<IKel_FJM_TaxItem> item;
      source->GetTaxItem(i, item);
      if (item) rows->AddTaxItem(item.get());
    }
    param->SetItems(rows.get());
    FTaxItemManager->ExportObjects(param.get(), NewProgress().get());
    ShowErrorResult(QStringLiteral("导出结果"), FTaxItemManager->GetErrorInfo().get(), kClose);
  });
}

// --- the column set

void TfrmFJMListBase::DoColumnSet() {
  // Lets the user choose columns and rebuilds the grid from the choice. Cancelling returns before
  // the grid is touched.
  Logged("DoColumnSet", [&] {
    IntfPtr<IColumnInfos> all;
    NewColumnInfos(all);
    // The descriptions go into a list of this method's own, so building the selection does not
    // alter the manager's list.
    all->AddColumns(FTaxItemManager->GetColumnInfos().get());
    IntfPtr<IColumnInfos> shown;
    NewColumnInfos(shown);
    for (int i = 0; i < all->GetCount(); ++i) {
      IntfPtr<IColumnInfo> info;
      all->GetItem(i, info);
      // The dialog starts with the configurable columns that are now on screen: those marked
      // visible and those that must be shown.
      if (info && info->GetFlag(TColumnFlag::Configurable) &&
          (info->GetFlag(TColumnFlag::Visible) || info->GetFlag(TColumnFlag::MustShow)))
        shown->Add(info.get());
    }
    if (!Tfrm_ColumnSet::Execute(shown, GridName(), shown.get(), false)) return;
    // From here on the steps follow InitColumns: the check column first, then the data columns in
    // the chosen order, then InitColumns of the grid once all of them exist. A change in one place
    // belongs in the other too.
    Grid->Columns()->Clear();
    TVSTColumn* check = Grid->Columns()->Add();
    check->SetWidth(30);
    check->SetFixed(true);
    check->SetReadOnly(true);
    check->SetSortType(stNone);
    const IntfPtr<IColumnSetItems> entries = ColumnSetManager()->GetColumnSetItems();
    for (int i = 0; i < shown->GetCount(); ++i) {
      IntfPtr<IColumnInfo> info;
      shown->GetItem(i, info);
      if (!info) continue;
      TVSTColumn* column = CreateColumn(info.get());
      SetColumnFooter(info.get(), column);
      // The sort handler reads this pointer back as the column's IColumnSetItem, so nothing else
      // may be stored in a column's data.
      if (entries) column->SetData(entries->GetItemByFieldName(info->GetFieldName()).get());
    }
    Grid->InitColumns();
    // The rows are shown again in the new columns; the page and the order of the rows stay.
    ShowVstData(false, false);
  });
}

// --- the batch change

void TfrmFJMListBase::DoEditColumn() {
  // Changes one column in many rows. DoModify also comes here when several rows are checked, so
  // the refusal for a declared month has to stand here and not in the menu action alone.
  Logged("DoEditColumn", [&] {
    if (RefusedAsDeclared()) return;
    const IntfPtr<IKel_FJM_TaxItems> page = FTaxItemManager->GetPageTaxItems();
    if (!page || page->GetCount() == 0) return;
    TEditColResult choice;
    if (!ShowEditCol(Grid.get(), KindName(), choice, false)) return;
    IntfPtr<IKel_FJM_TaxItems> rows;
    FTaxItemManager->NewTaxItems(rows);
    const auto take = [&](IKel_FJM_TaxItems* from) {
      for (int i = 0; from && i < from->GetCount(); ++i) {
        IntfPtr<IKel_FJM_TaxItem> item;
        from->GetTaxItem(i, item);
        if (item) rows->AddTaxItem(item.get());
      }
    };
    // Scope 0 takes the checked rows, 1 the page shown, and any other value all loaded rows. With
    // 200 rows loaded, 50 on the page and 3 checked, that makes 3, 50 or 200 rows.
    if (choice.Scope == 0) {
      TList* checked = Grid->GetCheckedDataList();
      for (int i = 0; i < checked->Count(); ++i)
        if (const IntfPtr<IKel_FJM_TaxItem> item = TaxItemOfObject(static_cast<TObject*>(checked->Get(i))))
          rows->AddTaxItem(item.get());
    } else {
      take(choice.Scope == 1 ? page.get() : FTaxItemManager->GetTaxItems().get());
    }
    FTaxItemManager->ModifyEntireColumn(rows.get(), GetEditColOperatorText(choice.Operator), choice.ColumnCaption,
                                        choice.Value, NewProgress().get());
    // The outcome is shown whatever it is, and the grid and totals are then refreshed without
    // looking at a return value, because some rows may have changed.
    ShowErrorResult(KindName(), FTaxItemManager->GetErrorInfo().get(), kClose);
    ShowVstData(false, false);
    ShowTSLHZInfo();
    Grid->MainTree()->SetOffsetX(0);
  });
}

// --- the month

void TfrmFJMListBase::DoMonthDelete() {
  Logged("DoMonthDelete", [&] {
    if (RefusedAsDeclared()) return;
    // FSDYF holds year and month as digits, so "202403" gives 1 March 2024 and is shown as
    // 2024年03月. A missing month part converts to 0 and is raised to 1, because EncodeDate accepts
    // no month 0.
    const TDateTime month = EncodeDate(FSDYF.left(4).toInt(), std::max(1, FSDYF.mid(4, 2).toInt()), 1);
    const QString shown = FormatDateTime(u"yyyy年MM月", month);
    if (!UIService()->Confirm(QStringLiteral("确定删除整月[%1]的%2明细数据吗？").arg(shown, KindName()), {})) return;
    // No row list is passed: the option names the whole month, so rows on other pages are covered
    // without being gathered.
    QString option = QStringLiteral("SAVETYPE=DELFFYF;");
    if (FTaxItemManager->SaveObjects(nullptr, option, NewProgress().get()) == -1) {
      ShowErrorResult(QStringLiteral("整月清除"), FTaxItemManager->GetErrorInfo().get(), kClose);
    } else {
      // The loaded rows are dropped after the manager has accepted the deletion. After a failure
      // they stay, so the grid still matches the stored data.
      FTaxItemManager->GetTaxItems()->Clear();
      ShowVstData(true, false);
      UIService()->ShowInfo(QStringLiteral("%1的%2明细数据删除成功！").arg(shown, KindName()), {});
    }
    ShowTSLHZInfo();
  });
}
