#pragma once

// The host's HTTP client (IHttpClient, the factory's instance "Default"):
// posts to the one server it is configured for, over TLS 1.2 or later with
// the server's chain and name checked against the system's trust store (plus
// the setting [HttpClient] CAFile), or over plain http to a loopback address
// only. The factory's variables DJXH, NSRSBH, VERSION, REQSOURCE and token
// travel as headers of those names. Each exchange is one line of
// http.log in the log folder (time, address, status, byte counts); while
// network files are kept, the bodies lie beside it, owner-only.

#include "Common/Framework/HostServiceIntfs.h"
#include "Platform/InterfacedObject.h"

#include <QList>
#include <QPair>

class THttpClient final : public TInterfaced<TInterfacedObject, IHttpClient> {
 public:
  QString GetBaseUrl() override;
  QString GetLogPath() override { return FLogPath; }
  void SetLogPath(const QString& folder) override { FLogPath = folder; }
  void SetSSLVersion(int32_t version) override { FSSLVersion = version; }
  void SetUseSSL(bool on) override { FUseSSL = on; }
  void SetCustomHeaders(const QString& lines) override;
  void SetDeleteNetFile(bool on) override { FDeleteNetFile = on; }
  void SetServer(int32_t kind, const QString& address, int32_t port, int32_t timeoutMs, int32_t reserved1,
                 int32_t reserved2) override;
  void SetProxy(const QString& address, int32_t port) override;
  bool Post(const QString& url, QIODevice* request, QIODevice* answer, int32_t flags) override;
  QString GetLastError() override { return FLastError; }

 private:
  QString Scheme() const;
  void Log(const QString& url, int status, qsizetype sent, qsizetype received, const QByteArray& body,
           const QByteArray& answer);

  QString FScheme;
  QString FHost;
  int32_t FPort = 0;
  int32_t FTimeoutMs = 30000;
  bool FUseSSL = false;
  int32_t FSSLVersion = 2;
  bool FDeleteNetFile = true;
  QString FLogPath;
  QList<QPair<QString, QString>> FHeaders;
  QString FProxyAddress;
  int32_t FProxyPort = 0;
  QString FLastError;
};

void RegisterHttpClientClasses();
