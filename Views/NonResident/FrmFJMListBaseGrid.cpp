// The income-kind list view's grid: its columns from the kind's descriptions
// and the user's column set, the footer, sorting through the manager, the
// page shown, and adding, changing and deleting rows.

#include "f_FrmFJMEditBase.h"
#include "f_FrmFJMListBase.h"
#include "f_PropertyEditLink.h"

#include "CONTROLS/Grid/VSTDataTypes.h"
#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/f_ColumnSetMgrIntf.h"
#include "Platform/Exceptions.h"

#include <memory>

// --- the grid and its columns

void TfrmFJMListBase::CreateGrid() {
  Grid = std::make_unique<TVSTGridViewer>(pnlClientPanel);
  TVstUtils::InitVst(Grid.get(), true, true);
  Grid->SetEditable(true);
  Grid->FuncOptions()->SetSortable(true);
  Grid->FuncOptions()->SetCheckSupport(true);
  Grid->FuncOptions()->SetShowSelectAll(true);
  // The grid reads its cells through this object, which works on the same manager that supplies
  // the rows.
  Grid->SetPropValueObject(IntfPtr<IPropValueObject>(new TKel_FJM_TaxItemValueObject(FTaxItemManager.get())));
  TVSTEvents* events = Grid->Events();
  events->SetOnNodeDblClick([this](TObject* data, int level) { GridDblClick(data, level); });
  events->SetOnCreateEditor(
      [this](TObject* data, int column, IntfPtr<IVTEditLink>& link) { CreateEditLink(data, column, link); });
  events->OnSort = [this](TVSTColumn* column, bool ascending) { VSTSortEvent(column, ascending); };
  // The result of SumFooterColumn becomes the handled flag, so a false makes the grid compute its
  // own summary.
  events->OnSummary = [this](TVSTFooterColumn* footer, Variant& value, bool& handled) {
    handled = SumFooterColumn(footer, value);
  };
  // A header click leaves the shown order alone: the manager sorts the rows.
  Grid->MainTree()->OnCompareNodes = [](TVirtualStringTree*, TVirtualNode*, TVirtualNode*, int, int& result) {
    // Every pair of rows compares as equal, so the tree has no ground to move a row from the place
    // the manager gave it.
    result = 0;
  };
}

// Builds the grid's columns for the kind. Without descriptions it stops after the clearing, and
// the grid is left with no columns.
void TfrmFJMListBase::InitColumns() {
  Grid->Columns()->Clear();
  IntfPtr<IColumnInfos> infos = FTaxItemManager->GetColumnInfos();
  if (!infos) return;
  const IntfPtr<IColumnSetManager> sets = ColumnSetManager();
  // The user's column set has to be applied before the loop, since the loop reads the visible
  // flags and the order from infos.
  sets->ApplyColumnSet(GridName(), infos);
  // The check column comes first and takes no sorting. It has no column set entry as its data,
  // which VSTSortEvent relies on to tell it from a data column.
  TVSTColumn* check = Grid->Columns()->Add();
  check->SetWidth(30);
  check->SetFixed(true);
  check->SetReadOnly(true);
  check->SetSortType(stNone);
  const IntfPtr<IColumnSetItems> entries = sets->GetColumnSetItems();
  for (int i = 0; i < infos->GetCount(); ++i) {
    IntfPtr<IColumnInfo> info;
    infos->GetItem(i, info);
    // A column that must be shown appears even when the user's set has it hidden.
    if (!info || !(info->GetFlag(TColumnFlag::Visible) || info->GetFlag(TColumnFlag::MustShow))) continue;
    TVSTColumn* column = CreateColumn(info.get());
    SetColumnFooter(info.get(), column);
    if (entries) column->SetData(entries->GetItemByFieldName(info->GetFieldName()).get());
  }
  // Called once, when every column has its caption, footer and data.
  Grid->InitColumns();
}

