/*
 * Hands balloon requests to the host's routines with the options kept in the object, and raises a
 * form to the foreground.
 */
#include "BalloonPopup.h"

#include "Host/Caddow/Caddow.h"

#include "Platform/UI/Form.h"
#include "Platform/UI/WinUser.h"

void TBalloonPopup::Popup(const QString& text, const QString& title, int x, int y) {
  char scratch[100] = {};
  DoPopupBalloon(text, title, x, y, Area, IntOption, DisplayTime, scratch, Kind, Option);
}

void TBalloonPopup::PopupTip(const QString& text, int x, int y) {
  // Kind stays 2 afterwards, so a later Popup on the same object uses it too unless the caller
  // sets it again.
  Kind = 2;
  Popup(text, QString(), x, y);
}

void TBalloonPopup::Close() { DoCloseBalloon(); }

bool ForceForeground(TCustomForm* form) {
  if (!form) return false;
  if (form->WindowState() == wsMinimized) form->SetWindowState(wsNormal);
  const HWND window = form->Handle();
  if (GetForegroundWindow() == window) return true;
  BringWindowToTop(window);
  SetForegroundWindow(window);
  // Windows may decline the request, so the outcome is read back.
  return GetForegroundWindow() == window;
}
