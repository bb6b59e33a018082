#pragma once

// The five entry points every plug-in library exports, with C linkage.

#include "Platform/ClassRef.h"
#include "Platform/Windows.h"

#include <QString>

#define BREVIK_EXPORT extern "C" __attribute__((visibility("default")))

BREVIK_EXPORT const TClassRef* GetServiceClass_50F165E61988(const QString& name, QString& errorText);
BREVIK_EXPORT void SetAppHandle_50F165E61988(HWND handle);
BREVIK_EXPORT void SetServiceFactory_50F165E61988(void* value);
BREVIK_EXPORT void ServicesInit_50F165E61988(const QString& params);
BREVIK_EXPORT void ServicesFinal_50F165E61988();

// Signatures of the entry points as the host resolves them.
using TGetServiceClassProc = const TClassRef* (*)(const QString& name, QString& errorText);
using TSetAppHandleProc = void (*)(HWND handle);
using TSetServiceFactoryProc = void (*)(void* value);
using TServicesInitProc = void (*)(const QString& params);
using TServicesFinalProc = void (*)();
