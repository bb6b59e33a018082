// The taxpayer store's rules for one person: the check before a save, when a
// person may leave the register, and when a stored person is to be reported
// to the tax office again.

#include "TaxNsrManager.h"

#include "ParamText.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"

namespace {

// What the tax office keeps of a person: a change to one of them makes a
// reported person unreported.
const QStringList& ReportedProperties() {
  static const QStringList props = {QStringLiteral("XM"),       QStringLiteral("ZZLX"),   QStringLiteral("ZZHM"),
                                    QStringLiteral("GJ"),       QStringLiteral("XB"),     QStringLiteral("CSNY"),
                                    QStringLiteral("RZSGCYLX"), QStringLiteral("RZSGRQ"), QStringLiteral("LZRQ"),
                                    QStringLiteral("LXDH"),     QStringLiteral("NSRZT"),  QStringLiteral("SFCJ"),
                                    QStringLiteral("SFGL"),     QStringLiteral("SFLS")};
  return props;
}

// The tables of tax items, each with the business its rows belong to.
struct TItemTable {
  const char* Table;
  const char* Business;
};
constexpr TItemTable kItemTables[] = {
    {"Kel_FJM_LDSDB", "非居民所得"}, {"Kel_FJM_FLDSDB", "非居民所得"}, {"Kel_YKYJ_GZXJB", "综合所得"},
    {"Kel_YKYJ_QNJMXB", "综合所得"}, {"Kel_YKYJ_QTSDB", "综合所得"},   {"Kel_YKYJ_FGZXJB", "综合所得"},
};

bool IsReported(INsrItem& person) {
  return (!person.GetSBZT().isEmpty() && person.GetSBZT() != QLatin1String("0")) || !person.GetZZRDJXH().isEmpty();
}

}  // namespace

int32_t TTaxNsrManager::VerifyNsrItem(INsrItem* item, QString& message, const QString& options) {
  const TLogScope scope(QStringLiteral("TTaxNsrManager.VerifyNsrItem"));
  GetErrorInfo()->Clear();
  message.clear();
  return Guarded(scope, GetErrorInfo().get(), -1, [&] {
    if (!item) {
      message = QStringLiteral("未指定要检查的人员。");
    } else if (item->Verify(message, options) == 0) {
      message = RegisterConflict(*item, options);
      if (message.isEmpty()) return 0;
    }
    GetErrorInfo()->Add(kMessageErrorCode, message);
    return -1;
  });
}

QString TTaxNsrManager::RegisterConflict(INsrItem& item, const QString& options) {
  const IntfPtr<INsrItems> persons = GetNsrItems();
  // An update ("EDITSTATE" 3) changes a person of the register.
  if (ReadParam(options, QStringLiteral("EDITSTATE")).trimmed() == QLatin1String("3") &&
      persons->IndexOfNSRID(item.GetNSRID()) < 0)
    return QStringLiteral("人员[%1]不在人员信息中，无法修改。").arg(item.GetXM());
  const IntfPtr<INsrItem> same = persons->GetNsrItem(persons->IndexOfZZHM(item.GetZZLX(), item.GetZZHM()));
  if (same && same->GetNSRID() != item.GetNSRID())
    return QStringLiteral("当前企业已有证照号码为[%1]的人员[%2]，同一证照类型和号码只能采集一次。")
        .arg(item.GetZZHM(), same->GetXM());
  // An employee number that was entered or changed ("EDITGH" 1) belongs to one person only.
  if (ReadParam(options, QStringLiteral("EDITGH")).trimmed() == QLatin1String("1") && !item.GetGH().isEmpty()) {
    for (int32_t i = 0; i < persons->GetCount(); ++i) {
      const IntfPtr<INsrItem> other = persons->GetNsrItem(i);
      if (other && other->GetGH() == item.GetGH() && other->GetNSRID() != item.GetNSRID())
        return QStringLiteral("工号[%1]已被[%2]使用。").arg(item.GetGH(), other->GetXM());
    }
  }
  return {};
}

bool TTaxNsrManager::CanDeleteNsrItem(INsrItem* item, QString& reason) {
  const TLogScope scope(QStringLiteral("TTaxNsrManager.CanDeleteNsrItem"));
  GetErrorInfo()->Clear();
  reason.clear();
  return Guarded(scope, GetErrorInfo().get(), false, [&] {
    if (!item) {
      reason = QStringLiteral("请选择要删除的人员。");
      return false;
    }
    if (IsReported(*item)) {
      reason = QStringLiteral("人员[%1]已报送税务机关，不能删除。").arg(item->GetXM());
      return false;
    }
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    for (const TItemTable& table : kItemTables) {
      query->SetSQL(QStringLiteral("SELECT 1 FROM %1 WHERE KJYWRID = :KJYWRID AND NSRID = :NSRID LIMIT 1")
                        .arg(QLatin1String(table.Table)));
      query->GetParams()->SetParam(QStringLiteral("KJYWRID"), item->GetKJYWRID());
      query->GetParams()->SetParam(QStringLiteral("NSRID"), item->GetNSRID());
      if (!query->Open()) throw Exception(query->GetLastError());
      const bool used = !query->Eof();
      query->Close();
      if (used) {
        reason = QStringLiteral("人员[%1]已有%2的填报数据，不能删除。")
                     .arg(item->GetXM(), QString::fromUtf8(table.Business));
        return false;
      }
    }
    return true;
  });
}

void TTaxNsrManager::ResetReportState(INsrItem& person) {
  const IntfPtr<INsrItems> persons = GetNsrItems();
  const IntfPtr<INsrItem> stored = persons->GetNsrItem(persons->IndexOfNSRID(person.GetNSRID()));
  if (!stored || stored.get() == &person || !IsReported(*stored)) return;
  if (person.GetSBZT() != stored->GetSBZT()) return;  // the caller sets the state itself
  for (const QString& prop : ReportedProperties()) {
    if (person.GetValue(prop) != stored->GetValue(prop)) {
      person.SetSBZT(QStringLiteral("0"));
      return;
    }
  }
}
