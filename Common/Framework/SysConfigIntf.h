#pragma once

// The host's configuration stores: the system settings of the installation
// and the user's own settings.

#include "Platform/Conversions.h"
#include "Platform/Currency.h"
#include "Platform/IntfPtr.h"

#include <QString>

#include <cstdint>
#include <optional>

// The rows of a list page that "SysConfig"/"PageSize" may hold; paging is
// never off.
inline constexpr int32_t kDefaultPageSize = 1000;
inline constexpr int32_t kMinPageSize = 1;
inline constexpr int32_t kMaxPageSize = 100000;

// The page size a text gives, for whoever writes the setting; none for text,
// 0, a negative number or one above kMaxPageSize.
inline std::optional<int32_t> ValidPageSize(const QString& text) {
  int32_t value = 0;
  if (!TryStrToInt(text.trimmed(), value) || value < kMinPageSize || value > kMaxPageSize) return std::nullopt;
  return value;
}

// System settings. Each named setting has a fixed section, key and default;
// a value the user's configuration sets wins over the installation's.
class ISysConfig : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{78F170DC-039B-4138-81F8-60DEF3FD51E0}")
  virtual QString ReadString(const QString& section, const QString& key, const QString& defaultValue) = 0;
  virtual int32_t ReadInteger(const QString& section, const QString& key, int32_t defaultValue) = 0;
  virtual bool ReadBool(const QString& section, const QString& key, bool defaultValue) = 0;

  // Rows of a list page ("SysConfig"/"PageSize", 1000): the user's value when
  // valid (ValidPageSize), else the installation's when valid, else 1000; an
  // ignored value is logged once.
  virtual int32_t GetPageSize() = 0;
  // Rows deleted by one statement of a whole-month deletion (10000; never below 1).
  virtual int32_t GetDeleteSegmentSize() = 0;
  // False when an income kind ("LGH", "CCZL", ...) is switched off ("IncomeKinds"/code, true).
  virtual bool IsIncomeKindEnabled(const QString& kindCode) = 0;
  // Routing of the declaration and void envelopes.
  virtual QString GetDeclareChannelCode() = 0;
  virtual QString GetDeclareTransCode() = 0;
  virtual QString GetVoidChannelCode() = 0;
  virtual QString GetVoidTransCode() = 0;
  // 1 when the client offers declaration submission only.
  virtual int32_t GetDeclareOnlyMode() = 0;
  virtual bool GetPortalMode() = 0;
  virtual bool GetMultiCompanyLogin() = 0;
  virtual bool GetCertCheckShowsProgress() = 0;
  virtual bool GetCheckDeclarePassword() = 0;
  virtual bool GetUpdateDJXH() = 0;
  // The smallest income month the user may pick, "yyyyMM" or empty.
  virtual QString GetMinIncomeMonth() = 0;
  virtual bool GetHistoryMonthWarning() = 0;
  virtual bool GetKeepMenu300_07_03() = 0;
  virtual int32_t GetPayMenuMode() = 0;
  virtual bool GetAskOnlineTaxAccount() = 0;
  virtual bool GetCheckPasswordRule() = 0;
  virtual QString GetWebSiteURL() = 0;
  virtual bool GetShowHousingFundCap() = 0;
  // 0 network and media, 1 network only, 2 media only.
  virtual int32_t GetRegisterModeScope() = 0;
  virtual bool GetUseDeclarePassword() = 0;
  virtual bool GetCompanyLimitOn() = 0;
  virtual int32_t GetMaxCompanyCount() = 0;
  virtual bool GetDBBackupStep() = 0;
  virtual bool GetTaxDeferredPension() = 0;
  // Seconds before another dynamic password may be requested.
  virtual int32_t GetDynamicPasswordSeconds() = 0;
  // The interest of the special interest payee is taxed on half of it ("NonResident"/"NCXYSHalfTax", false).
  virtual bool GetNCXYSHalfTax() = 0;
  // Labour remuneration may not have more tax withheld than is due ("NonResident"/"CheckLWBCYKJSE", false).
  virtual bool GetCheckLWBCYKJSE() = 0;
  // The monthly quota of the reduction for the disabled, the lonely elderly
  // and martyrs' families: whether it is checked ("NonResident"/"CJLSGLCheck",
  // false), the quota ("CJLSGLQuota", 0.00; text that is no amount reads as
  // 0.00), and the reduction-matter and reduction-nature codes of that
  // reduction ("CJLSGLJMSX", "CJLSGLJMXZ", empty).
  virtual bool GetCJLSGLCheck() = 0;
  virtual Currency GetCJLSGLQuota() = 0;
  virtual QString GetCJLSGLJMSX() = 0;
  virtual QString GetCJLSGLJMXZ() = 0;
};

// The user's own settings, an ini-style store; per-company settings use the
// company's taxpayer number as the section.
class IUserConfig : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{1DA1B9D2-0673-492A-BE7F-9A440BB2F0B0}")
  // The default when the key is absent.
  virtual QString ReadValue(const QString& section, const QString& key, const QString& defaultValue) = 0;
  virtual void WriteValue(const QString& section, const QString& key, const QString& value) = 0;
  // A keyed text store beside the sections; empty when the key has no text.
  virtual QString ReadText(const QString& key) = 0;
  virtual void WriteText(const QString& key, const QString& text) = 0;
  // A comma text of menu codes to hide.
  virtual QString GetHiddenMenus() = 0;
};
