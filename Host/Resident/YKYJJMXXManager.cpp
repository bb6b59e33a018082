// The relief-matters schedule: loading the month's summaries, checking
// them, saving their items and clearing those whose tax item no longer
// carries the amount.

#include "YKYJJMXXManager.h"
#include "YKYJDeclareManager.h"
#include "YKYJManagerKind.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"

#include <QHash>

BREVIK_PROPERTIES(TKel_YKYJ_JMXXManager) {}

namespace {

QString Method(const char* name) { return QStringLiteral("TKel_YKYJ_JMXXManager.") + QLatin1String(name); }

// Holds a row per item, found by agent, month, person, SDXM and JMLX, with XH giving the order
// within one summary.
const QString kTable = QStringLiteral("Kel_YKYJ_JMSXB");

}  // namespace

// The lists exist from the start, so code that walks them before the first load finds them empty
// instead of null.
TKel_YKYJ_JMXXManager::TKel_YKYJ_JMXXManager()
    : FJMSE(new TKel_YKYJ_JMSummarys()), FMSSD(new TKel_YKYJ_JMSummarys()), FInvalid(new TKel_YKYJ_JMSummarys()) {}

IntfPtr<IKel_YKYJ_JMSummarys> TKel_YKYJ_JMXXManager::NewJMSummarys() {
  // The factories give new, empty objects that the manager does not keep; the caller fills them
  // and hands them back for checking or saving.
  return IntfPtr<IKel_YKYJ_JMSummarys>(new TKel_YKYJ_JMSummarys());
}

IntfPtr<IKel_YKYJ_JMSummary> TKel_YKYJ_JMXXManager::NewJMSummary() {
  return IntfPtr<IKel_YKYJ_JMSummary>(new TKel_YKYJ_JMSummary());
}

IntfPtr<IKel_YKYJ_JMItem> TKel_YKYJ_JMXXManager::NewJMItem() {
  return IntfPtr<IKel_YKYJ_JMItem>(new TKel_YKYJ_JMItem());
}

// --- Loading

