#pragma once

#include "Platform/IntfPtr.h"

#include <QString>

// The service the two test plug-ins register, each under its own GUID.
class ITestService : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{6A1F0C2E-3B4D-4E5F-8A9B-0C1D2E3F4A5B}")
  virtual QString Library() = 0;
};

// The service interfaces of the two plug-ins; a service is named after its interface's GUID.
class ITestServiceA : public virtual ITestService {
 public:
  BREVIK_INTERFACE(ITestService, "{A0000000-0000-0000-0000-00000000000A}")
};
class ITestServiceB : public virtual ITestService {
 public:
  BREVIK_INTERFACE(ITestService, "{B0000000-0000-0000-0000-00000000000B}")
};

inline constexpr TGUID kServiceOfA = ITestServiceA::IID;
inline constexpr TGUID kServiceOfB = ITestServiceB::IID;
