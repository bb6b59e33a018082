// The resident tax-item manager's set-up for the current agent and month,
// its new items, the values of items by path, the persons a kind accepts
// and the totals of the loaded items.

#include "YKYJTaxItemManager.h"
#include "YKYJTaxItem.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include <QFileInfo>
#include <algorithm>

// One class serves several income kinds: the table, column file, income codes and item factory
// that tell them apart are read from the kind's row in FKind. CheckDataState ties the manager to
// an agent and month, and Ready repeats it when either has changed, so methods here that use
// FAgent or FMonth call Ready first. Queries on the kind's table are narrowed to its own codes by
// BindCodes. The totals work on whatever FAllItems holds at that moment, and a fresh set-up
// empties it.
BREVIK_PROPERTIES(TKel_YKYJ_TaxItemManager) {}

// The kind is kept by reference, so its row must outlive the manager. No agent or month is read
// yet; that waits for the first Ready or CheckDataState.
TKel_YKYJ_TaxItemManager::TKel_YKYJ_TaxItemManager(const TYKYJManagerKind& kind) : FKind(kind) {
  CreateErrorInfo(FErrorInfo);
  NewColumnInfos(FColumnInfos);
  NewPageInfo(FPageInfo);
  const IntfPtr<ISDXMCodeDict> codes = GetSDXMCodeDict();
  // The order of the codes matters: GetSDXM returns the first one, which is also the default of
  // NewTaxItem, so the kind's list must not be empty.
  for (const TSDXMMember member : kind.Codes) FCodes << codes->GetMemberCode(member);
  FAllItems = IntfPtr<IKel_YKYJ_TaxItems>(new TKel_YKYJ_TaxItems());
  FPageItems = IntfPtr<IKel_YKYJ_TaxItems>(new TKel_YKYJ_TaxItems());
}

TKel_YKYJ_TaxItemManager::~TKel_YKYJ_TaxItemManager() = default;

QString TKel_YKYJ_TaxItemManager::Method(const char* name) const {
  return QLatin1String(FKind.ClassName) + QLatin1Char('.') + QLatin1String(name);
}

// The caption is that of the first code only, even for a kind with several.
QString TKel_YKYJ_TaxItemManager::GetSDXMName() { return GetSDXMCodeDict()->GetCaption(GetSDXM()); }

// --- Set-up

int32_t TKel_YKYJ_TaxItemManager::CheckDataState() {
  const TLogScope scope(Method("CheckDataState"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    // Readiness is withdrawn before anything can fail and granted again only at the end, so after
    // a set-up that stops halfway the next Ready starts over.
    FReady = false;
    const int32_t agent = CurrentAgentId();
    if (agent == 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有当前扣缴义务人，请先选择扣缴单位。"));
      return -1;
    }
    FColumnInfos->Clear();
    const QString fileName =
        GetSubAppInfo()->GetConfigPath() + QLatin1String(FKind.ColumnFile) + QStringLiteral(".dat");
    if (!QFileInfo::exists(fileName) || !FColumnInfos->LoadFromFile(fileName)) {
      FErrorInfo->Add(kMessageErrorCode,
                      QStringLiteral("[%1]的列信息配置不存在或无法读取，请检查系统环境是否完整。").arg(DisplayName()));
      return -1;
    }
    // Items of the former agent or month must not survive the switch. The lists are emptied rather
    // than replaced, so a list obtained earlier from GetTaxItems is emptied too.
    FAllItems->Clear();
    FPageItems->Clear();
    if (FPageInfo->Bind(FAllItems.get(), FPageItems.get(), GetSysConfig()->GetPageSize()) != 0) return -1;
    // These two values are what Ready later compares with the current ones.
    FAgent = agent;
    FMonth = CurrentIncomeMonth();
    FReady = true;
    return 0;
  });
}

// While nothing has changed this costs only the comparison. If the set-up was for 202401 and the
// current month becomes 202402, FMonth differs and CheckDataState runs, which also clears the
// loaded items and the error list.
bool TKel_YKYJ_TaxItemManager::Ready() {
  if (FReady && FAgent == CurrentAgentId() && FMonth == CurrentIncomeMonth()) return true;
  return CheckDataState() == 0;
}

