// Internal to the user-interface layer: not for use outside Platform/UI and its test driver.
#pragma once

// The toolkit side of the layer's decisions: small functions over a
// control's widget that apply what a class decided (bounds, font, cursor,
// window flags, showing, window state, focus, stacking) and the mappings
// from class-library values to toolkit values. The classes call these and
// nothing else of the toolkit's widgets, except where they create a widget
// and in readers of what only the widget knows.

#include "Dialogs.h"
#include "Form.h"

class QFont;
class QWidget;
class TDeviceContext;

// What the layer's one apply step sets on a control's widget.
struct TWidgetState {
  TRect Bounds;
  const TFont* Font = nullptr;
  bool Enabled = true;
  TCursor Cursor = crDefault;
  bool Visible = true;
  QString Title;  // a top-level window's
};

PLATFORM_API void ApplyWidgetState(QWidget* w, const TWidgetState& state);
// Bounds on the parent for a child, on the screen for a top-level window.
PLATFORM_API void PlaceWidget(QWidget* w, const TRect& bounds);
PLATFORM_API void SetWidgetVisible(QWidget* w, bool visible);
PLATFORM_API void InvalidateWidget(QWidget* w);
PLATFORM_API void RepaintWidget(QWidget* w);
PLATFORM_API void RaiseWidget(QWidget* w);
PLATFORM_API void LowerWidget(QWidget* w);

// Turns a fresh widget into the top-level window the create parameters describe.
PLATFORM_API void MakeTopLevelWindow(QWidget* w, const TCreateParams& params);
// The show command of ShowWindow on a widget.
PLATFORM_API void ShowWidgetCommand(QWidget* w, int command);
// Brings a shown top-level window to the front and activates it (unless it shows without activating).
PLATFORM_API void BringWindowForward(QWidget* w);
PLATFORM_API void ActivateWidgetWindow(QWidget* w);
PLATFORM_API void ApplyWidgetWindowState(QWidget* w, TWindowState state);
PLATFORM_API void SetWidgetModal(QWidget* w, bool modal);
// The focus to the widget; activation tells the toolkit it came with the window's activation.
PLATFORM_API void FocusWidget(QWidget* w, bool activation = false);

// Readers of what only the widget knows.
PLATFORM_API bool WidgetHasFocus(const QWidget* w);
PLATFORM_API bool WidgetIsShowing(const QWidget* w);
PLATFORM_API bool WidgetIsWindow(const QWidget* w);
// Maximised by the toolkit, or by the layer (a window without a frame).
PLATFORM_API bool WidgetMaximized(const QWidget* w);
PLATFORM_API TPoint WidgetScreenOrigin(const QWidget* w);

// Whether the desktop can show windows with per-pixel alpha: false under X11
// without a compositing manager (as under Xvfb).
PLATFORM_API bool DesktopShowsAlpha();
// Without per-pixel alpha a layered window is shaped by its opaque pixels
// (alpha at least 128) and drawn opaque; with it, the window keeps no shape.
PLATFORM_API void ShapeLayeredWidget(QWidget* w, const QImage& picture);
// The picture a layered window draws: as it is, or opaque when shaped.
PLATFORM_API QImage LayeredPictureToDraw(const QWidget* w, const QImage& picture);

// Renders the widget as the toolkit paints it into another device context.
PLATFORM_API void RenderWidgetInto(QWidget* w, TDeviceContext* context);

// The class library's file filter ("文本文件|*.txt;*.text|所有文件|*.*") as the toolkit writes it.
PLATFORM_API QString ToQtFileFilter(const QString& filter);
// Shows the toolkit's file or folder dialog over the owner; false when the user cancelled.
PLATFORM_API bool RunFileDialog(QWidget* owner, const TFileDialogRequest& request, TFileDialogAnswer& answer);
