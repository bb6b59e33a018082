// The platform's version as the client sees it: a setting, so that an
// installation on another platform version takes that version's roads.

#include "PlatformManager.h"
#include "SysConfig.h"

QString TPlatformManager::GetPlatformVersion() {
  return TSysConfig().ReadString(QStringLiteral("Platform"), QStringLiteral("Version"), QStringLiteral("V3.0.000"));
}

// The host's edition type, "[Platform] InnerVerType" (default 0): some
// regional duties of the start-up belong to one edition only.
int32_t TPlatformManager::GetInnerVerType() {
  return TSysConfig().ReadInteger(QStringLiteral("Platform"), QStringLiteral("InnerVerType"), 0);
}
