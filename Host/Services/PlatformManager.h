#pragma once

// The host's platform manager: the hosting platform as the system sees it.
// Its kind and region are settings ("[Platform] Type", default "M9";
// "[Platform] Region", empty when not set); its folder is the installation's.
// The menus are the host program's: it registers its menus (IHostMenus) with
// the factory; without them the platform has no menu codes and shows or
// hides nothing.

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
};

// Enters the platform manager into the host class table.
void RegisterPlatformManagerClasses();
