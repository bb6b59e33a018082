#pragma once

// The client-manager object that a payroll program takes through the
// gateway's window class: two operations, dispatched by "khdId" through the
// table of request kinds (KHDRequestKinds.h). The first database request
// starts the client (TOptionWithDataBase).

#include "KHDManagerIntf.h"
#include "OptionWithDataBase.h"

#include "Platform/InterfacedObject.h"
#include "Platform/Json.h"

#include <QString>

#include <memory>

class TKel_KHD_Manager final : public TInterfaced<TInterfacedObject, IKel_KHD_Manager> {
 public:
  TKel_KHD_Manager() = default;
  // Stops the service library through the database-request object.
  ~TKel_KHD_Manager() override;

  bool HttpEvent(BSTR request, BSTR* result) override;
  bool DKDJEvent(BSTR request, BSTR* result) override;

  // The same on texts: what the system strings carry.
  bool Http(const QString& request, QString& result);
  bool Database(const QString& request, QString& result);

  bool Started() const { return FStarted; }

 private:
  // Parses the request into the last-request field; false (with the
  // 10000001 answer) when it is no JSON object.
  bool Parse(const QString& request, QString& result);
  // The kind, company and result code of a request go to the operation log.
  void LogRequest(const QString& result) const;

  TJsonValue FLastRequest;
  std::unique_ptr<TOptionWithDataBase> FDatabase;
  bool FStarted = false;
};

// The module state of the library: the singleton and the two exports' flags.
namespace khd_module {
void GetInstance(IKel_KHD_Manager** manager);
void ReleaseInstance();
}  // namespace khd_module
