#pragma once

// What the tests of the application managers share: the host started by its
// service library on a fresh data root, with the application tables brought
// up by the shipped upgrade file, and the tax office when a test needs it.

#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/IntfPtr.h"

#include <memory>
#include <ostream>

// Texts in failure messages.
inline std::ostream& operator<<(std::ostream& os, const QString& text) { return os << text.toStdString(); }

class IDBQuery;
class IKjywrInfo;
class TDKDJCompanyManager;
class TRecordingPlatformManager;
class TTaxOfficeServer;

class DunmereTest : public HostTest {
 protected:
  void SetUp() override;

  // Runs a script; fails the test with the database's message.
  void Exec(const QString& sql);
  // The open query of a select; fails the test when it cannot be opened.
  IntfPtr<IDBQuery> Select(const QString& sql);
  // The first column of the first row as text.
  QString Scalar(const QString& sql);
};

// The same, with the tax office on a free loopback port of its own.
class DunmereOfficeTest : public DunmereTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<TTaxOfficeServer> office;
};

// The tax office, and the recording portal in place of the host's platform
// manager.
class PortalTest : public DunmereOfficeTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  IntfPtr<TRecordingPlatformManager> portal;
};

// The company manager made by the test, before the portal.
class CompanyManagerTest : public PortalTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A company row of both tables, then the record of the manager's list.
  IntfPtr<IKjywrInfo> AddCompany(int32_t id, const QString& code, const QString& djxh, int sbms = 1);
  QString Errors();
  // What the user-interface service showed ("ShowInfo|caption|text").
  QStringList Shown();
  QStringList OperationLog();
  // Offers the identity manager to the factory, for the company checks of a
  // login or a registration.
  void OfferIdentityManager();

  IntfPtr<TDKDJCompanyManager> manager;
  IntfPtr<IInterface> identityManager;
};
