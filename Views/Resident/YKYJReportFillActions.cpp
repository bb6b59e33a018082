// The fill view's actions on the loaded items: the pop-menu dispatch,
// deleting the checked rows, clearing the month, exporting, the template, the
// batch change of a column, the column layout and the insurance deduction.
// The kind's manager does the work; the view asks, chooses files and shows
// the outcome, then refreshes the grid and the totals.

#include "f_YKYJView_ReportFill.h"
#include "f_ZBXInsurance.h"

#include "CONTROLS/Grid/f_FrmColumnSet.h"
#include "CONTROLS/Grid/f_FrmEditCol.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Exceptions.h"

namespace Wendle {

namespace {

const QString kClose = QStringLiteral("关闭");

// Builds the name under which a method is traced: Method("DoDelete") gives
// "TFrm_YKYJView_ReportFill.DoDelete".
QString Method(const char* name) { return QStringLiteral("TFrm_YKYJView_ReportFill.%1").arg(QLatin1String(name)); }

// The items of the grid's rows: the rows hold the items' objects.
IntfPtr<IKel_YKYJ_TaxItem> ItemOfRow(TObject* row, const char16_t* missing) {
  // The cast gives null both for a null row and for an object that is not a tax item, so both
  // cases end in the exception with the caller's text.
  auto* item = dynamic_cast<IKel_YKYJ_TaxItem*>(row);
  if (!item) throw Exception(QString::fromUtf16(missing));
  return IntfPtr<IKel_YKYJ_TaxItem>(item);
}

// Appends in order and does not clear the target, so callers pass a freshly made list. A null
// source adds nothing and null items are skipped, but the target itself must exist.
void AddAll(IKel_YKYJ_TaxItems* from, IKel_YKYJ_TaxItems* to) {
  for (int i = 0; from && i < from->GetCount(); ++i) {
    IntfPtr<IKel_YKYJ_TaxItem> item;
    from->GetTaxItem(i, item);
    if (item) to->AddTaxItem(item.get());
  }
}

using TPopAction = void (*)(TFrm_YKYJView_ReportFill&, const QString& key);

// Run is a plain function pointer, so the table's lambdas cannot capture anything; the view and
// the key reach them as arguments. The key is passed on so that DoExport and DoAutoDeduct can each
// serve two entries.
struct TPopActionRow {
  const char* Key;
  TPopAction Run;
};

// clang-format off
const TPopActionRow kPopActions[] = {
    {"M_Modify",         [](TFrm_YKYJView_ReportFill& v, const QString&) { v.DoModify(); }},
    {"M_ImportFile",     [](TFrm_YKYJView_ReportFill& v, const QString&) { v.DoImport(); }},
    {"M_ModuleDownload", [](TFrm_YKYJView_ReportFill& v, const QString&) { v.DoDownloadTemplate(); }},
    {"M_ExportCurPage",  [](TFrm_YKYJView_ReportFill& v, const QString& key) { v.DoExport(key); }},
    {"M_ExportAll",      [](TFrm_YKYJView_ReportFill& v, const QString& key) { v.DoExport(key); }},
    {"M_Del",            [](TFrm_YKYJView_ReportFill& v, const QString&) { v.DoDelete(); }},
    {"M_DefCol",         [](TFrm_YKYJView_ReportFill& v, const QString&) { v.DoColumnSet(); }},
    {"M_EditCol",        [](TFrm_YKYJView_ReportFill& v, const QString&) { v.DoEditColumn(); }},
    {"M_MonthDelete",    [](TFrm_YKYJView_ReportFill& v, const QString&) { v.DoMonthDelete(); }},
    {"M_SYJKBX",         [](TFrm_YKYJView_ReportFill& v, const QString& key) { v.DoAutoDeduct(key); }},
    {"M_SYYLBX",         [](TFrm_YKYJView_ReportFill& v, const QString& key) { v.DoAutoDeduct(key); }},
};
// clang-format on

}  // namespace

// The result says whether the key belongs to this table, not whether something was done: a known
// key without a manager returns true and runs nothing.
bool TFrm_YKYJView_ReportFill::RunPopEntry(const QString& key) {
  for (const TPopActionRow& row : kPopActions) {
    // Keys are compared exactly, including case. Only an unknown key reaches the false at the end.
    if (key != QLatin1String(row.Key)) continue;
    if (FManager) row.Run(*this, key);
    return true;
  }
  return false;
}

// A true answer means the user has already been told and the caller must stop. Callers ask first,
// before any dialog opens or the manager is told to change something.
bool TFrm_YKYJView_ReportFill::RefusedAsDeclared() {
  if (!FDeclared) return false;
  const QString month = GetBaseFuncs()->FormatDate(FSDYF, QStringLiteral("yyyy年MM月"));
  GetUIService()->ShowInfo(QStringLiteral("您本月[%1]数据已经申报，不能修改明细数据！").arg(month), QString());
  return true;
}

QString TFrm_YKYJView_ReportFill::MonthText() const {
  return GetBaseFuncs()->FormatDate(FSDYF, QStringLiteral("yyyy年MM月"));
}

// Gives an empty text without a manager, so captions and file names can be built from it
// unchecked.
QString TFrm_YKYJView_ReportFill::KindName() const { return FManager ? FManager->GetSDXMName() : QString(); }

// Collects the items behind the checked rows in a new list. One row without an item throws, so the
// caller gets either the full selection or none of it. A missing selection list gives an empty
// result.
IntfPtr<IKel_YKYJ_TaxItems> TFrm_YKYJView_ReportFill::CheckedItems(const char16_t* missing) {
  IntfPtr<IKel_YKYJ_TaxItems> items;
  FManager->NewTaxItems(items);
  TList* checked = FGrid->GetCheckedDataList();
  for (int i = 0; checked && i < checked->Count(); ++i)
    items->AddTaxItem(ItemOfRow(static_cast<TObject*>(checked->Get(i)), missing).get());
  return items;
}

// --- deleting

void TFrm_YKYJView_ReportFill::DoDelete() {
  const TLogScope scope(Method("DoDelete"));
  Guarded(scope, nullptr, [&] {
    if (RefusedAsDeclared()) return;
    TList* checked = FGrid->GetCheckedDataList();
    // The selection list may be null, which counts as nothing checked.
    const int count = checked ? checked->Count() : 0;
    const IntfPtr<IUIService> ui = GetUIService();
    if (count == 0) {
      ui->ShowInfo(QStringLiteral("请选择要删除的信息！"), QString());
      return;
    }
    // Built before the question is asked: a row without an item throws here, while nothing has yet
    // been deleted.
    const IntfPtr<IKel_YKYJ_TaxItems> items = CheckedItems(u"表格数据的关联对象为nil！");
    QString question = QStringLiteral("确认要删除这[%1]条信息？").arg(count);
    // A single row is asked about by the person's name and several by their number, so three
    // checked rows ask about [3]. If the item has no person, the brackets stay empty.
    if (count == 1) {
      IntfPtr<IKel_YKYJ_TaxItem> item;
      items->GetTaxItem(0, item);
      const IntfPtr<INsrItem> person = item ? item->GetNsr() : nullptr;
      question = QStringLiteral("确认要删除[%1]这条信息？").arg(person ? person->GetXM() : QString());
    }
    if (!ui->Confirm(question, QString())) return;
    // The result covers the whole run. What happened to each item is read later from its
    // SAVERESULT tag, since some items may be deleted although others fail.
    const int32_t result =
        FManager->SaveObjects(items.get(), QStringLiteral("SAVETYPE=DELETE;"), ui->NewProgressView().get());
    ShowResultInfo(QStringLiteral("删除结果"), FManager->GetErrorInfo().get(), kClose);
    // Whatever the answer, the rows the manager deleted leave the grid, so
    // that grid and database agree.
    RemoveFromQueryItems(items.get());
    // A non-zero result still redraws as long as the list holds items, because part of the
    // selection may have gone.
    if (result == 0 || items->GetCount() > 0) {
      ShowGridData(false, false);
      ShowTSLHZInfo();
    }
  });
}

// Takes out of the manager's loaded list those items whose SAVERESULT tag is "1"; others stay
// loaded and visible. Matching is by object identity, so the list passed in must hold the same
// objects as the loaded list, not copies.
void TFrm_YKYJView_ReportFill::RemoveFromQueryItems(IKel_YKYJ_TaxItems* items) {
  const TLogScope scope(Method("RemoveFromQueryItems"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IKel_YKYJ_TaxItems> loaded = FManager->GetTaxItems();
    for (int i = 0; items && i < items->GetCount(); ++i) {
      IntfPtr<IKel_YKYJ_TaxItem> item;
      items->GetTaxItem(i, item);
      if (!item || item->GetTagValue(QStringLiteral("SAVERESULT")) != QLatin1String("1")) continue;
      // Runs from the end because Delete shifts the later entries down. Going upwards, a deletion
      // at 2 would move entry 3 into its place and the loop would step over it. It does not stop
      // at the first match, so an item loaded twice goes twice.
      for (int j = loaded->GetCount() - 1; j >= 0; --j) {
        IntfPtr<IKel_YKYJ_TaxItem> other;
        loaded->GetTaxItem(j, other);
        if (other.get() == item.get()) loaded->Delete(j);
      }
    }
    // The pages are cut again from what is left, on the same page where it still exists.
    const IntfPtr<IPageInfo> pages = FManager->GetPageInfo();
    if (!pages->GoToPage(pages->GetCurrentPage())) pages->FirstPage();
  });
}

// --- the month

void TFrm_YKYJView_ReportFill::DoMonthDelete() {
  const TLogScope scope(Method("DoMonthDelete"));
  Guarded(scope, nullptr, [&] {
    if (RefusedAsDeclared()) return;
    const IntfPtr<IUIService> ui = GetUIService();
    // The two-argument form of arg fills both places in one pass, so a percent sign in the first
    // text is not taken for a placeholder.
    if (!ui->Confirm(QStringLiteral("确定删除整月[%1]的%2明细数据吗？").arg(MonthText(), KindName()), QString()))
      return;
    // No list is passed: the save type alone tells the manager to clear the month. Here -1 is the
    // failure and any other result counts as success, unlike DoDelete, which compares with 0.
    if (FManager->SaveObjects(nullptr, QStringLiteral("SAVETYPE=DELFFYF;"), ui->NewProgressView().get()) == -1) {
      ShowResultInfo(QStringLiteral("整月清除"), FManager->GetErrorInfo().get(), kClose);
    } else {
      // With no item list there are no SAVERESULT tags to go by, so the loaded items are dropped
      // as a whole. After a failure they stay loaded.
      FManager->GetTaxItems()->Clear();
      ShowGridData(true, false);
      ui->ShowInfo(QStringLiteral("%1的%2明细数据删除成功！").arg(MonthText(), KindName()), QString());
    }
    // Runs after both outcomes, so the totals are brought up to date after a failed clearing too.
    ShowTSLHZInfo();
  });
}

// --- exporting

QString TFrm_YKYJView_ReportFill::ExportFileName(const QString& chosen, int filterIndex) {
  // Filter 2 means text and any other index means Excel. The chosen filter decides, not the typed
  // ending: "a.XLS" with filter 1 stays as it is, while "a.txt" with filter 1 becomes "a.txt.xls".
  // Trimming comes first, so a trailing space can't hide an ending.
  const QString extension = filterIndex == 2 ? QStringLiteral(".txt") : QStringLiteral(".xls");
  const QString fileName = chosen.trimmed();
  return fileName.toLower().endsWith(extension) ? fileName : fileName + extension;
}

void TFrm_YKYJView_ReportFill::DoExport(const QString& key) {
  const TLogScope scope(Method("DoExport"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IUIService> ui = GetUIService();
    // The name and the filter go into the dialog as proposals and come back as the user's choice.
    // The filter index counts from 1, in the order of the filter text.
    QString fileName = FileNameComponent(FSDYF + QStringLiteral("_") + KindName());
    int32_t filter = 1;
    if (!ui->SaveFileDialog(fileName, QStringLiteral("导出") + KindName(),
                            QStringLiteral("导出EXCEL文件（*.xls）|*.xls|导出文本文件（*.txt）|*.txt"),
                            QStringLiteral(".xls"), filter))
      return;
    fileName = ExportFileName(fileName, filter);
    // Checked on the completed name, since adding an extension can point to another file than the
    // one typed.
    if (!GetBaseFuncs()->CanWriteFile(fileName)) return;
    IntfPtr<IPagedItems> param;
    FManager->NewExportParam(param);
    param->SetFileName(fileName);
    // The manager's file kinds are numbered differently from the dialog's filters: text is filter
    // 2 but kind 0, Excel is filter 1 and kind 1. The test must agree with the one in
    // ExportFileName, or content and extension would differ.
    param->SetFileKind(filter == 2 ? 0 : 1);
    IntfPtr<IKel_YKYJ_TaxItems> rows;
    FManager->NewTaxItems(rows);
    // The temporary pointers live until the end of this full statement, so the raw pointers stay
    // valid while AddAll copies the entries. Any key but M_ExportCurPage takes all loaded items.
    AddAll(key == QLatin1String("M_ExportCurPage") ? FManager->GetPageTaxItems().get() : FManager->GetTaxItems().get(),
           rows.get());
    param->SetItems(rows.get());
    FManager->ExportObjects(param.get(), ui->NewProgressView().get());
    ShowResultInfo(QStringLiteral("导出结果"), FManager->GetErrorInfo().get(), kClose);
  });
}

void TFrm_YKYJView_ReportFill::DoDownloadTemplate() {
  const TLogScope scope(Method("DoDownloadTemplate"));
  Guarded(scope, nullptr, [&] { FManager->DownLoadTemplet(); });
}

// --- the batch change of a column

void TFrm_YKYJView_ReportFill::DoEditColumn() {
  const TLogScope scope(Method("DoEditColumn"));
  Guarded(scope, nullptr, [&] {
    if (RefusedAsDeclared()) return;
    // With no rows there is nothing to change, so the dialog is not opened.
    if (FGrid->DataList()->Count() == 0) return;
    TEditColResult choice;
    if (!ShowEditCol(FGrid.get(), KindName(), choice, YKYJViewKind(FKind).Prefill)) return;
    IntfPtr<IKel_YKYJ_TaxItems> rows;
    // Scope 0 takes the checked rows, 1 the items now shown, and any other value all loaded items.
    if (choice.Scope == 0) {
      rows = CheckedItems(u"表格数据的关联对象为nil！");
    } else {
      FManager->NewTaxItems(rows);
      AddAll(choice.Scope == 1 ? FShownItems.get() : FManager->GetTaxItems().get(), rows.get());
    }
    // The column is identified by its caption and the operator by its text, so both must be words
    // the manager knows.
    FManager->ModifyEntireColumn(rows.get(), GetEditColOperatorText(choice.Operator),
                                 GetUIService()->NewProgressView().get(), choice.Value, choice.ColumnCaption);
    ShowResultInfo(KindName(), FManager->GetErrorInfo().get(), kClose);
    ShowGridData(false, false);
    ShowTSLHZInfo();
    // Scrolls back to the left edge after the grid has been filled again.
    FGrid->MainTree()->SetOffsetX(0);
  });
}

// --- the column layout

void TFrm_YKYJView_ReportFill::DoColumnSet() {
  const TLogScope scope(Method("DoColumnSet"));
  Guarded(scope, nullptr, [&] {
    // A separate list is edited, so cancelling the dialog leaves FColumnInfos and the grid's
    // columns as they were.
    IntfPtr<IColumnInfos> shown;
    NewColumnInfos(shown);
    const IntfPtr<IColumnInfos> source = FManager->GetColumnInfos();
    for (int i = 0; source && i < source->GetCount(); ++i) {
      IntfPtr<IColumnInfo> info, copy;
      source->GetItem(i, info);
      // Offers columns that are configurable and also visible or compulsory. A configurable column
      // with neither flag is left out of the choice.
      if (!info || !info->GetFlag(TColumnFlag::Configurable) ||
          !(info->GetFlag(TColumnFlag::Visible) || info->GetFlag(TColumnFlag::MustShow)))
        continue;
      // The view's copies: the kind's descriptions stay as the kind has them.
      NewColumnInfo(copy);
      copy->Assign(info.get());
      // The copies come from the manager's descriptions, which stay editable in a declared month.
      // Without this, changing the layout would unlock the columns again.
      if (FDeclared) copy->SetFlag(TColumnFlag::Editable, false);
      shown->Add(copy.get());
    }
    // The same list is input and output: the dialog writes the user's choice back into it.
    if (!Tfrm_ColumnSet::Execute(shown, Caption(), shown.get(), false)) return;
    // Both members are replaced before BuildGridColumns, which reads the descriptions and ties
    // each column to its saved setting.
    FColumnInfos = shown;
    FColumnSetItems = ColumnSetManager()->GetColumnSetItems();
    BuildGridColumns();
    ShowGridData(false, false);
  });
}

// --- the insurance deductions

void TFrm_YKYJView_ReportFill::DoAutoDeduct(const QString& key) {
  const TLogScope scope(Method("DoAutoDeduct"));
  Guarded(scope, nullptr, [&] {
    QString sdxm;
    // Salary uses its own item code and both labour kinds share one code from the dictionary. For
    // other kinds, or without a dictionary, the code stays empty and the action ends with a log
    // entry.
    if (FKind == vkGZXJ)
      sdxm = YKYJKindItemCode(vkGZXJ);
    else if (FKind == vkLWBC || FKind == vkLWBCAccumulate)
      if (const IntfPtr<ISDXMCodeDict> items = GetSDXMCodeDict()) sdxm = items->GetMemberCode(smLWBC1);
    if (sdxm.isEmpty()) {
      LogMessage(QStringLiteral("该项目不能进行自动抵扣！"));
      return;
    }
    // The list's own failures are its own to show; the month is read again in every case.
    try {
      // The menu table sends two keys here, so everything other than M_SYYLBX is M_SYJKBX.
      if (key == QLatin1String("M_SYYLBX"))
        ShowSYYLBX(sdxm);
      else
        ShowSYJKBX(sdxm);
    } catch (...) {
      // Logged and not thrown on, so the reload below still runs; the list may have changed data
      // before it failed.
      scope.LogFailure();
    }
    // LoadData is given this list, but nothing here reads it afterwards.
    IntfPtr<IKel_YKYJ_TaxItems> invalid;
    FManager->NewTaxItems(invalid);
    LoadData(invalid.get(), nullptr);
    ShowTSLHZInfo();
  });
}

}  // namespace Wendle
