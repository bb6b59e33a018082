// The notice centre: RefreshNotices asks the tax office for the current
// agent's notices and keeps them in one transaction, on a connection and a
// request channel of its own, so that the notice thread of the home page
// shares nothing with the user-interface thread but the database file.
// Queries and read marks use the client database as every service does.

#include "NoticeManager.h"

#include "DBMechanism.h"
#include "HostClasses.h"
#include "HostPaths.h"
#include "NetManager.h"
#include "NetProtocol.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"
#include "Platform/Json.h"

#include <algorithm>
#include <vector>

namespace {

const QString kNoticesCode = QStringLiteral("J130");

struct TAgent {
  int32_t id = -1;
  QString nsrsbh;
};

TAgent CurrentAgent() {
  // Called once per operation; callers keep the result, so one operation works for one company
  // even if the current one changes meanwhile.
  const IntfPtr<IKjywrInfo> company = GetCurrentKjywr();
  // The first company registered has the number 0; -1 is none.
  if (!company || company->GetKJYWRID() < 0) return {};
  return {company->GetKJYWRID(), company->GetNSRSBH()};
}

// The notices of the office's answer; raises Exception when it cannot be read.
std::vector<TJsonValue> AnsweredNotices(const QString& response) {
  TJsonValue answer;
  QString error;
  // The path is looked up only after a successful parse. An unreadable text, a missing list and a
  // value that is no array all end in the same exception, while an empty array is valid and gives
  // no notices.
  const TJsonValue* list =
      TJsonValue::TryParse(response, answer, error) ? answer.FindPath(QStringLiteral("data.tzlist")) : nullptr;
  if (!list || !list->IsArray()) throw Exception(QStringLiteral("税务机关的通知无法识别。"));
  std::vector<TJsonValue> notices;
  for (int32_t i = 0; i < list->Count(); ++i) notices.push_back(list->At(i));
  return notices;
}

// Saves all the notices or none: any failure inside the try rolls back. Kept notices that the
// answer no longer lists are left in place.
void KeepNotices(IDBMechanism& db, int32_t agent, const std::vector<TJsonValue>& notices) {
  if (!db.BeginTransaction()) throw Exception(QStringLiteral("通知保存失败：%1").arg(db.GetLastError()));
  try {
    // A notice already kept keeps its read mark.
    const IntfPtr<IDBCommand> command = db.NewCommand();
    // YDBZ is 0 on insert and absent from the update list. If notice 12 has YDBZ 1 and comes again
    // with a new title, BT changes and YDBZ stays 1.
    command->SetSQL(QStringLiteral(
        "INSERT INTO XXZX_TZXX (KJYWRID, ID, XXLX, BT, SJ, YWKZZD, YDBZ) VALUES (:KJYWRID, :ID, :XXLX, :BT, :SJ, "
        ":YWKZZD, 0) ON CONFLICT (KJYWRID, ID) DO UPDATE SET XXLX = excluded.XXLX, BT = excluded.BT, "
        "SJ = excluded.SJ, YWKZZD = excluded.YWKZZD"));
    // One command serves all notices, so each pass must set every parameter, or a value of the
    // notice before would be stored again.
    const IntfPtr<IDBParams> params = command->GetParams();
    for (const TJsonValue& notice : notices) {
      bool ok = false;
      const int32_t id = notice.TextAt(QStringLiteral("id")).toInt(&ok);
      // An id that is empty, not a number or too large for an int skips this notice only; the
      // others are still saved.
      if (!ok) continue;
      params->SetParam(QStringLiteral("KJYWRID"), agent);
      params->SetParam(QStringLiteral("ID"), id);
      params->SetTextParam(QStringLiteral("XXLX"), notice.TextAt(QStringLiteral("xxlx")));
      params->SetTextParam(QStringLiteral("BT"), notice.TextAt(QStringLiteral("bt")));
      params->SetTextParam(QStringLiteral("SJ"), notice.TextAt(QStringLiteral("sj")));
      params->SetTextParam(QStringLiteral("YWKZZD"), notice.TextAt(QStringLiteral("ywkzzd")));
      if (!command->Execute()) throw Exception(QStringLiteral("通知保存失败：%1").arg(command->GetLastError()));
    }
    if (!db.Commit()) throw Exception(QStringLiteral("通知保存失败：%1").arg(db.GetLastError()));
  } catch (...) {
    // The exception's text was built before this call, so it still carries the error of the failed
    // step, and the rethrow passes it on unchanged.
    db.Rollback();
    throw;
  }
}

}  // namespace

void TNoticeManager::RefreshNotices(IInterface*) {
  const TLogScope scope(QStringLiteral("TNoticeManager.RefreshNotices"));
  Guarded(scope, nullptr, [&] {
    const TAgent agent = CurrentAgent();
    if (agent.id < 0) return;
    // This channel gets no company-code function, so the "nsrsbh" head value has to be set on the
    // request below. Being new, it has its own send lock and does not wait for requests on other
    // channels.
    const IntfPtr<INetManager> channel(new TNetManager(QString::fromLatin1(kNetChannelJson)));
    const IntfPtr<INetRequest> request = channel->NewRequest(kNoticesCode);
    request->GetHead()->SetValue(QStringLiteral("nsrsbh"), agent.nsrsbh);
    request->SetRequestText(QStringLiteral("{}"));
    // The error is kept per thread, so it must be read on the thread that called Send, as here.
    if (channel->Send(request.get()) != nrSuccess)
      throw Exception(QStringLiteral("获取通知失败：%1").arg(channel->GetLastError()));
    // The answer is read completely before the database is opened, so a bad one starts no
    // transaction.
    const std::vector<TJsonValue> notices = AnsweredNotices(request->GetResponseText());
    const IntfPtr<IDBMechanism> db(new TDBMechanism(HostDatabaseFile()));
    KeepNotices(*db, agent.id, notices);
  });
}

