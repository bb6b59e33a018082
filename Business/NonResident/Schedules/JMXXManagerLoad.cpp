// Loading a month of the reduction and treaty schedules: the summaries and
// treaty matters are built from the income rows, the stored matters are
// placed on them, and what fits nothing goes to the invalid lists. A month is
// built into new lists and handed to the manager's own lists only when every
// step succeeded, so a failed load leaves the lists as they were.

#include "f_Kel_FJM_JMXXMgrImpl.h"

#include "Business/NonResident/Managers/TaxItemManagerKinds.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"

#include <QHash>

namespace {

const QString kForceUpdate = QStringLiteral("FORCEUPDATE");

constexpr const char* kSummarySQL =
    "SELECT NSRID, SDYF, SDXM, sum(JMSE)*1.00 as JMSE FROM Kel_FJM_LDSDB  WHERE KJYWRID = %d AND SDYF = %q AND "
    "JMSE <> 0 AND SDXM <> %q GROUP BY NSRID, SDXM  UNION ALL SELECT NSRID, SDYF, SDXM, sum(JMSE)*1.00 as JMSE FROM "
    "Kel_FJM_FLDSDB  WHERE KJYWRID = %d AND SDYF = %q AND JMSE <> 0 AND SDXM not in (%s) GROUP BY NSRID, SDXM";
constexpr const char* kStoredMattersSQL = " SELECT * FROM Kel_FJM_JMMXB WHERE KJYWRID = %d AND SDYF = %q AND JMFS = %d";
constexpr const char* kTreatySQL =
    "SELECT NSRID, SDYF, SDXM, JMSE, '' FLDBID FROM Kel_FJM_LDSDB  WHERE KJYWRID = %d AND SDYF = %q AND JMSE <> 0 "
    "AND SDXM = %q  UNION ALL SELECT NSRID, SDYF, SDXM, JMSE, WYID FLDBID FROM Kel_FJM_FLDSDB  WHERE KJYWRID = %d "
    "AND SDYF = %q AND JMSE <> 0 AND SDXM IN (%s)";
constexpr const char* kStoredTreatySQL = " SELECT * FROM Kel_FJM_SSXDSXB WHERE KJYWRID = %d AND SDYF = %q";

// The interest, dividend and bonus codes: those the interest kind's manager
// covers, each quoted, joined for an IN list.
QString InterestCodes() {
  const IntfPtr<ISDXMCodeDict> dict = GetSDXMCodeDict();
  QStringList codes;
  for (const TSDXMMember member : TKel_FJM_TaxItemManagerLGH::KindData().CodeSet)
    codes << QuotedSQLText(dict ? dict->GetMemberCode(member) : QString());
  return codes.join(QLatin1Char(','));
}

QString RoyaltiesCode() {
  const IntfPtr<ISDXMCodeDict> dict = GetSDXMCodeDict();
  return dict ? dict->GetMemberCode(smTXQSYFSD) : QString();
}

// The person of an identifier in the taxpayer store; none when unknown.
class TPersons {
 public:
  TPersons() {
    if (const IntfPtr<ITaxNsrManager> store = TaxNsrManager()) FItems = store->GetKeyedNsrItems();
  }
  IntfPtr<INsrItem> Find(const QString& nsrid) const {
    return FItems ? FItems->GetNsrItem(FItems->IndexOfNSRID(nsrid)) : nullptr;
  }

 private:
  IntfPtr<INsrItems> FItems;
};

// Opens a query; on failure the message goes to the list and the log (the
// step's name, the message, then the SQL) and none is returned.
IntfPtr<IDBQuery> OpenQuery(const QString& sql, const char* step, const QString& message, IErrorInfo& errors) {
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  if (query->OpenSQL(sql)) return query;
  errors.Add(kMessageErrorCode, message);
  LogMessage(QStringLiteral("[%1]").arg(JMXXMethod(step)) + message + sql);
  return nullptr;
}

// The columns of a query, found once by name.
class TColumns {
 public:
  explicit TColumns(IDBQuery& query) : FQuery(query), FRecord(query.GetRecord()) {}
  int Index(const char* name) const { return FRecord->IndexOf(QLatin1String(name)); }
  QString Text(int index) const { return index < 0 ? QString() : FQuery.Fields(index)->AsString(); }
  int32_t Integer(int index) const { return index < 0 ? 0 : FQuery.Fields(index)->AsInteger(); }
  Currency Money(int index) const { return index < 0 ? Currency() : Currency(FQuery.Fields(index)->AsFloat()); }

