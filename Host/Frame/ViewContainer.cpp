#include "ViewContainer.h"

#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/WinUser.h"

#include <cstdint>

THostViewContainer::THostViewContainer(TComponent* owner) : TPanel(owner) {
  SetBevelOuter(bvNone);
  SetColor(clWhite);
}

bool THostViewContainer::Embed(HWND view, const QString& tag) {
  if (!IsWindow(view)) return false;
  if (view != FView) CloseCurrent();
  FView = view;
  FTag = tag;
  SendAdopt();
  return true;
}

bool THostViewContainer::Push(HWND view, const QString& tag) {
  if (!IsWindow(view)) return false;
  if (view == FView) return Embed(view, tag);
  FBehind.removeIf([&](const TKept& kept) { return kept.View == view; });
  if (IsWindow(FView)) {
    ShowWindow(FView, SW_HIDE);
    FBehind.append({FView, FTag});
  }
  FView = view;
  FTag = tag;
  SendAdopt();
  return true;
}

void THostViewContainer::SendAdopt() {
  int32_t size[2] = {ClientWidth(), ClientHeight()};
  SendMessage(FView, HM_VIEW_ADOPT, reinterpret_cast<WPARAM>(size), static_cast<LPARAM>(Handle()));
}

void THostViewContainer::CloseCurrent() {
  // Each view's closing notice arrives while it closes; the ones behind go
  // first, so that none of them comes back in front.
  const QList<TKept> behind = std::exchange(FBehind, {});
  for (const TKept& kept : behind)
    if (IsWindow(kept.View)) SendMessage(kept.View, WM_CLOSE, 0, 0);
  if (IsWindow(FView)) SendMessage(FView, WM_CLOSE, 0, 0);
  FView = 0;
  FTag.clear();
}

void THostViewContainer::ViewClosing(TMessage& message) {
  const HWND sender = static_cast<HWND>(message.LParam);
  if (sender && sender != FView) {
    // A view behind the front one closed by itself: it is only forgotten.
    if (FBehind.removeIf([&](const TKept& kept) { return kept.View == sender; }) > 0) return;
  }
  const HWND view = std::exchange(FView, 0);
  FTag.clear();
  while (!FBehind.isEmpty() && !FView) {
    const TKept back = FBehind.takeLast();
    if (!IsWindow(back.View)) continue;
    FView = back.View;
    FTag = back.Tag;
    ShowWindow(FView, SW_SHOW);
    SendAdopt();
  }
  if (OnViewClosed) OnViewClosed(view, static_cast<int>(message.WParam), FView);
}

void THostViewContainer::WndProc(TMessage& message) {
  switch (message.Msg) {
    case HM_VIEW_HANDLECHANGED: {
      // The view that was just adopted lives in a new window from now on.
      const HWND renewed = static_cast<HWND>(message.LParam);
      if (FView && IsWindow(renewed)) FView = renewed;
      return;
    }
    case HM_VIEW_CLOSING:
      ViewClosing(message);
      return;
    case WM_SIZE:
      TPanel::WndProc(message);
      if (FView && IsWindow(FView)) SendAdopt();  // the view follows the container's size
      return;
    default:
      TPanel::WndProc(message);
  }
}
