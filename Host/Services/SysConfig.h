/*
 * Declares two stateless services over the configuration files: one gives read access to system
 * settings, the other reads and writes the user's own. The general readers of TSysConfig take a
 * section, key and default, and its named getters fix these for one setting each, so callers need
 * not repeat them.
 */
#pragma once

#include "Common/Framework/SysConfigIntf.h"
#include "Platform/InterfacedObject.h"

// The system settings, from the configuration files (HostConfig.h).
class TSysConfig final : public TInterfaced<TInterfacedObject, ISysConfig> {
 public:
  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) override;
  // Text that is not a whole 32-bit number gives defaultValue; the range is not checked.
  int32_t ReadInteger(const QString& section, const QString& key, int32_t defaultValue) override;
  // Knows 1/TRUE/YES and 0/FALSE/NO in either case; other text gives defaultValue.
  bool ReadBool(const QString& section, const QString& key, bool defaultValue) override;

  // The user's valid size first, then the installation's, then the built-in default.
  int32_t GetPageSize() override;
  int32_t GetDeleteSegmentSize() override;
  // True for a kind the configuration does not mention.
  bool IsIncomeKindEnabled(const QString& kindCode) override;
  QString GetDeclareChannelCode() override;
  QString GetDeclareTransCode() override;
  QString GetVoidChannelCode() override;
  QString GetVoidTransCode() override;
  int32_t GetDeclareOnlyMode() override;
  bool GetPortalMode() override;
  bool GetMultiCompanyLogin() override;
  bool GetCertCheckShowsProgress() override;
  bool GetCheckDeclarePassword() override;
  bool GetUpdateDJXH() override;
  QString GetMinIncomeMonth() override;
  bool GetHistoryMonthWarning() override;
  bool GetKeepMenu300_07_03() override;
  int32_t GetPayMenuMode() override;
  bool GetAskOnlineTaxAccount() override;
  bool GetCheckPasswordRule() override;
  QString GetWebSiteURL() override;
  bool GetShowHousingFundCap() override;
  int32_t GetRegisterModeScope() override;
  bool GetUseDeclarePassword() override;
  bool GetCompanyLimitOn() override;
  int32_t GetMaxCompanyCount() override;
  bool GetDBBackupStep() override;
  bool GetTaxDeferredPension() override;
  int32_t GetDynamicPasswordSeconds() override;
  bool GetNCXYSHalfTax() override;
  bool GetCheckLWBCYKJSE() override;
  bool GetCJLSGLCheck() override;
  Currency GetCJLSGLQuota() override;
  QString GetCJLSGLJMSX() override;
  QString GetCJLSGLJMXZ() override;
};

// The user's own settings: config/UserConfig.ini under the data root.
class TUserConfig final : public TInterfaced<TInterfacedObject, IUserConfig> {
 public:
  QString ReadValue(const QString& section, const QString& key, const QString& defaultValue) override;
  // Writes to the file ReadValue reads, so a value can be read back with the same section and key.
  void WriteValue(const QString& section, const QString& key, const QString& value) override;
  // ReadText and WriteText are ReadValue and WriteValue with a fixed section.
  QString ReadText(const QString& key) override;
  void WriteText(const QString& key, const QString& text) override;
  QString GetHiddenMenus() override;
};
