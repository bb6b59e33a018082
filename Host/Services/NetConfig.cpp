/*
 * Reads, checks and saves the address, port and time-out of the tax office's server. Reading puts
 * defaults in place of missing or unusable numbers, whereas typed settings are refused with a text
 * for the user. Saving runs the check first and writes to the user's configuration only when no
 * refusal comes back.
 */
#include "NetConfig.h"

#include "HostConfig.h"
#include "NetProtocol.h"

#include "Platform/Conversions.h"

#include <arpa/inet.h>

namespace {

const QString kSection = QString::fromLatin1(kNetConfigSection);
constexpr int kMaxTimeoutSeconds = 3600;

}  // namespace

TNetServer ReadNetServer() {
  TNetServer server;
  server.Host = ReadConfigValue(kSection, QStringLiteral("Host"), QStringLiteral("127.0.0.1")).trimmed();
  int value = 0;
  server.Port =
      TryStrToInt(ReadConfigValue(kSection, QStringLiteral("Port"), QString()), value) ? value : kNetDefaultPort;
  // The default covers a missing or non-numeric text and also zero or less, so "0" gives 60
  // seconds.
  server.Timeout = TryStrToInt(ReadConfigValue(kSection, QStringLiteral("Timeout"), QString()), value) && value > 0
                       ? value
                       : kNetDefaultTimeoutSeconds;
  return server;
}

bool IsLoopbackHost(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QByteArray text = host.toLatin1();
  in_addr v4{};
  if (::inet_pton(AF_INET, text.constData(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return ::inet_pton(AF_INET6, text.constData(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// Fills server step by step, so after a refusal it may be half set; use it only when the returned
// text is empty.
QString CheckNetServer(const QString& host, const QString& port, const QString& timeout, TNetServer& server) {
  server.Host = host.trimmed();
  if (server.Host.isEmpty()) return QStringLiteral("请输入服务器地址。");
  if (!IsLoopbackHost(server.Host)) return QStringLiteral("服务器地址只能是本机地址（如127.0.0.1）。");
  if (!TryStrToInt(port.trimmed(), server.Port) || server.Port < 1 || server.Port > 65535)
    return QStringLiteral("端口只能是1到65535之间的整数。");
  if (!TryStrToInt(timeout.trimmed(), server.Timeout) || server.Timeout < 1 || server.Timeout > kMaxTimeoutSeconds)
    return QStringLiteral("超时时间只能是1到%1之间的秒数。").arg(kMaxTimeoutSeconds);
  return {};
}

void WriteNetServer(const TNetServer& server) {
  const QString file = UserConfigFile();
  WriteIniText(file, kSection, QStringLiteral("Host"), server.Host);
  WriteIniText(file, kSection, QStringLiteral("Port"), QString::number(server.Port));
  WriteIniText(file, kSection, QStringLiteral("Timeout"), QString::number(server.Timeout));
}

void TNetServerSettings::Read(QString& host, int32_t& port, int32_t& timeout) {
  const TNetServer server = ReadNetServer();
  host = server.Host;
  port = server.Port;
  timeout = server.Timeout;
}

bool TNetServerSettings::Save(const QString& host, const QString& port, const QString& timeout, QString& refusal) {
  TNetServer server;
  refusal = CheckNetServer(host, port, timeout, server);
  if (!refusal.isEmpty()) return false;
  WriteNetServer(server);
  return true;
}
