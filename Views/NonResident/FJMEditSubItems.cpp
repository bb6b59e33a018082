// The dialogs whose rows choose their income item among the kind's items
// (labour remuneration, interest and dividends, incidental income): the one
// income-item change they share, fed with each kind's item series, and what
// each kind adds to its combo boxes and changes.

#include "FJMEditKinds.h"

#include "Business/NonResident/Items/TaxItemKindIntfs.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

namespace {

// This prompt doubles as a marker: WriteSubItemCombo puts it first in the NCXYS list, and
// ReadSubItemCombo compares trimmed text with it, so both must use this same string.
const QString kChoose = QStringLiteral("－请选择－");
const QString kListedGroup = QStringLiteral("上市公司股东组");
const QString kRuralCredit = QStringLiteral("农村信用社");

}  // namespace

// Hooks the kind's handlers onto the dialog and sets which inputs start open. Any mode but 0 locks
// the income item, since changing it would replace the entry's amounts.
void TfrmFJMEditKind::InitSubItemControls(int mode) {
  auto* items = dynamic_cast<TKelComboBox*>(Part(QStringLiteral("cbbEdtSDXM")));
  if (mode != 0) items->SetEnabled(false);
  switch (Layout().Behaviour) {
    case TEditBehaviour::Labour: {
      OnTaxItemInited = [this](IKel_FJM_TaxItem* item) { LabourItemInited(item); };
      OnPersonSelected = [this](TIntelligentSearch*) { LabourPersonSelected(); };
      auto* fees = dynamic_cast<TKelEdit*>(Part(QStringLiteral("edtYXKCDSF")));
      if (mode != 0) {
        // A given item takes precedence over FTaxItem here. Items 2 and 3 open the fee input; any
        // other number, 1 or 4 for instance, leaves it read-only.
        const int number = ItemNumberOf(FGivenItem ? FGivenItem->GetSDXM() : FTaxItem->GetSDXM());
        SetEditReadOnly(fees, number != 2 && number != 3);
      }
      break;
    }
    case TEditBehaviour::Interest: {
      OnDataChanging = [this](TObject* control) { InterestDataChanging(control); };
      if (mode != 0) Part(QStringLiteral("cbbEdtNCXYS"))->SetEnabled(false);
      // Mode 2 leaves the reduction ratio's enabled state untouched by the item rule below.
      if (mode == 2) break;
      const int number = ItemNumberOf(FTaxItem->GetSDXM());
      // InterestDataChanging applies this same rule by name when the user picks another item, so
      // the two must be changed together.
      Part(QStringLiteral("cbbEdtJJBL"))->SetEnabled(number == 1 || number == 2);
      break;
    }
    case TEditBehaviour::Incidental:
      OnDataChanging = [this](TObject* control) { IncidentalDataChanging(control); };
      break;
    default:
      break;
  }
}

// --- the income-item change

void TfrmFJMEditKind::ChangeIncomeItem() {
  auto* items = dynamic_cast<TKelComboBox*>(Part(QStringLiteral("cbbEdtSDXM")));
  const QString code = CodeOfName(items->GetText().trimmed());
  // FSDXM is set before the early return, so a name without a code empties it while FTaxItem keeps
  // its former code.
  FSDXM = code;
  // Choosing the current item again must stop here, or the fresh item below would wipe the amounts
  // already typed.
  if (code.isEmpty() || code.compare(FTaxItem->GetSDXM(), Qt::CaseInsensitive) == 0) return;
  IntfPtr<IKel_FJM_TaxItem> fresh;
  if (FManager->NewTaxItem(fresh, code) == 0 && fresh) {
    // The person and identity fields are carried over first, because AssignFrom then takes the
    // fresh item as its source.
    fresh->SetNsr(FTaxItem->GetNsr());
    fresh->SetNSRID(FTaxItem->GetNSRID());
    fresh->SetZZLX(FTaxItem->GetZZLX());
    fresh->SetXM(FTaxItem->GetXM());
    fresh->SetZZHM(FTaxItem->GetZZHM());
    fresh->SetSDXM(code);
    // The initialisation depends on a person, so an entry without one takes over the fresh item as
    // it was created.
    if (fresh->GetNsr()) InitTaxItem(fresh.get());
    // The amounts typed for the former income item give way to the fresh item's.
    FTaxItem->AssignFrom(fresh.get());
  }
  // This runs even when no fresh item could be made: the entry then changes its code and keeps its
  // typed amounts.
  FTaxItem->SetSDXM(code);
}

