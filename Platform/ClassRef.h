#pragma once

#include "Interface.h"

#include <QString>

// A class reference: what a module hands to the service factory so that the
// factory can make instances of a service class without knowing the class.
class TClassRef {
 public:
  virtual QString ClassName() const = 0;
  // A new instance with one reference held by the caller.
  virtual IInterface* CreateInstance() const = 0;

 protected:
  ~TClassRef() = default;
};

// The class reference of a concrete class T (default-constructible, counted).
template <class T>
class TClassOf final : public TClassRef {
 public:
  explicit TClassOf(const char* name) : FName(QString::fromLatin1(name)) {}
  QString ClassName() const override { return FName; }
  IInterface* CreateInstance() const override {
    IInterface* obj = static_cast<IInterface*>(new T());
    obj->_AddRef();
    return obj;
  }

 private:
  QString FName;
};

// The one class reference of T within this module.
#define BREVIK_CLASS_REF(T)           \
  ([]() -> const TClassRef* {         \
    static const TClassOf<T> ref(#T); \
    return &ref;                      \
  }())
