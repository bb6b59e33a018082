#pragma once

// The host's platform manager: the hosting platform as the system sees it.
// Its kind and region are settings ("[Platform] Type", default "M9";
// "[Platform] Region", empty when not set); its folder is the installation's.
// The menus are the host program's: it registers its menus (IHostMenus) with
// the factory; without them the platform has no menu codes and shows or
// hides nothing. The operations it does not build answer fixed defaults.

#include "Common/Framework/HostServiceIntfs.h"
#include "HostMenusIntf.h"
#include "HostSingleton.h"

#include "Platform/InterfacedObject.h"

class TPlatformManager final : public TInterfaced<TInterfacedObject, IPlatformManager> {
 public:
  ~TPlatformManager() override { THostSingleton<TPlatformManager>::Detach(this); }

  QString GetPlatformType() override;
  QString GetCurrentXZQHDM() override;
  QString GetPlatformPath() override;
  IntfPtr<IStringList> GetMenuCodes() override;
  void SetMenuVisible(const QString& commaCodes, int32_t flag) override;
  bool ShowOnlineHelps(const QString& address, int32_t kind) override;
  void CloseOnlineHelps() override {}
  void SetOnlineHelpParam(QString& params, const QString& key, const QString& value) override;
  bool IsMutilVersion() override { return true; }
  QString GetMACAddresses() override { return QString(); }
  // The portal's answers: the host is the client's own portal, with the
  // current agent as its company, and it takes every company message.
  QString GetCurrentCompanyID() override;
  bool WriteCompanyInfo(const QString& companyId, int32_t kind, QString& json) override;
  bool GetCurrentVOParam(const QString& key, QString& value) override;
  // The portal's tax-officer user, kept in the user configuration
  // ("[PortalUser]"): its id (empty when none), mobile, name and address
  // (PlatformManagerUsers.cpp).
  int32_t GetBsyUser(QString& userId, QString& mobile, QString& name, QString& address, QString& options) override;
  int32_t UpdateBsyUser(const QString& userId, const QString& mobile, int32_t flag, const QString& name,
                        const QString& roleUser, const QString& address, QString& options) override;
  // The client's own sub-application.
  QString GetCurrentSubApp() override;

  // Operations the host does not build: they answer the defaults of a
  // platform without a portal (PlatformManagerDefaults.cpp).
  void Slot01Interface(IntfPtr<IInterface>& value) override;
  void Slot02Notify() override;
  bool IsTVR() override;
  bool IsTVR2() override;
  QString Slot09AgentCode() override;
  QString GetCurrentCompanyCode() override;
  QString GetStartParamText() override;
  bool GetHttpServerInfo(QString& address, QString& action, int32_t& port, int32_t& timeOut,
                         const QString& moduleId) override;
  bool Slot14Interface(IntfPtr<IInterface>& value) override;
  void Slot15Interface(const QString& argument, IntfPtr<IInterface>& value) override;
  void Slot16Interface(IntfPtr<IInterface>& value) override;
  int32_t Slot17TwoTexts(const QString& first, const QString& second) override;
  int32_t Slot18NumberAndTwoTexts(int32_t number, const QString& first, const QString& second) override;
  QString GetCurrentCryptType() override;
  QString GetStartParams() override;
  QString GetStartParam(const QString& key) override;
  void NotifyTableChanged(const QString& tableName, const QString& djxh, const QString& keyValue,
                          const QString& keyName, const QString& nsrsbh, const QString& kjywrId) override;
  bool CheckOption(const QString& code) override;
  QString GetAppTitle() override;
  QString GetModulePath(const QString& moduleId) override;
  QString GetSubAppPath() override;
  QString GetProductCode() override;
  QString GetSubAppVersion() override;
  QString GetPlatformVersion() override;
  QString GetSubAppDBFile() override;
  QString GetSysConfigFile() override;
  QString GetUserConfigFile() override;
  void Slot33TextOut(const QString& argument, QString& value) override;
  void Slot34ModuleCode(IInterface* receiver) override;
  bool PrintReport(const QString& templatePath, const QString& dataPath, const QString& printerPath, bool firstFlag,
                   bool secondFlag, intptr_t windowHandle, IInterface* dataSet, IStringList* params, QString& message,
                   IStringList* pictures) override;
  void EncodePassword(const QString& text, QString& encoded) override;
  bool NotifyLoginFailed(QString& text) override;
  int32_t SwitchCompanyContext(const QString& companyCode) override;
  void GetCompanyIDByCode(const QString& companyCode, QString& companyId) override;
  bool GetCompanyList(IStringList* companies) override;
  void SelectCompany(const QString& companyId, int32_t flag) override;
  void GetSubAppList(IStringList* subApps) override;
  bool ChangeCompanyCode(const QString& oldCode, const QString& newCode, QString& buffer) override;
  int32_t AddBsyUser(const QString& mobile, const QString& text, const QString& role, const QString& userName,
                     int32_t flag, const QString& value, QString& userId, QString& params) override;
  int32_t AddCompany(int32_t flag, const QString& user, const QString& code, const QString& name,
                     const QString& codeTail, QString& result, QString& params) override;
  int32_t DeleteCompany(const QString& companyId, int32_t flag, QString& text, const QString& user) override;
  void SetCompanyRegion(const QString& text, const QString& code, const QString& codeTail, QString& params,
                        int32_t flag) override;
  int32_t Slot55Number() override;
  int32_t Slot56Number() override;
  void Slot57TwoArguments(const QString& first, const QString& second) override;
  void Slot58ThreeArguments(const QString& first, const QString& second, const QString& third) override;
  int32_t Slot59Number() override;
  int32_t Slot60Number() override;
  void RefreshFrameCompanyInfo(int32_t flag, const QString& caption) override;
  bool RunFunction(int32_t argument, const QString& functionCode, QString& params) override;
  bool Slot63Flag() override;
  void Slot64Notify() override;
  void Slot65FiveArguments(const QString& first, const QString& second, const QString& third, const QString& fourth,
                           const QString& fifth) override;
  void Slot66TextOut(const QString& argument, QString& value) override;
  int32_t Slot67Number() override;
  void Slot68Notify() override;
  void OnDialogShow() override;
  void Slot70Notify() override;
  QString GetCryptType(const QString& userKey) override;
  void SetCryptType(const QString& userKey, const QString& cryptType) override;
  void EncodeDeclarePassword(const QString& password, QString& encoded) override;
  int32_t GetInnerVerType() override;
  bool Slot74Flag() override;
  bool Slot77Text(const QString& text) override;
  int32_t Slot78Number() override;
  int32_t Slot79Number() override;
  void Slot80Notify() override;
  int32_t Slot81Number() override;
  void Slot82Notify() override;
  bool RSAStringEncrypt(const QString& text, QString& base64) override;
};

// The factory variable that holds the host program's start parameters, a
// parameter text of its "key=value" arguments.
inline constexpr char16_t kStartParamsVariable[] = u"StartParams";

// Enters the platform manager into the host class table.
void RegisterPlatformManagerClasses();
