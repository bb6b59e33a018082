#pragma once

// Further services of the host, declared with their identities so that the
// accessors and the global-access service can hand them out. Their
// operations are declared with the parts of the system that use them.

#include "CodeDictIntf.h"
#include "ExcelServiceIntf.h"

#include "Platform/IntfPtr.h"

#include <QString>

#include <cstdint>
#include <functional>

class IStringList;
class QIODevice;

// The hosting platform: its kind, region and folders, the host's menus and
// online help, the portal's companies and users. Every operation of the
// platform is declared, in the platform's order; an operation named SlotNN
// after its place is not used by the system yet.
class IPlatformManager : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{644D3FE1-3F3E-47E4-A51C-8FC1179C5494}")
  virtual void Slot01Interface(IntfPtr<IInterface>& value) = 0;
  virtual void Slot02Notify() = 0;
  // Shows the host's network settings.
  void ShowNetConfig() { Slot02Notify(); }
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

  // Operations the system calls beyond the slots above; a platform that
  // does not offer one answers these defaults.
  // Switches the host to another edition of the client ("93": the previous generation).
  virtual void SwitchVersion(const QString& /*editionCode*/, const QString& /*nsrsbh*/) {}
  // The platform's current sub-application.
  virtual QString GetCurrentSubApp() { return {}; }
  // Updates the portal's tax-officer user (id, mobile, 0, name, role user,
  // address, option text); the result is not examined.
  virtual int32_t UpdateBsyUser(const QString& /*userId*/, const QString& /*mobile*/, int32_t /*flag*/,
                                const QString& /*name*/, const QString& /*roleUser*/, const QString& /*address*/,
                                QString& /*options*/) {
    return 0;
  }
  // The declaration password in the form the login session keeps it; a
  // platform that does not offer it leaves the output as it is.
  virtual void EncodeDeclarePassword(const QString& /*password*/, QString& /*encoded*/) {}
};

// The basic HTTP client of the gateway (Host/Services/HttpClient.h): posts
// to the one configured server over verified TLS (plain http only to a
// loopback address), with the factory's identity variables as headers.
class IHttpClient : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{B090CDDC-4970-4487-9A80-11BCEC534A97}")
  // The server's scheme, host and port ("https://host:443").
  virtual QString GetBaseUrl() = 0;
  virtual QString GetLogPath() = 0;
  virtual void SetLogPath(const QString& folder) = 0;
  // 0 to 3; the transport never goes below TLS 1.2 whatever the number.
  virtual void SetSSLVersion(int32_t version) = 0;
  virtual void SetUseSSL(bool on) = 0;
  // Header lines "Name=Value" separated by CR LF.
  virtual void SetCustomHeaders(const QString& lines) = 0;
  // While false, the log also keeps the bodies of each exchange (owner-only).
  virtual void SetDeleteNetFile(bool on) = 0;
  // (0, address ":" port, port, time-out in milliseconds, 0, 0); the address
  // may begin with its scheme ("https://host").
  virtual void SetServer(int32_t kind, const QString& address, int32_t port, int32_t timeoutMs, int32_t reserved1,
                         int32_t reserved2) = 0;
  // Kept; no request goes through a proxy.
  virtual void SetProxy(const QString& address, int32_t port) = 0;
  // Posts the request's bytes to the address, which must lie on the
  // configured server, and writes the answer's bytes; false with the reason
  // in GetLastError.
  virtual bool Post(const QString& url, QIODevice* request, QIODevice* answer, int32_t flags) = 0;
  virtual QString GetLastError() = 0;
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

class IErrorInfo;
class IKjywrInfo;
class IProgressView;

// A handler the certificate manager hands out around a file encryption; the
// caller invokes it with 0 when it is assigned.
using TCANotice = std::function<void(int32_t)>;

