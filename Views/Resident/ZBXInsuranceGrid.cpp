// The downloaded insurance lists' grid: the columns of the kind, each cell's
// text, the rows of the current filter and the checked records.

#include "f_ZBXInsurance.h"

#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/UI/Panel.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

namespace Wendle {

namespace {

// A record's cell: its person's texts, codes as captions, money with two decimals.
class TZBXValueObject final : public TInterfaced<TInterfacedObject, IPropValueObject> {
 public:
  TZBXValueObject(const TZBXListKind& kind, IKel_YKYJ_ZBXManager* manager) : FKind(kind), FManager(manager) {}

  // The grid passes back the object that ShowRows put into its list. Null, or an object that is no
  // record, fails the cast and gives a Null cell.
  Variant GetPropValue(TObject* obj, const QString& propName) override {
    auto* record = dynamic_cast<IKel_YKYJ_ZBXItem*>(obj);
    if (!record) return Variant::Null();
    try {
      return Variant(Text(*record, propName));
    } catch (...) {
      // An exception stays within its own cell, which then reads "error", and the other cells are
      // still filled.
      return Variant(QStringLiteral("error"));
    }
  }
  // The grid is only for reading, so a value handed back is dropped.
  void SetPropValue(TObject*, const QString&, const Variant&) override {}

 private:
  // The grid asks by the column's Field, but the record is read by its Source: the pension list's
  // SYYLZHBH cell reads SYSBM. An unknown field or an empty Source gives an empty text. Source is
  // dereferenced, so a column row must never leave it null.
  QString Text(IKel_YKYJ_ZBXItem& record, const QString& field) {
    const TZBXColumnRow* column = nullptr;
    for (int i = 0; i < FKind.ColumnCount; ++i)
      if (field == QLatin1String(FKind.Columns[i].Field)) column = &FKind.Columns[i];
    if (!column || !*column->Source) return {};
    const QString source = QLatin1String(column->Source);
    const IntfPtr<INsrItem> person = record.GetNsr();
    // GH and GJ come from the person, not from the record's own values, so a record without a
    // person leaves both cells empty.
    if (source == QLatin1String("GH")) return person ? person->GetGH() : QString();
    if (source == QLatin1String("GJ")) {
      const IntfPtr<ICodeDict> countries = GetCodeDictByCode(QStringLiteral("GJ"));
      return person && countries ? countries->GetCaption(person->GetGJ()) : QString();
    }
    if (source == QLatin1String("ZZLX")) {
      const IntfPtr<IZZLXCodeDict> types = GetZZLXCodeDict();
      // Without the dictionary the bare code is shown, unlike the country above, whose cell then
      // stays empty.
      return types ? types->GetCaption(record.GetZZLX()) : record.GetZZLX();
    }
    if (source == QLatin1String("DKZT")) return FManager ? FManager->GetDKZTText(record.GetDKZT()) : QString();
    const QString value = record.GetValue(source);
    // A money value of "12.5" is shown as "12.50"; other values pass unchanged.
    return column->Money ? Currency::Parse(value).ToFixed(2) : value;
  }

  // A reference, not a copy: the kind has to outlive this object, as a constant at namespace scope
  // does.
  const TZBXListKind& FKind;
  IntfPtr<IKel_YKYJ_ZBXManager> FManager;
};

}  // namespace

// Deleting needs the grid's complete type, which this unit includes.
void TTfrmZBXInsurance::TGridDelete::operator()(TVSTGridViewer* grid) const { delete grid; }

void TTfrmZBXInsurance::CreateGrid() {
  FGrid.reset(new TVSTGridViewer(pnlGrid));
  TVstUtils::InitVst(FGrid.get(), true, false);
  FGrid->SetPropValueObject(IntfPtr<IPropValueObject>(new TZBXValueObject(FKind, FManager.get())));
  FGrid->SetEditable(false);
  for (int i = 0; i < FKind.ColumnCount; ++i) {
    const TZBXColumnRow& row = FKind.Columns[i];
    TVSTColumn* column = FGrid->Columns()->Add();
    column->SetCaption(QString::fromUtf16(row.Caption));
    column->SetFieldName(QLatin1String(row.Field));
    column->SetWidth(row.Width);
    column->SetAlignment(row.Money ? 1 : 0);
  }
  FGrid->InitColumns();
}

void TTfrmZBXInsurance::BeforeDestruction() {
  // The grid lets go of its rows before the records go.
  if (FGrid) ClearGrid();
  FGrid.reset();
  Tfrm_CustomedDlg::BeforeDestruction();
}

// Needs FGrid to be set. The grid's list holds bare objects while FRows holds the references that
// keep them alive, so the list is emptied first; the other order could leave the grid pointing at
// records already gone.
void TTfrmZBXInsurance::ClearGrid() {
  FGrid->BeginUpdate();
  FGrid->DataList()->Clear();
  FGrid->ShowData();
  FGrid->EndUpdate();
  FRows.clear();
}

void TTfrmZBXInsurance::ShowRows() {
  ClearGrid();
  // Filter 1 the records deducted this month ("1"), 2 those not deducted ("0").
  const QString wanted = FFilter == 1 ? QStringLiteral("1") : QStringLiteral("0");
  // Without FItems the loop never starts and the grid stays empty. Of records in states "1", "0",
  // "1", filter 0 keeps three, filter 1 two and filter 2 one.
  for (int i = 0; FItems && i < FItems->GetCount(); ++i) {
    const IntfPtr<IKel_YKYJ_ZBXItem> record = FItems->GetZBXItem(i);
    if (record && (FFilter == 0 || record->GetDKZT() == wanted)) FRows.push_back(record);
  }
  FGrid->BeginUpdate();
  for (const IntfPtr<IKel_YKYJ_ZBXItem>& record : FRows) FGrid->DataList()->Add(record->GetObject());
  FGrid->ShowData();
  FGrid->EndUpdate();
  // Back to the first row and the left end.
  FGrid->MainTree()->SetOffsetXY(0, 0);
  // The footer is a tree with an offset of its own, so it is reset too and stays in line with the
  // columns.
  FGrid->FooterTree()->SetOffsetX(0);
}

// The result is null without a manager and an empty list when nothing is checked, so callers have
// to tell the two apart.
IntfPtr<IKel_YKYJ_ZBXItems> TTfrmZBXInsurance::CheckedItems() {
  IntfPtr<IKel_YKYJ_ZBXItems> items = FManager ? FManager->NewItems() : IntfPtr<IKel_YKYJ_ZBXItems>();
  TList* checked = FGrid->GetCheckedDataList();
  for (int i = 0; items && checked && i < checked->Count(); ++i)
    if (auto* record = dynamic_cast<IKel_YKYJ_ZBXItem*>(static_cast<TObject*>(checked->Get(i))))
      items->AddZBXItem(record);
  return items;
}

}  // namespace Wendle
