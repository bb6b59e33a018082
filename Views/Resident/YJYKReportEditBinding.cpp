// The report editor's transfers between the fields and the edited item, and
// the choice of the person and of the income item.

#include "f_YJYKReportEdit.h"

#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "CONTROLS/vxControls/vxXPDateEdit.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DateParsing.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/UIServiceIntf.h"

namespace Wendle {

namespace {

// The cumulative special additional deductions, entered for wages only.
const char* const kCumulativeDeductions[] = {"edtZNJYZCLJ", "edtZFDKLXZCLJ", "edtZFZJZCLJ", "edtJXJYZCLJ",
                                             "edtSYLRZCLJ"};

// A date property of the item; none when it holds no date.
TDateTime ItemDate(IKel_YKYJ_TaxItem* item, const QString& path) {
  return StrToDateDefEx(item->GetValue(path), TDateTime());
}

// The path a combo box reads and writes.
QString ComboPath(TKelComboBox* combo, const QString& bound) {
  const QString name = combo->Name();
  if (name == QLatin1String("cbxJCFY")) return combo->ExtraTag();
  if (name == QLatin1String("cbxFTYFS")) return QStringLiteral("FTYFS");
  if (name == QLatin1String("cbxSFYCXLQ")) return QStringLiteral("SFYCXLQ");
  if (name == QLatin1String("cbxJCFY1")) return QStringLiteral("JCFY");
  return bound;
}

// The entry of a combo equal to a value, else the first. A money value is
// compared as an amount with two decimals; a stored amount the combo does not
// hold is added, so that a standard other than the shipped one is shown and
// saved unchanged (an item without one takes the first).
void SelectComboValue(TKelComboBox* combo, const QString& value, bool money) {
  QString text = value;
  Currency amount;
  const bool isAmount = money && Currency::TryParse(value, amount);
  if (isAmount) text = amount.ToFixed(2);
  int index = combo->Items()->IndexOf(text);
  if (index < 0 && isAmount && amount != Currency()) index = combo->Items()->Add(text);
  combo->SetItemIndex(index < 0 ? 0 : index);
}

// An edit's text of a value: money with two decimals, other numbers as they stand.
QString EditText(TKelEdit* edit, const QString& value) {
  if (edit->InputStyle() == ISText) return value;
  Currency amount;
  if (!Currency::TryParse(value, amount)) return value;
  return edit->DecimalLength() == 0 ? QString::number(qRound64(amount.ToDouble())) : amount.ToFixed(2);
}

}  // namespace

void TFrm_YJYKReportEdit::SetDataToView(TControl* skip) {
  Logged("SetDataToView", [&] {
    if (!FEditItem) return;
    edtGH->SetText(FEditItem->GetValue(QStringLiteral("GH")));
    edtXM->SetText(FEditItem->GetValue(QStringLiteral("XM")));
    edtZZHM->SetText(FEditItem->GetValue(QStringLiteral("ZZHM")));
    edtZZLX->SetText(GetZZLXCodeDict()->GetCaption(FEditItem->GetValue(QStringLiteral("ZZLX"))));
    edtQSRQ->SetDate(ItemDate(FEditItem.get(), QStringLiteral("SDQJQ")));
    edtZZRQ->SetDate(ItemDate(FEditItem.get(), QStringLiteral("SDQJZ")));
    const int item = cbxSDXM->Items()->IndexOf(GetSDXMCodeDict()->GetCaption(FEditItem->GetSDXM()));
    if (item >= 0) cbxSDXM->SetItemIndex(item);
    for (const auto& [path, field] : FBindings) {
      if (field == skip || !FieldShown(field)) continue;
      if (auto* combo = dynamic_cast<TKelComboBox*>(field)) {
        const QString p = ComboPath(combo, path);
        SelectComboValue(combo, FManager->GetItemValue(FEditItem.get(), p),
                         FEditItem->GetPropDataTypeByName(p) == pdtCurrency);
      } else if (auto* edit = dynamic_cast<TKelEdit*>(field)) {
        edit->SetText(EditText(edit, FManager->GetItemValue(FEditItem.get(), path)));
      }
    }
  });
}

void TFrm_YJYKReportEdit::SetViewToData() {
  Logged("SetViewToData", [&] {
    if (!FEditItem) return;
    FEditItem->SetValue(QStringLiteral("GH"), edtGH->GetText());
    FEditItem->SetValue(QStringLiteral("XM"), edtXM->GetText());
    FEditItem->SetValue(QStringLiteral("ZZHM"), edtZZHM->GetText());
    FEditItem->SetValue(QStringLiteral("ZZLX"), GetZZLXCodeDict()->GetCode(edtZZLX->GetText()));
    if (edtGH->GetText().trimmed().isEmpty() && edtXM->GetText().trimmed().isEmpty() &&
        edtZZHM->GetText().trimmed().isEmpty())
      FChosenNsr = nullptr;
    const bool update = FMode != 0 || FRecordExists;
    FEditItem->SetTagValue(QStringLiteral("SAVETYPE"), update ? QStringLiteral("UPDATE") : QStringLiteral("INSERT"));
    if (FMode == 0 && FChosenNsr) FEditItem->SetNsr(FChosenNsr.get());
    // The income period follows the income month: the item derives it.
    const bool chosenItem = FKind == vkGZXJ || FKind == vkLWBC || FKind == vkLWBCAccumulate;
    const QString code = chosenItem ? cbxSDXM->RelateItems()->Strings(cbxSDXM->ItemIndex()) : FManager->GetSDXM();
    if (!code.isEmpty()) FEditItem->SetSDXM(code);
    FEditItem->SetSDYF(IncomeMonth());
    for (const auto& [path, field] : FBindings) {
      if (!FieldShown(field)) continue;
      if (auto* combo = dynamic_cast<TKelComboBox*>(field))
        FManager->SetItemValue(FEditItem.get(), ComboPath(combo, path), combo->GetText());
      else if (auto* edit = dynamic_cast<TKelEdit*>(field))
        FManager->SetItemValue(FEditItem.get(), path, edit->GetText());
    }
  });
}

void TFrm_YJYKReportEdit::OnNsrCompleteSelect(TObject*, void* person) {
  Logged("OnNsrCompleteSelect", [&] {
    FChosenNsr = nullptr;
    if (auto* object = static_cast<TObject*>(person)) object->GetInterface(INsrItem::IID, FChosenNsr.put_void());
    if (FKind == vkLWBCAccumulate && FMode == 0 && FChosenNsr) {
      // The employment type decides between the salesperson's and the broker's item.
      cbxSDXM->SetEnabled(false);
      const IntfPtr<IRZSGCYLXCodeDict> types = GetRZSGCYLXCodeDict();
      const QString type = QString::number(FChosenNsr->GetRZSGCYLX());
      const TNotifyEvent kept = cbxSDXM->OnChange;
      cbxSDXM->OnChange = nullptr;
      if (type == types->GetMemberCode(rmBXYXY)) cbxSDXM->SetItemIndex(0);
      if (type == types->GetMemberCode(rmZQJJR)) cbxSDXM->SetItemIndex(1);
      cbxSDXM->OnChange = kept;
      FSDXM = cbxSDXM->RelateItems()->Strings(cbxSDXM->ItemIndex());
    }
    const bool wages = FSDXM == GetSDXMCodeDict()->GetMemberCode(smZCGZXJ);
    for (const char* name : kCumulativeDeductions) Part(QString::fromLatin1(name))->SetEnabled(wages);
    SetViewToData();
    if (!FChosenNsr) return;
    FEditItem->SetNsr(FChosenNsr.get());
    GetHistoryTaxItemData(FEditItem.get());
  });
}

void TFrm_YJYKReportEdit::GetHistoryTaxItemData(IKel_YKYJ_TaxItem* item) {
  Logged("GetHistoryTaxItemData", [&] {
    FItemAvailable = true;
    IntfPtr<IKel_YKYJ_TaxItem> stored;
    if (FManager->LoadHistoryItem(item->GetNSRID(), item->GetSDXM(), IncomeMonth(), stored) == -1) {
      GetUIService()->ShowError(FManager->GetErrorInfo()->GetText(), QString());
      return;
    }
    FRecordExists = static_cast<bool>(stored);
    if (stored) {
      item->AssignFrom(stored.get());
      // The stored row names its person by number: the person's data come with it.
      if (FChosenNsr) item->SetNsr(FChosenNsr.get());
    } else {
      IntfPtr<IKel_YKYJ_TaxItem> fresh;
      if (FManager->NewTaxItem(fresh, item->GetSDXM()) != 0 || !fresh) {
        FItemAvailable = false;
        FItemError = FManager->GetErrorInfo()->GetText();
      } else {
        fresh->SetNsr(FChosenNsr.get());
        item->AssignFrom(fresh.get());
        if (const auto equity = IntfPtr<IKel_YKYJ_TaxItem>(item).As<IKel_YKYJ_TaxItemGQJL>();
            equity && FSDXM == GetSDXMCodeDict()->GetMemberCode(smGPQQXQSR))
          equity->InitGQJLData();
      }
    }
    SetViewChangeEvent(false);
    SetDataToView(nullptr);
    SetViewChangeEvent(true);
  });
}

void TFrm_YJYKReportEdit::cbxSDXMChange(TObject*) {
  Logged("cbxSDXMChange", [&] {
    if (cbxSDXM->ItemIndex() < 0) return;
    FSDXM = cbxSDXM->RelateItems()->Strings(cbxSDXM->ItemIndex());
    const bool wages = FSDXM == GetSDXMCodeDict()->GetMemberCode(smZCGZXJ);
    for (const char* name : kCumulativeDeductions) Part(QString::fromLatin1(name))->SetEnabled(wages);
    SetViewToData();
    if (!FChosenNsr) return;
    FEditItem->SetNsr(FChosenNsr.get());
    GetHistoryTaxItemData(FEditItem.get());
  });
}

}  // namespace Wendle
