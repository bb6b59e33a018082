/*
 * Supplies plain value types for points, sizes and rectangles, with constexpr helpers that return
 * new values and leave their arguments alone. Beside them stand the alignment, anchor, mouse and
 * shift enumerations and the integer codes for modal results and cursors. Sets of anchors and
 * shift keys are typed Qt flags, so their enumerators have to stay distinct bits.
 */
#pragma once

// Geometry and the enumerations that the class library's controls share.

#include <QFlags>

#include <algorithm>
#include <cstdint>

struct TPoint {
  int X = 0;
  int Y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// A rectangle whose right and bottom edges lie outside it, as in the original.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  // Negative when the edges are crossed, so test IsEmpty() before using it as a size.
  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  // With Left 0 and Right 10, X = 9 is inside and X = 10 is not, so adjoining rectangles share no
  // point.
  constexpr bool Contains(const TPoint& p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  constexpr TPoint TopLeft() const { return {Left, Top}; }
  constexpr TRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
  // Each side moves, so the width grows by 2 * dx; negative values shrink the rectangle and can
  // leave it empty.
  constexpr TRect Inflate(int dx, int dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
// Takes a size where Rect takes edges: Bounds(10, 10, 300, 200) is {10, 10, 310, 210}.
constexpr TRect Bounds(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }
constexpr TPoint Point(int x, int y) { return {x, y}; }

constexpr TRect IntersectRect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
  // Rectangles that merely touch or lie apart give all zeros, not crossed edges: (0, 0, 10, 10)
  // with (10, 0, 20, 10) would otherwise give left and right both 10.
  if (r.IsEmpty()) return {};
  return r;
}

// Using enum puts the names in the enclosing scope, so they must not clash with those of the
// enumerations below.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
using enum TAlign;

enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAnchors)
inline constexpr TAnchors DefaultAnchors = TAnchors(akLeft) | akTop;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
using enum TAlignment;

enum class TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
using enum TVerticalAlignment;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

// Powers of two let states combine: Shift and Ctrl with the left button is 1 + 4 + 8 = 13.
enum TShiftStateFlag { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
Q_DECLARE_FLAGS(TShiftState, TShiftStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

// Modal results of forms and buttons.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
// The values 1 to 7 match the Win32 results IDOK to IDNO; renumbering would break that match.
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
inline constexpr TModalResult mrClose = 11;

// Mouse cursors (the original's numbering).
using TCursor = int;
// ApplyWidgetState reads this as no cursor of the control's own, unlike crArrow, which sets an
// arrow explicitly.
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeAll = -22;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crHandPoint = -21;
