#pragma once

// The window functions of the operating system, answered from the handle
// table and the widgets behind the handles. Call them on the user-interface
// thread, except IsWindow, PostMessage and SendMessage (MessageQueue.h).

#include "DeviceContext.h"
#include "Messages.h"
#include "Platform/PlatformExport.h"
#include "Types.h"

#include <QImage>
#include <QString>

#include <functional>

class QWidget;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// SetWindowPos flags.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// SetWindowPos places to insert after.
inline constexpr HWND HWND_TOP = 0;
inline constexpr HWND HWND_BOTTOM = 1;
inline constexpr HWND HWND_TOPMOST = static_cast<HWND>(-1);
inline constexpr HWND HWND_NOTOPMOST = static_cast<HWND>(-2);

// GetWindow relations.
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

// GetSystemMetrics indexes.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXHTHUMB = 10;

struct WINDOWINFO {
  TRect rcWindow;
  TRect rcClient;
  uint32_t dwStyle = 0;
  uint32_t dwExStyle = 0;
  bool dwWindowStatus = false;  // active
};

PLATFORM_API bool IsWindow(HWND handle);
PLATFORM_API bool IsWindowVisible(HWND handle);
PLATFORM_API bool IsWindowEnabled(HWND handle);
PLATFORM_API bool EnableWindow(HWND handle, bool enable);
PLATFORM_API bool ShowWindow(HWND handle, int command);
PLATFORM_API bool DestroyWindow(HWND handle);

// The nearest ancestor window, or for a top-level window its owner; 0 when none.
PLATFORM_API HWND GetParent(HWND handle);
// Moves a window into another (0: makes it top-level); returns the previous parent.
PLATFORM_API HWND SetParent(HWND child, HWND newParent);
PLATFORM_API HWND GetWindow(HWND handle, UINT relation);
// Calls back for every descendant window, depth first, until the callback answers false.
PLATFORM_API bool EnumChildWindows(HWND parent, const std::function<bool(HWND)>& callback);
// A top-level window by class name and caption (an empty text matches any).
PLATFORM_API HWND FindWindow(const QString& className, const QString& windowName);
PLATFORM_API HWND FindWindowEx(HWND parent, HWND childAfter, const QString& className, const QString& windowName);
PLATFORM_API QString GetClassName(HWND handle);
PLATFORM_API QString GetWindowText(HWND handle);
PLATFORM_API bool SetWindowText(HWND handle, const QString& text);

// The window's rectangle on the screen, and its client rectangle from (0, 0).
PLATFORM_API bool GetWindowRect(HWND handle, TRect& rect);
PLATFORM_API bool GetClientRect(HWND handle, TRect& rect);
PLATFORM_API bool GetWindowInfo(HWND handle, WINDOWINFO& info);
PLATFORM_API bool SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
PLATFORM_API bool MoveWindow(HWND handle, int x, int y, int width, int height, bool repaint = true);
PLATFORM_API TPoint ClientToScreen(HWND handle, const TPoint& point);
PLATFORM_API TPoint ScreenToClient(HWND handle, const TPoint& point);
// The window at a screen point; windows that answer WM_NCHITTEST with
// HTTRANSPARENT let the point through to those behind them.
PLATFORM_API HWND WindowFromPoint(const TPoint& screenPoint);
// The layer's order of top-level windows: the window goes behind insertAfter
// (HWND_TOP: to the front, HWND_BOTTOM: to the back).
PLATFORM_API void PlaceInTopLevelOrder(HWND window, HWND insertAfter);

PLATFORM_API bool InvalidateRect(HWND handle, const TRect* rect, bool erase);
PLATFORM_API bool UpdateWindow(HWND handle);

PLATFORM_API HWND GetFocus();
PLATFORM_API HWND SetFocus(HWND handle);
PLATFORM_API HWND GetActiveWindow();
PLATFORM_API HWND GetForegroundWindow();
PLATFORM_API bool SetForegroundWindow(HWND handle);
PLATFORM_API bool BringWindowToTop(HWND handle);
PLATFORM_API HWND GetCapture();
PLATFORM_API HWND SetCapture(HWND handle);
PLATFORM_API bool ReleaseCapture();
PLATFORM_API TPoint GetCursorPos();
// Where the pointer was on the screen when the last mouse message came.
PLATFORM_API TPoint GetMessagePos();
// The layer notes that place as each mouse event arrives.
PLATFORM_API void NoteMessagePos(const TPoint& screenPos);

PLATFORM_API int GetSystemMetrics(int index);
// The work area of the primary screen (the screen without the task bar).
PLATFORM_API TRect GetWorkArea();

// Layered windows: the window shows the picture of an image-backed device
// context (from sourcePos, size pixels) with its alpha, times constantAlpha / 255;
// position moves the window. Its own painting is not shown while it is layered.
PLATFORM_API bool UpdateLayeredWindow(HWND window, const TPoint* position, const TSize* size, HDC source,
                                      const TPoint* sourcePos, uint8_t constantAlpha);
// The picture a layered window shows now, or an empty image when it is not layered.
PLATFORM_API QImage LayeredWindowImage(HWND window, uint8_t* constantAlpha = nullptr);
PLATFORM_API void ForgetLayeredWindow(HWND window);

// Moves, sizes, orders, shows or hides a widget as a position record says
// (no messages); the default of TWindowTarget::ApplyWindowPos.
PLATFORM_API void ApplyWidgetWindowPos(QWidget* widget, const WINDOWPOS& pos);
// What every window does with a message its own procedure passed on: the
// position messages after WM_WINDOWPOSCHANGED, the system move, the close.
// Where the window system runs no move of its own (the offscreen platform),
// the system move is run here: the window follows the mouse until the
// button is released.
PLATFORM_API void DefWindowProc(HWND handle, TMessage& message);
