#pragma once

// Menu items and pop-up menus. A pop-up menu opens at a screen point and
// returns at once; choosing an entry later raises its OnClick.

#include "Classes.h"

#include <QPointer>

#include <memory>

class QMenu;

class PLATFORM_API TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& caption) { FCaption = caption; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool checked) { FChecked = checked; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled) { FEnabled = enabled; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible) { FVisible = visible; }
  const QString& Hint() const { return FHint; }
  void SetHint(const QString& hint) { FHint = hint; }

  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int index) const { return FItems.value(index, nullptr); }
  TMenuItem* Parent() const { return FParent; }
  // Takes the item into this one (the item's owner stays its owner).
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);
  // Removes and frees every sub-item.
  void Clear();
  virtual void Click();

  TNotifyEvent OnClick;

 private:
  QString FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  QString FHint;
  TMenuItem* FParent = nullptr;
  QList<TMenuItem*> FItems;
};

class PLATFORM_API TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  TMenuItem* Items() const { return FItems.get(); }
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* component) { FPopupComponent = component; }
  // Opens the menu with its top-left corner at the screen point.
  virtual void Popup(int x, int y);
  void CloseMenu();
  bool IsOpen() const;
  // The menu on the screen now, or null (for the test driver).
  QMenu* OpenMenu() const;

  TNotifyEvent OnPopup;

 private:
  std::unique_ptr<TMenuItem> FItems;
  TComponent* FPopupComponent = nullptr;
  QPointer<QMenu> FMenu;
};
