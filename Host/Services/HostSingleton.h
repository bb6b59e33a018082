#pragma once

// The class reference of a host object of which the process has at most one
// at a time: the factory's instance, which the host's own code reaches too.
// The object lives as long as someone holds it (in the end: the factory);
// the next request after it is gone makes a new one.

#include "Platform/ClassRef.h"
#include "Platform/IntfPtr.h"

template <class T>
class THostSingleton final : public TClassRef {
 public:
  explicit THostSingleton(const char* name) : FName(QString::fromLatin1(name)) {}
  QString ClassName() const override { return FName; }
  IInterface* CreateInstance() const override {
    // The caller takes over the reference.
    return static_cast<IInterface*>(Instance().Detach());
  }

  // The current instance, made when there is none.
  static IntfPtr<T> Instance() {
    if (!FInstance) FInstance = new T();
    return IntfPtr<T>(FInstance);
  }
  // Called by T's destructor.
  static void Detach(T* instance) {
    if (FInstance == instance) FInstance = nullptr;
  }

 private:
  QString FName;
  static inline T* FInstance = nullptr;
};
