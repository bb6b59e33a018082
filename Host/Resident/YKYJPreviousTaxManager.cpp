// The earlier months' cumulative wage values, kept for the month in
// Kel_YKYJ_WYLJSJ in one transaction, from one of two sources: locally the
// stored wage rows of the year's months before the current one, summed per
// person, with the previous year's whole-year condition; or the tax
// office's values of the declarations it accepted from the agent
// (YKYJPreviousTaxOffice.cpp).

#include "YKYJPreviousTaxManager.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/DateTime.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"

BREVIK_PROPERTIES(TYKYJPreviousTaxItem) {
  Field("NSRID", &Self::FNSRID);
  Field("SDYF", &Self::FSDYF);
  Field("LJSRE", &Self::FLJSRE);
  Field("LJMSSD", &Self::FLJMSSD);
  Field("LJZXKC", &Self::FLJZXKC);
  Field("LJQTKC", &Self::FLJQTKC);
  Field("LJZYKCDJZE", &Self::FLJZYKCDJZE);
  Field("LJYKJSE", &Self::FLJYKJSE);
  Field("LJYS", &Self::FLJYS);
  Field("QNBZ", &Self::FQNBZ);
}

BREVIK_PROPERTIES(TYKYJPreviousTaxManager) {}

namespace {

QString Method(const char* name) { return QStringLiteral("TYKYJPreviousTaxManager.") + QLatin1String(name); }

// The agent's settings of the earlier months: the source, and the month the values were built for.
QString SettingsSection() { return QStringLiteral("YKYJPreviousTax_%1").arg(CurrentAgentId()); }
const QString kFromTaxBureau = QStringLiteral("FromTaxBureau");
const QString kBuiltFor = QStringLiteral("BuiltFor");

QString FirstMonthOfYear(const QString& month) { return month.left(4) + QStringLiteral("01"); }
QString PreviousYear(const QString& month) { return QString::number(month.left(4).toInt() - 1); }

// The statement that builds the month's values: the year's earlier wage
// rows per person, and whether the previous year had wages in all twelve
// months, at most 60,000 in all.
const char* const kBuild =
    "INSERT INTO Kel_YKYJ_WYLJSJ (KJYWRID, SDYF, NSRID, LJSRE, LJMSSD, LJZXKC, LJQTKC, LJZYKCDJZE, LJYKJSE, LJYS, "
    "QNBZ) SELECT KJYWRID, :SDYF, NSRID, TOTAL(SRE), TOTAL(MSSD), TOTAL(BQZXKCHJ), TOTAL(BQQTKCHJ), TOTAL(ZYKCDJZE), "
    "TOTAL(YBTSE), COUNT(DISTINCT SDYF), (SELECT COUNT(DISTINCT P.SDYF) = 12 AND TOTAL(P.SRE) <= 60000 FROM "
    "Kel_YKYJ_GZXJB P WHERE P.KJYWRID = G.KJYWRID AND P.NSRID = G.NSRID AND P.SDYF >= :PFIRST AND P.SDYF <= :PLAST) "
    "FROM Kel_YKYJ_GZXJB G WHERE KJYWRID = :KJYWRID AND SDYF >= :FIRST AND SDYF < :SDYF GROUP BY KJYWRID, NSRID";

}  // namespace

bool PreviousTaxFromTaxBureau() {
  return GetUserConfig()->ReadValue(SettingsSection(), kFromTaxBureau, QStringLiteral("0")) == QLatin1String("1");
}

TYKYJPreviousTaxManager::TYKYJPreviousTaxManager() { CreateErrorInfo(FErrorInfo); }

bool TYKYJPreviousTaxManager::IsFromTaxBureau() {
  const TLogScope scope(Method("IsFromTaxBureau"));
  return Guarded(scope, FErrorInfo.get(), false, [&] { return PreviousTaxFromTaxBureau(); });
}