// Certificates of the current login: the certificate type in force, the
// declaration password, the session and access tokens and the encryption of
// declaration files.
class ICAManager : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{0996DAD6-FDDE-42CF-9050-CBCB42F31148}")
  // The certificate type code in force ("0013" is the regional hardware
  // certificate, "0006" the declaration password); empty when none is set.
  virtual QString GetCAType() = 0;
  // Told with true after the declaration password passed its check.
  virtual void SetDeclarePasswordPassed(bool passed) = 0;
  // Checks a declaration password: 0 when it passed, else the reason in the
  // message.
  virtual int32_t CheckDeclarePassword(const QString& password, QString& message) = 0;
  // Told after the taxpayer store was loaded at login.
  virtual void TaxNsrLoaded() = 0;
  // Told with 0 at login unless a ticket session is kept.
  virtual void SetSessionState(int32_t state) = 0;
  // Takes the session token kept from the last company download (may be empty).
  virtual void SetSessionToken(const QString& token) = 0;
  // The session token of the last verification.
  virtual QString GetSessionToken() = 0;
  // Checks the login state or the certificate before a declaration action;
  // false with the message to show. The argument is the owner or a progress
  // view, and may be none.
  virtual bool Verify(IInterface* ownerOrProgress, QString& message) = 0;
  // -1 when the password breaks the password rule, with the reason.
  virtual int32_t CheckPasswordRule(const QString& password, QString& message) = 0;
  // Lets the user pick a media (import) file; false with the reason, or
  // false and no message when the user cancelled.
  virtual bool PickMediaFile(QString& path, QString& displayName, QString& message) = 0;
  // Encrypts a declaration file; false with the reason.
  virtual bool EncryptFile(const QString& source, const QString& target, QString& message) = 0;
  // Non-zero when the certificate session is ready and no dialog is needed.
  virtual int32_t IsReady() = 0;
  virtual void SetWorkFlag(int32_t flag) = 0;
  // 1 when declaration files are encrypted directly with the login's file key.
  virtual int32_t GetEncryptMode() = 0;
  virtual void SetWorkMode(int32_t mode) = 0;
  // The handlers to call after a successful encryption and just before one;
  // empty when none is assigned.
  virtual TCANotice GetAfterEncryptNotice() = 0;
  virtual TCANotice GetBeforeEncryptNotice() = 0;
  virtual QString GetAccessToken() = 0;
  virtual bool UsesAccessToken() = 0;
  virtual void SetAccessToken(const QString& token) = 0;
  // Takes the verified dynamic password.
  virtual void SetDynamicPassword(const QString& password) = 0;
};

// What the regional certificate manager calls when it needs the password of
// a certificate: 0 with the password, -1 when the user cancelled or there is
// no agent.
class ISHCAKeyInputView : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{E4B8B859-F77E-494E-966B-7CA584D949C3}")
  virtual int32_t ShowViewer(IKjywrInfo* agent, QString& password) = 0;
};

// The regional certificate manager: opens the inserted certificate with its
// password and tells whether it belongs to the current company.
class ISHCAManager : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{8D2B8DD8-3DC9-4414-B137-7CB7C4674727}")
  // Opens the inserted certificate: 0 on success, else the reason in
  // GetLastErrorCode and GetLastError.
  virtual int32_t CheckPassword(const QString& password) = 0;
  // Called once right after a successful password check.
  virtual void AfterPasswordCheck() = 0;
  // The code of the inserted certificate (after a successful check).
  virtual void GetCertCode(QString& code) = 0;
  // The remembered password of the current company; empty when none.
  virtual void GetStoredPassword(QString& password) = 0;
  virtual int32_t GetLastErrorCode() = 0;
  virtual IntfPtr<IErrorInfo> GetLastError() = 0;
  // True when a certificate code is known for the current company.
  virtual bool HasCompanyCertCode() = 0;
  // The remember-password flag of the current company.
  virtual bool GetRemember() = 0;
  // The certificate code expected for the current company.
  virtual void GetCompanyCertCode(QString& code) = 0;
  // Checks and registers a company's certificate: 0 when it passed, -1 on
  // failure.
  virtual int32_t RegisterCompany(IKjywrInfo* company, IProgressView* progress) = 0;
  // The view that asks for the password when the manager needs it.
  virtual void SetKeyInputView(ISHCAKeyInputView* view) = 0;
  // Verifies that the inserted certificate is the company's, and then
  // records it as the company's certificate; true on success.
  virtual bool VerifyIdentity(IKjywrInfo* company, int32_t flag) = 0;
  // 0 when the certificate opened with the password matches the company.
  virtual int32_t VerifyCompanyCA(IKjywrInfo* company, const QString& password, IProgressView* progress) = 0;
  // Forgets the opened certificate after a certificate registration.
  virtual void ResetCA() = 0;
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