void TfrmFJMEditKind::ReadSubItemCombo(TKelComboBox* combo, const QString& property) {
  const QString scope = ClassName() + QStringLiteral(".ReadDataFromKelComboBox");
  const TLogScope log(scope);
  Logged("ReadDataFromKelComboBox", [&] {
    TraceMsg(QStringLiteral("读取 属性[%1]相关的下拉框[%2]").arg(property, combo->Name()));
    if (property == QLatin1String("SDXM")) {
      ChangeIncomeItem();
    } else if (property == QLatin1String("JZLX")) {
      // The position itself is the stored value, so the order of this combo's entries carries
      // meaning.
      FTaxItem->SetJZLX(combo->ItemIndex());
    } else if (property == QLatin1String("XDSL") && Layout().Behaviour == TEditBehaviour::Interest) {
      // Only the interest kind takes this path; for another behaviour the same property falls
      // through to the plain text branch at the end.
      FManager->SetColumnValueByCaption(FTaxItem.get(), QStringLiteral("XDSL"), combo->GetText().trimmed());
    } else if (property == QLatin1String("NCXYS")) {
      // The property is a yes/no flag: with the three entries WriteSubItemCombo fills in, position
      // 2 stores true, while the prompt and the listed group both store false.
      if (const auto item = FTaxItem.As<IKel_FJM_TaxItemLGH>())
        item->SetNCXYS(combo->ItemIndex() == combo->Items()->IndexOf(kRuralCredit));
    } else {
      // While the prompt is showing, the property keeps its previous value.
      const QString text = combo->GetText().trimmed();
      if (text != kChoose) FTaxItem->SetValue(property, text);
    }
  });
}

void TfrmFJMEditKind::WriteSubItemCombo(TKelComboBox* combo, const QString& property) {
  const TLogScope log(ClassName() + QStringLiteral(".WriteDataToKelComboBox"));
  Quietly(combo, [&] {
    Logged("WriteDataToKelComboBox", [&] {
      TraceMsg(QStringLiteral("写入 属性[%1]相关的下拉框[%2]").arg(property, combo->Name()));
      const TEditBehaviour kind = Layout().Behaviour;
      const QString sdxm = FTaxItem->GetSDXM();
      const int number = ItemNumberOf(sdxm);
      if (property == QLatin1String("SDXM")) {
        QStringList names;
        // Labour offers just the items that fit the current one, in the same grouping as
        // LabourPersonSelected. With item 4 current the list is items 1 and 4, and position 1 is
        // selected.
        if (kind == TEditBehaviour::Labour)
          names = number == 2   ? QStringList{ItemName(2)}
                  : number == 3 ? QStringList{ItemName(3)}
                                : QStringList{ItemName(1), ItemName(4)};
        else
          for (int n = 1; n <= static_cast<int>(Layout().Items.size()); ++n) names << ItemName(n);
        combo->Items()->Clear();
        for (const QString& name : names) combo->Items()->Add(name);
        combo->SetItemIndex(combo->Items()->IndexOf(CodeDictManager()->GetSDXMCodeDict()->GetCaption(sdxm)));
        return;
      }
      // The incidental kind's other combo boxes are the base's.
      if (kind == TEditBehaviour::Incidental) return;
      // These two go to the base before the interest checks, so they are filled alike for labour
      // and interest.
      if (property == QLatin1String("SL") || property == QLatin1String("JZLX")) {
        TfrmFJMEditBase::WriteDataToKelComboBox(combo);
        return;
      }
      const auto interest = FTaxItem.As<IKel_FJM_TaxItemLGH>();
      if (property == QLatin1String("XDSL") && interest) {
        // The variable goes in holding the property name and comes back holding the entries, so it
        // must not start out empty like the JJBL list below.
        QString list = QStringLiteral("XDSL");
        int32_t defaultIndex = 0;
        if (FTaxItem->GetSLList(list, defaultIndex) != 0) return;
        combo->Items()->SetText(list);
        // The default is selected first and stands unless the item's stored value is found among
        // the entries.
        combo->SetItemIndex(defaultIndex);
        const int index = combo->Items()->IndexOf(FTaxItem->GetValue(QStringLiteral("XDSL")));
        if (index >= 0) combo->SetItemIndex(index);
        return;
      }
      if (property == QLatin1String("NCXYS") && interest) {
        combo->Items()->SetText(kChoose + u'\n' + kListedGroup + u'\n' + kRuralCredit);
        const IntfPtr<INsrItem> person = FTaxItem->GetNsr();
        // The flag outranks the person's name: true gives position 2 even for a person named as
        // the listed group; with false that name gives 1 and any other, or no person, gives 0.
        combo->SetItemIndex(interest->GetNCXYS() ? 2 : person && person->GetXM() == kListedGroup ? 1 : 0);
        return;
      }
      if (property == QLatin1String("JJBL") && interest) {
        // Clearing comes before the query, so a failed query leaves this combo empty, whereas a
        // failed XDSL query keeps the old entries.
        combo->Items()->Clear();
        QString list;
        int32_t defaultIndex = 0;
        if (interest->GetJJBLList(list, defaultIndex) != 0) return;
        combo->Items()->SetText(list);
        combo->SetItemIndex(combo->Items()->IndexOf(interest->GetJJBL().ToString()));
        return;
      }
      // A stored value missing from the entries is appended and selected, so showing an entry does
      // not lose it.
      const QString text = FTaxItem->GetValue(property);
      int index = combo->Items()->IndexOf(text);
      if (index < 0) index = combo->Items()->Add(text);
      combo->SetItemIndex(index);
    });
  });
}

