#pragma once

// The roots of the class library: objects with a class name, persistent
// objects that copy each other, and components with an owner, a name and a tag.

#include "Platform/Exceptions.h"
#include "Platform/Object.h"
#include "Platform/PlatformExport.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

BREVIK_DECLARE_EXCEPTION(EInvalidOperation, Exception)
BREVIK_DECLARE_EXCEPTION(EComponentError, Exception)

// Destroys an object the way the class library does: a persistent object's
// BeforeDestruction (while the object is still whole), then delete.
PLATFORM_API void FreeObject(TObject* object);

template <class T, class U>
T* As(U* object) {
  return dynamic_cast<T*>(object);
}
template <class T, class U>
bool Is(const U* object) {
  return dynamic_cast<const T*>(object) != nullptr;
}

using TNotifyEvent = std::function<void(TObject* sender)>;

class PLATFORM_API TPersistent : public TObject {
 public:
  TPersistent() = default;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;

  // Copies the source's state; raises EConvertError when the classes do not fit.
  virtual void Assign(const TPersistent* source);
  // Runs while the object is still whole, before the destructor; FreeObject calls it.
  virtual void BeforeDestruction() {}

 protected:
  virtual void AssignTo(TPersistent* dest) const;
};

enum class TOperation { opInsert, opRemove };
using enum TOperation;

enum TComponentStateFlag {
  csLoading = 1,
  csReading = 2,
  csWriting = 4,
  csDestroying = 8,
  csDesigning = 16,
  csUpdating = 32
};
Q_DECLARE_FLAGS(TComponentState, TComponentStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TComponentState)

class PLATFORM_API TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  void BeforeDestruction() override;

  TComponent* Owner() const { return FOwner; }
  const QString& Name() const { return FName; }
  // Raises EComponentError for a name that is not an identifier or is taken among the owner's components.
  virtual void SetName(const QString& name);
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t tag) { FTag = tag; }
  TComponentState ComponentState() const { return FComponentState; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const { return FComponents.value(index, nullptr); }
  // An owned component by name, without regard to case; null when none.
  TComponent* FindComponent(const QString& name) const;
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Destroys every owned component, last first.
  void DestroyComponents();

  // Asks to be told (through Notification) when the component is destroyed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Marks the component as being loaded from a form definition; EndLoading calls Loaded.
  void BeginLoading();
  void EndLoading();

 protected:
  virtual void Notification(TComponent* component, TOperation operation);
  // After the component's properties have been set by its creator.
  virtual void Loaded();
  void SetDesigning(bool designing);

 private:
  void Destroying();

  TComponent* FOwner = nullptr;
  QString FName;
  intptr_t FTag = 0;
  TComponentState FComponentState;
  QList<TComponent*> FComponents;
  QList<TComponent*> FFreeNotifies;
};
