#pragma once

#include "Guid.h"

#include <cstdint>
#include <type_traits>

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);

// The counted interface base. Every interface derives from it (virtually, so
// that one implementing object answers all of its interfaces with one count),
// declares its parent as `Inherited` and its identifier as `IID`.
class IInterface {
 public:
  static constexpr TGUID IID = TGUID::Literal("{00000000-0000-0000-C000-000000000046}");

  virtual HRESULT QueryInterface(const TGUID& iid, void** obj) = 0;
  virtual int32_t _AddRef() = 0;
  virtual int32_t _Release() = 0;

 protected:
  ~IInterface() = default;
};

// Declares an interface's identity inside its class body.
#define BREVIK_INTERFACE(Parent, guidText) \
  using Inherited = Parent;                \
  static constexpr TGUID IID = TGUID::Literal(guidText);

namespace intf_detail {

template <class I, class T>
bool QueryOne(T* self, const TGUID& iid, void** obj) {
  if (iid == I::IID) {
    I* p = self;
    p->_AddRef();
    *obj = p;
    return true;
  }
  if constexpr (!std::is_same_v<I, IInterface>) return QueryOne<typename I::Inherited>(self, iid, obj);
  return false;
}

}  // namespace intf_detail

// Answers a query for any of the listed interfaces or their ancestors.
template <class... Is, class T>
bool QueryInterfaces(T* self, const TGUID& iid, void** obj) {
  return (intf_detail::QueryOne<Is>(self, iid, obj) || ...);
}
