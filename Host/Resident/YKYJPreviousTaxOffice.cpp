// The tax office's source of the earlier months: the cumulative wage values
// of the agent's persons through the month before, as the office answers
// them ("J101") from the declarations it accepted, matched to the register by
// document and kept for the month in place of what was kept before, in one
// transaction. The wage calculation reads them back from Kel_YKYJ_WYLJSJ.

#include "YKYJOfficeRequest.h"
#include "YKYJPreviousTaxManager.h"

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
  const IntfPtr<INsrItems> persons = TaxNsrManager()->GetKeyedNsrItems();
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
          // A person the office knows and the register does not is named and left out.
          if (index < 0) {
            FErrorInfo->Add(
                kMessageErrorCode,
                QStringLiteral("纳税人[%1]不在人员信息中，未取得其上期数据。").arg(entry.TextAt(QStringLiteral("xm"))));
            continue;
          }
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