// --- labour remuneration

void TfrmFJMEditKind::LabourPersonSelected() {
  auto* items = dynamic_cast<TKelComboBox*>(Part(QStringLiteral("cbbEdtSDXM")));
  const IntfPtr<IRZSGCYLXCodeDict> types = CodeDictManager()->GetRZSGCYLXCodeDict();
  // Without a selected person the type is an empty string, which equals no member's non-empty
  // code.
  const QString type = FSelectedNsr ? QString::number(FSelectedNsr->GetRZSGCYLX()) : QString();
  const auto is = [&](TRZSGCYLXMember member) {
    return types && type.compare(types->GetMemberCode(member), Qt::CaseInsensitive) == 0;
  };
  Quietly(items, [&] {
    items->Items()->Clear();
    // The employment type decides the items: rmBXYXY offers item 2, rmZQJJR item 3, and rmQT items
    // 1 and 4 with 1 selected. Another type leaves the combo empty and disabled.
    if (is(rmBXYXY)) items->Items()->Add(ItemName(2));
    if (is(rmZQJJR)) items->Items()->Add(ItemName(3));
    if (is(rmQT)) {
      items->Items()->Add(ItemName(1));
      items->Items()->Add(ItemName(4));
    }
    if (items->Items()->Count() > 0) items->SetItemIndex(0);
    items->SetEnabled(items->Items()->Count() > 0);
  });
}

void TfrmFJMEditKind::LabourItemInited(IKel_FJM_TaxItem* item) {
  auto* fees = dynamic_cast<TKelEdit*>(Part(QStringLiteral("edtYXKCDSF")));
  const IntfPtr<INsrItem> person = item->GetNsr();
  if (!person) return;
  // The fee input is locked first and reopened only for the two types below, so a change of person
  // cannot leave it open from the previous one.
  SetEditReadOnly(fees, true);
  const IntfPtr<IRZSGCYLXCodeDict> types = CodeDictManager()->GetRZSGCYLXCodeDict();
  const QString type = QString::number(person->GetRZSGCYLX());
  const auto is = [&](TRZSGCYLXMember member) {
    return types && type.compare(types->GetMemberCode(member), Qt::CaseInsensitive) == 0;
  };
  const int number = is(rmBXYXY) ? 2 : is(rmZQJJR) ? 3 : 0;
  // For other types the item keeps its code, since items 1 and 4 both fit and the choice stays
  // with the combo.
  if (number == 0) return;
  SetEditReadOnly(fees, false);
  // The check keeps a handler that is already attached and avoids setting it again on each
  // initialisation.
  if (!fees->OnChange) fees->OnChange = [this](TObject* sender) { DoDataChangeEvent(sender); };
  // The code goes to the item handed in, not to FTaxItem.
  item->SetSDXM(ItemCode(number));
}

// --- interest, dividends and incidental income

void TfrmFJMEditKind::InterestDataChanging(TObject* control) {
  auto* items = dynamic_cast<TKelComboBox*>(Part(QStringLiteral("cbbEdtSDXM")));
  const auto follow = [this] { Quietly(edtEdtMSSD, [&] { edtEdtMSSD->SetText(edtEdtSRE->GetText()); }); };
  if (control == items) {
    const QString name = items->GetText().trimmed();
    // The rule reads the name on screen because FTaxItem can still hold the former code at this
    // point; the comparison with the former name below relies on that too.
    Part(QStringLiteral("cbbEdtJJBL"))->SetEnabled(name == ItemName(1) || name == ItemName(2));
    const QString former = CodeDictManager()->GetSDXMCodeDict()->GetCaption(FTaxItem->GetSDXM());
    // Moving to item 4, 5 or 6 copies the income into the tax-free input at once. The emptiness
    // test stops a blank combo from matching an item that has no name.
    for (int n : {4, 5, 6})
      if (!ItemName(n).isEmpty() && name == ItemName(n) && name != former) follow();
  } else if (control == edtEdtSRE) {
    // With item 5 an income of 1000 puts 1000 into the tax-free input; with item 2 that input is
    // left alone.
    const int number = ItemNumberOf(FTaxItem->GetSDXM());
    if (number >= 4 && number <= 6) follow();
  }
}

void TfrmFJMEditKind::IncidentalDataChanging(TObject* control) {
  // Only typing in the income input triggers the copy, so switching the item alone leaves the
  // tax-free amount as it was.
  if (control != edtEdtSRE) return;
  const QString name = Part(QStringLiteral("cbbEdtSDXM"))->GetText().trimmed();
  for (int n = 1; n <= 4; ++n)
    if (!ItemName(n).isEmpty() && name == ItemName(n))
      Quietly(edtEdtMSSD, [&] { edtEdtMSSD->SetText(edtEdtSRE->GetText()); });
}
