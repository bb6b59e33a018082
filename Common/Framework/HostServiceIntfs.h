#pragma once

// Further services of the host, declared with their identities so that the
// accessors and the global-access service can hand them out. Their
// operations are declared with the parts of the system that use them.

#include "CodeDictIntf.h"
#include "ExcelServiceIntf.h"

#include "Platform/IntfPtr.h"

#include <QString>

#include <cstdint>

class IStringList;

// The hosting platform: its kind, region and folders, the host's menus and
// online help, the portal's companies. Operations are declared in the
// platform's order; the host answers those the system calls.
class IPlatformManager : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{644D3FE1-3F3E-47E4-A51C-8FC1179C5494}")
  // The kind of the hosting platform ("M9", "TVR2", "13").
  virtual QString GetPlatformType() = 0;
  // The administrative region code of the installation ("310000").
  virtual QString GetCurrentXZQHDM() = 0;
  // The platform's root folder, ending with "/".
  virtual QString GetPlatformPath() = 0;
  // A new list of every menu function code of the host, owned by the caller;
  // none when the platform has no menus.
  virtual IntfPtr<IStringList> GetMenuCodes() = 0;
  // Shows (flag 1) or hides (flag 0) the menu entries of a comma text of codes.
  virtual void SetMenuVisible(const QString& commaCodes, int32_t flag) = 0;
  // Opens the portal's online help for an address; false when it failed.
  virtual bool ShowOnlineHelps(const QString& address, int32_t kind) = 0;
  virtual void CloseOnlineHelps() = 0;
  // Adds a value under a key to a parameter text for the learning centre.
  virtual void SetOnlineHelpParam(QString& params, const QString& key, const QString& value) = 0;
  // True when the portal keeps several companies.
  virtual bool IsMutilVersion() = 0;
  // The network addresses of the machine, one a line.
  virtual QString GetMACAddresses() = 0;
};

// The basic HTTP client of the gateway.
class IHttpClient : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{B090CDDC-4970-4487-9A80-11BCEC534A97}")
};

class IDBMechanism;

// Upgrades the client database from a deciphered upgrade file (the factory's
// instance "Default").
class IDBUpgradeService : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{DCF6BA48-7A22-409A-9E72-954E7B1BC88D}")
  // Runs, in order, every step of the file that the database has not run
  // yet, each with its record in one transaction. 0 on success; -1 when the
  // file is unreadable or its signature does not hold (then nothing runs) or
  // a step fails (that step is rolled back, those before it stay), with the
  // reason in GetLastError. The last argument is not used.
  virtual int32_t Upgrade(const QString& fileName, IDBMechanism* database, IInterface* reserved) = 0;
  virtual QString GetLastError() = 0;
};

// Certificates of the current login.
class ICAManager : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{0996DAD6-FDDE-42CF-9050-CBCB42F31148}")
};

// The regional certificate manager.
class ISHCAManager : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{8D2B8DD8-3DC9-4414-B137-7CB7C4674727}")
};

// Texts of the host.
class ITextService : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{0D908B38-952F-456E-82D0-C3B47F0F5CFC}")
};

// Versions recorded in the parameter table.
class IVersionStore : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{7BB9F124-488E-45B3-8CC8-C284471F6EF0}")
};
