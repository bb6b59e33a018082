#pragma once

#include "Interface.h"
#include "Object.h"
#include "PlatformExport.h"

#include <atomic>

// The implementing base of counted objects: the count starts at 0 once
// construction has finished, and the object destroys itself when the last
// reference goes. Descendants answer their interfaces in GetInterface.
class TInterfacedObject : public TObject, public virtual IInterface {
 public:
  TInterfacedObject() = default;
  TInterfacedObject(const TInterfacedObject&) = delete;
  TInterfacedObject& operator=(const TInterfacedObject&) = delete;
  virtual ~TInterfacedObject() = default;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (!obj) return E_POINTER;
    *obj = nullptr;
    return GetInterface(iid, obj) ? S_OK : E_NOINTERFACE;
  }
  int32_t _AddRef() override { return ++FRefCount; }
  int32_t _Release() override {
    const int32_t count = --FRefCount;
    if (count == 0) delete this;
    return count;
  }
  int32_t RefCount() const { return FRefCount; }

  // Fills obj with a counted reference for iid; false when unsupported.
  bool GetInterface(const TGUID& iid, void** obj) override { return QueryInterfaces<IInterface>(this, iid, obj); }

 protected:
  std::atomic<int32_t> FRefCount{0};
};

// Implements the interfaces Is on top of the base class Base (TInterfacedObject
// or one of its descendants).
template <class Base, class... Is>
class TInterfaced : public Base, public virtual Is... {
 public:
  using Base::Base;

  bool GetInterface(const TGUID& iid, void** obj) override {
    return QueryInterfaces<Is...>(this, iid, obj) || Base::GetInterface(iid, obj);
  }
};
