// The fill view's columns from the kind's descriptions and the user's column
// set, the footer, the header's sort, the month's totals and the lock of a
// declared month.

#include "f_YKYJView_Main.h"
#include "f_YKYJView_ReportFill.h"

#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/WinUser.h"

namespace Wendle {

namespace {

// Lies in the unnamed namespace, so the function of the same name in another source of this view
// does not clash with it.
QString Method(const char* name) { return QStringLiteral("TFrm_YKYJView_ReportFill.%1").arg(QLatin1String(name)); }

// The part before the semicolon formats positive amounts and the part after it negative ones:
// 1234.5 shows as 1,234.50 and -1234.5 as -1,234.50.
const QString kSumFormat = QStringLiteral("#,##0.00;-#,##0.00");

// The amounts that are never summed in the footer.
bool NeverSummed(const QString& field) {
  // Compares the whole path, so JCFY is matched only with its BQQTKC prefix.
  return field == QLatin1String("SSKCS") || field == QLatin1String("BQQTKC.JCFY") || field == QLatin1String("SL");
}

// The entries a declared month allows no more, and those that need rows.
// clang-format off
const char* const kDeclaredOff[] = {"M_ImportFile", "M_Modify", "M_Del", "M_EditCol", "M_MonthDelete", "M_SYJKBX",
                                    "M_SYYLBX"};
// Import is missing here because it also works on an empty month.
const char* const kNeedRows[] = {"M_Modify", "M_Del", "M_EditCol", "M_MonthDelete", "M_ExportCurPage",
                                 "M_ExportAll"};
// The declared month's list without M_ImportFile. ApplyMenuState does not enable import, so it has
// no need to switch it off again; the other entries are repeated because kNeedRows may just have
// enabled them.
const char* const kDeclaredRowsOff[] = {"M_Modify", "M_Del", "M_EditCol", "M_MonthDelete", "M_SYJKBX", "M_SYYLBX"};
// clang-format on

Currency AmountOf(IKel_YKYJ_TaxItemManager& manager, IKel_YKYJ_TaxItem* item, const QString& field) {
  // The outcome of TryParse is not looked at, so a text that is no amount raises no error and a
  // sum over many items runs on.
  Currency value;
  Currency::TryParse(manager.GetItemValue(item, field), value);
  return value;
}

}  // namespace

// --- columns

void TFrm_YKYJView_ReportFill::InitColumns() {
  const TLogScope scope(Method("InitColumns"));
  Guarded(scope, nullptr, [&] {
    // Does nothing until both the manager and the grid exist.
    if (!FManager || !FGrid) return;
    // The view's own copies: the manager's descriptions stay as the kind has them.
    FColumnInfos->Clear();
    const IntfPtr<IColumnInfos> source = FManager->GetColumnInfos();
    for (int i = 0; source && i < source->GetCount(); ++i) {
      IntfPtr<IColumnInfo> info, copy;
      source->GetItem(i, info);
      NewColumnInfo(copy);
      if (!info || !copy) continue;
      copy->Assign(info.get());
      FColumnInfos->Add(copy.get());
    }
    const IntfPtr<IColumnSetManager> columnSets = ColumnSetManager();
    // The user's settings are applied to the copies before the columns are built from them. They
    // are stored under the view's caption, the same key VSTSortEvent saves with, so both must use
    // the same text.
    columnSets->ApplyColumnSet(Caption(), FColumnInfos);
    FColumnSetItems = columnSets->GetColumnSetItems();
    BuildGridColumns();
  });
}

void TFrm_YKYJView_ReportFill::BuildGridColumns() {
  if (!FGrid || !FColumnInfos) return;
  // This lambda may capture by reference because it serves the header set-up call. The summary
  // handler further down is stored in the grid and outlives this method, so it captures only the
  // view.
  TVstUtils::InitVstHeader(FGrid.get(), FColumnInfos.get(), [&](IColumnInfo* info, TVSTColumn* column, int) {
    const QString field = info->GetFieldName();
    column->SetReadOnly(!info->GetFlag(TColumnFlag::Editable));
    column->SetEditable(info->GetFlag(TColumnFlag::EditOnClick));
    if (field.compare(QLatin1String("GH"), Qt::CaseInsensitive) == 0) column->SetSortType(stCompareEvent);
    // The column keeps a raw pointer to its saved setting, which VSTSortEvent casts back. Whenever
    // FColumnSetItems is replaced, the columns have to be built again, as InitColumns and
    // DoColumnSet do.
    column->SetData(FColumnSetItems ? FColumnSetItems->GetItemByFieldName(field).get() : nullptr);
    TVSTFooterColumn* footer = column->FooterColumn();
    // GH gets no summary kind; its footer text is written by ApplyFooterTexts.
    if (field == QLatin1String("GH")) {
      footer->SetAlignment(0);
    } else if (field == QLatin1String("XM")) {
      footer->SetSummaryKind(skCount);
      // The record count stands under the name column.
      footer->SetDisplayFormat(QStringLiteral("记录数：0"));
    } else if (IsDecimalColumn(info->GetDataType()) && !NeverSummed(field) && info->GetSumSetting() == 1) {
      footer->SetSummaryKind(skSum);
      footer->SetAlignment(1);
      footer->SetDisplayFormat(kSumFormat);
    }
  });
  // The sums read the stored amounts, not the texts the cells show.
  FGrid->Events()->OnSummary = [this](TVSTFooterColumn* footer, Variant& value, bool& handled) {
    // Leaves other summaries unhandled, so the record count remains the grid's own work.
    if (footer->SummaryKind() != skSum) return;
    const QString field = footer->Column()->FieldName();
    Currency total;
    TList* rows = FGrid->DataList();
    // Adds up the rows in the grid's data list, not the manager's whole list. A row that is not a
    // tax item adds nothing.
    for (int i = 0; i < rows->Count(); ++i)
      if (auto* item = dynamic_cast<IKel_YKYJ_TaxItem*>(static_cast<TObject*>(rows->Get(i))))
        total += AmountOf(*FManager, item, field);
    value = Variant(total);
    // Tells the grid that the value is final.
    handled = true;
  };
  FGrid->InitColumns();
}

void TFrm_YKYJView_ReportFill::ApplyFooterTexts() {
  TVSTColumns* columns = FGrid->Columns();
  QList<Variant>& values = FGrid->SummaryValues();
  // Bounded by both counts, because the list of summary values may be shorter than the list of
  // columns. The values are held by reference, so the text goes straight into the grid's own list.
  for (int i = 0; i < columns->Count() && i < values.size(); ++i)
    if (columns->GetColumn(i)->FieldName() == QLatin1String("GH")) values[i] = Variant(QStringLiteral("合计"));
  FGrid->FooterTree()->Invalidate();
}

// --- sorting

void TFrm_YKYJView_ReportFill::SavedSort(TColSortDirection& direction, QString& field) const {
  // The first setting with a direction wins. If there is none, direction is sdNull and field is
  // left untouched, so callers must test the direction before using the field.
  direction = sdNull;
  for (int i = 0; FColumnSetItems && i < FColumnSetItems->GetCount(); ++i) {
    const IntfPtr<IColumnSetItem> item = FColumnSetItems->GetColumnSetItem(i);
    if (!item || item->GetSortDirection() == sdNull) continue;
    direction = item->GetSortDirection();
    field = item->GetFieldName();
    return;
  }
}

void TFrm_YKYJView_ReportFill::SortBySaved(IKel_YKYJ_TaxItems* items) const {
  TColSortDirection direction = sdNull;
  QString field;
  SavedSort(direction, field);
  // Without a saved sort the items keep their order.
  if (items && direction != sdNull) items->SortBy(field, direction == sdAsc);
}

void TFrm_YKYJView_ReportFill::VSTSortEvent(TVSTColumn* column, bool ascending) {
  const TLogScope scope(Method("VSTSortEvent"));
  Guarded(scope, nullptr, [&] {
    auto* setting = column ? static_cast<IColumnSetItem*>(column->Data()) : nullptr;
    if (!setting) {
      LogMessage(QStringLiteral("AVSTColumn.Data 没有赋值列信息"));
      return;
    }
    // Clearing first leaves one setting with a direction. SavedSort takes the first it meets, so
    // an older one left in place could win over the new choice.
    FColumnSetItems->ClearSortDirection();
    setting->SetSortDirection(ascending ? sdAsc : sdDesc);
    // Stored before the grid is shown again, so the choice is kept for this caption whichever
    // branch follows.
    ColumnSetManager()->SaveColumnSetItems(Caption(), FColumnSetItems.get());
    const IntfPtr<IPageInfo> pages = FManager->GetPageInfo();
    if (pages->GetCurrentPage() != 1) {
      // Past the first page only the page shown is sorted.
      ShowGridData(false, true);
      return;
    }
    // On page 1 the whole loaded list is sorted. The sort must come before FirstPage, which cuts
    // the page from the sorted list, and the grid is filled last.
    SortBySaved(FManager->GetTaxItems().get());
    pages->FirstPage();
    ShowGridData(true, true);
  });
}

// --- totals and the menus' state

void TFrm_YKYJView_ReportFill::ShowTSLHZInfo() {
  if (!FManager) {
    LogMessage(QStringLiteral("[TFrm_YKYJView_ReportFill.ShowTSLHZInfo] FTaxItemManager = nil"));
    return;
  }
  const bool equity = YKYJViewKind(FKind).Summary == TYKYJSummaryForm::Equity;
  lblRS->SetCaption(QStringLiteral("申报总人数：%1 人").arg(FManager->GetSumRS()));
  lblSRE->SetCaption((equity ? QStringLiteral("本月收入总额：%1 元") : QStringLiteral("收入总额：%1 元"))
                         .arg(FManager->GetSumSRE().ToFixed(2)));
  // Also hides the label for the other kinds, and the placing loop below skips hidden labels, so
  // no gap is left.
  lblLJSRE->SetVisible(equity);
  if (equity) {
    // The cumulative income is added up here from the loaded items, while the other totals come
    // ready from the manager.
    Currency cumulative;
    const IntfPtr<IKel_YKYJ_TaxItems> items = FManager->GetTaxItems();
    for (int i = 0; i < items->GetCount(); ++i) {
      IntfPtr<IKel_YKYJ_TaxItem> item;
      items->GetTaxItem(i, item);
      if (item) cumulative += AmountOf(*FManager, item.get(), QStringLiteral("LJSRE"));
    }
    lblLJSRE->SetCaption(QStringLiteral("本年累计收入总额（不含本月）：%1 元").arg(cumulative.ToFixed(2)));
  }
  lblMSSR->SetCaption(QStringLiteral("免税收入合计：%1 元").arg(FManager->GetSumMSSR().ToFixed(2)));
  // The totals stand after the title panel, which is the title's width and 154 more.
  int x = lblTitle->Left() + lblTitle->Width() + 154 - lblTitle->Left();
  // Places the visible labels from left to right, 24 apart. With x at 354 and a first label 120
  // wide, the next starts at 498. The captions are set earlier because the widths are read here.
  for (TLabel* label : {lblRS, lblSRE, lblLJSRE, lblMSSR}) {
    if (!label->Visible()) continue;
    label->SetBounds(x, 16, label->Width(), label->Height());
    x += label->Width() + 24;
  }
  // The message is queued, so the main form refreshes after this method has gone on, and IsWindow
  // covers a main window that no longer exists.
  if (IsWindow(FMainForm)) PostMessage(FMainForm, CONST_UI_MSG_RefreshMain, 0, 0);
}

void TFrm_YKYJView_ReportFill::ApplyMenuState() {
  const bool rows = FManager->GetTaxItems()->GetCount() > 0;
  // Switches each entry on or off by whether items are loaded, so it can re-enable entries that a
  // declared month forbids. The locking below must therefore come after it.
  for (const char* key : kNeedRows) SetPopEnabled(QString::fromLatin1(key), rows);
  popExport->SetEnabled(rows);
  if (!FDeclared) return;
  Control(btnAdd)->SetEnabled(false);
  for (const char* key : kDeclaredRowsOff) SetPopEnabled(QString::fromLatin1(key), false);
}

// Only locks, and does nothing for an open month. It also tells the user why, so each call in a
// declared month shows the message.
void TFrm_YKYJView_ReportFill::ApplyDeclaredState() {
  if (!FDeclared) return;
  Control(btnAdd)->SetEnabled(false);
  for (const char* key : kDeclaredOff) SetPopEnabled(QString::fromLatin1(key), false);
  const QString month = GetBaseFuncs()->FormatDate(FSDYF, QStringLiteral("yyyy年MM月"));
  GetUIService()->ShowInfo(QStringLiteral("您本月[%1]数据已经申报，不能修改明细数据！").arg(month), QString());
  FGrid->SetEditable(false);
  // The view's copies are locked, not the kind's descriptions: a month
  // reopened by a correction is editable again.
  for (int i = 0; i < FColumnInfos->GetCount(); ++i) {
    IntfPtr<IColumnInfo> info;
    FColumnInfos->GetItem(i, info);
    if (info) info->SetFlag(TColumnFlag::Editable, false);
  }
  TVSTColumns* columns = FGrid->Columns();
  // The flags above serve a later BuildGridColumns, which reads Editable again. Columns already
  // built do not follow the flags and are locked here one by one.
  for (int i = 0; i < columns->Count(); ++i) {
    columns->GetColumn(i)->SetReadOnly(true);
    columns->GetColumn(i)->SetEditable(false);
  }
}

}  // namespace Wendle
