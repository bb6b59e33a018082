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
// online help, the portal's companies and users. Every operation of the
// platform is declared, in the platform's order; an operation named SlotNN
// after its place is not used by the system yet.
class IPlatformManager : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{644D3FE1-3F3E-47E4-A51C-8FC1179C5494}")
  virtual void Slot01Interface(IntfPtr<IInterface>& value) = 0;
  virtual void Slot02Notify() = 0;
  // The kind of the hosting platform ("M9", "TVR2", "13").
  virtual QString GetPlatformType() = 0;
  // The network addresses of the machine, one a line.
  virtual QString GetMACAddresses() = 0;
  // The two edition tests that choose the keys of the shared company file.
  virtual bool IsTVR() = 0;
  virtual bool IsTVR2() = 0;
  // The administrative region code of the installation ("310000").
  virtual QString GetCurrentXZQHDM() = 0;
  // The portal's current company: its id and its code.
  virtual QString GetCurrentCompanyID() = 0;
  virtual QString Slot09AgentCode() = 0;
  virtual QString GetCurrentCompanyCode() = 0;
  // Taken by the portal's pre-login as the company name.
  virtual QString GetStartParamText() = 0;
  // The platform's root folder, ending with "/".
  virtual QString GetPlatformPath() = 0;
  // The server of a module: address, action, port and time-out; outputs the
  // platform does not know are left as they are.
  virtual bool GetHttpServerInfo(QString& address, QString& action, int32_t& port, int32_t& timeOut,
                                 const QString& moduleId) = 0;
  virtual bool Slot14Interface(IntfPtr<IInterface>& value) = 0;
  virtual void Slot15Interface(const QString& argument, IntfPtr<IInterface>& value) = 0;
  virtual void Slot16Interface(IntfPtr<IInterface>& value) = 0;
  virtual int32_t Slot17TwoTexts(const QString& first, const QString& second) = 0;
  virtual int32_t Slot18NumberAndTwoTexts(int32_t number, const QString& first, const QString& second) = 0;
  virtual QString GetCurrentCryptType() = 0;
  // The whole start-parameter text, and one start parameter ("nsrsbh",
  // "ticket").
  virtual QString GetStartParams() = 0;
  virtual QString GetStartParam(const QString& key) = 0;
  // Tells the platform that rows of a table changed.
  virtual void NotifyTableChanged(const QString& tableName, const QString& djxh, const QString& keyValue,
                                  const QString& keyName, const QString& nsrsbh, const QString& kjywrId) = 0;
  // Whether the host offers the function or option of a code ("22"); callers
  // that test a function id ask the same.
  virtual bool CheckOption(const QString& code) = 0;
  // Whether the host offers a function of that id: the rule of CheckOption.
  bool TestFunctionId(const QString& id) { return CheckOption(id); }
  virtual QString GetAppTitle() = 0;
  // Folders, files and versions of the platform and of the client.
  virtual QString GetModulePath(const QString& moduleId) = 0;
  virtual QString GetSubAppPath() = 0;
  virtual QString GetProductCode() = 0;
  virtual QString GetSubAppVersion() = 0;
  virtual QString GetPlatformVersion() = 0;
  virtual QString GetSubAppDBFile() = 0;
  virtual QString GetSysConfigFile() = 0;
  virtual QString GetUserConfigFile() = 0;
  virtual void Slot33TextOut(const QString& argument, QString& value) = 0;
  // Hands the module code to an object that takes it.
  virtual void Slot34ModuleCode(IInterface* receiver) = 0;
  // Prints a report through the platform's report printing; on false the
  // message holds the reason.
  virtual bool PrintReport(const QString& templatePath, const QString& dataPath, const QString& printerPath,
                           bool firstFlag, bool secondFlag, intptr_t windowHandle, IInterface* dataSet,
                           IStringList* params, QString& message, IStringList* pictures) = 0;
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
  // The platform's encoding of a password; the same text gives the same result.
  virtual void EncodePassword(const QString& text, QString& encoded) = 0;
  // True when the portal keeps several companies.
  virtual bool IsMutilVersion() = 0;
  // True together with a failure text to show after a failed login.
  virtual bool NotifyLoginFailed(QString& text) = 0;
  // The portal's companies: switching, finding, listing, choosing, changing.
  virtual int32_t SwitchCompanyContext(const QString& companyCode) = 0;
  virtual void GetCompanyIDByCode(const QString& companyCode, QString& companyId) = 0;
  virtual bool GetCompanyList(IStringList* companies) = 0;
  virtual void SelectCompany(const QString& companyId, int32_t flag) = 0;
  virtual void GetSubAppList(IStringList* subApps) = 0;
  virtual bool ChangeCompanyCode(const QString& oldCode, const QString& newCode, QString& buffer) = 0;
  // The portal's tax-officer user (an empty id means none) and adding one.
  virtual int32_t GetBsyUser(QString& userId, QString& second, QString& third, QString& fourth, QString& options) = 0;
  virtual int32_t AddBsyUser(const QString& mobile, const QString& text, const QString& role, const QString& userName,
                             int32_t flag, const QString& value, QString& userId, QString& params) = 0;
  virtual int32_t AddCompany(int32_t flag, const QString& user, const QString& code, const QString& name,
                             const QString& codeTail, QString& result, QString& params) = 0;
  virtual int32_t DeleteCompany(const QString& companyId, int32_t flag, QString& text, const QString& user) = 0;
  virtual void SetCompanyRegion(const QString& text, const QString& code, const QString& codeTail, QString& params,
                                int32_t flag) = 0;
  virtual int32_t Slot55Number() = 0;
  virtual int32_t Slot56Number() = 0;
  virtual void Slot57TwoArguments(const QString& first, const QString& second) = 0;
  virtual void Slot58ThreeArguments(const QString& first, const QString& second, const QString& third) = 0;
  virtual int32_t Slot59Number() = 0;
  virtual int32_t Slot60Number() = 0;
  // Refreshes the company shown in the portal's frame.
  virtual void RefreshFrameCompanyInfo(int32_t flag, const QString& caption) = 0;
  // Runs a host menu function with a parameter text; on false the host
  // leaves its reason under "ExecuteMsg" in the parameter text.
  virtual bool RunFunction(int32_t argument, const QString& functionCode, QString& params) = 0;
  virtual bool Slot63Flag() = 0;
  virtual void Slot64Notify() = 0;
  virtual void Slot65FiveArguments(const QString& first, const QString& second, const QString& third,
                                   const QString& fourth, const QString& fifth) = 0;
  virtual void Slot66TextOut(const QString& argument, QString& value) = 0;
  virtual int32_t Slot67Number() = 0;
  virtual void Slot68Notify() = 0;
  // Told before a dialog of the client may appear.
  virtual void OnDialogShow() = 0;
  virtual void Slot70Notify() = 0;
  // The certificate type stored for a user key.
  virtual QString GetCryptType(const QString& userKey) = 0;
  virtual void SetCryptType(const QString& userKey, const QString& cryptType) = 0;
  // The edition type; 1 selects the national-tax variants.
  virtual int32_t GetInnerVerType() = 0;
  virtual bool Slot74Flag() = 0;
  // Writes a JSON message of the company (kind 1 basic, 2 tax information)
  // into the portal; on false the text holds the reason.
  virtual bool WriteCompanyInfo(const QString& companyId, int32_t kind, QString& json) = 0;
  // A field of the portal's current company ("QYDJXH"); on false the value
  // holds the reason.
  virtual bool GetCurrentVOParam(const QString& key, QString& value) = 0;
  // Tells the host which function was just opened; the host selects its entry.
  virtual bool Slot77Text(const QString& text) = 0;
  void SelectFunction(const QString& functionCode) { Slot77Text(functionCode); }
  virtual int32_t Slot78Number() = 0;
  virtual int32_t Slot79Number() = 0;
  virtual void Slot80Notify() = 0;
  virtual int32_t Slot81Number() = 0;
  virtual void Slot82Notify() = 0;
  // Enciphers a text with the platform's public key, as base64.
  virtual bool RSAStringEncrypt(const QString& text, QString& base64) = 0;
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
  virtual void Slot03Notify() = 0;
  // Records the version of a kind and product code in CSB, replacing the
  // row of that kind and code when there is one; false when the database
  // refused it.
  virtual bool SetVersion(const QString& kind, const QString& productCode, const QString& description,
                          const QString& version) = 0;
};
