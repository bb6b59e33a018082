#pragma once

// The host's global-access service and the small services it hands out. The
// larger sub-services have headers of their own, included here so that a
// caller of the global-access service has them all.

#include "BaseFuncsIntf.h"
#include "DBMechanismIntf.h"
#include "ErrorInfo.h"
#include "HostServiceIntfs.h"
#include "NetManagerIntf.h"
#include "SubAppInfoIntf.h"
#include "SysConfigIntf.h"
#include "UIServiceIntf.h"

#include "Platform/IntfPtr.h"

#include <QString>

#include <cstdint>

class IKjywrInfo;
class IKjywrInfos;

// The period the user works in: the income month and the withholding month
// in which its tax is declared, both "yyyyMM".
class ICurrentPeriod : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{D1114AF1-A5F1-43B8-87B3-790763A9AA5F}")
  virtual QString GetIncomeMonth() = 0;
  virtual QString GetWithholdingMonth() = 0;
  // Makes a month "yyyyMM" current (its withholding month is the month after);
  // false for text that is no month, the period then stays as it was and the
  // reason is in the error list.
  virtual bool ChangeIncomeMonth(const QString& month, int32_t flags, IProgressView* progress) = 0;
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
};

// The login session.
class ISessionInfo : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{FEE2D9D4-7AF4-4E8F-9465-F396EF15331A}")
  // The encoded declaration password of the session; kept in memory only.
  virtual void SetDeclarePassword(const QString& encoded) = 0;
  virtual QString GetDeclarePassword() = 0;
};

// Values of the declaration envelopes that the host keeps between requests.
class IDeclareConfig : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{46C2E4C6-B390-4461-9920-ADC9CAADFC0D}")
  virtual QString GetSequenceValue() = 0;
  virtual void SetSequenceValue(const QString& value) = 0;
};

class IGlobalVars : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{5C139B2E-E55D-406F-918F-31B4A9740291}")
  // The reasons of the last failed operation.
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  // "0" for a normal start.
  virtual QString GetStartState() = 0;
  // The client database.
  virtual IntfPtr<IDBMechanism> GetDBMechanism() = 0;
  virtual IntfPtr<IUIService> GetUIService() = 0;
  virtual IntfPtr<IExcelService> GetExcelService() = 0;
  virtual IntfPtr<ITextService> GetTextService() = 0;
  virtual IntfPtr<IBaseFuncs> GetBaseFuncs() = 0;
  virtual IntfPtr<IVersionStore> GetVersionStore() = 0;
  virtual IntfPtr<IPlatformManager> GetPlatform() = 0;
  // The current withholding agent: one record owned by the host that stays
  // the same object; SetCurrentKjywr copies a company into it.
  virtual IntfPtr<IKjywrInfo> GetCurrentKjywr() = 0;
  virtual void SetCurrentKjywr(IKjywrInfo* company) = 0;
  virtual IntfPtr<ISubAppInfo> GetSubAppInfo() = 0;
  virtual IntfPtr<ISubAppInfo> GetMainAppInfo() = 0;
  virtual IntfPtr<ISysConfig> GetSysConfig() = 0;
  virtual IntfPtr<IUserConfig> GetUserConfig() = 0;
  // The request channel of the four-digit business codes (file traffic).
  virtual IntfPtr<INetManager> GetNetManager() = 0;
  // The second channel (password changes, "6029").
  virtual IntfPtr<INetManager> GetNetManager2() = 0;
  // The channel of the "J" business codes (JSON services).
  virtual IntfPtr<INetManager> GetJsonNetManager() = 0;
  virtual IntfPtr<ICAManager> GetCAManager() = 0;
  virtual IntfPtr<IDeclareConfig> GetDeclareConfig() = 0;
  virtual IntfPtr<ICurrentPeriod> GetCurrentPeriod() = 0;
  virtual IntfPtr<ISessionInfo> GetSessionInfo() = 0;
  // Takes the start parameters ("STARTTYPE=1;"); 0 on success, else the
  // reason is in the error list.
  virtual int32_t InitGlobalVars(const QString& params) = 0;
  // "1" for a start by the portal or by another program, else "0".
  virtual QString GetStartFlag() = 0;
  virtual bool IsPublicComputer() = 0;
  // Appends one entry to the operation log.
  virtual void WriteOperLog(const QString& text) = 0;
  // A new empty company record and a new empty company list.
  virtual IntfPtr<IKjywrInfo> NewKjywrInfo() = 0;
  virtual IntfPtr<IKjywrInfos> GetKjywrInfos() = 0;
  // The key with which the client enciphers its files; never logged or shown.
  virtual QString GetFileCryptKey() = 0;
  // The shared query object: every call gives the same one.
  virtual IntfPtr<IDBQuery> GetDBQuery() = 0;
};
