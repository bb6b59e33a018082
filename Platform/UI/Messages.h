/*
 * Defines the vocabulary that controls and the message queue share: message numbers, their flag
 * and answer values, and the record passed by reference through window procedures. A sender fills
 * in the number and two pointer-sized parameters, and a handler leaves its answer in the same
 * record. The helpers at the end pack two 16-bit values or a pointer into a parameter and take
 * them out again, so both ends must agree on the form used.
 */
#pragma once

// Window messages: the numeric identifiers the system's code sends and
// handles, the message record that travels through window procedures, and
// the records some messages point at.

#include "Platform/Windows.h"
#include "Types.h"

#include <cstdint>
#include <functional>

using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// The message record handed to window procedures; handlers set Result.
struct TMessage {
  // The order of the members matters: the queue fills the record as {msg, wParam, lParam, 0}.
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  // Starts at 0, which is what a sender gets when no handler sets an answer.
  LRESULT Result = 0;
};

// A window procedure of a control: replaceable and chainable from outside.
using TWndMethod = std::function<void(TMessage&)>;

// Operating-system messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
// wParam is one of the SIZE_ kinds; lParam packs the client width (low) and height (high).
inline constexpr UINT WM_SIZE = 0x0005;
// The WA_ state is only the low half of wParam, so compare LoWord of it; the high half tells
// whether the window is minimized.
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
// A nonzero answer says that the background has been dealt with.
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
// lParam holds screen coordinates, and the answer is an HT value.
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
// The answer combines the DLGC_ flags and tells which keys the control wants for itself instead of
// dialog navigation.
inline constexpr UINT WM_GETDLGCODE = 0x0087;
// Buttons with a checked state: wParam of BM_SETCHECK and the answer of BM_GETCHECK are BST_ values.
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;
// The third state, neither on nor off.
inline constexpr WPARAM BST_INDETERMINATE = 2;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
// Keys pressed while Alt is held arrive as the SYS variants, not as WM_KEYDOWN.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_COMMAND = 0x0111;
// The low four bits of wParam may carry extra data, so mask with 0xFFF0 before comparing: 0xF012
// becomes 0xF010, SC_MOVE.
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
// wParam is the timer id given to SetTimer.
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
// The pointer rests over the window (lParam: the client point); the toolkit reports it when a hint is due.
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_IME_NOTIFY = 0x0282;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_PRINT = 0x0317;
inline constexpr UINT WM_PRINTCLIENT = 0x0318;
// Numbers from here up to WM_APP are private to a window class, so one number can mean different
// things to different windows.
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// Notifications of the class library, sent between controls.
inline constexpr UINT CM_BASE = 0xB000;
// The notifications are offsets from CM_BASE, with gaps: CM_DIALOGKEY is 0xB005. Handlers tell
// messages apart by number alone, so a new one needs an unused offset.
inline constexpr UINT CM_ACTIVATE = CM_BASE + 0;
inline constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
inline constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
inline constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
inline constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
inline constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
inline constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
inline constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
inline constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
inline constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
inline constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
inline constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
inline constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
// 0xB014, a different message from WM_MOUSELEAVE, which is 0x02A3.
inline constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
inline constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;
inline constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
inline constexpr UINT CM_ENTER = CM_BASE + 26;
inline constexpr UINT CM_EXIT = CM_BASE + 27;
inline constexpr UINT CM_RELEASE = CM_BASE + 33;
inline constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
inline constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 40;
inline constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
inline constexpr UINT CM_HINTSHOW = CM_BASE + 48;
inline constexpr UINT CM_RECREATEWND = CM_BASE + 51;

// WM_SIZE kinds.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_ACTIVATE states.
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr WPARAM WA_CLICKACTIVE = 2;

// Key state flags carried by mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
// Each flag is one bit, so test with &: the left button with Shift gives 0x0005.
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// System commands.
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_RESTORE = 0xF120;
inline constexpr WPARAM HTCAPTION = 2;
// Passes the hit on to a window beneath; being negative, it needs the signed LRESULT.
inline constexpr LRESULT HTTRANSPARENT = -1;
inline constexpr LRESULT HTCLIENT = 1;

// WM_GETDLGCODE answers.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
// Separate bits again: arrows and Tab together are 0x0003.
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// Virtual key codes.
inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_SHIFT = 0x10;
inline constexpr uint16_t VK_CONTROL = 0x11;
// The Alt key.
inline constexpr uint16_t VK_MENU = 0x12;
inline constexpr uint16_t VK_ESCAPE = 0x1B;
inline constexpr uint16_t VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
inline constexpr uint16_t VK_PRIOR = 0x21;
inline constexpr uint16_t VK_NEXT = 0x22;
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
// The function keys follow one another, so F5 is VK_F1 + 4 = 0x74.
inline constexpr uint16_t VK_F1 = 0x70;

// The record WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED point at.
struct WINDOWPOS {
  HWND hwnd = 0;
  HWND hwndInsertAfter = 0;
  int x = 0;
  int y = 0;
  // Width and height, not a second corner.
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};

// The record WM_COPYDATA points at.
struct COPYDATASTRUCT {
  uintptr_t dwData = 0;
  // The size in bytes of the block at lpData. The block stays the sender's, so a receiver that
  // needs it after the message must copy it.
  uint32_t cbData = 0;
  void* lpData = nullptr;
};

// Parameter packing of the original: two 16-bit halves in one number.
constexpr LPARAM MakeLParam(int low, int high) {
  // Each half is cut to 16 bits before joining, or the sign bits of a negative low value would
  // overwrite the high half: (-5, 10) gives 0x000AFFFB. Values outside 16 bits lose their upper
  // part.
  return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                             (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}
constexpr int LoWord(uintptr_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
// Both halves come back unsigned, 0 to 65535: a stored -120 reads as 65416 until it is cast to
// int16_t.
constexpr int HiWord(uintptr_t value) { return static_cast<uint16_t>((value >> 16) & 0xFFFF); }
// The signed coordinates that mouse messages carry.
constexpr TPoint PointFromLParam(LPARAM lp) {
  // Going through int16_t restores the sign: 0x000AFFFB gives x = -5, y = 10. LoWord would give
  // 65531 for that x, wrong for a point left of the window's origin.
  return {static_cast<int16_t>(lp & 0xFFFF), static_cast<int16_t>((static_cast<uintptr_t>(lp) >> 16) & 0xFFFF)};
}

template <class T>
LPARAM ToLParam(T* p) {
  // Passes the address only, so the object must live until the message is handled. SendMessage
  // waits for that; PostMessage returns earlier, so a local variable would be gone.
  return reinterpret_cast<LPARAM>(p);
}
template <class T>
T* FromLParam(LPARAM lp) {
  // Nothing checks the type: T must be the one given to ToLParam for this message.
  return reinterpret_cast<T*>(lp);
}
