// Loading a month of equity-transfer schedules: the keys of the month's
// equity-transfer income rows, then the stored schedules, terms and
// transferees, each table read once and matched in memory. A stored schedule
// of no key is set aside as invalid; a key without a stored schedule gets a
// new, empty one.

#include "f_Kel_FJM_GQZRFBImpl.h"

#include "Business/NonResident/Managers/TaxItemManagerKinds.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <utility>
#include <vector>

namespace {

constexpr const char* kKeysSQL = "SELECT WYID, NSRID FROM %s WHERE KJYWRID = %d AND SDYF = %q AND SDXM = %q";
constexpr const char* kTermsSQL =
    "SELECT KJYWRID, SDYF, NSRID, GQZRWYID, ZRHTBH, GQZRFE, ZRGQZQYZGFBZ, GQZRHTXYJG, GQYZ, XGHLSF, YHS, SFFQDYNS, "
    "BABH, BZ FROM %s WHERE KJYWRID = %d AND SDYF = %q";
constexpr const char* kTransfereesSQL =
    "SELECT KJYWRID, SDYF, NSRID, GQZRWYID, ZRHTBH, SRFLX, KJYWRBM, KJYWRMC, YHS, YGQCRFGX, BZ FROM %s WHERE "
    "KJYWRID = %d AND SDYF = %q";
constexpr const char* kSchedulesSQL =
    "SELECT KJYWRID, SDYF, NSRID, GQZRWYID, GQZRGRSDSSBLX, BTZQYKJYWRBM, BTZQYMC, BTZQYDJXH, BTZQYZCZB, GQZRSJ, "
    "ZRSQYZMJZCJE, SSZB, ZBGJ, YYGJ, WFPLR, QTZCJE, YYGDZCDQYZRSJZCGYJZ FROM %s WHERE KJYWRID = %d AND SDYF = %q";

// Opens a query; on failure the database message goes to the list, the step's
// line to the log, and none is returned.
IntfPtr<IDBQuery> OpenQuery(const QString& sql, const char* step, IErrorInfo& errors) {
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  if (query->OpenSQL(sql)) return query;
  GQZRFBStatementFailed(errors, step, sql, query->GetLastError());
  return nullptr;
}

// Copies each row of a query into a new record of class T, column by column
// as text, for every column the record publishes: so SFFQDYNS 1 becomes true,
// GQZRSJ "yyyy-mm-dd" a date and a schedule's NSRID links its person. A NULL
// column keeps the record's creation value.
template <class T, class Each>
void ForEachRecord(IDBQuery& query, Each each) {
  std::vector<std::pair<int32_t, int32_t>> columns;  // column, property
  const IntfPtr<T> probe(new T());
  const IntfPtr<IDBFields> fields = query.GetFields();
  for (int32_t i = 0; i < fields->GetCount(); ++i)
    if (const int32_t prop = probe->IndexOfProperty(fields->GetField(i)->GetName()); prop >= 0)
      columns.emplace_back(i, prop);
  for (; !query.Eof(); query.Next()) {
    const IntfPtr<T> record(new T());
    for (const auto& [column, prop] : columns) {
      const IntfPtr<IDBValue> value = query.Fields(column);
      if (!value->IsNull()) record->SetPropValue(prop, value->AsString());
    }
    each(record);
  }
}

// A temporary list's records grouped by their schedule's key.
template <class T, class I, class L>
QHash<QString, IntfPtr<L>> ByGQZRWYID(IDBQuery& query) {
  QHash<QString, IntfPtr<L>> groups;
  ForEachRecord<T>(query, [&](const IntfPtr<T>& record) {
    IntfPtr<L>& group = groups[record->GetGQZRWYID()];
    if (!group) group = new TFJM_GQZR_RecordItems<T, I, L>();
    group->Add(record.get());
  });
  return groups;
}

QString EquityTransferCode() {
  const IntfPtr<ISDXMCodeDict> dict = GetSDXMCodeDict();
  return dict ? dict->GetMemberCode(TKel_FJM_TaxItemManagerGQZR::KindData().OwnCode) : QString();
}

}  // namespace

// --- Init

bool TFJM_GQZRFB_Manager::Init(const QString&, IProgressView* progress) { return DoInit(progress); }

bool TFJM_GQZRFB_Manager::DoInit(IProgressView* progress) {
  const TLogScope scope(GQZRFBMethod("Init"));
  const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
  FItems->Clear();
  FInvalidItems->Clear();
  FErrorInfo->Clear();
  FLoaded = false;
  // The view is finished however the load ends.
  const TProgressFinish finish(*view);
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const QString month = GQZRFBDeclareMonth();
    const int32_t agentId = CurrentAgentId();
    view->Start(QStringLiteral("正在初始化，请稍候..."), 100, QStringLiteral("进度"));
    view->SetTitle(QStringLiteral("进度"));
    view->SetProgress(0, QRandomGenerator::global()->bounded(50));
    const bool keys = LoadSourceData(*view, month, agentId);
    view->EndProgress();
    if (!keys) return false;
    view->SetProgress(view->GetPosition(), 100);
    const bool stored = LoadExistData(month, agentId);
    view->EndProgress();
    if (!stored) return false;
    FLoaded = true;
    FMonth = month;
    FAgentId = agentId;
    return true;
  });
}