int32_t TNoticeManager::QueryNotices(INoticeQuery* query, IntfPtr<INoticeInfos>& list) {
  const TLogScope scope(QStringLiteral("TNoticeManager.QueryNotices"));
  return Guarded(scope, nullptr, int32_t{-1}, [&] {
    // The list is created or emptied before the company check, so without a current company the
    // caller gets an empty list and 0, not old entries.
    if (!list) list = NewNoticeInfos();
    list->Clear();
    // A null query, or one of another class, gives null here and the default settings are used.
    const auto* settings = dynamic_cast<TNoticeQuery*>(query);
    const TNoticeQuery defaults;
    const TNoticeQuery& q = settings ? *settings : defaults;
    const TAgent agent = CurrentAgent();
    if (agent.id < 0) return int32_t{0};
    QString sql = QStringLiteral("SELECT ID, XXLX, BT, SJ, YWKZZD, YDBZ FROM XXZX_TZXX WHERE KJYWRID = :KJYWRID");
    if (!q.XXLX.isEmpty()) sql += QStringLiteral(" AND XXLX = :XXLX");
    // "1" asks for unread notices and "2" for read ones; any other value adds no condition and
    // returns both.
    if (q.ReadState == QLatin1String("1")) sql += QStringLiteral(" AND YDBZ = 0");
    if (q.ReadState == QLatin1String("2")) sql += QStringLiteral(" AND YDBZ = 1");
    const QString order = q.NewestFirst == QLatin1String("0") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    // Both %1 marks take the same direction. ID decides between notices with equal SJ, so rows
    // keep a fixed order across pages. Page 3 skips two pages, while page 1, 0 or a negative one
    // starts at the first row.
    sql += QStringLiteral(" ORDER BY SJ %1, ID %1 LIMIT %2 OFFSET %3")
               .arg(order)
               .arg(kNoticePageSize)
               .arg(std::max(0, q.Page - 1) * kNoticePageSize);
    const IntfPtr<IDBQuery> rows = GetDBMechanism()->NewQuery();
    rows->SetSQL(sql);
    rows->GetParams()->SetParam(QStringLiteral("KJYWRID"), agent.id);
    // Must follow the same condition as the clause above, so that the parameter is set exactly
    // when the statement contains it.
    if (!q.XXLX.isEmpty()) rows->GetParams()->SetTextParam(QStringLiteral("XXLX"), q.XXLX);
    if (!rows->Open()) throw Exception(QStringLiteral("查询通知失败：%1").arg(rows->GetLastError()));
    // The field numbers follow the column order of the SELECT, from 0 for ID to 5 for YDBZ; change
    // both together.
    for (; !rows->Eof(); rows->Next())
      list->Add(new TNoticeInfo(rows->Fields(0)->AsInteger(), rows->Fields(1)->AsString(), rows->Fields(2)->AsString(),
                                rows->Fields(3)->AsString(), rows->Fields(4)->AsString(),
                                rows->Fields(5)->AsInteger() != 0));
    rows->Close();
    return int32_t{0};
  });
}

int32_t TNoticeManager::GetUnreadCount() {
  const TLogScope scope(QStringLiteral("TNoticeManager.GetUnreadCount"));
  return Guarded(scope, nullptr, int32_t{0}, [&] {
    const TAgent agent = CurrentAgent();
    if (agent.id < 0) return int32_t{0};
    const IntfPtr<IDBQuery> rows = GetDBMechanism()->NewQuery();
    rows->SetSQL(QStringLiteral("SELECT COUNT(*) FROM XXZX_TZXX WHERE KJYWRID = :KJYWRID AND YDBZ = 0"));
    rows->GetParams()->SetParam(QStringLiteral("KJYWRID"), agent.id);
    if (!rows->Open()) throw Exception(QStringLiteral("查询通知失败：%1").arg(rows->GetLastError()));
    const int32_t count = rows->Eof() ? 0 : rows->Fields(0)->AsInteger();
    rows->Close();
    return count;
  });
}

bool TNoticeManager::MarkRead(int32_t id) {
  const TLogScope scope(QStringLiteral("TNoticeManager.MarkRead"));
  return Guarded(scope, nullptr, false, [&] {
    const TAgent agent = CurrentAgent();
    if (agent.id < 0) return false;
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    command->SetSQL(QStringLiteral("UPDATE XXZX_TZXX SET YDBZ = 1 WHERE KJYWRID = :KJYWRID AND ID = :ID"));
    command->GetParams()->SetParam(QStringLiteral("KJYWRID"), agent.id);
    command->GetParams()->SetParam(QStringLiteral("ID"), id);
    if (!command->Execute()) throw Exception(QStringLiteral("标记通知失败：%1").arg(command->GetLastError()));
    // False means the current company has no notice with this id. The WHERE clause does not test
    // YDBZ, so a notice already read still matches.
    return command->RowsAffected() > 0;
  });
}

void RegisterNoticeClasses() { RegisterHostClass(INoticeManager::IID, BREVIK_CLASS_REF(TNoticeManager)); }