int32_t TKel_YKYJ_TaxItemManager::GetDataState() {
  const TLogScope scope(Method("GetDataState"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // The result is 1 when the agent has at least one row of the kind in the month, 0 when there
    // is none, and -1 when the set-up or the query fails.
    if (!Ready()) return -1;
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF").arg(GetTableName());
    sql += BindCodes(*query->GetParams());
    query->SetSQL(sql + QStringLiteral(" LIMIT 1"));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), FAgent);
    query->GetParams()->SetTextParam(QStringLiteral("SDYF"), FMonth);
    if (!query->Open()) {
      LogSQLError(query->GetSQL(), query->GetLastError());
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("查询数据库信息失败！"));
      return -1;
    }
    return query->Eof() ? 0 : 1;
  });
}

// Two codes give " AND SDXM IN (:SDXM0, :SDXM1)". The text starts with AND, so the statement must
// already have a WHERE clause, and it must run on the query whose parameters were passed in,
// because the codes are bound there.
QString TKel_YKYJ_TaxItemManager::BindCodes(IDBParams& params) const {
  QStringList names;
  for (int i = 0; i < FCodes.size(); ++i) {
    const QString name = QStringLiteral("SDXM%1").arg(i);
    names << QLatin1Char(':') + name;
    params.SetTextParam(name, FCodes[i]);
  }
  return QStringLiteral(" AND SDXM IN (%1)").arg(names.join(QStringLiteral(", ")));
}

QString TKel_YKYJ_TaxItemManager::MonthsWithData() {
  const TLogScope scope(Method("MonthsWithData"));
  return Guarded(scope, FErrorInfo.get(), QString(), [&] {
    // Ready is not called: the agent is read directly, so the months can be listed without a
    // set-up and without emptying the loaded items. A failed query gives the same empty string as
    // an agent without rows, and its error goes to the log only.
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    QString sql = QStringLiteral("SELECT DISTINCT SDYF FROM %1 WHERE KJYWRID = :KJYWRID").arg(GetTableName());
    sql += BindCodes(*query->GetParams());
    query->SetSQL(sql + QStringLiteral(" ORDER BY SDYF DESC"));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), CurrentAgentId());
    if (!query->Open()) {
      LogSQLError(query->GetSQL(), query->GetLastError());
      return QString();
    }
    QStringList months;
    for (; !query->Eof(); query->Next()) months << query->Fields(0)->AsString();
    return months.join(QLatin1Char('\n'));
  });
}

// --- Items

int32_t TKel_YKYJ_TaxItemManager::NewTaxItem(IntfPtr<IKel_YKYJ_TaxItem>& item, const QString& sdxm) {
  const TLogScope scope(Method("NewTaxItem"));
  // The caller's pointer is emptied first and filled last, so after a failure it never holds an
  // item from an earlier call or a half-filled one.
  item = nullptr;
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    const QString code = sdxm.isEmpty() ? GetSDXM() : sdxm;
    if (!Covers(code)) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("不支持的所得项目类型[%1]！").arg(code));
      return -1;
    }
    IntfPtr<IKel_YKYJ_TaxItem> created(FKind.NewItem(FKind));
    // Agent and months are the current ones, not FAgent and FMonth, so an item can be made before
    // any set-up.
    created->SetKJYWRID(CurrentAgentId());
    created->SetSDYF(CurrentIncomeMonth());
    created->SetValue(QStringLiteral("KJYF"), CurrentWithholdingMonth());
    created->SetSDXM(code);
    item = created;
    return 0;
  });
}

void TKel_YKYJ_TaxItemManager::NewTaxItems(IntfPtr<IKel_YKYJ_TaxItems>& items) {
  items = IntfPtr<IKel_YKYJ_TaxItems>(new TKel_YKYJ_TaxItems());
}

void TKel_YKYJ_TaxItemManager::NewQueryCondition(IntfPtr<IKel_YKYJ_TaxQueryCondition>& condition) {
  condition = IntfPtr<IKel_YKYJ_TaxQueryCondition>(new TKel_YKYJ_TaxQueryCondition());
}

// --- Values by path

QString TKel_YKYJ_TaxItemManager::GetItemValue(IKel_YKYJ_TaxItem* item, const QString& path) {
  // A null item reads as an empty string, and the setters below ignore one.
  return item ? item->GetValue(path) : QString();
}

void TKel_YKYJ_TaxItemManager::SetItemValue(IKel_YKYJ_TaxItem* item, const QString& path, const QString& text) {
  if (item) item->SetValue(path, text);
}