// Adds the column at the end of the grid's list, so the order of the calls is the order on screen.
// Both InitColumns and DoColumnSet build their columns here.
TVSTColumn* TfrmFJMListBase::CreateColumn(IColumnInfo* info) {
  TVSTColumn* column = Grid->Columns()->Add();
  column->SetCode(info->GetCode());
  column->SetVisible(info->GetFlag(TColumnFlag::Visible) || info->GetFlag(TColumnFlag::MustShow));
  column->SetCaption(info->GetCaption());
  column->SetFieldName(info->GetFieldName());
  column->SetFixed(info->GetFlag(TColumnFlag::Fixed));
  column->SetWidth(info->GetWidth());
  // Two flags govern editing: Editable decides whether the column is read-only, EditOnClick what
  // is passed to SetEditable. Setting one does not set the other.
  column->SetReadOnly(!info->GetFlag(TColumnFlag::Editable));
  column->SetEditable(info->GetFlag(TColumnFlag::EditOnClick));
  const TVSTDataType& type = VSTDataType(info->GetDataType());
  column->SetAlignment(type.Alignment);
  column->SetValueKind(type.ValueKind);
  // GH is compared through the grid's compare event, while the other columns sort by the rule of
  // their data type.
  column->SetSortType(info->GetFieldName() == QLatin1String("GH") ? uint8_t(stCompareEvent) : type.SortType);
  return column;
}

// Chooses the footer by field name first and by data type after that. A column that fits no branch
// keeps the footer as the grid created it.
void TfrmFJMListBase::SetColumnFooter(IColumnInfo* info, TVSTColumn* column) {
  TVSTFooterColumn* footer = column->FooterColumn();
  const QString field = info->GetFieldName();
  // These columns hold rates or deductions for which a total has no meaning, so a fixed "--"
  // stands in the footer.
  if (field == QLatin1String("SSKCS") || field == QLatin1String("SL")) {
    footer->SetSummaryKind(skCount);
    footer->SetDisplayFormat(QStringLiteral("--"));
    footer->SetAlignment(1);
  } else if (field == QLatin1String("GH")) {
    footer->SetSummaryKind(skCount);
    footer->SetDisplayFormat(QStringLiteral("合计"));
    footer->SetAlignment(0);
  } else if (field == QLatin1String("XM")) {
    footer->SetSummaryKind(skCount);
    footer->SetDisplayFormat(QStringLiteral("记录数：0"));
    footer->SetAlignment(0);
  } else if (IsDecimalColumn(info->GetDataType()) && field != QLatin1String("BQQTKC.JCFY") &&
             info->GetSumSetting() == 1) {
    // A column's code is its field name in our column files: its sum setting says whether it sums.
    footer->SetSummaryKind(skSum);
    footer->SetDisplayFormat(QStringLiteral("#,##0.00;-#,##0.00"));
    footer->SetAlignment(1);
  }
}

// The sum of an amount column over the rows shown, read from the rows' values
// and added exactly; false leaves the footer to the grid's own sum (another
// summary, or a value that is no amount).
bool TfrmFJMListBase::SumFooterColumn(TVSTFooterColumn* footer, Variant& value) {
  // The checks run in this order because each later one uses the pointer tested before it.
  if (!footer || footer->SummaryKind() != skSum || !footer->Column()) return false;
  const QString field = footer->Column()->FieldName();
  TList* rows = Grid->DataList();
  Currency sum;
  for (int i = 0; i < rows->Count(); ++i) {
    // A row object without the business interface has no values to read by field name, so the
    // whole sum is given up and not just this row.
    auto* row = dynamic_cast<IBusinessObject*>(static_cast<TObject*>(rows->Get(i)));
    if (!row) return false;
    const QString text = row->GetValue(field);
    // An empty cell counts as nothing and does not stop the sum; text that is no amount does. The
    // values "1.10", "", "2.20" give 3.30, while "1.10", "x" returns false and leaves value
    // untouched.
    if (text.isEmpty()) continue;
    Currency amount;
    if (!Currency::TryParse(text, amount)) return false;
    sum += amount;
  }
  // The conversion to double comes once, after the adding. Adding 0.1 and 0.2 as doubles would
  // already carry a rounding error.
  value = Variant(sum.ToDouble());
  return true;
}

// --- sorting

void TfrmFJMListBase::VSTSortEvent(TVSTColumn* column, bool ascending) {
  Logged("VSTSortEvent", [&] {
    // The entry is the pointer that InitColumns or DoColumnSet stored. A column without one cannot
    // be sorted and is merely logged.
    auto* entry = column ? static_cast<IColumnSetItem*>(column->Data()) : nullptr;
    if (!entry) {
      LogMessage(QStringLiteral("AVSTColumn.Data 没有赋值列信息"));
      return;
    }
    const IntfPtr<IColumnSetManager> sets = ColumnSetManager();
    const IntfPtr<IColumnSetItems> entries = sets->GetColumnSetItems();
    // All directions are cleared before the new one is set; the other way round the new direction
    // would be wiped too. It also leaves one sort column for ApplySortColumn to find.
    if (entries) entries->ClearSortDirection();
    entry->SetSortDirection(ascending ? sdAsc : sdDesc);
    if (entries) sets->SaveColumnSetItems(KindName(), entries.get());
    // On page 1 all loaded rows are sorted, so the page shows the first rows of the whole month.
    // On a later page the rows shown are sorted among themselves, and the user stays on that page
    // with the same rows.
    if (FTaxItemManager->GetItemList()->GetCurrentPage() == 1) {
      ApplySortColumn(FTaxItemManager->GetTaxItems().get());
      ShowVstData(true, true);
    } else {
      ShowVstData(false, true);
    }
  });
}

