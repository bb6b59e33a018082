// The calculation view's grid: its preparation, the columns and footer from
// the kind's column file, the comparison of two cells, the search filter,
// the pages of the filtered items and the page size.

#include "f_FrmYKYJCalcTax.h"
#include "f_YKYJViewPublic.h"

#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/f_VandleImageButton.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Conversions.h"
#include "Platform/Currency.h"
#include "Platform/UI/Label.h"

#include <QFileInfo>

namespace Wendle {

namespace {

// Feeds the grid in a chain: DoFilter copies the matching loaded items into FFilteredItems, FPages
// cuts the current page into FPageItems, and FillPage hands those items to the grid as bare
// pointers. CreateGrid has to run first, since the rest works on FGrid, and DoInitColumns has to
// load FColumnInfos before DoInitVSTColumns builds columns from it. ShowGridData is the shared
// last step. A new filter or page size calls it with true to bind the paging afresh, while the
// page buttons call it with false to keep the page they have just moved to.
constexpr int kMaxPageSize = 10000;
constexpr int kDefaultPageSize = 1000;

QString Method(const char* name) { return QStringLiteral("Tfrm_YKYJCalcTax.%1").arg(QLatin1String(name)); }

// What a column's data type makes of it; Set false leaves the column's defaults.
struct TCalcDataType {
  bool Set;
  uint8_t Alignment;  // 0 left, 1 right
  uint8_t SortType;
  uint8_t ValueKind;
};

// Column types with stCompareEvent are sorted by the OnCompare handler set in CreateGrid, the
// others by the grid's own text or numeric order. Field GH of code 0 or 12 is text but goes to the
// handler, so that employee numbers get their own comparison.
TCalcDataType CalcDataType(int code, const QString& field) {
  switch (code) {
    case 0:
    case 12:
      return {true, 0, field == QLatin1String("GH") ? uint8_t(stCompareEvent) : uint8_t(stText), vkText};
    case 10:
      return {true, 1, stCompareEvent, vkNumber};
    case 1:
    case 2:
    case 3:
      return {true, 1, stNumeric, vkNumber};
    case 6:
    case 7:
    case 8:
      return {true, 1, stNumeric, vkDate};
    case 11:
      return {true, 0, stText, vkYesNo};
    default:
      return {false, 0, 0, 0};
  }
}

// The footer of a column: by field first, then by data type.
struct TCalcFooter {
  uint8_t Summary;
  const char16_t* Format;  // nullptr: none
  int Alignment;           // -1: the default
};

// clang-format off
struct TFooterByField {
  const char* Field;
  TCalcFooter Footer;
};
const TFooterByField kFootersByField[] = {
    {"SSKCS", {skCount, u"--", 1}},
    {"SL", {skCount, u"--", 1}},
    {"GH", {skCount, u"合计", 0}},
    {"XM", {skCount, u"记录数：0", 0}},
};
// clang-format on

TCalcFooter CalcFooter(IColumnInfo* info) {
  const QString field = info->GetFieldName();
  // The field table wins over the data type: SL gets a count footer showing "--" even if its
  // column file gives it type 2 or 3 and a sum setting of 1.
  for (const TFooterByField& row : kFootersByField)
    if (field == QLatin1String(row.Field)) return row.Footer;
  // The column files keep whether a column is summed in its sum setting (1), apart from its code.
  const int type = info->GetDataType();
  // Three conditions must hold for a sum: type 2 with sum setting 1 gives a right-aligned total
  // with two decimals, while type 1 with the same setting falls through to no footer. BQQTKC.JCFY
  // stays without a sum whatever its setting says.
  if ((type == 2 || type == 3) && field != QLatin1String("BQQTKC.JCFY") && info->GetSumSetting() == 1)
    return {skSum, u"#,##0.00;-#,##0.00", 1};
  // The null format and the -1 are markers that DoInitVSTColumns tests for, so that it leaves the
  // footer's own format and alignment untouched.
  return {skNone, nullptr, -1};
}

Currency AmountOf(IYKYJCalcItem* item, const QString& field) {
  Currency value;
  Currency::TryParse(item->GetValue(field), value);
  return value;
}

}  // namespace

// The grid is created on pnlClient, so BuildLayout must have made that panel before this runs.
void Tfrm_YKYJCalcTax::CreateGrid() {
  FGrid = std::make_unique<TVSTGridViewer>(pnlClient);
  TVstUtils::InitVst(FGrid.get(), true, true);
  FGrid->SetPropValueObject(IntfPtr<IPropValueObject>(new TTaxCalcItemValueObject()));
  // Serves the columns whose sort type is stCompareEvent. Both cells are compared as text forms,
  // and the field name picks the rule; a field not named here is compared as a number, which is
  // what data type 10 relies on.
  FGrid->Events()->OnCompare = [](const Variant& a, const Variant& b, const QString& field, int& result) {
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    const QString x = a.AsString(), y = b.AsString();
    if (field == QLatin1String("GH"))
      result = funcs->CompareGH(x, y);
    else if (field == QLatin1String("SL"))
      result = funcs->CompareRate(x, y);
    else if (field == QLatin1String("XM") || field == QLatin1String("ZZLX") || field == QLatin1String("ZZHM") ||
             field == QLatin1String("SDXM"))
      result = funcs->CompareText(x, y);
    else
      result = funcs->CompareNumber(x, y);
  };
  // The sums read the items' amounts, not the texts the cells show.
  FGrid->Events()->OnSummary = [this](TVSTFooterColumn* footer, Variant& value, bool& handled) {
    // Leaving without setting handled keeps the count footers with the grid; only the sums are
    // worked out here.
    if (footer->SummaryKind() != skSum) return;
    Currency total;
    TList* rows = FGrid->DataList();
    // The rows are those FillPage put in, so the total covers the page on show and not all
    // filtered items. Rows were stored as plain TObject pointers, hence the dynamic_cast back to
    // the item interface; a row that is no calculation item adds nothing.
    for (int i = 0; i < rows->Count(); ++i)
      if (auto* item = dynamic_cast<IYKYJCalcItem*>(static_cast<TObject*>(rows->Get(i))))
        total += AmountOf(item, footer->Column()->FieldName());
    value = Variant(total);
    handled = true;
  };
  FGrid->Events()->OnNodeDblClick = [this](TObject*, int) { VSTDblClickEvent(this); };
  FGrid->FuncOptions()->SetCheckSupport(true);
  FGrid->FuncOptions()->SetShowSelectAll(true);
}

// --- columns

void Tfrm_YKYJCalcTax::DoInitColumns(TYKYJCalcTab tab) {
  const TLogScope scope(Method("DoInitColumns"));
  Guarded(scope, nullptr, [&] {
    // Cleared before the file is looked for, so a missing file leaves no columns of the previous
    // tab behind and DoInitVSTColumns then builds an empty grid.
    FColumnInfos->Clear();
    // The path and the name are joined as they stand, so the path must bring its own trailing
    // separator. Tab ctQNJ gives Kel_YKYJ_CalcTax_QNJ.dat; a row that names no file, such as
    // ctGCSD, falls back to the default Kel_YKYJ_CalcTax_FGZXJ.dat.
    const QString file = GetSubAppInfo()->GetUserDataPath() + QLatin1String(YKYJCalcTab(tab).ColumnFile);
    if (!QFileInfo::exists(file)) {
      GetUIService()->ShowInfo(QStringLiteral("列信息配置不存在，请检查系统环境是否完整。"), QString());
      return;
    }
    if (!FColumnInfos->LoadFromFile(file)) {
      // Drops whatever a load that failed midway may have added, so half a column set is never
      // shown.
      FColumnInfos->Clear();
      GetUIService()->ShowInfo(QStringLiteral("列信息配置初始化出错。"), QString());
    }
  });
}

void Tfrm_YKYJCalcTax::DoInitVSTColumns() {
  const TLogScope scope(Method("DoInitVSTColumns"));
  Guarded(scope, nullptr, [&] {
    TVSTColumns* columns = FGrid->Columns();
    columns->Clear();
    // The leading check column carries no field and is added only when real columns follow.
    // Because of it, and because missing infos are skipped below, a grid column's index is not its
    // index in FColumnInfos.
    if (FColumnInfos->GetCount() > 0) {
      TVSTColumn* check = columns->Add();
      check->SetWidth(30);
      check->SetFixed(true);
    }
    for (int i = 0; i < FColumnInfos->GetCount(); ++i) {
      IntfPtr<IColumnInfo> info;
      FColumnInfos->GetItem(i, info);
      if (!info) continue;
      TVSTColumn* column = columns->Add();
      const QString field = info->GetFieldName();
      column->SetCode(info->GetCode());
      column->SetVisible(info->GetFlag(TColumnFlag::Visible));
      column->SetCaption(info->GetCaption());
      column->SetFieldName(field);
      column->SetFixed(info->GetFlag(TColumnFlag::Fixed));
      column->SetWidth(info->GetWidth());
      column->SetReadOnly(true);
      const TCalcDataType type = CalcDataType(info->GetDataType(), field);
      // For a data type that CalcDataType doesn't list, the column keeps the grid's defaults for
      // alignment, sorting and value kind.
      if (type.Set) {
        column->SetAlignment(type.Alignment);
        column->SetSortType(type.SortType);
        column->SetValueKind(type.ValueKind);
      }
      const TCalcFooter footer = CalcFooter(info.get());
      TVSTFooterColumn* foot = column->FooterColumn();
      foot->SetSummaryKind(footer.Summary);
      if (footer.Format) foot->SetDisplayFormat(QString::fromUtf16(footer.Format));
      if (footer.Alignment >= 0) foot->SetAlignment(static_cast<uint8_t>(footer.Alignment));
    }
    FGrid->InitColumns();
  });
}

// --- filter and pages

void Tfrm_YKYJCalcTax::DoFilter() {
  const TLogScope scope(Method("DoFilter"));
  Guarded(scope, nullptr, [&] {
    // Only the filtered list is emptied. FLoadedItems stays whole, so the filter can be widened
    // again without loading the items anew.
    FFilteredItems->Clear();
    // Case-sensitive containment; the fields are taken as they stand.
    const QString gh = edtEdtGH->GetText(), xm = edtEdtXM->GetText(), zzhm = edtEdtZZHM->GetText();
    for (int i = 0; i < FLoadedItems->GetCount(); ++i) {
      IntfPtr<IYKYJCalcItem> item;
      FLoadedItems->GetCalcItem(i, item);
      if (!item) continue;
      // An empty search field lets every item through, and the filled ones must all match. With
      // "12" as employee number and no other entry, "0123" stays and "0132" goes.
      if (!gh.isEmpty()) {
        // An item without a person passes the employee number: it has none to compare.
        const IntfPtr<INsrItem> person = item->GetNsr();
        if (person && !person->GetGH().contains(gh)) continue;
      }
      if (!xm.isEmpty() && !item->GetValue(QStringLiteral("XM")).contains(xm)) continue;
      if (!zzhm.isEmpty() && !item->GetValue(QStringLiteral("ZZHM")).contains(zzhm)) continue;
      FFilteredItems->AddCalcItem(item.get());
    }
    // The filtered list has changed under the paging, so it must be bound again even though the
    // page size is the same.
    ShowGridData(true);
  });
}

void Tfrm_YKYJCalcTax::ShowGridData(bool reset) {
  const TLogScope scope(Method("ShowGridData"));
  Guarded(scope, nullptr, [&] {
    FGrid->BeginUpdate();
    // The destructor ends the update on each way out of the block, an exception included, so
    // BeginUpdate is always matched.
    struct TEndUpdate {
      TVSTGridViewer* Grid;
      ~TEndUpdate() { Grid->EndUpdate(); }
    } endUpdate{FGrid.get()};
    // Must come before FillPage: binding passes FPageItems to the paging, and FillPage reads its
    // rows from that list.
    RefrashPageInfo(reset);
    FillPage();
    FGrid->ShowData();
  });
}

void Tfrm_YKYJCalcTax::FillPage() {
  // The grid keeps bare pointers: the page list holds the items.
  TList* rows = FGrid->DataList();
  // The old pointers go first, since the page list may already have let go of the items they point
  // to.
  rows->Clear();
  for (int i = 0; i < FPageItems->GetCount(); ++i) {
    IntfPtr<IYKYJCalcItem> item;
    FPageItems->GetCalcItem(i, item);
    if (item) rows->Add(item->GetObject());
  }
}

void Tfrm_YKYJCalcTax::RefrashPageInfo(bool reset) {
  const TLogScope scope(Method("RefrashPageInfo"));
  Guarded(scope, nullptr, [&] {
    // At least 1, because the size divides the record count below.
    const int size = std::max(1, FAppliedPageSize);
    // Without a reset or a new size the binding is left alone, so the page chosen by PriorPage or
    // NextPage stands.
    if (FPages->GetPageSize() != size || reset) {
      FPages->Bind(FFilteredItems.get(), FPageItems.get(), size);
    }
    // The page count below rounds up: 2500 records at size 1000 give 3499 / 1000 = 3 pages. With
    // no records 999 / 1000 is 0, and the test page < pages then keeps the next button disabled.
    const int records = FFilteredItems->GetCount();
    const int page = FPages->GetCurrentPage();
    // No items are no pages, though the paging shows one empty page.
    const int pages = (records + size - 1) / size;
    lblPageInfo->SetCaption(QStringLiteral("%1/%2").arg(page).arg(pages));
    lblPageRecCount->SetCaption(QStringLiteral("共%1条记录").arg(records));
    btnPageNext->SetEnabled(page < pages);
    btnPagePre->SetEnabled(page > 1);
  });
}

void Tfrm_YKYJCalcTax::btnPagePreClick(TObject*) {
  const TBusy busy(this);
  // Nothing moves or redraws when the busy state isn't taken, and a move that PriorPage refuses
  // costs no redraw.
  if (busy.Taken() && FPages->PriorPage()) ShowGridData(false);
}

void Tfrm_YKYJCalcTax::btnPageNextClick(TObject*) {
  const TBusy busy(this);
  if (busy.Taken() && FPages->NextPage()) ShowGridData(false);
}

// --- the page size

int Tfrm_YKYJCalcTax::ApplyPageSizeText() {
  // Text that is no number, or a number below 1, becomes 1000; 20000 is cut to 10000 with a
  // message; " 50 " is trimmed to 50. The result is written back, so the field shows the size
  // really used.
  int32_t size = 0;
  if (!TryStrToInt(edtPageNum->GetText().trimmed(), size) || size < 1) {
    size = kDefaultPageSize;
  } else if (size > kMaxPageSize) {
    GetUIService()->ShowInfo(QStringLiteral("每页最多显示10000条！"), QString());
    size = kMaxPageSize;
  }
  edtPageNum->SetText(QString::number(size));
  return size;
}

void Tfrm_YKYJCalcTax::edtPageNumExit(TObject*) {
  const TLogScope scope(Method("edtPageNumExit"));
  const TBusy busy(this);
  // Both the Enter key and leaving the field lead here. A call that doesn't get the busy state
  // stops before it touches the text or the settings.
  if (!busy.Taken()) return;
  Guarded(scope, nullptr, [&] {
    const int size = ApplyPageSizeText();
    // Leaving the field after Enter finds the size already applied, so the setting is not written
    // twice and the user stays on the current page.
    if (size == FAppliedPageSize) return;
    // Stored before ShowGridData, because RefrashPageInfo takes the page size from this field.
    FAppliedPageSize = size;
    GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("PageSize"), QString::number(size));
    ShowGridData(true);
  });
}

}  // namespace Wendle
