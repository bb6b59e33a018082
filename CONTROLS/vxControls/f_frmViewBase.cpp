/*
 * Lets another window take in a form as its child. WndProc catches the adopt message and hands it
 * to Adopt, which reparents, sizes and shows the form. The host is told of a recreated window by a
 * posted message and of closing by a sent one.
 */
#include "f_frmViewBase.h"

#include "KelPublic.h"

#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/WinUser.h"

#include <cstdint>

Tfrm_ViewBase::Tfrm_ViewBase(TComponent* owner) : TForm(owner) {
  // The stored settings of the form, then what the constructor adds.
  SetBounds(Left(), Top(), 657, 540);
  SetColor(clBtnFace);
  SetHouseFont(Font());
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  SetBorderStyle(bsNone);
  FHostWindow = NoHostWindow;
}

void Tfrm_ViewBase::WndProc(TMessage& message) {
  if (message.Msg == WM_VIEW_ADOPT) {
    Adopt(message);
    return;  // not passed on; the result stays 0
  }
  TForm::WndProc(message);
}

void Tfrm_ViewBase::Adopt(TMessage& message) {
  FHostWindow = static_cast<HWND>(message.LParam);
  // Kept for comparison, because changing the parent can create the window again under a new
  // handle.
  const HWND before = Handle();
  SetParentWindow(FHostWindow);
  if (message.WParam != 0) {
    const auto* size = reinterpret_cast<const int32_t*>(message.WParam);
    SetWindowPos(Handle(), 0, 0, 0, size[0], size[1], SWP_NOZORDER);
  }
  Show();
  WINDOWINFO info;
  // The container's own size, when it can be read, overrides the size from the message.
  if (GetWindowInfo(FHostWindow, info))
    SetWindowPos(Handle(), 0, 0, 0, info.rcWindow.Width(), info.rcWindow.Height(), SWP_NOZORDER);
  if (Handle() != before && IsWindow(FHostWindow))
    PostMessage(FHostWindow, WM_VIEW_HANDLECHANGED, 0, static_cast<LPARAM>(Handle()));
}

void Tfrm_ViewBase::FormClose(TObject*, TCloseAction& action) {
  // NoHostWindow is not a window, so a view that was never adopted closes without sending
  // anything.
  if (IsWindow(FHostWindow))
    SendMessage(FHostWindow, WM_VIEW_CLOSING, static_cast<WPARAM>(action), static_cast<LPARAM>(Handle()));
}