// Sorts the given list by the column marked in the column set. With no direction marked, or
// without a list, the order stays as it is.
void TfrmFJMListBase::ApplySortColumn(IKel_FJM_TaxItems* items) {
  if (!items) return;
  TColSortDirection direction = sdNull;
  QString field;
  ColumnSetManager()->GetSortColumn(direction, field);
  if (direction != sdNull) items->SortBy(field, field, direction == sdAsc, false);
}

// --- the page shown

void TfrmFJMListBase::ShowVstData(bool firstPage, bool sortPage) {
  // The one way a page gets on screen: states, pager, optional sort, then the rows. The pager is
  // updated before the page is read, so that a wish for the first page takes effect in the rows
  // fetched.
  UpdateActionStates();
  ShowPageInfo(firstPage);
  const IntfPtr<IKel_FJM_TaxItems> page = FTaxItemManager->GetPageTaxItems();
  if (page && sortPage) ApplySortColumn(page.get());
  ShowTaxItems(Grid.get(), page.get());
}

// --- adding, changing, deleting

void TfrmFJMListBase::btn_AddClick(TObject*) {
  Logged("btn_AddClick", [&] {
    // The form is created by the kind and owned here; the deleter destroys it at the end of the
    // lambda. A kind that supplies no form makes the click do nothing.
    std::unique_ptr<TfrmFJMEditBase, TFreeForm> dialog(CreateEditForm());
    if (!dialog) return;
    // No row is handed over, which together with mode 0 below means a new one. DoModify passes the
    // row and mode 1 or 2.
    dialog->SetData(FTaxItemManager.get(), nullptr);
    // FEditForm does not own the form and is set just while the dialog runs.
    FEditForm = dialog.get();
    const bool saved = dialog->Execute(0);
    FEditForm = nullptr;
    if (!saved) return;
    ShowVstData(false, false);
    ShowTSLHZInfo();
  });
  // Cleared once more outside the lambda: if an exception from the dialog ends inside Logged, the
  // line after Execute was skipped and the member would point to a destroyed form.
  FEditForm = nullptr;
}

void TfrmFJMListBase::GridDblClick(TObject*, int) {
  // The double click works on the checked rows, not on the row it is given, so it is ignored when
  // none is checked.
  if (Grid->GetCheckedDataList()->Count() == 0) return;
  TVirtualStringTree* tree = Grid->MainTree();
  // An open cell editor must close first. If it refuses to end, the form does not open over the
  // unfinished input.
  if (tree->IsEditing() && !tree->EndEditNode()) return;
  DoModify();
}

void TfrmFJMListBase::CreateEditLink(TObject*, int, IntfPtr<IVTEditLink>& link) {
  // In-cell editing of a declared month is refused.
  if (FDeclared) {
    link = nullptr;
    return;
  }
  // The link gets two ways back into the list: a double click inside the editor acts like one on
  // the grid, and a finished save reaches DoEditSaved.
  link = IntfPtr<IVTEditLink>(new TPropertyEditLink_TaxBase(
      FTaxItemManager.get(), [this](TObject* data, int level) { GridDblClick(data, level); },
      [this](bool update) { DoEditSaved(update); }));
}

