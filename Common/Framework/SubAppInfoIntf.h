#pragma once

// The host's description of this sub-application: its codes, version, folders
// and configuration values. Every folder ends with "/".

#include "Platform/IntfPtr.h"
#include "Platform/Windows.h"

#include <QString>

class ISubAppInfo : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{21C86ECB-0028-4448-884C-4F7321805A39}")
  // "M9": also the prefix of the sub-application's menu function codes.
  virtual QString GetAppCode() = 0;
  virtual QString GetProductCode() = 0;
  virtual QString GetAppName() = 0;
  // "V3.1." followed by the build number.
  virtual QString GetVersion() = 0;
  // The window that receives the sub-application's messages.
  virtual HWND GetMainHandle() = 0;
  virtual void SetMainHandle(HWND handle) = 0;
  // True when the sub-application runs in the portal's style.
  virtual bool IsPortalStyle() = 0;

  // Folders of the installation, shipped with the client.
  virtual QString GetRootPath() = 0;
  virtual QString GetModulePath() = 0;
  virtual QString GetConfigPath() = 0;
  virtual QString GetTemplatePath() = 0;
  virtual QString GetReportPath() = 0;
  virtual QString GetHelpPath() = 0;
  virtual QString GetImagePath() = 0;
  virtual QString GetDBUpgradePath() = 0;

  // Folders of the user's data, under the data root.
  virtual QString GetAppDataPath() = 0;
  virtual QString GetUserDataPath() = 0;
  virtual QString GetWorkPath() = 0;
  virtual QString GetQueryPath() = 0;
  virtual QString GetTempPath() = 0;
  // A new empty file in the temporary folder with the extension; its full path.
  virtual QString GetTempFileName(const QString& extension) = 0;

  // The two configuration readers: the installation's configuration, then the
  // user's own (which WriteConfigText writes). A caller that wants the user's
  // value to win reads both and takes the second when it is set.
  virtual QString ReadConfigText(const QString& section, const QString& key, const QString& defaultValue) = 0;
  virtual QString ReadUserConfigText(const QString& section, const QString& key, const QString& defaultValue) = 0;
  virtual void WriteConfigText(const QString& section, const QString& key, const QString& value) = 0;
};
