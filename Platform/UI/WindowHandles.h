#pragma once

// The process-wide table of window handles. Every window of every module
// (a windowed control, or a message-only window) gets its handle here, so
// that a handle can travel between modules and threads as a plain number.

#include "Messages.h"
#include "Platform/PlatformExport.h"

#include <QList>
#include <QString>

class QWidget;

// What stands behind a window handle: the window procedure and the facts
// the window functions read.
class PLATFORM_API TWindowTarget {
 public:
  virtual ~TWindowTarget();

  // Passes the message through the window's procedure.
  virtual void WindowMessage(TMessage& message) = 0;
  // The widget of the window; null for a message-only window.
  virtual QWidget* WindowWidget() const { return nullptr; }
  virtual QString WindowClassName() const = 0;
  virtual QString WindowText() const { return {}; }
  virtual void SetWindowText(const QString& text);
  // Moves, sizes, orders, shows or hides the window as SetWindowPos asks;
  // the position messages are sent from here.
  virtual void ApplyWindowPos(const WINDOWPOS& pos);
  // Answers ShowWindow with one of the SW_ commands.
  virtual void ShowWindowCommand(int command);
  // Destroys the window: the handle is released and the target forgets it.
  virtual void DestroyWindowHandle();
};

// Registers a target and returns its new handle (never 0 and never -1).
PLATFORM_API HWND AllocateWindowHandle(TWindowTarget* target);
// Forgets a handle: messages posted to it afterwards are dropped, and its timers stop.
PLATFORM_API void ReleaseWindowHandle(HWND handle);
// The target behind a handle; null when the handle is not (or no longer) a window.
// Only the user-interface thread may use the target it gets.
PLATFORM_API TWindowTarget* FindWindowTarget(HWND handle);
// Records which widget stands for a handle (done when a window is created).
PLATFORM_API void BindWindowWidget(HWND handle, const QWidget* widget);
// The handle of the window a widget stands for, or 0.
PLATFORM_API HWND WindowHandleOfWidget(const QWidget* widget);
// Every live handle, in the order they were handed out.
PLATFORM_API QList<HWND> AllWindowHandles();

// A message-only window whose procedure is the given method (the original's
// AllocateHWnd); for components such as timers that need a handle of their own.
PLATFORM_API HWND AllocateHWnd(TWndMethod method);
PLATFORM_API void DeallocateHWnd(HWND handle);