 private:
  IDBQuery& FQuery;
  IntfPtr<IDBRecord> FRecord;
};

// Entries are matched by the first of their key, as the lists' finds do.
template <class V>
void KeepFirst(QHash<QString, V>& index, const QString& key, const V& value) {
  if (!index.contains(key)) index.insert(key, value);
}

// Walks the rows of a query whose person the store knows, handing fill a new
// object of class T with the agent, person, month and income item of the row.
template <class T, class Fill>
void ForEachPersonRow(IDBQuery& query, const TColumns& columns, int32_t agentId, Fill fill) {
  const TPersons persons;
  const int nsrid = columns.Index("NSRID"), sdyf = columns.Index("SDYF"), sdxm = columns.Index("SDXM");
  for (; !query.Eof(); query.Next()) {
    const QString id = columns.Text(nsrid);
    const IntfPtr<INsrItem> person = persons.Find(id);
    if (!person) continue;
    const IntfPtr<T> item(new T());
    item->SetKJYWRID(agentId);
    item->SetNSRID(id);
    item->SetNsrItem(person.get());
    item->SetSDYF(columns.Text(sdyf));
    item->SetSDXM(columns.Text(sdxm));
    fill(*item);
  }
}

// The first summary of each key in a list, as FindSummary finds it.
QHash<QString, IntfPtr<IKel_FJM_JMSummary>> SummaryIndex(IKel_FJM_JMSummarys& summarys) {
  QHash<QString, IntfPtr<IKel_FJM_JMSummary>> index;
  index.reserve(summarys.GetCount());
  for (int i = 0; i < summarys.GetCount(); ++i)
    if (const IntfPtr<IKel_FJM_JMSummary> summary = summarys.GetItem(i)) {
      KeepFirst(index, JMSummaryKey(*summary), summary);
    }
  return index;
}

}  // namespace

// --- Init

int32_t TKel_FJM_JMXXManager::Init(const QString& month, const QString& option) {
  FErrorInfo->Clear();
  return DoInit(month, option);
}

int32_t TKel_FJM_JMXXManager::DoInit(const QString& month, const QString& option) {
  const TLogScope scope(JMXXMethod("Init"));
  return Guarded(
      scope, FErrorInfo.get(), -1, [this] { FLoaded = false; },
      [&] {
        const int32_t agentId = CurrentAgentId();
        if (option != kForceUpdate && FLoaded && month == FMonth && agentId == FAgentId) return 0;
        FZeroJMSummarys->Clear();
        FZeroSSXDItems->Clear();
        // A month half rebuilt is no loaded month: the next Init reads it again.
        FLoaded = false;
        const IntfPtr<IKel_FJM_JMSummarys> summarys(new TKel_FJM_JMSummarys());
        if (!InitJSSX(month, agentId, *summarys)) return -1;
        const IntfPtr<IKel_FJM_SSXDItems> treaties(new TKel_FJM_SSXDItems());
        if (!InitSSXD(month, agentId, *treaties)) return -1;
        FJMSESummarys->Clear();
        for (int i = 0; i < summarys->GetCount(); ++i) FJMSESummarys->Add(summarys->GetItem(i).get());
        FSSXDItems->Clear();
        FSSXDItems->AddItems(treaties.get());
        FLoaded = true;
        FMonth = month;
        FAgentId = agentId;
        return 0;
      });
}

bool TKel_FJM_JMXXManager::EnsureDeclareMonth() {
  QString month;
  if (const IntfPtr<IKel_FJM_CategoryManager> categories = Kel_FJM_CategoryManager())
    if (const IntfPtr<IFJMDeclareManager> declare = categories->GetDeclareManager()) month = declare->GetSDYF();
  if (FLoaded && month == FMonth && CurrentAgentId() == FAgentId) return true;
  return DoInit(month, QString()) == 0;
}

// --- The reduction schedule

bool TKel_FJM_JMXXManager::InitJSSX(const QString& month, int32_t agentId, IKel_FJM_JMSummarys& summarys) {
  const TLogScope scope(JMXXMethod("InitJSSX"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    if (!GetJSSummarysFromDB(month, agentId, summarys)) return false;
    const IntfPtr<IKel_FJM_JMItems> stored = GetJMSXMXItemsFromDB(month, agentId, 0);
    if (!stored) return false;
    DealWithJMSXMXItems(*stored, summarys);
    return true;
  });
}

bool TKel_FJM_JMXXManager::GetJSSummarysFromDB(const QString& month, int32_t agentId, IKel_FJM_JMSummarys& summarys) {
  const TLogScope scope(JMXXMethod("GetJSSummarysFromDB"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const QString sql =
        FormatSQL(QString::fromLatin1(kSummarySQL), {agentId, month, RoyaltiesCode(), agentId, month, InterestCodes()});
    const IntfPtr<IDBQuery> query =
        OpenQuery(sql, "GetJSSummarysFromDB", QStringLiteral("查询减免信息失败。"), *FErrorInfo);
    if (!query) return false;
    const TColumns columns(*query);
    const int jmse = columns.Index("JMSE");
    ForEachPersonRow<TKel_FJM_JMSummary>(*query, columns, agentId, [&](TKel_FJM_JMSummary& summary) {
      summary.SetJMJE(columns.Money(jmse));
      summary.SetJMFS(0);
      summarys.Add(&summary);
    });
    return true;
  });
}

