/*
 * Keeps menus as a tree of items and turns that tree into a fresh QMenu each time a pop-up opens.
 * A chosen entry calls Click on its item, which raises OnClick if the item is enabled. An item
 * sits under one parent at most, and both sides of that link change together.
 */
#include "Menus.h"

#include <QAction>
#include <QMenu>

namespace {

void Build(QMenu* menu, const TMenuItem* item) {
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem* sub = item->Items(i);
    if (!sub || !sub->Visible()) continue;
    if (sub->Caption() == QStringLiteral("-")) {
      menu->addSeparator();
      continue;
    }
    if (sub->Count() > 0) {
      QMenu* child = menu->addMenu(sub->Caption());
      child->setEnabled(sub->Enabled());
      Build(child, sub);
      continue;
    }
    QAction* action = menu->addAction(sub->Caption());
    action->setEnabled(sub->Enabled());
    action->setCheckable(sub->Checked());
    action->setChecked(sub->Checked());
    action->setToolTip(sub->Hint());
    // The action keeps a bare pointer, so the item must outlive the open menu.
    QObject::connect(action, &QAction::triggered, menu, [sub] { sub->Click(); });
  }
}

}  // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  if (FParent) FParent->Remove(this);
  // Sub-items are only detached here, not freed; Clear is what frees them.
  for (TMenuItem* item : FItems) item->FParent = nullptr;
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  // An item already in this one keeps its place, even if another index is asked for.
  if (!item || item->FParent == this) return;
  if (item->FParent) item->FParent->Remove(item);
  FItems.insert(std::clamp(index, 0, Count()), item);
  item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* item) {
  if (!item || item->FParent != this) return;
  FItems.removeOne(item);
  item->FParent = nullptr;
}

void TMenuItem::Clear() {
  while (!FItems.isEmpty()) {
    TMenuItem* item = FItems.takeLast();
    // Unlinked before it is freed, so its destructor does not call back into Remove.
    item->FParent = nullptr;
    FreeObject(item);
  }
}

void TMenuItem::Click() {
  if (FEnabled && OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), FItems(std::make_unique<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu() { CloseMenu(); }

void TPopupMenu::Popup(int x, int y) {
  CloseMenu();
  // Runs before Build, so the handler can still change the items that will be shown.
  if (OnPopup) OnPopup(this);
  auto* menu = new QMenu;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  Build(menu, FItems.get());
  FMenu = menu;
  menu->popup(QPoint(x, y));
}

void TPopupMenu::CloseMenu() {
  if (QMenu* menu = FMenu) {
    // Cleared first, so IsOpen answers false at once although Qt deletes the closed menu later.
    FMenu = nullptr;
    menu->close();
  }
}

bool TPopupMenu::IsOpen() const { return OpenMenu() != nullptr; }

QMenu* TPopupMenu::OpenMenu() const { return FMenu.data(); }