int32_t TYKYJPreviousTaxManager::SetFromTaxBureau(bool value) {
  const TLogScope scope(Method("SetFromTaxBureau"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    const IntfPtr<IUserConfig> config = GetUserConfig();
    if (PreviousTaxFromTaxBureau() == value) return 0;
    config->WriteValue(SettingsSection(), kFromTaxBureau, value ? QStringLiteral("1") : QStringLiteral("0"));
    // The values kept came from the other source.
    config->WriteValue(SettingsSection(), kBuiltFor, QString());
    return 0;
  });
}

bool TYKYJPreviousTaxManager::IsPreviousDataReady() {
  const TLogScope scope(Method("IsPreviousDataReady"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const QString month = CurrentIncomeMonth();
    if (GetUserConfig()->ReadValue(SettingsSection(), kBuiltFor, QString()) != month) return false;
    // The tax office's values change only with what is declared there.
    if (PreviousTaxFromTaxBureau()) return true;
    // An earlier month saved since its tax was computed makes the values stale.
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    query->SetSQL(
        QStringLiteral("SELECT 1 FROM Kel_YKYJ_GZXJB WHERE KJYWRID = :KJYWRID AND SDYF >= :FIRST AND "
                       "SDYF < :SDYF AND GXBZ = 1 LIMIT 1"));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), CurrentAgentId());
    query->GetParams()->SetTextParam(QStringLiteral("FIRST"), FirstMonthOfYear(month));
    query->GetParams()->SetTextParam(QStringLiteral("SDYF"), month);
    if (!query->Open()) throw Exception(query->GetLastError());
    return query->Eof();
  });
}

int32_t TYKYJPreviousTaxManager::DownloadPreviousData(IInterface*, IntfPtr<IItems>& list, IProgressView* progress) {
  const TLogScope scope(Method("DownloadPreviousData"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    const int32_t agent = CurrentAgentId();
    const QString month = CurrentIncomeMonth();
    const int32_t built =
        PreviousTaxFromTaxBureau() ? BuildFromOffice(agent, month, progress) : BuildLocally(agent, month);
    if (built != 0) return -1;
    GetUserConfig()->WriteValue(SettingsSection(), kBuiltFor, month);

    if (!list) list = IntfPtr<IItems>(new TItems());
    list->Clear();
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    query->SetSQL(
        QStringLiteral("SELECT * FROM Kel_YKYJ_WYLJSJ WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF ORDER BY NSRID"));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), agent);
    query->GetParams()->SetTextParam(QStringLiteral("SDYF"), month);
    if (!query->Open()) throw Exception(query->GetLastError());
    for (; !query->Eof(); query->Next()) {
      const IntfPtr<TYKYJPreviousTaxItem> entry(new TYKYJPreviousTaxItem());
      const IntfPtr<IDBRecord> row = query->GetRecord();
      for (int32_t c = 0; c < query->FieldCount(); ++c) {
        const QString name = query->GetFields()->GetField(c)->GetName();
        if (entry->HasProperty(name)) entry->SetValue(name, row->GetValue(c)->AsString());
      }
      list->Add(static_cast<IBusinessObject*>(entry.get()));
    }
    return 0;
  });
}

int32_t TYKYJPreviousTaxManager::BuildLocally(int32_t agent, const QString& month) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  return RunInSaveTransaction(
      *FErrorInfo,
      [&] {
        for (const char* sql : {"DELETE FROM Kel_YKYJ_WYLJSJ WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF", kBuild}) {
          command->SetSQL(QString::fromLatin1(sql));
          const IntfPtr<IDBParams> params = command->GetParams();
          params->SetParam(QStringLiteral("KJYWRID"), agent);
          params->SetTextParam(QStringLiteral("SDYF"), month);
          params->SetTextParam(QStringLiteral("FIRST"), FirstMonthOfYear(month));
          params->SetTextParam(QStringLiteral("PFIRST"), PreviousYear(month) + QStringLiteral("01"));
          params->SetTextParam(QStringLiteral("PLAST"), PreviousYear(month) + QStringLiteral("12"));
          if (command->Execute()) continue;
          LogSQLError(command->GetSQL(), command->GetLastError());
          FErrorInfo->Add(kMessageErrorCode, QStringLiteral("生成往月累计数据失败！"));
          return -1;
        }
        return 0;
      },
      [] { return TSaveUndo([] {}); });
}
