#pragma once

// The service library's exports. InitServiceFactory and UnServiceFactory are
// what the host calls; the factory then loads the service libraries of the
// application from the service configuration (IServiceFactory.LoadConfig,
// SetCurrentApp). The other two let a loader tell the factory which plug-in
// libraries it loaded itself can make service classes.

#include "Common/Framework/PluginEntryPoints.h"

#include <QString>

#define HOLLIN_API extern "C" __attribute__((visibility("default")))

// Creates the factory for the application code and publishes it through the window class.
HOLLIN_API bool InitServiceFactory(const QString& appCode);
// Releases every service (emptying the caches the factory knows), unloads the
// service libraries of the configuration, last first, and withdraws the window class.
HOLLIN_API void UnServiceFactory();

// A loaded plug-in whose GetServiceClass_50F165E61988 the factory may ask.
HOLLIN_API void HollinAddServiceLibrary(TGetServiceClassProc getServiceClass);
// Called before the plug-in is unloaded: its instances are released and the
// cache addresses inside it are forgotten.
HOLLIN_API void HollinRemoveServiceLibrary(TGetServiceClassProc getServiceClass);

using TInitServiceFactoryProc = bool (*)(const QString& appCode);
using TUnServiceFactoryProc = void (*)();
using THollinServiceLibraryProc = void (*)(TGetServiceClassProc getServiceClass);