IntfPtr<IKel_FJM_JMItems> TKel_FJM_JMXXManager::GetJMSXMXItemsFromDB(const QString& month, int32_t agentId,
                                                                     int32_t jmfs) {
  const TLogScope scope(JMXXMethod("GetJMSXMXItemsFromDB"));
  return Guarded(scope, FErrorInfo.get(), IntfPtr<IKel_FJM_JMItems>(), [&]() -> IntfPtr<IKel_FJM_JMItems> {
    const QString sql = FormatSQL(QString::fromLatin1(kStoredMattersSQL), {agentId, month, jmfs});
    const IntfPtr<IDBQuery> query =
        OpenQuery(sql, "GetJMSXMXItemsFromDB", QStringLiteral("查询减免事项明细失败。"), *FErrorInfo);
    if (!query) return nullptr;
    const IntfPtr<IKel_FJM_JMItems> items(new TKel_FJM_JMItems());
    const TColumns columns(*query);
    const int jmsx = columns.Index("JMSX"), jmxz = columns.Index("JMXZ"), jmje = columns.Index("JMJE"),
              sjly = columns.Index("SJLY"), way = columns.Index("JMFS");
    ForEachPersonRow<TKel_FJM_JMItem>(*query, columns, agentId, [&](TKel_FJM_JMItem& item) {
      item.SetJMSX(columns.Text(jmsx));
      item.SetJMXZ(columns.Text(jmxz));
      item.SetJMJE(columns.Money(jmje));
      item.SetSJLY(columns.Integer(sjly));
      item.SetJMFS(columns.Integer(way));
      items->Add(&item);
    });
    return items;
  });
}

// Each stored matter joins the first summary of its person, income item and
// way; one without goes to the invalid summaries. The tax-free summaries are
// never built, so a matter of way 1 is invalid too.
void TKel_FJM_JMXXManager::DealWithJMSXMXItems(IKel_FJM_JMItems& stored, IKel_FJM_JMSummarys& summarys) {
  const TLogScope scope(JMXXMethod("DealWithJMSXMXItems"));
  QHash<QString, IntfPtr<IKel_FJM_JMSummary>> valid = SummaryIndex(summarys);
  QHash<QString, IntfPtr<IKel_FJM_JMSummary>> invalid = SummaryIndex(*FZeroJMSummarys);
  for (int i = 0; i < stored.GetCount(); ++i) {
    const IntfPtr<IKel_FJM_JMItem> item = stored.GetItem(i);
    if (!item) continue;
    const QString key = JMSummaryKey(item->GetNSRID(), item->GetSDXM(), item->GetJMFS());
    IntfPtr<IKel_FJM_JMSummary> target = item->GetJMFS() == 0 ? valid.value(key) : nullptr;
    if (!target) {
      target = invalid.value(key);
      if (!target) {
        target = new TKel_FJM_JMSummary();
        target->SetKJYWRID(item->GetKJYWRID());
        target->SetNsrItem(item->GetNsrItem().get());
        target->SetNSRID(item->GetNSRID());
        target->SetSDYF(item->GetSDYF());
        target->SetSDXM(item->GetSDXM());
        target->SetJMFS(item->GetJMFS());
        FZeroJMSummarys->Add(target.get());
        invalid.insert(key, target);
      }
    }
    target->GetJMItems()->Add(item.get());
  }
}

// --- The treaty schedule

bool TKel_FJM_JMXXManager::InitSSXD(const QString& month, int32_t agentId, IKel_FJM_SSXDItems& items) {
  const TLogScope scope(JMXXMethod("InitSSXD"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    if (!GetSSXDListFromDB(month, agentId, items)) return false;
    const IntfPtr<IKel_FJM_SSXDItems> stored = GetSSXDMXItemsFromDB(month, agentId);
    if (!stored) return false;
    DealWithSSXDMXItems(*stored, items);
    return true;
  });
}

bool TKel_FJM_JMXXManager::GetSSXDListFromDB(const QString& month, int32_t agentId, IKel_FJM_SSXDItems& items) {
  const TLogScope scope(JMXXMethod("GetSSXDListFromDB"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const QString sql =
        FormatSQL(QString::fromLatin1(kTreatySQL), {agentId, month, RoyaltiesCode(), agentId, month, InterestCodes()});
    const IntfPtr<IDBQuery> query =
        OpenQuery(sql, "GetSSXDListFromDB", QStringLiteral("查询减免信息失败。"), *FErrorInfo);
    if (!query) return false;
    const TColumns columns(*query);
    const int jmse = columns.Index("JMSE"), fldbid = columns.Index("FLDBID");
    ForEachPersonRow<TKel_FJM_SSXDItem>(*query, columns, agentId, [&](TKel_FJM_SSXDItem& item) {
      item.SetJMSE(columns.Money(jmse));
      item.SetFLDBID(columns.Text(fldbid));
      items.Add(&item);
    });
    return true;
  });
}

