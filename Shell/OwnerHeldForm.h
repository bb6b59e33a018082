#pragma once

// A form handed out under its interfaces while its owner keeps it: it
// answers queries for the interfaces it names, and references do not count
// (the owner frees the form, never its last reference).

#include "Platform/Interface.h"

#include <cstdint>

template <class Base, class... Is>
class TOwnerHeldForm : public Base, public virtual Is... {
 public:
  using Base::Base;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (!obj) return E_POINTER;
    *obj = nullptr;
    return QueryInterfaces<Is...>(this, iid, obj) ? S_OK : E_NOINTERFACE;
  }
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
};
