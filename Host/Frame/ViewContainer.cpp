#include "ViewContainer.h"

#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/WinUser.h"

#include <cstdint>

THostViewContainer::THostViewContainer(TComponent* owner) : TPanel(owner) {
  SetBevelOuter(bvNone);
  SetColor(clWhite);
}

bool THostViewContainer::Embed(HWND view) {
  if (!IsWindow(view)) return false;
  if (FView && FView != view) CloseCurrent();
  FView = view;
  SendAdopt();
  return true;
}

void THostViewContainer::SendAdopt() {
  int32_t size[2] = {ClientWidth(), ClientHeight()};
  SendMessage(FView, HM_VIEW_ADOPT, reinterpret_cast<WPARAM>(size), static_cast<LPARAM>(Handle()));
}

void THostViewContainer::CloseCurrent() {
  // The view's closing notice arrives while it closes and reports it.
  if (IsWindow(FView)) SendMessage(FView, WM_CLOSE, 0, 0);
  FView = 0;
}

void THostViewContainer::WndProc(TMessage& message) {
  switch (message.Msg) {
    case HM_VIEW_HANDLECHANGED:
      // The view that was just adopted lives in a new window from now on.
      if (FView && IsWindow(static_cast<HWND>(message.LParam))) FView = static_cast<HWND>(message.LParam);
      return;
    case HM_VIEW_CLOSING: {
      const HWND view = std::exchange(FView, 0);
      if (OnViewClosed) OnViewClosed(view, static_cast<int>(message.WParam));
      return;
    }
    case WM_SIZE:
      TPanel::WndProc(message);
      if (FView && IsWindow(FView)) SendAdopt();  // the view follows the container's size
      return;
    default:
      TPanel::WndProc(message);
  }
}
