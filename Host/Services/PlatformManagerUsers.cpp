// The portal's tax-officer user as the host keeps it: one user in the
// user's configuration, written by the settings page's update and read
// back by the portal's query. The host adds no user of its own.

#include "PlatformManager.h"

#include "SubAppInfo.h"

namespace {

const QString kSection = QStringLiteral("PortalUser");

}  // namespace

int32_t TPlatformManager::GetBsyUser(QString& userId, QString& mobile, QString& name, QString& address, QString&) {
  TSubAppInfo config;
  userId = config.ReadUserConfigText(kSection, QStringLiteral("UserID"), QString());
  mobile = config.ReadUserConfigText(kSection, QStringLiteral("Mobile"), QString());
  name = config.ReadUserConfigText(kSection, QStringLiteral("Name"), QString());
  address = config.ReadUserConfigText(kSection, QStringLiteral("Address"), QString());
  return 0;
}

int32_t TPlatformManager::UpdateBsyUser(const QString& userId, const QString& mobile, int32_t, const QString& name,
                                        const QString&, const QString& address, QString&) {
  TSubAppInfo config;
  config.WriteConfigText(kSection, QStringLiteral("UserID"), userId);
  config.WriteConfigText(kSection, QStringLiteral("Mobile"), mobile);
  config.WriteConfigText(kSection, QStringLiteral("Name"), name);
  config.WriteConfigText(kSection, QStringLiteral("Address"), address);
  return 0;
}

QString TPlatformManager::GetCurrentSubApp() { return TSubAppInfo().GetAppCode(); }
