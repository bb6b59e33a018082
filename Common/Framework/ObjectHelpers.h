#pragma once

// Raw pointers of interfaces, and lists tied to the lifetime of a guard.

#include "Platform/InterfacedObject.h"
#include "Platform/IntfPtr.h"

#include <memory>

// The raw pointer of an interface reference; it holds no reference of its own.
template <class T>
T* InterfaceToPointer(const IntfPtr<T>& intf) {
  return intf.get();
}

// Frees the object it guards when its last reference goes.
template <class T>
class TObjectGuard final : public TInterfacedObject {
 public:
  explicit TObjectGuard(std::unique_ptr<T> object) : FObject(std::move(object)) {}

 private:
  std::unique_ptr<T> FObject;
};

// Hands newList back as list together with a counted guard that frees it
// when the guard's last reference goes: a temporary list lives as long as
// the local variable that holds the guard.
template <class T>
void NewLocalStringList(T* newList, T*& list, IntfPtr<IInterface>& guard) {
  std::unique_ptr<T> owned(newList);
  guard = new TObjectGuard<T>(std::move(owned));
  list = newList;
}
