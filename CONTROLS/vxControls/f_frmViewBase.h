#pragma once

// The base form of every business view that the host embeds in a container
// of its own main frame. A small message protocol lets the host adopt and
// size the view's window, learn its new handle and hear of its closing.

#include "Platform/UI/Form.h"

// Host to view (sent): adopt into the container of lParam; wParam 0 or the
// address of two signed 32-bit integers, width then height.
inline constexpr UINT WM_VIEW_ADOPT = 0x8301;
// View to container (posted): the view's window was created again; lParam is its new handle.
inline constexpr UINT WM_VIEW_HANDLECHANGED = 0x8302;
// View to container (sent): the view is closing; wParam is the close action, lParam the view.
inline constexpr UINT WM_VIEW_CLOSING = 0x8303;

class Tfrm_ViewBase : public TForm {
 public:
  explicit Tfrm_ViewBase(TComponent* owner);

  // The host's container, or -1 while none has been given.
  HWND HostWindow() const { return FHostWindow; }
  // The close handler: tells a host window that still exists that the view is closing.
  void FormClose(TObject* sender, TCloseAction& action);

  static constexpr HWND NoHostWindow = static_cast<HWND>(-1);

 protected:
  void WndProc(TMessage& message) override;

 private:
  void Adopt(TMessage& message);

  HWND FHostWindow = NoHostWindow;
};
