#pragma once

// The platform service of a client driven by a payroll program, without the
// host: it answers from the client's own files under its root folder and
// otherwise with fixed values; it has no portal, no windows and no companies
// of its own. Shipped files are read under the root; the user's files (the
// database, the system and user configuration) are the data root's.

#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Platform/InterfacedObject.h"

#include <QString>

class TPlatformProxyManager final : public TInterfaced<TInterfacedObject, IPlatformManager> {
 public:
  // The client root; a trailing "/" is added when missing.
  explicit TPlatformProxyManager(const QString& rootPath);

  const QString& RootPath() const { return FRootPath; }
  // The folder of the sub-application: the root in an installation of one folder.
  QString ModuleFolder() const;

  void Slot01Interface(IntfPtr<IInterface>&) override {}
  void Slot02Notify() override {}
  QString GetPlatformType() override { return QStringLiteral("TVR2"); }
  QString GetMACAddresses() override { return {}; }
  bool IsTVR() override { return false; }
  bool IsTVR2() override { return true; }
  QString GetCurrentXZQHDM() override;
  QString GetCurrentCompanyID() override;
  // The current agent's code.
  QString Slot09AgentCode() override;
  QString GetCurrentCompanyCode() override { return {}; }
  QString GetStartParamText() override { return {}; }
  QString GetPlatformPath() override { return FRootPath; }
  bool GetHttpServerInfo(QString& address, QString& action, int32_t& port, int32_t& timeOut,
                         const QString& moduleId) override;
  bool Slot14Interface(IntfPtr<IInterface>&) override { return false; }
  void Slot15Interface(const QString&, IntfPtr<IInterface>&) override {}
  void Slot16Interface(IntfPtr<IInterface>&) override {}
  int32_t Slot17TwoTexts(const QString&, const QString&) override { return 0; }
  int32_t Slot18NumberAndTwoTexts(int32_t, const QString&, const QString&) override { return 0; }
  QString GetCurrentCryptType() override;
  QString GetStartParams() override { return {}; }
  QString GetStartParam(const QString&) override { return {}; }
  void NotifyTableChanged(const QString&, const QString&, const QString&, const QString&, const QString&,
                          const QString&) override {}
  bool CheckOption(const QString&) override { return true; }
  QString GetAppTitle() override { return QStringLiteral("Yarrowin"); }
  QString GetModulePath(const QString& moduleId) override;
  QString GetSubAppPath() override { return ModuleFolder(); }
  QString GetProductCode() override { return QStringLiteral("03210100020000"); }
  // Read once from the enciphered version file; raises when the file is
  // missing or unreadable, empty when it does not decipher.
  QString GetSubAppVersion() override;
  QString GetPlatformVersion() override { return QStringLiteral("V3.0.000"); }
  QString GetSubAppDBFile() override;
  QString GetSysConfigFile() override;
  QString GetUserConfigFile() override;
  void Slot33TextOut(const QString&, QString&) override {}
  void Slot34ModuleCode(IInterface*) override {}
  bool PrintReport(const QString& templatePath, const QString& dataPath, const QString& printerPath, bool firstFlag,
                   bool secondFlag, intptr_t windowHandle, IInterface* dataSet, IStringList* params, QString& message,
                   IStringList* pictures) override;
  IntfPtr<IStringList> GetMenuCodes() override { return nullptr; }
  void SetMenuVisible(const QString&, int32_t) override {}
  bool ShowOnlineHelps(const QString&, int32_t) override { return true; }
  void CloseOnlineHelps() override {}
  void SetOnlineHelpParam(QString&, const QString&, const QString&) override {}
  void EncodePassword(const QString&, QString&) override {}
  bool IsMutilVersion() override { return true; }
  bool NotifyLoginFailed(QString&) override { return false; }
  int32_t SwitchCompanyContext(const QString&) override { return 0; }
  void GetCompanyIDByCode(const QString&, QString&) override {}
  bool GetCompanyList(IStringList*) override { return true; }
  void SelectCompany(const QString&, int32_t) override {}
  void GetSubAppList(IStringList*) override {}
  bool ChangeCompanyCode(const QString&, const QString&, QString&) override { return false; }
  int32_t GetBsyUser(QString&, QString&, QString&, QString&, QString&) override { return 0; }
  int32_t AddBsyUser(const QString&, const QString&, const QString&, const QString&, int32_t, const QString&,
                     QString& userId, QString&) override {
    userId = QStringLiteral("0");
    return 0;
  }
  int32_t AddCompany(int32_t, const QString&, const QString&, const QString&, const QString&, QString& result,
                     QString&) override {
    result = QStringLiteral("0");
    return 0;
  }
  int32_t DeleteCompany(const QString&, int32_t, QString&, const QString&) override { return 0; }
  void SetCompanyRegion(const QString&, const QString&, const QString&, QString&, int32_t) override {}
  int32_t Slot55Number() override { return 0; }
  int32_t Slot56Number() override { return 0; }
  void Slot57TwoArguments(const QString&, const QString&) override {}
  void Slot58ThreeArguments(const QString&, const QString&, const QString&) override {}
  int32_t Slot59Number() override { return -1; }
  int32_t Slot60Number() override { return 0; }
  void RefreshFrameCompanyInfo(int32_t, const QString&) override {}
  bool RunFunction(int32_t, const QString&, QString&) override { return false; }
  bool Slot63Flag() override { return true; }
  void Slot64Notify() override {}
  void Slot65FiveArguments(const QString&, const QString&, const QString&, const QString&, const QString&) override {}
  void Slot66TextOut(const QString&, QString&) override {}
  int32_t Slot67Number() override { return 0; }
  void Slot68Notify() override {}
  void OnDialogShow() override {}
  void Slot70Notify() override {}
  QString GetCryptType(const QString& userKey) override;
  void SetCryptType(const QString& userKey, const QString& cryptType) override;
  int32_t GetInnerVerType() override;
  bool Slot74Flag() override { return true; }
  bool WriteCompanyInfo(const QString&, int32_t, QString&) override { return false; }
  bool GetCurrentVOParam(const QString&, QString&) override { return false; }
  bool Slot77Text(const QString&) override { return true; }
  int32_t Slot78Number() override { return 0; }
  int32_t Slot79Number() override { return 0; }
  void Slot80Notify() override {}
  int32_t Slot81Number() override { return 0; }
  void Slot82Notify() override {}
  // The tax authority's RSA encryption (RSAOpenSSL.cpp).
  bool RSAStringEncrypt(const QString& text, QString& output) override;

 private:
  QString FRootPath;
  QString FSubAppVersion;
};

// The report library's export "PrintReport": Common/Framework/ReportPrintCall.h.
