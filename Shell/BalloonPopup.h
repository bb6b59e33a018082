#pragma once

// The shell's wrapper of the host's balloon tip, and bringing a window of
// the shell to the front.

#include <QString>

#include <cstdint>

class TCustomForm;

class TBalloonPopup {
 public:
  // Shows the balloon with its title at a screen point.
  void Popup(const QString& text, const QString& title, int x, int y);
  // A balloon without a title (kind 2).
  void PopupTip(const QString& text, int x, int y);
  void Close();

  // The options handed to the host's balloon routine, in its order.
  uint8_t Kind = 0;
  uint8_t Option = 1;
  uint8_t Area[16] = {};
  int32_t IntOption = 0;
  int32_t DisplayTime = 5000;
  int32_t Reserved1 = 0;
  int32_t Reserved2 = 0;
};

// Restores the form when minimised, raises and activates it; whether it is the foreground window now.
// No global foreground setting is touched.
bool ForceForeground(TCustomForm* form);
