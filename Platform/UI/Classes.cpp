/*
 * Keeps the ownership tree and the links between components consistent while components are named,
 * moved and destroyed. An owner holds its components in FComponents and each of them points back
 * through FOwner, so both sides change together. FFreeNotifies is a second, mutual link by which a
 * dying component tells others to drop their pointers to it. FreeObject runs BeforeDestruction and
 * then the destructor; both go through Destroying and DestroyComponents, and the second pass finds
 * the flag set and the list empty.
 */
#include "Classes.h"

#include <QRegularExpression>

EInvalidOperation::~EInvalidOperation() = default;
EComponentError::~EComponentError() = default;

void FreeObject(TObject* object) {
  if (!object) return;
  // A plain delete would reach these steps in the destructor, where virtual calls no longer get to
  // overrides in derived classes.
  if (auto* persistent = dynamic_cast<TPersistent*>(object)) persistent->BeforeDestruction();
  delete object;
}

// The copying is left to the source, which knows its own state: its AssignTo writes into this
// object.
void TPersistent::Assign(const TPersistent* source) {
  if (source) {
    source->AssignTo(this);
    return;
  }
  AssignTo(this);  // reports the failure
}

void TPersistent::AssignTo(TPersistent* dest) const {
  // Assign passes an object to itself to stand for a null source, hence "nil" in the message.
  const QString from = this == dest ? QStringLiteral("nil") : ClassName();
  throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(from, dest->ClassName()));
}

TComponent::TComponent(TComponent* owner) {
  // Runs inside the base constructor, so the owner's Notification sees a component whose derived
  // part is not built yet.
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::BeforeDestruction() {
  Destroying();
  // Owned components go while the owner is still whole, as the original frees them.
  DestroyComponents();
}

void TComponent::Destroying() {
  if (FComponentState.testFlag(csDestroying)) return;
  FComponentState |= csDestroying;
  // Works on a copy, since Notification may change the list during the loop.
  const QList<TComponent*> notifies = FFreeNotifies;
  FFreeNotifies.clear();
  for (TComponent* c : notifies) {
    c->FFreeNotifies.removeAll(this);
    c->Notification(this, opRemove);
  }
}

void TComponent::SetName(const QString& name) {
  if (name == FName) return;
  static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!name.isEmpty() && !identifier.match(name).hasMatch())
    throw EComponentError(QStringLiteral("\"%1\" is not a valid component name").arg(name));
  if (!name.isEmpty() && FOwner) {
    // The search ignores case, so renaming "Edit1" to "edit1" finds the component itself, which
    // must not count as a clash.
    TComponent* other = FOwner->FindComponent(name);
    if (other && other != this) throw EComponentError(QStringLiteral("A component named %1 already exists").arg(name));
  }
  FName = name;
}

TComponent* TComponent::FindComponent(const QString& name) const {
  if (name.isEmpty()) return nullptr;
  for (TComponent* c : FComponents)
    if (c->FName.compare(name, Qt::CaseInsensitive) == 0) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->FOwner == this) return;
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  FComponents.append(component);
  component->FOwner = this;
  // Sent once both sides are linked; RemoveComponent sends its notice before unlinking.
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->FOwner != this) return;
  Notification(component, opRemove);
  FComponents.removeOne(component);
  component->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  while (!FComponents.isEmpty()) {
    TComponent* c = FComponents.takeLast();
    // With the owner cleared first, the component's destructor does not call back into
    // RemoveComponent.
    c->FOwner = nullptr;
    Notification(c, opRemove);
    FreeObject(c);
  }
}

// The link is entered on both sides, so whichever component dies first tells the other.
void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (!FFreeNotifies.contains(component)) FFreeNotifies.append(component);
  if (!component->FFreeNotifies.contains(this)) component->FFreeNotifies.append(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  FFreeNotifies.removeAll(component);
  component->FFreeNotifies.removeAll(this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove) {
    FFreeNotifies.removeAll(component);
  }
}

void TComponent::BeginLoading() { FComponentState |= csLoading; }

void TComponent::EndLoading() {
  // Cleared before Loaded, so that an override sees loading as finished.
  FComponentState &= ~TComponentState(csLoading);
  Loaded();
}

void TComponent::Loaded() {}

void TComponent::SetDesigning(bool designing) { FComponentState.setFlag(csDesigning, designing); }