int32_t TKel_YKYJ_JMXXManager::LoadSummarys(const QString& month, int32_t) {
  // Works in two passes: the item tables give the summaries with their amounts, then the stored
  // items are placed under them by key. Gives 0 once the month is loaded and -1 without a current
  // agent.
  const TLogScope scope(Method("LoadSummarys"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    const int32_t agent = CurrentAgentId();
    if (agent == 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有当前扣缴义务人，请先选择扣缴单位。"));
      return -1;
    }
    // An empty month means the current income month. It is settled once here so that both passes
    // and the created objects use the same one.
    const QString sdyf = month.isEmpty() ? CurrentIncomeMonth() : month;
    // The new lists are built aside, so a query that fails halfway leaves the lists of the month
    // loaded before as they were.
    const IntfPtr<IKel_YKYJ_JMSummarys> reductions = NewJMSummarys(), taxFree = NewJMSummarys(),
                                        invalid = NewJMSummarys();
    // Covers both lists; the kind is part of the key, so the reduction and the tax-free summary of
    // one tax item stay apart.
    QHash<QString, IntfPtr<TKel_YKYJ_JMSummary>> byKey;
    const auto add = [&](IKel_YKYJ_JMSummarys& list, const QString& nsrId, const QString& sdxm, int32_t kind,
                         Currency total) {
      const IntfPtr<TKel_YKYJ_JMSummary> summary(new TKel_YKYJ_JMSummary(agent, sdyf, nsrId, sdxm, kind, total));
      // The index and the list hold the same object, so an item added later through the index
      // shows up in the list.
      byKey.insert(summary->Key(), summary);
      list.AddSummary(summary.get());
      return summary;
    };

    // One summary per tax item and amount: its reduced tax, its tax-free income.
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    for (const QString& table : YKYJItemTables()) {
      // One query object serves all the tables, so the previous result is closed before the next
      // statement is set.
      query->Close();
      query->SetSQL(QStringLiteral("SELECT NSRID, SDXM, JMSE, MSSD FROM %1 WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF "
                                   "AND (JMSE > 0 OR MSSD > 0) ORDER BY rowid")
                        .arg(table));
      query->GetParams()->SetParam(QStringLiteral("KJYWRID"), agent);
      query->GetParams()->SetTextParam(QStringLiteral("SDYF"), sdyf);
      OpenScheduleQuery(*query);
      for (; !query->Eof(); query->Next()) {
        const QString nsrId = query->Fields(0)->AsString(), sdxm = query->Fields(1)->AsString();
        // Each amount is tested again because the SQL accepts a row when either is positive. A row
        // with JMSE 50 and MSSD 200 gives two summaries, one of 50 among the reductions and one of
        // 200 among the tax-free.
        if (const Currency jmse = query->Fields(2)->AsCurrency(); jmse > Currency())
          add(*reductions, nsrId, sdxm, kJMKindReduction, jmse);
        if (const Currency mssd = query->Fields(3)->AsCurrency(); mssd > Currency())
          add(*taxFree, nsrId, sdxm, kJMKindTaxFree, mssd);
      }
    }

    // The stored items under their summaries; those without one make the invalid summaries.
    query->Close();
    // Sorting by XH within the keys brings the items back in their saved order.
    query->SetSQL(QStringLiteral("SELECT NSRID, SDXM, JMLX, JMSX, JMXZ, JMJE FROM %1 WHERE KJYWRID = :KJYWRID AND "
                                 "SDYF = :SDYF ORDER BY NSRID, SDXM, JMLX, XH")
                      .arg(kTable));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), agent);
    query->GetParams()->SetTextParam(QStringLiteral("SDYF"), sdyf);
    OpenScheduleQuery(*query);
    QHash<QString, IntfPtr<TKel_YKYJ_JMSummary>> invalidByKey;
    for (; !query->Eof(); query->Next()) {
      const QString nsrId = query->Fields(0)->AsString(), sdxm = query->Fields(1)->AsString();
      const int32_t kind = query->Fields(2)->AsInteger();
      const QString key = TKel_YKYJ_JMSummary::KeyOf(nsrId, sdxm, kind);
      // Looks first among the summaries with an amount, then among the invalid ones made so far,
      // so several items left over under one key share one invalid summary.
      IntfPtr<TKel_YKYJ_JMSummary> summary = byKey.value(key);
      if (!summary) summary = invalidByKey.value(key);
      if (!summary) {
        // No tax item carries an amount for this key, so the total is zero.
        summary = IntfPtr<TKel_YKYJ_JMSummary>(new TKel_YKYJ_JMSummary(agent, sdyf, nsrId, sdxm, kind, Currency()));
        invalidByKey.insert(key, summary);
        invalid->AddSummary(summary.get());
      }
      const IntfPtr<IKel_YKYJ_JMItem> item = NewJMItem();
      item->SetKJYWRID(agent);
      item->SetSDYF(sdyf);
      item->SetNSRID(nsrId);
      item->SetSDXM(sdxm);
      item->SetJMLX(kind);
      item->SetJMSX(query->Fields(3)->AsString());
      item->SetJMXZ(query->Fields(4)->AsString());
      item->SetJMJE(query->Fields(5)->AsCurrency());
      summary->GetItems()->AddJMItem(item.get());
    }
    // The lists are exchanged together after both passes succeeded, and the month is marked as
    // loaded last, so a marked month has its own lists.
    FJMSE = reductions;
    FMSSD = taxFree;
    FInvalid = invalid;
    SetLoaded(agent, sdyf);
    return 0;
  });
}

bool TKel_YKYJ_JMXXManager::Loaded() {
  // The month last loaded stands until another is loaded.
  if (MonthLoaded()) return true;
  // With nothing loaded, the empty month makes LoadSummarys take the current income month.
  return LoadSummarys(QString(), 0) == 0;
}

// --- Checks