QString TKel_YKYJ_TaxItemManager::GetItemValueText(IKel_YKYJ_TaxItem* item, const QString& path) {
  // This is the text for display: the two code columns become captions and amounts get two
  // decimals, so a stored 1234.5 shows as 1234.50. An amount that cannot be parsed is shown as
  // stored. The path must match the whole column name, in either case.
  if (!item) return {};
  const QString value = item->GetValue(path);
  if (path.compare(QLatin1String("SDXM"), Qt::CaseInsensitive) == 0) return GetSDXMCodeDict()->GetCaption(value);
  if (path.compare(QLatin1String("ZZLX"), Qt::CaseInsensitive) == 0) return GetZZLXCodeDict()->GetCaption(value);
  Currency amount;
  if (item->GetPropDataTypeByName(path) == pdtCurrency && Currency::TryParse(value, amount)) return amount.ToFixed(2);
  return value;
}

void TKel_YKYJ_TaxItemManager::SetItemValueByCaption(IKel_YKYJ_TaxItem* item, const QString& path,
                                                     const QString& caption) {
  // The counterpart of GetItemValueText for input: captions of the two code columns are turned
  // back into codes, and other columns take the text unchanged.
  if (!item) return;
  if (path.compare(QLatin1String("SDXM"), Qt::CaseInsensitive) == 0)
    item->SetValue(path, GetSDXMCodeDict()->GetCode(caption));
  else if (path.compare(QLatin1String("ZZLX"), Qt::CaseInsensitive) == 0)
    item->SetValue(path, GetZZLXCodeDict()->GetCode(caption));
  else
    item->SetValue(path, caption);
}

// --- Persons

int32_t TKel_YKYJ_TaxItemManager::GetPersons(const QString& searchKey, IntfPtr<INsrItems>& persons) {
  const TLogScope scope(Method("GetPersons"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!Ready()) return -1;
    const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
    if (!store) return -1;
    // A list passed in is reused and emptied, but only after the set-up has succeeded; before that
    // it keeps its content.
    if (!persons) persons = store->NewNsrItems();
    persons->Clear();
    const IntfPtr<INsrItems> all = store->GetNsrItems();
    const QString key = searchKey.trimmed();
    for (int i = 0; all && i < all->GetCount(); ++i) {
      const IntfPtr<INsrItem> person = all->GetNsrItem(i);
      if (!person || person->IsAbnormal()) continue;
      // The key is searched in the three fields joined by spaces, so a part of any one of them is
      // enough. A blank key lets everybody through.
      const QString text = person->GetGH() + QLatin1Char(' ') + person->GetXM() + QLatin1Char(' ') + person->GetZZHM();
      if (!key.isEmpty() && !text.contains(key, Qt::CaseInsensitive)) continue;
      // A person any of the kind's income items takes is offered (a salesperson
      // and a broker for the two items of cumulative labour).
      const bool taken = std::any_of(FCodes.begin(), FCodes.end(), [&](const QString& code) {
        return PersonRefusal(FKind, *person, code, FMonth).isEmpty();
      });
      if (!taken) continue;
      persons->Add(person.get());
    }
    return 0;
  });
}

// --- Totals of the loaded items

int32_t TKel_YKYJ_TaxItemManager::GetSumRS() {
  // The set counts a person once: three items of two persons give 2.
  QSet<QString> persons;
  for (int i = 0; i < FAllItems->GetCount(); ++i) {
    IntfPtr<IKel_YKYJ_TaxItem> item;
    FAllItems->GetTaxItem(i, item);
    if (item) persons.insert(item->GetNSRID());
  }
  return static_cast<int32_t>(persons.size());
}

// The amount is chosen by a pointer to an interface getter, so a new total needs only one more
// line like those below. With no items loaded the sum is a default Currency.
Currency TKel_YKYJ_TaxItemManager::SumOf(Currency (IKel_YKYJ_TaxItem::*amount)()) {
  Currency sum;
  for (int i = 0; i < FAllItems->GetCount(); ++i) {
    IntfPtr<IKel_YKYJ_TaxItem> item;
    FAllItems->GetTaxItem(i, item);
    if (item) sum += (item.get()->*amount)();
  }
  return sum;
}

Currency TKel_YKYJ_TaxItemManager::GetSumSRE() { return SumOf(&IKel_YKYJ_TaxItem::GetSRE); }

Currency TKel_YKYJ_TaxItemManager::GetSumMSSR() { return SumOf(&IKel_YKYJ_TaxItem::GetMSSD); }
