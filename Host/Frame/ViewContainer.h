#pragma once

// The host's side of view embedding: the container a view of a plug-in
// library is adopted into. It hands the view its window and size, follows
// the view's new handle and forgets the view when it closes. A view opened
// from another view stands in front of it: the one behind stays alive,
// hidden, and comes back when the front one closes.

#include "Platform/UI/Panel.h"

#include <QList>

// The messages between an embedded view and its container.
inline constexpr UINT HM_VIEW_ADOPT = 0x8301;          // host to view, sent
inline constexpr UINT HM_VIEW_HANDLECHANGED = 0x8302;  // view to container, posted
inline constexpr UINT HM_VIEW_CLOSING = 0x8303;        // view to container, sent; lParam the view or 0

class THostViewContainer : public TPanel {
 public:
  explicit THostViewContainer(TComponent* owner);

  // Adopts the view behind a handle, closing every view shown or kept
  // before; false when the handle is no window. The tag travels with the view.
  bool Embed(HWND view, const QString& tag = {});
  // Adopts the view in front of the one shown now, which stays alive behind it.
  bool Push(HWND view, const QString& tag = {});
  // The view shown now (its latest handle), or 0, and its tag.
  HWND CurrentView() const { return FView; }
  QString CurrentTag() const { return FTag; }
  // How many views wait behind the one shown.
  int BehindCount() const { return static_cast<int>(FBehind.size()); }
  // Asks the view shown now and every view behind it to close.
  void CloseCurrent();

  // A view closed; back is the view shown again in its place (0 when none).
  std::function<void(HWND view, int closeAction, HWND back)> OnViewClosed;

 protected:
  void WndProc(TMessage& message) override;

 private:
  struct TKept {
    HWND View;
    QString Tag;
  };
  void SendAdopt();
  void ViewClosing(TMessage& message);

  HWND FView = 0;
  QString FTag;
  QList<TKept> FBehind;
};
