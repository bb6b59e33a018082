/*
 * Sends a request body to one configured server and hands back the answer, refusing URLs that
 * point elsewhere. SetServer splits the configured address into scheme, host and port, and Post
 * compares each URL with these before it builds headers or opens a connection, so SetServer has to
 * run first. Log then writes down both failed and answered exchanges. A failed Post returns false
 * and leaves its reason in FLastError, which the next Post clears.
 */
#include "HttpClient.h"

#include "HostClasses.h"
#include "HostConfig.h"

#include "Common/Framework/f_ServiceIntf.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QUrl>

#include <httplib.h>
#include <openssl/ssl.h>

#include <memory>

namespace {

// The factory's variables that name who asks, sent as headers of their names.
const char* const kIdentityVariables[] = {"DJXH", "NSRSBH", "VERSION", "REQSOURCE", "token"};

// The loopback names and addresses: "localhost", 127.0.0.0/8 and ::1.
bool IsLoopback(const QString& host) {
  static const QRegularExpression kLoopbackV4(
      QStringLiteral("^127\\.(25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])(\\.(25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])){2}$"));
  return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == u"::1" || host == u"[::1]" ||
         kLoopbackV4.match(host).hasMatch();
}

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

// A scheme written in the server address wins over SetUseSSL; the flag decides only when SetServer
// found no scheme.
QString THttpClient::Scheme() const {
  if (!FScheme.isEmpty()) return FScheme;
  return FUseSSL ? QStringLiteral("https") : QStringLiteral("http");
}

QString THttpClient::GetBaseUrl() {
  if (FHost.isEmpty()) return {};
  return QStringLiteral("%1://%2:%3").arg(Scheme(), FHost).arg(FPort);
}

// Replaces the earlier list. Each line is split at its first equals sign, so "A=x=y" gives the
// header A with the value "x=y"; a line without a name before the sign is dropped.
void THttpClient::SetCustomHeaders(const QString& lines) {
  FHeaders.clear();
  for (const QString& line : lines.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0) continue;
    FHeaders.append({line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
  }
}

void THttpClient::SetServer(int32_t, const QString& address, int32_t port, int32_t timeoutMs, int32_t, int32_t) {
  QString rest = address.trimmed();
  // Cleared first, so that an address without a scheme does not inherit the one of the previous
  // server.
  FScheme.clear();
  const qsizetype schemeEnd = rest.indexOf(QLatin1String("://"));
  if (schemeEnd > 0) {
    FScheme = rest.left(schemeEnd).toLower();
    rest = rest.mid(schemeEnd + 3);
  }
  // The port travels on its own; a path after the host is not part of the server.
  rest = rest.section(QLatin1Char('/'), 0, 0);
  const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
  if (colon > 0 && !rest.contains(QLatin1Char(']'))) rest = rest.left(colon);
  FHost = rest;
  FPort = port;
  // Zero or a negative timeout keeps the one already set, at first 30000 ms.
  if (timeoutMs > 0) FTimeoutMs = timeoutMs;
}

void THttpClient::SetProxy(const QString& address, int32_t port) {
  FProxyAddress = address;
  FProxyPort = port;
}

bool THttpClient::Post(const QString& url, QIODevice* request, QIODevice* answer, int32_t) {
  FLastError.clear();
  const QUrl target(url, QUrl::StrictMode);
  const QString scheme = target.scheme().toLower();
  // Only the configured server is asked: a request elsewhere would carry the
  // agent's headers and token to it.
  if (!target.isValid() || FHost.isEmpty() || scheme != Scheme() ||
      target.host().compare(FHost, Qt::CaseInsensitive) != 0 || target.port(scheme == u"https" ? 443 : 80) != FPort ||
      !target.userInfo().isEmpty()) {
    FLastError = QStringLiteral("请求地址%1不是所配置的服务器。").arg(target.toDisplayString(QUrl::RemoveUserInfo));
    return false;
  }
  // Plain http would send the identity headers and the body readable over the network, so it may
  // only reach this machine.
  if (scheme != u"https" && (scheme != u"http" || !IsLoopback(FHost))) {
    FLastError = QStringLiteral("只允许以https访问服务器%1。").arg(FHost);
    return false;
  }
  // Rewinding sends the whole stream wherever the caller left its position; a null request posts
  // an empty body.
  const QByteArray body = request ? (request->seek(0), request->readAll()) : QByteArray();

  httplib::Headers headers;
  // Headers is a multimap: a custom header and a variable of the same name are both sent, neither
  // replaces the other.
  for (const auto& [name, value] : FHeaders) headers.emplace(Utf8(name), Utf8(value));
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  IntfPtr<IVariables> variables;
  if (factory) factory->GetVariables(variables);
  if (variables)
    for (const char* name : kIdentityVariables) {
      const QString value = variables->GetValue(QLatin1String(name));
      if (!value.isEmpty()) headers.emplace(name, Utf8(value));
    }

  std::unique_ptr<httplib::ClientImpl> client;
  if (scheme == u"https") {
    // The certificate and version settings need the SSLClient type, so they are made before the
    // pointer moves into the base class one.
    auto tls = std::make_unique<httplib::SSLClient>(Utf8(FHost), FPort);
    tls->enable_server_certificate_verification(true);
    const QString caFile = ReadConfigValue(QStringLiteral("HttpClient"), QStringLiteral("CAFile"), QString()).trimmed();
    if (!caFile.isEmpty()) tls->set_ca_cert_path(QFile::encodeName(caFile).constData());
    // Whatever version the configuration names, nothing below TLS 1.2.
    SSL_CTX_set_min_proto_version(tls->ssl_context(), TLS1_2_VERSION);
    client = std::move(tls);
  } else {
    client = std::make_unique<httplib::ClientImpl>(Utf8(FHost), FPort);
  }
  // The library takes seconds and microseconds apart: 30500 ms becomes 30 and 500000. The limit
  // holds for connecting, reading and writing separately, not for the exchange as a whole.
  const auto seconds = FTimeoutMs / 1000;
  const auto micros = (FTimeoutMs % 1000) * 1000;
  client->set_connection_timeout(seconds, micros);
  client->set_read_timeout(seconds, micros);
  client->set_write_timeout(seconds, micros);
  const QByteArray path = target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
  const httplib::Result result = client->Post(path.isEmpty() ? "/" : path.constData(), headers, body.constData(),
                                              static_cast<size_t>(body.size()), "application/json; charset=utf-8");
  // The query is left out of the log line and the error texts, as it may carry private values.
  const QString where = target.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
  if (!result) {
    FLastError =
        QStringLiteral("发送请求到%1失败：%2").arg(where, QString::fromStdString(httplib::to_string(result.error())));
    // Status 0 in the log marks an exchange that got no answer.
    Log(where, 0, body.size(), 0, body, {});
    return false;
  }
  const QByteArray received = QByteArray::fromStdString(result->body);
  // Logged before the status is judged, so that refused requests leave a trace too.
  Log(where, result->status, body.size(), received.size(), body, received);
  if (result->status < 200 || result->status >= 300) {
    FLastError = QStringLiteral("服务器%1答复状态%2。").arg(where).arg(result->status);
    return false;
  }
  // Only a 2xx body reaches the caller's stream, and a short write counts as failure. With a null
  // answer the body is dropped and the call still succeeds.
  if (answer && answer->write(received) != received.size()) {
    FLastError = QStringLiteral("无法写入答复。");
    return false;
  }
  return true;
}

void THttpClient::Log(const QString& url, int status, qsizetype sent, qsizetype received, const QByteArray& body,
                      const QByteArray& answer) {
  // An empty log folder turns logging off; a folder that cannot be made skips it without failing
  // the post.
  if (FLogPath.isEmpty() || !QDir().mkpath(FLogPath)) return;
  const QString folder = QDir(FLogPath).absolutePath() + QLatin1Char('/');
  // The same stamp, to the millisecond, stands in the log line and the body file names and ties
  // them together.
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
  QFile log(folder + QStringLiteral("http.log"));
  if (log.open(QIODevice::Append)) {
    log.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    log.write(QStringLiteral("%1 %2 %3 %4 %5\n").arg(stamp, url).arg(status).arg(sent).arg(received).toUtf8());
  }
  if (FDeleteNetFile) return;
  for (const auto& [suffix, bytes] : {std::pair{"_request.txt", body}, std::pair{"_answer.txt", answer}}) {
    QFile file(folder + stamp + QLatin1String(suffix));
    // NewOnly fails on an existing name, so a second exchange in the same millisecond does not
    // overwrite the first one's body.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) continue;
    // Access is narrowed before the body is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
  }
}

void RegisterHttpClientClasses() { RegisterHostClass(IHttpClient::IID, BREVIK_CLASS_REF(THttpClient)); }
