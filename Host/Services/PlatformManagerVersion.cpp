// The platform's version as the client sees it: a setting, so that an
// installation on another platform version takes that version's roads.

#include "PlatformManager.h"
#include "SysConfig.h"

QString TPlatformManager::GetPlatformVersion() {
  return TSysConfig().ReadString(QStringLiteral("Platform"), QStringLiteral("Version"), QStringLiteral("V3.0.000"));
}
