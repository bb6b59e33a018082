// The tax office's source of the earlier months: the cumulative wage values
// of the agent's persons through the month before, as the office answers
// them ("J101"), matched to the register by document and kept for the month
// in place of what was kept before, in one transaction; and the wage
// calculation's reading of them.

#include "YKYJOfficeRequest.h"
#include "YKYJPreviousTaxManager.h"
#include "YKYJTaxItemManager.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/NetManagerIntf.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Currency.h"
#include "Platform/Exceptions.h"
#include "Platform/Json.h"

int32_t TYKYJPreviousTaxManager::BuildFromOffice(int32_t agent, const QString& month, IProgressView* progressView) {
  const IntfPtr<IProgressView> progress = ProgressViewOrDefault(progressView);
  TJsonValue text = TJsonValue::Object();
  text.Set(QStringLiteral("sdyf"), month);
  TJsonValue answer;
  const TJsonValue* entries =
      AskOfficeForList(QStringLiteral("J101"), text, {}, QStringLiteral("data.ljsj"),
                       QStringLiteral("税务机关返回的往月累计数据格式不正确。"), *FErrorInfo, answer);
  if (!entries) return -1;
  progress->SetPosition(50);
  const IntfPtr<INsrItems> persons = TaxNsrManager()->GetNsrItems();
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  const auto run = [&] {
    if (command->Execute()) return true;
    LogSQLError(command->GetSQL(), command->GetLastError());
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("保存往月累计数据失败！"));
    return false;
  };
  // The amounts of an entry, each a yuan text, in the table's order.
  const char* const amounts[] = {"ljsre", "ljmssd", "ljzxkc", "ljqtkc", "ljzykcdjze", "ljykjse"};
  return RunInSaveTransaction(
      *FErrorInfo,
      [&]() -> int32_t {
        command->SetSQL(QStringLiteral("DELETE FROM Kel_YKYJ_WYLJSJ WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF"));
        command->GetParams()->SetParam(QStringLiteral("KJYWRID"), agent);
        command->GetParams()->SetTextParam(QStringLiteral("SDYF"), month);
        if (!run()) return -1;
        command->SetSQL(QStringLiteral(
            "INSERT INTO Kel_YKYJ_WYLJSJ (KJYWRID, SDYF, NSRID, LJSRE, LJMSSD, LJZXKC, LJQTKC, LJZYKCDJZE, LJYKJSE, "
            "LJYS, QNBZ) VALUES (:KJYWRID, :SDYF, :NSRID, :LJSRE, :LJMSSD, :LJZXKC, :LJQTKC, :LJZYKCDJZE, :LJYKJSE, "
            ":LJYS, :QNBZ)"));
        for (int32_t i = 0; i < entries->Count(); ++i) {
          const TJsonValue& entry = entries->At(i);
          const int32_t index =
              persons->IndexOfZZHM(entry.TextAt(QStringLiteral("zzlx")), entry.TextAt(QStringLiteral("zzhm")));
          // A person the office knows and the register does not is left out.
          if (index < 0) continue;
          const IntfPtr<IDBParams> params = command->GetParams();
          params->SetParam(QStringLiteral("KJYWRID"), agent);
          params->SetTextParam(QStringLiteral("SDYF"), month);
          params->SetTextParam(QStringLiteral("NSRID"), persons->GetNsrItem(index)->GetNSRID());
          for (const char* name : amounts) {
            Currency value;
            if (!Currency::TryParse(entry.TextAt(QLatin1String(name)), value)) {
              FErrorInfo->Add(kMessageErrorCode, QStringLiteral("税务机关返回的往月累计数据格式不正确。"));
              return -1;
            }
            params->SetParam(QString::fromLatin1(name).toUpper(), value.ToDouble());
          }
          const TJsonValue* months = entry.Find(QStringLiteral("ljys"));
          const TJsonValue* whole = entry.Find(QStringLiteral("qnbz"));
          params->SetParam(QStringLiteral("LJYS"), static_cast<qlonglong>(months ? months->ToInt() : 0));
          params->SetParam(QStringLiteral("QNBZ"), static_cast<qlonglong>(whole ? whole->ToInt() : 0));
          if (!run()) return -1;
        }
        return 0;
      },
      [] { return TSaveUndo([] {}); });
}

// --- the wage calculation's earlier months

bool TKel_YKYJ_TaxItemManager::EarlierFromOffice() {
  const IntfPtr<IYKYJPreviousTaxManager> previous = YKYJPreviousTaxManager();
  return previous && previous->IsFromTaxBureau();
}

QHash<QString, TYKYJEarlierMonths> TKel_YKYJ_TaxItemManager::OfficeEarlierMonths() {
  QHash<QString, TYKYJEarlierMonths> sums;
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  query->SetSQL(
      QStringLiteral("SELECT NSRID, LJSRE, LJMSSD, LJZXKC, LJQTKC, LJZYKCDJZE, LJYKJSE FROM Kel_YKYJ_WYLJSJ "
                     "WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF"));
  query->GetParams()->SetParam(QStringLiteral("KJYWRID"), CurrentAgentId());
  query->GetParams()->SetTextParam(QStringLiteral("SDYF"), CurrentIncomeMonth());
  if (!query->Open()) throw Exception(QStringLiteral("读取往月累计数据失败：%1").arg(query->GetLastError()));
  for (; !query->Eof(); query->Next()) {
    TYKYJEarlierMonths& person = sums[query->Fields(0)->AsString()];
    Currency* const amounts[] = {&person.SRE,   &person.MSSD,      &person.Special,
                                 &person.Other, &person.Donations, &person.Withheld};
    for (int i = 0; i < 6; ++i) *amounts[i] = query->Fields(i + 1)->AsCurrency();
  }
  return sums;
}

QSet<QString> TKel_YKYJ_TaxItemManager::OfficeWholeYearPersons() {
  QSet<QString> persons;
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  query->SetSQL(
      QStringLiteral("SELECT NSRID FROM Kel_YKYJ_WYLJSJ WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF AND QNBZ = 1"));
  query->GetParams()->SetParam(QStringLiteral("KJYWRID"), CurrentAgentId());
  query->GetParams()->SetTextParam(QStringLiteral("SDYF"), CurrentIncomeMonth());
  if (!query->Open()) throw Exception(QStringLiteral("读取往月累计数据失败：%1").arg(query->GetLastError()));
  for (; !query->Eof(); query->Next()) persons.insert(query->Fields(0)->AsString());
  return persons;
}
