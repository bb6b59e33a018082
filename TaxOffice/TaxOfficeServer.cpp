#include "TaxOfficeServer.h"

#include "TaxOfficeProtocol.h"

#include "Common/Framework/f_Base64.h"
#include "Host/Services/NetProtocol.h"
#include "Platform/Exceptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

#include <chrono>

namespace {

// The largest request the tax office reads: an envelope with its package.
constexpr size_t kMaxRequestBytes = 64 * 1024 * 1024;
constexpr int kMaxHeadValues = 64;

QString Text(const std::string& bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// The request as the tax office sees it; a request that cannot be read gives
// the reason instead.
bool ReadRequest(const httplib::Request& http, TTaxRequest& request, QString& reason) {
  if (!http.is_multipart_form_data()) {
    reason = QStringLiteral("请求不是multipart/form-data格式。");
    return false;
  }
  request.businessCode = Text(http.get_file_value(kNetFieldBusinessCode).content).trimmed();
  if (request.businessCode.isEmpty()) {
    reason = QStringLiteral("请求缺少业务代码ywdm。");
    return false;
  }
  const std::string head = http.get_file_value(kNetFieldHead).content;
  if (!head.empty()) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(head), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject() || document.object().size() > kMaxHeadValues) {
      reason = QStringLiteral("请求头不是有效的JSON对象。");
      return false;
    }
    const QJsonObject values = document.object();
    for (auto it = values.begin(); it != values.end(); ++it) request.head.insert(it.key(), it.value().toString());
  }
  request.requestText = Text(http.get_file_value(kNetFieldRequest).content);
  for (const auto& [name, part] : http.files)
    if (name == kNetFieldFile)
      request.files.push_back({Text(part.filename), QByteArray::fromStdString(part.content)});
  return true;
}

std::string AnswerBody(const TTaxAnswer& answer) {
  QJsonArray files;
  for (const TZipEntry& file : answer.files)
    files.append(QJsonObject{{QLatin1String(kNetAnswerFileName), file.name},
                             {QLatin1String(kNetAnswerFileData), Base64EncodeStr(file.data)}});
  const QJsonObject body{{QLatin1String(kNetAnswerCode), answer.code},
                         {QLatin1String(kNetAnswerMessage), answer.message},
                         {QLatin1String(kNetAnswerResponse), answer.response},
                         {QLatin1String(kNetAnswerFiles), files}};
  return QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString();
}

// The confirmation page of a QR code, as the phone shows it: the form, or
// the outcome of an answer.
std::string QRCodePage(const QString& message, bool withForm) {
  QString page = QStringLiteral(
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>扫码登录确认</title></head><body>");
  if (!message.isEmpty()) page += QStringLiteral("<p>%1</p>").arg(message);
  if (withForm)
    page += QStringLiteral(
        "<form method=\"post\"><p>登录账号：<input name=\"account\"></p>"
        "<p>密码：<input name=\"password\" type=\"password\"></p>"
        "<p><button name=\"action\" value=\"confirm\">确认</button> "
        "<button name=\"action\" value=\"cancel\">取消</button></p></form>");
  page += QStringLiteral("</body></html>");
  return page.toStdString();
}

}  // namespace

TTaxOfficeServer::TTaxOfficeServer(const QString& dataFolder)
    : FOffice(dataFolder), FServer(std::make_unique<httplib::Server>()) {
  FServer->set_payload_max_length(kMaxRequestBytes);
  FServer->set_read_timeout(30, 0);
  FServer->set_write_timeout(30, 0);
  const std::string channels = std::string(kNetPathPrefix) + "(" + kNetChannelFile + "|" + kNetChannelFile2 + "|" +
                               kNetChannelJson + ")";
  FServer->Post(channels, [this](const httplib::Request& http, httplib::Response& response) {
    TTaxRequest request;
    QString reason;
    const TTaxAnswer answer = ReadRequest(http, request, reason) ? FOffice.Handle(request)
                                                                 : TTaxAnswer{kTaxOfficeRefused, reason, {}, {}};
    response.set_content(AnswerBody(answer), "application/json");
  });
  const std::string qrPage = std::string(kQRCodePath) + "([0-9A-F]{1,64})";
  FServer->Get(qrPage, [this](const httplib::Request& http, httplib::Response& response) {
    const bool open = FOffice.OpenQRCode(Text(http.matches[1]));
    response.set_content(open ? QRCodePage({}, true) : QRCodePage(QStringLiteral("二维码已失效。"), false),
                         "text/html; charset=utf-8");
  });
  FServer->Post(qrPage, [this](const httplib::Request& http, httplib::Response& response) {
    const bool confirm = http.get_param_value("action") == "confirm";
    using TAnswer = TTaxOffice::TQRCodeAnswer;
    const TAnswer answer = FOffice.AnswerQRCode(Text(http.matches[1]), confirm, Text(http.get_param_value("account")),
                                                Text(http.get_param_value("password")));
    switch (answer) {
      case TAnswer::Confirmed:
        response.set_content(QRCodePage(QStringLiteral("已确认登录。"), false), "text/html; charset=utf-8");
        break;
      case TAnswer::Cancelled:
        response.set_content(QRCodePage(QStringLiteral("已取消登录。"), false), "text/html; charset=utf-8");
        break;
      case TAnswer::WrongAccount:
        response.status = 403;
        response.set_content(QRCodePage(QStringLiteral("登录账号或密码错误。"), true), "text/html; charset=utf-8");
        break;
      case TAnswer::Unusable:
        response.status = 410;
        response.set_content(QRCodePage(QStringLiteral("二维码已失效。"), false), "text/html; charset=utf-8");
        break;
    }
  });
}

TTaxOfficeServer::~TTaxOfficeServer() { Stop(); }

int TTaxOfficeServer::Start(int port) {
  if (FThread.joinable()) return FPort;
  const int bound = port == 0 ? FServer->bind_to_any_port("127.0.0.1") : (FServer->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) throw Exception(QStringLiteral("税务机关服务器无法在127.0.0.1:%1上监听。").arg(port));
  FPort = bound;
  FOffice.SetConfirmationAddress(QStringLiteral("http://127.0.0.1:%1%2").arg(bound).arg(QLatin1String(kQRCodePath)));
  FThread = std::thread([this] { FServer->listen_after_bind(); });
  while (!FServer->is_running() && FThread.joinable()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return FPort;
}

void TTaxOfficeServer::Stop() {
  if (!FThread.joinable()) return;
  FServer->stop();
  FThread.join();
}