// Several checked rows go to the batch change, one opens the edit form, none gives a message.
void TfrmFJMListBase::DoModify() {
  Logged("DoModify", [&] {
    TList* checked = Grid->GetCheckedDataList();
    if (checked->Count() > 1) {
      // The batch change of several rows; a declared month refuses it with its message.
      DoEditColumn();
      return;
    }
    if (checked->Count() == 0) {
      UIService()->ShowInfo(QStringLiteral("请选择修改数据！"), {});
      return;
    }
    TVirtualStringTree* tree = Grid->MainTree();
    TObject* data = static_cast<TObject*>(checked->Get(0));
    // The form works on the checked row, which need not be the focused one, so the focus is moved
    // to it. The row is found by comparing object pointers along the top-level nodes.
    for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNextSibling(node)) {
      TObject** slot = tree->GetNodeData<TObject*>(node);
      if (slot && *slot == data) tree->SetFocusedNode(node);
    }
    const IntfPtr<IKel_FJM_TaxItem> item = TaxItemOfObject(data);
    if (!item) throw Exception(QStringLiteral("表格数据的关联对象为NIL！"));
    // The place is kept before the dialog opens and restored after a save, so the user returns to
    // the same row.
    Grid->SaveBookmark();
    std::unique_ptr<TfrmFJMEditBase, TFreeForm> dialog(CreateEditForm());
    if (!dialog) return;
    dialog->SetData(FTaxItemManager.get(), item.get());
    FEditForm = dialog.get();
    // A declared month opens the form in mode 2 instead of refusing, where an open month uses mode
    // 1.
    const bool saved = dialog->Execute(FDeclared ? 2 : 1);
    FEditForm = nullptr;
    if (!saved) return;
    ShowTSLHZInfo();
    Grid->GotoBookmark();
  });
  FEditForm = nullptr;
}

// With update true the page's rows are the same and a repaint with new totals is enough; with
// false the page is fetched and filled again.
void TfrmFJMListBase::DoEditSaved(bool update) {
  if (!update) {
    ShowVstData(false, false);
    return;
  }
  Grid->RefreshView();
  ShowTSLHZInfo();
}

// Deletes the checked rows after one question. A declined question leaves everything as it was.
void TfrmFJMListBase::DoDelete() {
  Logged("DoDelete", [&] {
    TList* checked = Grid->GetCheckedDataList();
    if (checked->Count() == 0) {
      UIService()->ShowInfo(QStringLiteral("请选择要删除的信息！"), {});
      return;
    }
    IntfPtr<IKel_FJM_TaxItems> list;
    FTaxItemManager->NewTaxItems(list);
    for (int i = 0; i < checked->Count(); ++i) {
      const IntfPtr<IKel_FJM_TaxItem> item = TaxItemOfObject(static_cast<TObject*>(checked->Get(i)));
      // One row without its tax item stops the whole deletion, before the question and before
      // anything is deleted, so the count in the question matches what was checked.
      if (!item) throw Exception(QStringLiteral("表格数据的关联对象为nil！"));
      list->AddTaxItem(item.get());
    }
    IntfPtr<IKel_FJM_TaxItem> first;
    list->GetTaxItem(0, first);
    // Several rows are named by their number, a single one by its person. The list cannot be empty
    // here, since at least one row was checked and each one was added.
    const QString question = list->GetCount() > 1
                                 ? QStringLiteral("确认要删除这[%1]条信息？").arg(list->GetCount())
                                 : QStringLiteral("确认要删除[%1]这条信息？").arg(first ? first->GetXM() : QString());
    if (!UIService()->Confirm(question, {})) return;
    QString option = QStringLiteral("SAVETYPE=DELETE;");
    const int32_t result = FTaxItemManager->SaveObjects(list.get(), option, FProgress.get());
    ShowErrorResult(QStringLiteral("删除结果"), FTaxItemManager->GetErrorInfo().get(), QStringLiteral("关闭"));
    // The result dialog comes before this test so that a failure is explained too. After a failure
    // no loaded row is removed.
    if (result != 0) return;
    RemoveFromQueryItems(list.get());
    ShowVstData(false, false);
    ShowTSLHZInfo();
  });
}

// Brings the loaded rows in line with what was deleted, without loading the month again.
void TfrmFJMListBase::RemoveFromQueryItems(IKel_FJM_TaxItems* items) {
  const IntfPtr<IKel_FJM_TaxItems> loaded = FTaxItemManager->GetTaxItems();
  for (int i = 0; items && loaded && i < items->GetCount(); ++i) {
    IntfPtr<IKel_FJM_TaxItem> item;
    items->GetTaxItem(i, item);
    QString saved;
    // SaveObjects leaves its outcome for each row in this tag. With tags "1", "0" and "1" two rows
    // leave the loaded list, and the one not deleted stays visible.
    if (item) item->GetTagValue(QStringLiteral("SAVERESULT"), saved);
    if (saved == QLatin1String("1")) loaded->Remove(item.get());
  }
}
