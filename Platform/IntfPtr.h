#pragma once

#include "Interface.h"

#include <cstddef>
#include <utility>

// The one counted smart pointer for interfaces: holds one reference.
template <class T>
class IntfPtr {
 public:
  IntfPtr() = default;
  IntfPtr(std::nullptr_t) {}
  // Takes a new reference to p.
  IntfPtr(T* p) : FPtr(p) {
    if (FPtr) FPtr->_AddRef();
  }
  IntfPtr(const IntfPtr& other) : IntfPtr(other.FPtr) {}
  IntfPtr(IntfPtr&& other) noexcept : FPtr(std::exchange(other.FPtr, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  IntfPtr(const IntfPtr<U>& other) : IntfPtr(static_cast<T*>(other.get())) {}
  ~IntfPtr() { reset(); }

  IntfPtr& operator=(const IntfPtr& other) {
    IntfPtr(other).swap(*this);
    return *this;
  }
  IntfPtr& operator=(IntfPtr&& other) noexcept {
    IntfPtr(std::move(other)).swap(*this);
    return *this;
  }
  IntfPtr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  // Adopts a reference that the caller already owns (no add-reference).
  static IntfPtr Attach(T* p) {
    IntfPtr r;
    r.FPtr = p;
    return r;
  }
  // Gives up the reference without releasing it.
  T* Detach() { return std::exchange(FPtr, nullptr); }

  void reset() {
    if (T* p = std::exchange(FPtr, nullptr)) p->_Release();
  }
  void swap(IntfPtr& other) noexcept { std::swap(FPtr, other.FPtr); }

  T* get() const { return FPtr; }
  T* operator->() const { return FPtr; }
  T& operator*() const { return *FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }

  // The address of the pointer for an out parameter; the current reference is released.
  void** put_void() {
    reset();
    return reinterpret_cast<void**>(&FPtr);
  }

  // Query-interface for another interface; empty when it is not supported.
  template <class U>
  IntfPtr<U> As() const {
    IntfPtr<U> result;
    if (FPtr) FPtr->QueryInterface(U::IID, result.put_void());
    return result;
  }

  friend bool operator==(const IntfPtr& a, const IntfPtr& b) { return a.FPtr == b.FPtr; }
  friend bool operator==(const IntfPtr& a, std::nullptr_t) { return a.FPtr == nullptr; }

 private:
  T* FPtr = nullptr;
};

// Query-interface on a raw pointer; empty when unsupported or null.
template <class U, class T>
IntfPtr<U> Supports(T* p) {
  IntfPtr<U> result;
  if (p) p->QueryInterface(U::IID, result.put_void());
  return result;
}
