#pragma once

#include "Common/Framework/SubAppInfoIntf.h"
#include "Platform/InterfacedObject.h"

// The client sub-application "M9" (application code "KelKHD"): its folders in
// the installation and under the data root (HostPaths.h).
class TSubAppInfo final : public TInterfaced<TInterfacedObject, ISubAppInfo> {
 public:
  QString GetAppCode() override { return QStringLiteral("M9"); }
  QString GetProductCode() override;
  QString GetAppName() override;
  QString GetVersion() override;
  HWND GetMainHandle() override { return FMainHandle; }
  void SetMainHandle(HWND handle) override { FMainHandle = handle; }
  bool IsPortalStyle() override;

  QString GetRootPath() override;
  QString GetModulePath() override;
  QString GetConfigPath() override;
  QString GetTemplatePath() override;
  QString GetReportPath() override;
  QString GetHelpPath() override;
  QString GetImagePath() override;
  QString GetDBUpgradePath() override;

  QString GetAppDataPath() override;
  QString GetUserDataPath() override;
  QString GetWorkPath() override;
  QString GetQueryPath() override;
  QString GetTempPath() override;
  QString GetTempFileName(const QString& extension) override;

  QString ReadConfigText(const QString& section, const QString& key, const QString& defaultValue) override;
  QString ReadUserConfigText(const QString& section, const QString& key, const QString& defaultValue) override;
  void WriteConfigText(const QString& section, const QString& key, const QString& value) override;

 private:
  HWND FMainHandle = 0;
};

// A new empty file in the host's temporary folder; its full path.
QString NewHostTempFile(const QString& extension);
