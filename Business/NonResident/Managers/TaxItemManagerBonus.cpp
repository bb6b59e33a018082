// The regular wages and the annual bonus: a person's annual-bonus tax
// depends on the month's regular wages, so saving wage rows recomputes and
// saves the same persons' annual-bonus rows, and wage rows of a person with
// annual-bonus rows are not deleted.

#include "TaxItemManager.h"

#include "Business/NonResident/Items/CodeDicts.h"

#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"

namespace {

// Links the wage rows to the annual-bonus rows through the bonus manager and the shared list
// FBonusItems, matching persons by NSRID. LoadBonusItems fills the list and has to come first:
// RefuseBonusHolderDelete needs it to find persons who still have a bonus, and UpdateBonusItems
// takes a missing or empty list as nothing to do. A bonus manager that cannot be had raises an
// exception instead of passing for a person without a bonus.
IntfPtr<IKel_FJM_TaxItemManagerQNJ> BonusManager() {
  const IntfPtr<IKel_FJM_TaxItemManagerQNJ> manager = Kel_FJM_TaxItemManagerQNJ();
  if (!manager) throw Exception(QStringLiteral("创建全年一次性奖金管理接口失败！"));
  return manager;
}

}  // namespace

// The list is made once and emptied on each call, so rows of an earlier load cannot match. On
// failure the bonus manager's errors are copied over, because callers read this manager's error
// list.
int32_t TKel_FJM_TaxItemManager::LoadBonusItems() {
  if (!FBonusItems) NewTaxItems(FBonusItems);
  FBonusItems->Clear();
  const IntfPtr<IKel_FJM_TaxItemManagerQNJ> bonus = BonusManager();
  if (bonus->LoadObjects(FBonusItems, true, false, nullptr, nullptr, nullptr) == 0) return 0;
  FErrorInfo->AddErrors(bonus->GetErrorInfo().get());
  return -1;
}

// Runs through all items before refusing, so one message names every person in the way. Returns 0
// when none of them has a bonus row.
int32_t TKel_FJM_TaxItemManager::RefuseBonusHolderDelete(IKel_FJM_TaxItems* items) {
  QString text;
  const IntfPtr<IZZLXCodeDict> documents = ZZLXDict();
  for (int i = 0; i < items->GetCount(); ++i) {
    IntfPtr<IKel_FJM_TaxItem> item;
    items->GetTaxItem(i, item);
    if (!item || FBonusItems->IndexOfNSRID(item->GetNSRID()) < 0) continue;
    // The person's own record is preferred; the fields stored in the row serve when there is none.
    const IntfPtr<INsrItem> nsr = item->GetNsr();
    const QString name = nsr ? nsr->GetXM() : item->GetXM();
    const QString type = nsr ? nsr->GetZZLX() : item->GetZZLX();
    const QString number = nsr ? nsr->GetZZHM() : item->GetZZHM();
    text +=
        QStringLiteral("人员 [姓名]：[%1]， [证照类型]：[%2]， [证照号码]：[%3] 存在全年一次性奖金数据，请先删除。\r\n")
            .arg(name, documents ? documents->GetCaption(type) : type, number);
  }
  if (text.isEmpty()) return 0;
  FErrorInfo->Add(kMessageErrorCode, text);
  return -1;
}

int32_t TKel_FJM_TaxItemManager::UpdateBonusItems(IKel_FJM_TaxItems* items, IProgressView* progress) {
  const TLogScope scope(QStringLiteral("TKel_FJM_TaxItemManagerWJRZCGZXJ.DoAfterSaveObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!FBonusItems || FBonusItems->GetCount() == 0) return 0;
    IntfPtr<IKel_FJM_TaxItems> changed;
    NewTaxItems(changed);
    for (int i = 0; i < items->GetCount(); ++i) {
      IntfPtr<IKel_FJM_TaxItem> item;
      items->GetTaxItem(i, item);
      if (!item) continue;
      const int index = FBonusItems->IndexOfNSRID(item->GetNSRID());
      if (index < 0) continue;
      IntfPtr<IKel_FJM_TaxItem> bonus;
      FBonusItems->GetTaxItem(index, bonus);
      // Two wage rows of one person lead to the same bonus row; it is computed and saved once.
      if (!bonus || changed->IndexOf(bonus.get()) >= 0) continue;
      bonus->CalcTax(QString());
      // The rows were loaded from the stored ones, so they are updated, never inserted. The item's
      // tag and the option below must agree on this.
      bonus->SetTagValue(QStringLiteral("SAVETYPE"), QStringLiteral("UPDATE"));
      changed->AddTaxItem(bonus.get());
    }
    if (changed->GetCount() == 0) return 0;
    const IntfPtr<IKel_FJM_TaxItemManagerQNJ> manager = BonusManager();
    QString option = QStringLiteral("SAVETYPE=UPDATE;");
    if (manager->SaveObjects(changed.get(), option, progress) == 0) return 0;
    FErrorInfo->AddErrors(manager->GetErrorInfo().get());
    return -1;
  });
}