IntfPtr<IKel_FJM_SSXDItems> TKel_FJM_JMXXManager::GetSSXDMXItemsFromDB(const QString& month, int32_t agentId) {
  const TLogScope scope(JMXXMethod("GetSSXDMXItemsFromDB"));
  return Guarded(scope, FErrorInfo.get(), IntfPtr<IKel_FJM_SSXDItems>(), [&]() -> IntfPtr<IKel_FJM_SSXDItems> {
    const QString sql = FormatSQL(QString::fromLatin1(kStoredTreatySQL), {agentId, month});
    const IntfPtr<IDBQuery> query =
        OpenQuery(sql, "GetSSXDMXItemsFromDB", QStringLiteral("查询税收协定明细失败。"), *FErrorInfo);
    if (!query) return nullptr;
    const IntfPtr<IKel_FJM_SSXDItems> items(new TKel_FJM_SSXDItems());
    const TColumns columns(*query);
    const int fldbid = columns.Index("FLDBID"), xdnr = columns.Index("XDNRDM"), ssxddm = columns.Index("SSXDDM"),
              ssxdtk = columns.Index("SSXDTK"), jmsx = columns.Index("SSXDJMSXDM"), jmxz = columns.Index("SSXDJMXZDM");
    ForEachPersonRow<TKel_FJM_SSXDItem>(*query, columns, agentId, [&](TKel_FJM_SSXDItem& item) {
      item.SetFLDBID(columns.Text(fldbid));
      item.SetXDNR(columns.Text(xdnr));
      item.SetSSXDDM(columns.Text(ssxddm));
      item.SetSSXDTK(columns.Text(ssxdtk));
      item.SetSSXDJMSXDM(columns.Text(jmsx));
      item.SetSSXDJMXZDM(columns.Text(jmxz));
      items->Add(&item);
    });
    return items;
  });
}

// Each stored detail goes to the first treaty matter of its income row, which
// keeps its own reduced tax; a detail of no row of the month is invalid, once.
void TKel_FJM_JMXXManager::DealWithSSXDMXItems(IKel_FJM_SSXDItems& stored, IKel_FJM_SSXDItems& items) {
  const TLogScope scope(JMXXMethod("DealWithSSXDMXItems"));
  QHash<QString, int> rows;
  rows.reserve(items.Count());
  for (int i = 0; i < items.Count(); ++i)
    if (const IntfPtr<IKel_FJM_SSXDItem> item = items.GetItem(i)) KeepFirst(rows, SSXDItemKey(*item), i);
  QHash<QString, int> invalid;
  for (int i = 0; i < FZeroSSXDItems->Count(); ++i)
    if (const IntfPtr<IKel_FJM_SSXDItem> item = FZeroSSXDItems->GetItem(i)) KeepFirst(invalid, SSXDItemKey(*item), i);
  for (int i = 0; i < stored.Count(); ++i) {
    const IntfPtr<IKel_FJM_SSXDItem> detail = stored.GetItem(i);
    if (!detail) continue;
    const QString key = SSXDItemKey(*detail);
    if (const auto row = rows.constFind(key); row != rows.cend()) {
      items.GetItem(*row)->AssignFrom(detail.get());
      continue;
    }
    if (invalid.contains(key)) continue;
    const IntfPtr<IKel_FJM_SSXDItem> copy(new TKel_FJM_SSXDItem());
    copy->AssignFrom(detail.get());
    invalid.insert(key, FZeroSSXDItems->Add(copy.get()));
  }
}

// --- Keys

QString JMSummaryKey(const QString& nsrid, const QString& sdxm, int32_t jmfs) {
  return nsrid + QChar(0x1F) + sdxm + QChar(0x1F) + QString::number(jmfs);
}

QString JMSummaryKey(IKel_FJM_JMSummary& summary) {
  return JMSummaryKey(summary.GetNSRID(), summary.GetSDXM(), summary.GetJMFS());
}

QString SSXDItemKey(IKel_FJM_SSXDItem& item) {
  const IntfPtr<INsrItem> person = item.GetNsrItem();
  return (person ? person->GetNSRID() : QString()) + QChar(0x1F) + QString::number(item.GetKJYWRID()) + QChar(0x1F) +
         item.GetSDXM() + QChar(0x1F) + item.GetSDYF() + QChar(0x1F) + item.GetFLDBID();
}
