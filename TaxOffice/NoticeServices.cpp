// The tax office's notices: "J130" answers what the office holds for the
// requesting company; the administration request posts a new one.

#include "NoticeServices.h"

#include "AgentRequest.h"
#include "TaxOffice.h"
#include "TaxOfficeProtocol.h"

#include "Platform/Exceptions.h"

#include <httplib.h>

#include <QDateTime>

namespace {

// Passes the length explicitly, so a zero byte inside the body does not cut the text short.
QString Text(const std::string& bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }

std::string Reason(const QString& message) {
  TJsonValue reason = TJsonValue::Object();
  reason.Set(QStringLiteral("errorMessage"), message);
  return reason.ToJson().toStdString();
}

}  // namespace

// Works on a copy because the caller's notice is const, and fills in the local time only when none
// was given. The lock keeps the insert and the reading of its number together when several
// requests post at once.
qint64 TTaxOffice::PostNotice(const TOfficeNotice& notice) {
  TOfficeNotice kept = notice;
  if (kept.sj.isEmpty()) kept.sj = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  std::lock_guard guard(FLock);
  return FNotices.Post(kept);
}

// The company comes from RequestingAgent, and its notices go out as {"data":{"tzlist":[...]}}. A
// company without notices gets an empty list.
TTaxAnswer TTaxOffice::Notices(const TTaxRequest& request) {
  const QString agent = RequestingAgent(request);
  TJsonValue data = TJsonValue::Object();
  data.Set(QStringLiteral("tzlist"), FNotices.NoticesOf(agent));
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("data"), std::move(data));
  return {0, {}, answer.ToJson(), {}};
}

void AddNoticeRoute(httplib::Server& server, TTaxOffice& office) {
  // The handler keeps a reference to office and runs for as long as the server serves requests, so
  // office must outlive the server.
  server.Post(kNoticeAdminPath, [&office](const httplib::Request& http, httplib::Response& response) {
    TJsonValue json;
    QString error;
    if (!TJsonValue::TryParse(Text(http.body), json, error) || !json.IsObject()) {
      response.status = 400;
      response.set_content(Reason(QStringLiteral("请求报文不是JSON对象：%1").arg(error)),
                           "application/json; charset=utf-8");
      return;
    }
    TOfficeNotice notice;
    notice.nsrsbh = json.TextAt(QStringLiteral("nsrsbh"));
    notice.xxlx = json.TextAt(QStringLiteral("xxlx"));
    notice.bt = json.TextAt(QStringLiteral("bt"));
    notice.sj = json.TextAt(QStringLiteral("sj"));
    notice.ywkzzd = json.TextAt(QStringLiteral("ywkzzd"));
    // PostNotice raises when the number, type or title is blank, and also when the database fails.
    // Either way the sender gets status 400 with the message as errorMessage, and on success the
    // new number as text, such as {"id":"7"}.
    try {
      TJsonValue answer = TJsonValue::Object();
      answer.Set(QStringLiteral("id"), QString::number(office.PostNotice(notice)));
      response.set_content(answer.ToJson().toStdString(), "application/json; charset=utf-8");
    } catch (const Exception& refusal) {
      response.status = 400;
      response.set_content(Reason(refusal.Message()), "application/json; charset=utf-8");
    }
  });
}
