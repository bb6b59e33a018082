#pragma once

// What the relief and insurance schedule managers share: the error list, the
// month last loaded for the current agent, the refusal of a declared month,
// the person's look-up and name in messages, and the saves of summaries: each summary
// checked and its month open, its stored items replaced in one transaction,
// the loaded summaries shown what was saved. Each family keeps what differs
// (YKYJJMXXManager.cpp, YKYJSYBXManager.cpp): its summaries' keys, its items'
// columns, its checks and its texts.

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/NsrItemIntf.h"
#include "Common/Framework/ProgressView.h"

#include "Platform/Exceptions.h"

#include <QSet>
#include <QString>

#include <functional>
#include <vector>

// The person of a schedule's summary or item, looked up in the taxpayer
// register by number on first asking; a new number asks again.
class TSchedulePerson {
 public:
  IntfPtr<INsrItem> Get(const QString& nsrId);
  void Set(INsrItem* person) {
    FPerson = IntfPtr<INsrItem>(person);
    FLooked = true;
  }
  void Forget() {
    FPerson = nullptr;
    FLooked = false;
  }

 private:
  IntfPtr<INsrItem> FPerson;
  bool FLooked = false;
};

class TYKYJScheduleBase {
 public:
  // How one family stores a summary: the statement removing its stored
  // items, the one inserting an item, and the binding of each (the item's
  // number "XH" is bound by the base). The item binding also gives the item
  // its summary's keys.
  template <class TSummary>
  struct TStore {
    QString RemoveSQL;
    QString InsertSQL;
    std::function<void(IDBParams& params, TSummary& summary)> BindKeys;
    std::function<void(IDBParams& params, TSummary& summary, int index)> BindItem;
  };

 protected:
  TYKYJScheduleBase();

  // False, with the reason in the error list, when the month is declared.
  bool MonthOpen(const QString& month);
  // Whether a month was loaded for the current agent: it stands until another is loaded.
  bool MonthLoaded() const;
  void SetLoaded(int32_t agent, const QString& month) {
    FAgent = agent;
    FMonth = month;
  }
  // Whether a saved summary belongs to the month loaded.
  template <class TSummary>
  bool InLoadedMonth(TSummary& saved) const {
    return saved.GetKJYWRID() == FAgent && saved.GetSDYF() == FMonth;
  }

  // Replaces the stored items of each summary by its items, in one transaction; -1 with the reason.
  template <class TSummary>
  int32_t StoreSummarys(const std::vector<IntfPtr<TSummary>>& summarys, IProgressView* progress,
                        const TStore<TSummary>& store);
  // One summary: missing names the fault of none; checked, stored and reflected into the loaded lists.
  template <class TSummary>
  int32_t SaveSummary(TSummary* summary, const QString& missing, const std::function<void(TSummary&)>& check,
                      const std::function<int32_t(const std::vector<IntfPtr<TSummary>>&)>& store,
                      const std::function<void(TSummary&)>& reflect);
  // A list of summaries: every one checked and its month open before any is stored.
  template <class TSummary, class TList>
  int32_t SaveSummaryList(TList* summarys, const std::function<void(TSummary&)>& check,
                          const std::function<int32_t(const std::vector<IntfPtr<TSummary>>&)>& store,
                          const std::function<void(TSummary&)>& reflect);

  IntfPtr<IErrorInfo> FErrorInfo;
  int32_t FAgent = 0;
  QString FMonth;

 private:
  int32_t RunStore(int count, IProgressView* progress, const std::function<void(int index)>& storeOne);
};

// The summary's person by name, else by its number.
template <class TSummary>
QString SchedulePersonName(TSummary& summary) {
  const IntfPtr<INsrItem> person = summary.GetNsr();
  return person ? person->GetXM() : summary.GetNSRID();
}

// Opens the query, throwing its error.
void OpenScheduleQuery(IDBQuery& query);

template <class TSummary>
int32_t TYKYJScheduleBase::StoreSummarys(const std::vector<IntfPtr<TSummary>>& summarys, IProgressView* progress,
                                         const TStore<TSummary>& store) {
  IntfPtr<IDBCommand> remove, insert;
  return RunStore(static_cast<int>(summarys.size()), progress, [&](int s) {
    if (!remove) {
      const IntfPtr<IDBMechanism> db = GetDBMechanism();
      remove = db->NewCommand();
      insert = db->NewCommand();
      remove->SetSQL(store.RemoveSQL);
      insert->SetSQL(store.InsertSQL);
    }
    TSummary& summary = *summarys[s];
    store.BindKeys(*remove->GetParams(), summary);
    if (!remove->Execute()) throw Exception(remove->GetLastError());
    const int count = summary.GetItems()->GetCount();
    for (int i = 0; i < count; ++i) {
      const IntfPtr<IDBParams> params = insert->GetParams();
      store.BindKeys(*params, summary);
      params->SetParam(QStringLiteral("XH"), i + 1);
      store.BindItem(*params, summary, i);
      if (!insert->Execute()) throw Exception(insert->GetLastError());
    }
  });
}

template <class TSummary>
int32_t TYKYJScheduleBase::SaveSummary(TSummary* summary, const QString& missing,
                                       const std::function<void(TSummary&)>& check,
                                       const std::function<int32_t(const std::vector<IntfPtr<TSummary>>&)>& store,
                                       const std::function<void(TSummary&)>& reflect) {
  FErrorInfo->Clear();
  if (!summary) throw Exception(missing);
  if (!MonthOpen(summary->GetSDYF())) return -1;
  check(*summary);
  if (FErrorInfo->GetCount() > 0) return -1;
  if (store({IntfPtr<TSummary>(summary)}) != 0) return -1;
  reflect(*summary);
  return 0;
}

template <class TSummary, class TList>
int32_t TYKYJScheduleBase::SaveSummaryList(TList* summarys, const std::function<void(TSummary&)>& check,
                                           const std::function<int32_t(const std::vector<IntfPtr<TSummary>>&)>& store,
                                           const std::function<void(TSummary&)>& reflect) {
  FErrorInfo->Clear();
  if (!summarys || summarys->GetCount() == 0) {
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有可处理的数据！"));
    return -1;
  }
  std::vector<IntfPtr<TSummary>> list;
  QSet<QString> months;
  for (int i = 0; i < summarys->GetCount(); ++i)
    if (const IntfPtr<TSummary> summary = summarys->GetSummary(i)) {
      check(*summary);
      months.insert(summary->GetSDYF());
      list.push_back(summary);
    }
  for (const QString& month : months)
    if (!MonthOpen(month)) return -1;
  if (FErrorInfo->GetCount() > 0) return -1;
  if (store(list) != 0) return -1;
  for (const IntfPtr<TSummary>& summary : list) reflect(*summary);
  return 0;
}