void TKel_YKYJ_JMXXManager::Check(IKel_YKYJ_JMSummary& summary, IErrorInfo& errors) {
  const int32_t kind = summary.GetJMLX();
  // The item checks and the closing message depend on the kind, so an unknown one ends the check
  // at once.
  if (kind != kJMKindReduction && kind != kJMKindTaxFree) {
    errors.Add(kMessageErrorCode, QStringLiteral("减免类型[%1]不正确。").arg(kind));
    return;
  }
  const IntfPtr<IJMXXYHCodeDict> dict = GetJMXXYHCodeDict();
  // Without the dictionary no code can be judged, so this is raised as a failure and not listed as
  // a fault of the entry.
  if (!dict) throw Exception(QStringLiteral("未能取得减免事项代码字典。"));
  const IntfPtr<IKel_YKYJ_JMItems> items = summary.GetItems();
  Currency total;
  for (int i = 0; i < items->GetCount(); ++i) {
    const IntfPtr<IKel_YKYJ_JMItem> item = items->GetJMItem(i);
    if (!item) continue;
    // Faulty items count too, so the total compared below is that of everything entered. Items of
    // 30.00 and 60.00 may each pass and still fail against an amount of 100.00.
    total += item->GetJMJE();
    QString fault;
    // The tests form a chain, so an item reports its first fault only. Their order matters: the
    // JMXZ lookup needs a JMSX already found valid. A zero amount counts as missing, while -5
    // passes this test and is refused by the next.
    if (item->GetJMSX().isEmpty() || item->GetJMXZ().isEmpty() || item->GetJMJE() == Currency())
      fault = QStringLiteral("请先填写完整信息。");
    else if (item->GetJMJE() < Currency())
      fault = QStringLiteral("金额不能小于0。");
    else if (dict->GetJMSXCaption(item->GetJMSX()).isEmpty())
      fault = QStringLiteral("请填写的减免事项不正确。");
    else if (dict->GetJMXZCaption(kind, summary.GetSDXM(), item->GetJMSX(), item->GetJMXZ()).isEmpty())
      fault = QStringLiteral("请填写的减免性质不正确。");
    if (!fault.isEmpty())
      errors.Add(kMessageErrorCode,
                 QStringLiteral("[%1]第%2条：%3").arg(SchedulePersonName(summary)).arg(i + 1).arg(fault));
  }
  // A summary without items is valid: saving it removes what was stored.
  if (items->GetCount() > 0 && total != summary.GetTotal())
    errors.Add(kMessageErrorCode,
               QStringLiteral("[%1]的%2合计%3元与所得的%2%4元不一致。")
                   .arg(SchedulePersonName(summary),
                        kind == kJMKindReduction ? QStringLiteral("减免税额") : QStringLiteral("免税收入"),
                        total.ToFixed(2), summary.GetTotal().ToFixed(2)));
}

int32_t TKel_YKYJ_JMXXManager::VerifyJMSummary(IKel_YKYJ_JMSummary* summary) {
  const TLogScope scope(Method("VerifyJMSummary"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // Errors of an earlier call are cleared first, because the result is read from the number of
    // entries Check adds. Neither the loaded lists nor the table are changed.
    FErrorInfo->Clear();
    if (!summary) throw Exception(QStringLiteral("没有要校验的减免信息。"));
    Check(*summary, *FErrorInfo);
    return FErrorInfo->GetCount() == 0 ? 0 : -1;
  });
}

bool TKel_YKYJ_JMXXManager::CanDeclare() {
  const TLogScope scope(Method("CanDeclare"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    // The list is cleared only after this, so when the month cannot be loaded the reason stays for
    // the caller.
    if (!Loaded()) return false;
    FErrorInfo->Clear();
    // The invalid summaries are not looked at, so leftover items do not hold back a declaration.
    for (const IntfPtr<IKel_YKYJ_JMSummarys>& list : {FJMSE, FMSSD})
      for (int i = 0; i < list->GetCount(); ++i) {
        const IntfPtr<IKel_YKYJ_JMSummary> summary = list->GetSummary(i);
        // State 2 passes silently, and the other two each give a text. Only completeness is judged
        // here; the codes are examined by Check.
        const int32_t state = summary->GetFillState();
        if (state == 1)
          FErrorInfo->Add(kMessageErrorCode,
                          QStringLiteral("[%1]的%2尚未填写减免事项附表。")
                              .arg(SchedulePersonName(*summary), GetSDXMCodeDict()->GetCaption(summary->GetSDXM())));
        else if (state == 3)
          FErrorInfo->Add(kMessageErrorCode,
                          QStringLiteral("[%1]的%2减免事项附表填写不完整。")
                              .arg(SchedulePersonName(*summary), GetSDXMCodeDict()->GetCaption(summary->GetSDXM())));
      }
    // A month without relief amounts has no summaries, adds no text and therefore passes.
    return FErrorInfo->GetCount() == 0;
  });
}

