/*
 * Registers one HTTP route that turns a directly posted JSON body into a TTaxRequest and sends
 * back what the office answers. The business code comes from the URL. The request's headers are
 * recorded first, then the code is checked against the served list, and only then does the office
 * handle the request. The recorded headers sit in FPassThroughHeads, which is written and read
 * under FLock.
 */
#include "PassThroughRoute.h"

#include "TaxOffice.h"
#include "TaxOfficeProtocol.h"

#include <httplib.h>

#include <QStringList>

namespace {

// The JSON services the route answers, as the JSON channel does.
const char* const kServedCodes[] = {kCodeCompanyDownload,     kCodeTicketDownload,       kCodeAccountDownload,
                                    kCodeAssessedInfo,        kCodeCurrentDjxh,          kCodePersonReport,
                                    kCodeStaticIdentity,      kCodeAcquireQRCode,        kCodeQueryQRCode,
                                    kCodePreviousMonths,      kCodeDeductions,           kCodeInsurance,
                                    kCodeSendDynamicPassword, kCodeCheckDynamicPassword, kCodeInitialPassword};

bool Served(const QString& code) {
  for (const char* served : kServedCodes)
    if (code == QLatin1String(served)) return true;
  return false;
}

QString Text(const std::string& bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// Builds the error body for both an unserved code and a non-zero answer code, so a client parses
// one shape.
std::string Reason(const QString& code, const QString& message) {
  TJsonValue reason = TJsonValue::Object();
  reason.Set(QStringLiteral("success"), false);
  reason.Set(QStringLiteral("errorCode"), code);
  reason.Set(QStringLiteral("errorMessage"), message);
  return reason.ToJson().toStdString();
}

}  // namespace

// The handler keeps a reference to office, so office must outlive the server. The pattern accepts
// 1 to 16 letters or digits as the code.
void AddPassThroughRoute(httplib::Server& server, TTaxOffice& office) {
  const std::string route = std::string(kPassThroughPath) + "([A-Za-z0-9]{1,16})";
  server.Post(route, [&office](const httplib::Request& http, httplib::Response& response) {
    const QString code = Text(http.matches[1]);
    // What the client sent as headers is kept for the tests, a token masked.
    QMap<QString, QString> seen;
    for (const auto& [name, value] : http.headers) {
      const QString key = Text(name);
      // A header sent twice under the same spelling keeps one value here, since inserting replaces
      // the earlier one.
      seen.insert(
          key, key.compare(QLatin1String("token"), Qt::CaseInsensitive) == 0 ? QStringLiteral("******") : Text(value));
    }
    // Recorded before the check, so requests answered with 404 are kept too.
    office.KeepPassThroughHead(code, seen);
    if (!Served(code)) {
      response.status = 404;
      response.set_content(
          Reason(QStringLiteral("404"), QStringLiteral("税务机关没有业务代码【%1】的服务。").arg(code)),
          "application/json; charset=utf-8");
      return;
    }
    TTaxRequest request;
    request.businessCode = code;
    request.requestText = Text(http.body);
    // The company is the one the client's identity headers name.
    request.head.insert(QLatin1String(kHeadNsrsbh), Text(http.get_header_value("NSRSBH")));
    request.head.insert(QStringLiteral("djxh"), Text(http.get_header_value("DJXH")));
    const TTaxAnswer answer = office.Handle(request);
    if (answer.code != 0) {
      // The HTTP status is left alone here; the client learns of the failure from the body.
      response.set_content(Reason(QString::number(answer.code), answer.message), "application/json; charset=utf-8");
      return;
    }
    response.set_content(answer.response.toStdString(), "application/json; charset=utf-8");
  });
}

void TTaxOffice::KeepPassThroughHead(const QString& code, const QMap<QString, QString>& head) {
  std::lock_guard guard(FLock);
  FPassThroughHeads.emplace_back(code, head);
}

// Returns a copy, so the caller can read it after the lock is released.
std::vector<std::pair<QString, QMap<QString, QString>>> TTaxOffice::PassThroughHeads() {
  std::lock_guard guard(FLock);
  return FPassThroughHeads;
}