// --- The keys

bool TFJM_GQZRFB_Manager::LoadSourceData(IProgressView& progress, const QString& month, int32_t agentId) {
  const TLogScope scope(GQZRFBMethod("LoadSourceData"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    FKeys.clear();
    const QString sql = FormatSQL(
        QString::fromLatin1(kKeysSQL),
        {QString::fromLatin1(TKel_FJM_TaxItemManagerGQZR::KindData().TableName), agentId, month, EquityTransferCode()});
    const IntfPtr<IDBQuery> query = OpenQuery(sql, "LoadSourceData", *FErrorInfo);
    if (!query) return false;
    const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
    const IntfPtr<INsrItems> persons = store ? store->GetKeyedNsrItems() : nullptr;
    for (; !query->Eof(); query->Next()) {
      const QString wyid = query->Fields(0)->AsString(), nsrid = query->Fields(1)->AsString();
      const IntfPtr<INsrItem> person = persons ? persons->GetNsrItem(persons->IndexOfNSRID(nsrid)) : nullptr;
      if (person && !person->IsAbnormal()) FKeys << wyid + QLatin1Char('=') + nsrid;
      progress.Step();
    }
    return true;
  });
}

// --- The stored schedules

bool TFJM_GQZRFB_Manager::LoadExistData(const QString& month, int32_t agentId) {
  const TLogScope scope(GQZRFBMethod("LoadExistData"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const auto open = [&](const char* sql, const char* table) {
      return OpenQuery(FormatSQL(QString::fromLatin1(sql), {QString::fromLatin1(table), agentId, month}),
                       "LoadExistData", *FErrorInfo);
    };
    const IntfPtr<IDBQuery> termRows = open(kTermsSQL, "Kel_FJM_GQZR_CRFMXB");
    if (!termRows) return false;
    const auto terms =
        ByGQZRWYID<TFJM_GQZR_TRANSFEROR_Item, IFJM_GQZR_TRANSFEROR_Item, IFJM_GQZR_TRANSFEROR_Items>(*termRows);
    const IntfPtr<IDBQuery> transfereeRows = open(kTransfereesSQL, "Kel_FJM_GQZR_SRFMXB");
    if (!transfereeRows) return false;
    const auto transferees =
        ByGQZRWYID<TFJM_GQZR_TRANSFEREE_Item, IFJM_GQZR_TRANSFEREE_Item, IFJM_GQZR_TRANSFEREE_Items>(*transfereeRows);
    const IntfPtr<IDBQuery> scheduleRows = open(kSchedulesSQL, "Kel_FJM_GQZRFB");
    if (!scheduleRows) return false;

    // The position of each income row among the keys, its identifier in either case.
    QHash<QString, int32_t> positions;
    for (int32_t i = 0; i < FKeys.size(); ++i) {
      const QString name = FKeys[i].section(QLatin1Char('='), 0, 0).toLower();
      if (!positions.contains(name)) positions.insert(name, i);
    }
    FItems->Clear();
    QSet<QString> scheduled;
    ForEachRecord<TFJM_GQZR_Item>(*scheduleRows, [&](const IntfPtr<TFJM_GQZR_Item>& schedule) {
      const QString gqzrwyid = schedule->GetGQZRWYID();
      schedule->SetTag(positions.value(gqzrwyid.toLower(), -1));
      if (schedule->GetTag() == -1) {
        FInvalidItems->Add(schedule.get());
        return;
      }
      if (const IntfPtr<IFJM_GQZR_TRANSFEROR_Items> own = terms.value(gqzrwyid))
        schedule->SetTransferorItems(own.get());
      if (const IntfPtr<IFJM_GQZR_TRANSFEREE_Items> own = transferees.value(gqzrwyid))
        schedule->SetTransfereeItems(own.get());
      FItems->Add(schedule.get());
      scheduled.insert(gqzrwyid);
    });
    for (const QString& key : std::as_const(FKeys)) {
      const QString wyid = key.section(QLatin1Char('='), 0, 0);
      if (scheduled.contains(wyid)) continue;
      const IntfPtr<IFJM_GQZR_Item> schedule(new TFJM_GQZR_Item());
      schedule->SetKJYWRID(agentId);
      schedule->SetSDYF(month);
      schedule->SetGQZRWYID(wyid);
      schedule->SetNSRID(key.section(QLatin1Char('='), 1));
      FItems->Add(schedule.get());
      scheduled.insert(wyid);
    }
    return true;
  });
}