// --- Saving

int32_t TKel_YKYJ_JMXXManager::Store(const std::vector<IntfPtr<IKel_YKYJ_JMSummary>>& summarys,
                                     IProgressView* progress) {
  TStore<IKel_YKYJ_JMSummary> store;
  // A summary is stored by replacement: what is stored under its five keys is removed and its
  // present items are inserted. One without items therefore just removes.
  store.RemoveSQL = QStringLiteral(
                        "DELETE FROM %1 WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF AND NSRID = :NSRID "
                        "AND SDXM = :SDXM AND JMLX = :JMLX")
                        .arg(kTable);
  // Neither binder below sets :XH, which leaves the item's number to StoreSummarys.
  store.InsertSQL = QStringLiteral(
                        "INSERT INTO %1 (KJYWRID, SDYF, NSRID, SDXM, JMLX, XH, JMSX, JMXZ, JMJE) VALUES "
                        "(:KJYWRID, :SDYF, :NSRID, :SDXM, :JMLX, :XH, :JMSX, :JMXZ, :JMJE)")
                        .arg(kTable);
  // Fills the five key parameters, which bear the same names in both statements.
  store.BindKeys = [](IDBParams& params, IKel_YKYJ_JMSummary& summary) {
    params.SetParam(QStringLiteral("KJYWRID"), summary.GetKJYWRID());
    params.SetTextParam(QStringLiteral("SDYF"), summary.GetSDYF());
    params.SetTextParam(QStringLiteral("NSRID"), summary.GetNSRID());
    params.SetTextParam(QStringLiteral("SDXM"), summary.GetSDXM());
    params.SetParam(QStringLiteral("JMLX"), summary.GetJMLX());
  };
  store.BindItem = [](IDBParams& params, IKel_YKYJ_JMSummary& summary, int index) {
    // This changes the caller's item as well, so an item created without keys has them once it is
    // stored.
    const IntfPtr<IKel_YKYJ_JMItem> item = summary.GetItems()->GetJMItem(index);
    // An item stored under a summary carries its keys.
    item->SetKJYWRID(summary.GetKJYWRID());
    item->SetSDYF(summary.GetSDYF());
    item->SetNSRID(summary.GetNSRID());
    item->SetSDXM(summary.GetSDXM());
    item->SetJMLX(summary.GetJMLX());
    params.SetTextParam(QStringLiteral("JMSX"), item->GetJMSX());
    params.SetTextParam(QStringLiteral("JMXZ"), item->GetJMXZ());
    params.SetParam(QStringLiteral("JMJE"), item->GetJMJE().ToDouble());
  };
  return StoreSummarys(summarys, progress, store);
}

void TKel_YKYJ_JMXXManager::Reflect(IKel_YKYJ_JMSummary& saved) {
  // A summary of another agent or month has no counterpart in the loaded lists.
  if (!InLoadedMonth(saved)) return;
  // Check refuses kinds other than the two, so what is not a reduction is tax-free.
  const IntfPtr<IKel_YKYJ_JMSummarys> list = saved.GetJMLX() == kJMKindReduction ? FJMSE : FMSSD;
  // The saved object itself is passed over: Assign clears the target's items before reading the
  // source's, so copying it onto itself would lose them.
  for (int i = 0; i < list->GetCount(); ++i)
    if (const IntfPtr<IKel_YKYJ_JMSummary> summary = list->GetSummary(i);
        summary->GetNSRID() == saved.GetNSRID() && summary->GetSDXM() == saved.GetSDXM() && summary.get() != &saved) {
      // Assign also copies the total of the saved object, which the caller may have built with
      // another value. If it says 90 and the tax item 100, the loaded summary must show 100 again,
      // or its fill state would be wrong.
      const Currency total = summary->GetTotal();
      summary->Assign(&saved);
      // The amount stays that of the tax item.
      summary->SetValue(QStringLiteral("Total"), total.ToString());
    }
}

