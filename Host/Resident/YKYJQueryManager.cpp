// The insurance download: the office's records of the kind, matched to the
// register by document, replace the kind's earlier download in one
// transaction. The password's digest goes into the request's head only.

#include "YKYJQueryManager.h"
#include "YKYJCategoryManager.h"
#include "YKYJOfficeRequest.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/NetManagerIntf.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Currency.h"
#include "Platform/DateTime.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"
#include "Platform/Json.h"

#include <QRegularExpression>

BREVIK_PROPERTIES(TKel_YKYJ_QueryManager) {}

namespace {

// Names the method in the log scope, for example TKel_YKYJ_QueryManager.DownloadInsuranceInfo.
QString Method(const char* name) { return QStringLiteral("TKel_YKYJ_QueryManager.") + QLatin1String(name); }

// The downloaded list of each kind.
const char* const kTables[] = {"Kel_YKYJ_ZBXSYJKBX", "Kel_YKYJ_ZBXSYYLBX"};
// Each name is used twice: as it stands for the field of the office's record and in upper case for
// the SQL parameter, so ndkdkbf fills :NDKDKBF.
const char* const kAmounts[] = {"ndbf", "ndkdkbf", "ydbf", "ydkdkbf"};

}  // namespace

// Made on the first request and kept, so later calls give the same object and its error list stays
// readable after a download.
IntfPtr<IBusinessObject> TKel_YKYJ_CategoryManager::GetQueryManager() {
  if (!FQueryManager) FQueryManager = IntfPtr<IBusinessObject>(new TKel_YKYJ_QueryManager());
  return FQueryManager;
}

TKel_YKYJ_QueryManager::TKel_YKYJ_QueryManager() { CreateErrorInfo(FErrorInfo); }

// Returns 0 when the kind's rows were replaced and -1 otherwise. Nothing in the table is touched
// until the office has answered with a list.
int32_t TKel_YKYJ_QueryManager::DownloadInsuranceInfo(const QString& passwordDigest, int32_t kind, int32_t) {
  const TLogScope scope(Method("DownloadInsuranceInfo"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // The kind is also the index into kTables below, so any value other than 0 and 1 has to stop
    // here.
    if (kind != 0 && kind != 1) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("保险类型不正确。"));
      return -1;
    }
    // The digest must be 32 hexadecimal digits in either case. An empty one fails too, which is
    // why the message asks for the password.
    static const QRegularExpression kDigest(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    if (!kDigest.match(passwordDigest).hasMatch()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("请输入申报密码。"));
      return -1;
    }
    TJsonValue text = TJsonValue::Object();
    text.Set(QStringLiteral("lx"), QString::number(kind));
    // Declared outside the call so that the answer lives as long as the records pointer taken from
    // it.
    TJsonValue answer;
    const TJsonValue* records = AskOfficeForList(
        QStringLiteral("J103"), text, {{QStringLiteral("mm"), passwordDigest}}, QStringLiteral("data.bxxx"),
        QStringLiteral("税务机关返回的保险信息格式不正确。"), *FErrorInfo, answer);
    if (!records) return -1;
    const IntfPtr<INsrItems> persons = TaxNsrManager()->GetNsrItems();
    const QString table = QLatin1String(kTables[kind]);
    // Agent and time are read once, so the delete and all inserts concern the same agent and every
    // row of one download carries the same stamp.
    const int32_t agent = CurrentAgentId();
    const QString stamp = FormatDateTime(u"yyyy-MM-dd hh:nn:ss", Now());
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    int count = 0;
    // Failures inside the step throw, so its 0 is reached only after every statement ran. No
    // object in memory changes meanwhile, which is why the undo at the end does nothing.
    const int32_t stored = RunInSaveTransaction(
        *FErrorInfo,
        [&]() -> int32_t {
          // The agent's rows go first, whoever they belong to. A person missing from the new
          // answer therefore has no row afterwards, and an empty answer leaves none at all.
          command->SetSQL(QStringLiteral("DELETE FROM %1 WHERE KJYWRID = :KJYWRID").arg(table));
          command->GetParams()->SetParam(QStringLiteral("KJYWRID"), agent);
          if (!command->Execute()) throw Exception(command->GetLastError());
          // The text is set once and only the parameters are bound anew for each record.
          command->SetSQL(QStringLiteral("INSERT INTO %1 (KJYWRID, NSRID, XM, ZZLX, ZZHM, SYSBM, NDBF, NDKDKBF, YDBF, "
                                         "YDKDKBF, BDSXRQ, DKZT, SJXGSJ) VALUES (:KJYWRID, :NSRID, :XM, :ZZLX, :ZZHM, "
                                         ":SYSBM, :NDBF, :NDKDKBF, :YDBF, :YDKDKBF, :BDSXRQ, '0', :SJXGSJ)")
                              .arg(table));
          for (int32_t i = 0; i < records->Count(); ++i) {
            const TJsonValue& record = records->At(i);
            const int32_t index =
                persons->IndexOfZZHM(record.TextAt(QStringLiteral("zzlx")), record.TextAt(QStringLiteral("zzhm")));
            // A record of a person the register does not hold is left out.
            if (index < 0) continue;
            const IntfPtr<INsrItem> person = persons->GetNsrItem(index);
            const IntfPtr<IDBParams> params = command->GetParams();
            params->SetParam(QStringLiteral("KJYWRID"), agent);
            // Name and document are taken from the register entry that matched, not from the
            // office's record.
            params->SetTextParam(QStringLiteral("NSRID"), person->GetNSRID());
            params->SetTextParam(QStringLiteral("XM"), person->GetXM());
            params->SetTextParam(QStringLiteral("ZZLX"), person->GetZZLX());
            params->SetTextParam(QStringLiteral("ZZHM"), person->GetZZHM());
            params->SetTextParam(QStringLiteral("SYSBM"), record.TextAt(QStringLiteral("sysbm")));
            // An amount that cannot be read ends the whole download instead of being stored as
            // zero.
            for (const char* name : kAmounts) {
              Currency amount;
              if (!Currency::TryParse(record.TextAt(QLatin1String(name)), amount))
                throw Exception(QStringLiteral("税务机关返回的保险信息格式不正确。"));
              params->SetParam(QString::fromLatin1(name).toUpper(), amount.ToDouble());
            }
            params->SetTextParam(QStringLiteral("BDSXRQ"), record.TextAt(QStringLiteral("bdsxrq")));
            params->SetTextParam(QStringLiteral("SJXGSJ"), stamp);
            if (!command->Execute()) throw Exception(command->GetLastError());
            ++count;
          }
          return 0;
        },
        [] { return TSaveUndo([] {}); });
    if (stored != 0) return -1;
    // On success the error list carries the number of stored rows as text, so an entry there does
    // not mean failure. Two records of one person count as 2, and left-out records are not
    // counted.
    FErrorInfo->Add(kMessageErrorCode, QString::number(count));
    return 0;
  });
}
