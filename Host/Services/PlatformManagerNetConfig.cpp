// The platform's network settings: the window of the program that shows
// windows; without one there is nothing to show.

#include "NetConfig.h"
#include "PlatformManager.h"

#include "Common/Framework/f_ServiceIntf.h"

void TPlatformManager::Slot02Notify() {
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  void* window = nullptr;
  if (!factory || !factory->GetService(IHostNetConfig::IID, &window)) return;
  const IntfPtr<INetServerSettings> settings(new TNetServerSettings());
  IntfPtr<IHostNetConfig>::Attach(static_cast<IHostNetConfig*>(window))->Show(settings.get());
}