int32_t TKel_YKYJ_JMXXManager::SaveJMSummary(IKel_YKYJ_JMSummary* summary, IInterface*) {
  const TLogScope scope(Method("SaveJMSummary"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // The sequence of a save lies in the shared SaveSummary; this schedule supplies the text for a
    // missing summary, its check, its store and the update of the loaded lists.
    return SaveSummary<IKel_YKYJ_JMSummary>(
        summary, QStringLiteral("没有要保存的减免信息。"), [&](IKel_YKYJ_JMSummary& s) { Check(s, *FErrorInfo); },
        [&](const std::vector<IntfPtr<IKel_YKYJ_JMSummary>>& list) { return Store(list, nullptr); },
        [&](IKel_YKYJ_JMSummary& s) { Reflect(s); });
  });
}

int32_t TKel_YKYJ_JMXXManager::SaveJMSummarys(IKel_YKYJ_JMSummarys* summarys, const QString&, IProgressView* progress) {
  const TLogScope scope(Method("SaveJMSummarys"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // Works like the single save with the same check and update, but passes the caller's progress
    // view on to Store. The text parameter is not used.
    return SaveSummaryList<IKel_YKYJ_JMSummary>(
        summarys, [&](IKel_YKYJ_JMSummary& s) { Check(s, *FErrorInfo); },
        [&](const std::vector<IntfPtr<IKel_YKYJ_JMSummary>>& list) { return Store(list, progress); },
        [&](IKel_YKYJ_JMSummary& s) { Reflect(s); });
  });
}

int32_t TKel_YKYJ_JMXXManager::ClearInvalidSummarys() {
  const TLogScope scope(Method("ClearInvalidSummarys"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    // Works on the list from the last load. Finding nothing to clear counts as success, so here a
    // text in the error list does not mean failure; the return value decides.
    if (FInvalid->GetCount() == 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有需要清除的校验结果数据。"));
      return 0;
    }
    // When the month is not open, this ends before anything is deleted.
    if (!MonthOpen(FMonth)) return -1;
    // Each invalid summary stored without items: its stored items go.
    std::vector<IntfPtr<IKel_YKYJ_JMSummary>> cleared;
    for (int i = 0; i < FInvalid->GetCount(); ++i) {
      const IntfPtr<IKel_YKYJ_JMSummary> summary = FInvalid->GetSummary(i);
      const IntfPtr<IKel_YKYJ_JMSummary> empty(new TKel_YKYJ_JMSummary(summary->GetKJYWRID(), summary->GetSDYF(),
                                                                       summary->GetNSRID(), summary->GetSDXM(),
                                                                       summary->GetJMLX(), Currency()));
      cleared.push_back(empty);
    }
    if (Store(cleared, nullptr) != 0) return -1;
    // Counts summaries, not rows: one that held three items adds 1.
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("成功清除%1条校验结果数据。").arg(cleared.size()));
    // Replaced only after the table was changed, so the list does not claim a clearing that
    // failed.
    FInvalid = NewJMSummarys();
    return 0;
  });
}

std::vector<IntfPtr<IKel_YKYJ_JMSummary>> TKel_YKYJ_JMXXManager::FilledSummarys(const QString& month) {
  std::vector<IntfPtr<IKel_YKYJ_JMSummary>> filled;
  // Reloads even a month already loaded, so the result reflects the tables as they are now. The
  // lists are replaced by this, and summaries obtained earlier no longer belong to them. A failed
  // load becomes an exception, as an empty result would read as a month without relief items.
  if (LoadSummarys(month, 0) != 0) throw Exception(FErrorInfo->GetText());
  // Reductions come before tax-free income, which sets the row order of the report. The invalid
  // list is left out, and the entries given are the loaded objects themselves.
  for (const IntfPtr<IKel_YKYJ_JMSummarys>& list : {FJMSE, FMSSD})
    for (int i = 0; i < list->GetCount(); ++i)
      if (const IntfPtr<IKel_YKYJ_JMSummary> summary = list->GetSummary(i); summary->GetItems()->GetCount() > 0)
        filled.push_back(summary);
  return filled;
}
