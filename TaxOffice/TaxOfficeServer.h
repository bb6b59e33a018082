#pragma once

// The tax office on the network: an HTTP server on the loopback interface
// that speaks the request channel's protocol (Host/Services/NetProtocol.h)
// and hands every request to the tax office.

#include "TaxOffice.h"

#include <QString>

#include <memory>
#include <thread>

namespace httplib {
class Server;
}

class TTaxOfficeServer {
 public:
  explicit TTaxOfficeServer(const QString& dataFolder);
  ~TTaxOfficeServer();
  TTaxOfficeServer(const TTaxOfficeServer&) = delete;
  TTaxOfficeServer& operator=(const TTaxOfficeServer&) = delete;

  // Listens on 127.0.0.1 at the port (any free port for 0) in a thread of its
  // own and gives the port; raises Exception when the port cannot be bound.
  int Start(int port);
  void Stop();
  int Port() const { return FPort; }
  TTaxOffice& Office() { return FOffice; }

 private:
  TTaxOffice FOffice;
  std::unique_ptr<httplib::Server> FServer;
  std::thread FThread;
  int FPort = 0;
};
