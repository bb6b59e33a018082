#pragma once

// The tax office on the network: an HTTP server on the loopback interface
// that speaks the request channel's protocol (Host/Services/NetProtocol.h)
// and hands every request to the tax office.

#include "TaxOffice.h"

#include <QString>

#include <chrono>
#include <memory>
#include <thread>

// What one connection may take of the server. A connection serves one
// request; it is cut when the request has not been read and answered whole
// by the deadline, however slowly it trickles in.
struct TTaxOfficeServerLimits {
  std::chrono::milliseconds requestDeadline{30000};
  int maxHeaders = 100;
  size_t maxHeadBytes = 64 * 1024;  // the request line and the headers
  size_t workers = 64;              // requests served at once
};

class TGuardedHttpServer;

class TTaxOfficeServer {
 public:
  explicit TTaxOfficeServer(const QString& dataFolder, const TTaxOfficeServerLimits& limits = {});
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
  std::unique_ptr<TGuardedHttpServer> FServer;
  std::thread FThread;
  int FPort = 0;
};
