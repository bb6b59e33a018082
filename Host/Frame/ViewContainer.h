#pragma once

// The host's side of view embedding: the container a view of a plug-in
// library is adopted into. It hands the view its window and size, follows
// the view's new handle and forgets the view when it closes.

#include "Platform/UI/Panel.h"

// The messages between an embedded view and its container.
inline constexpr UINT HM_VIEW_ADOPT = 0x8301;          // host to view, sent
inline constexpr UINT HM_VIEW_HANDLECHANGED = 0x8302;  // view to container, posted
inline constexpr UINT HM_VIEW_CLOSING = 0x8303;        // view to container, sent

class THostViewContainer : public TPanel {
 public:
  explicit THostViewContainer(TComponent* owner);

  // Adopts the view behind a handle (closing the one shown before); false when the handle is no window.
  bool Embed(HWND view);
  // The view shown now (its latest handle), or 0.
  HWND CurrentView() const { return FView; }
  // Asks the view shown now to close.
  void CloseCurrent();

  std::function<void(HWND view, int closeAction)> OnViewClosed;

 protected:
  void WndProc(TMessage& message) override;

 private:
  void SendAdopt();
  HWND FView = 0;
};
