#pragma once

// The tax office's server as the request channels reach it: the user's
// "[TaxOffice] Host", "Port" and "Timeout", else the installation's, else
// the loopback address, port 7301 and 60 seconds. The channels send only to
// an address of this machine.

#include "NetConfigIntf.h"

#include "Platform/InterfacedObject.h"

#include <QString>

struct TNetServer {
  QString Host;
  int Port = 0;
  int Timeout = 0;  // seconds
};

// What the channels use now, read for every request.
TNetServer ReadNetServer();
// Whether a host name or address is one of this machine's loopback ones.
bool IsLoopbackHost(const QString& host);
// The typed texts as a server; empty when they can be kept, else the reason.
QString CheckNetServer(const QString& host, const QString& port, const QString& timeout, TNetServer& server);
// Keeps the server in the user's configuration.
void WriteNetServer(const TNetServer& server);

// The settings the network-settings window edits.
class TNetServerSettings final : public TInterfaced<TInterfacedObject, INetServerSettings> {
 public:
  void Read(QString& host, int32_t& port, int32_t& timeout) override;
  bool Save(const QString& host, const QString& port, const QString& timeout, QString& refusal) override;
};
