#pragma once

// The control: anything with bounds on a parent, a window procedure through
// which every message reaches it, and the mouse and keyboard events of the
// class library. Windowed controls (WinControl.h) add a window handle.

#include "Classes.h"
#include "GraphicsObjects.h"
#include "Messages.h"
#include "Types.h"

#include <QPointer>

#include <memory>

class QWidget;
class TWinControl;
class TCustomForm;
class TPopupMenu;
class TWidgetBridge;

enum TControlStyleFlag {
  csAcceptsControls = 0x1,
  csCaptureMouse = 0x2,
  csClickEvents = 0x8,
  csFramed = 0x10,
  csSetCaption = 0x20,
  csOpaque = 0x40,
  csDoubleClicks = 0x80,
  csFixedWidth = 0x100,
  csFixedHeight = 0x200,
  csReplicatable = 0x800,
  csNoStdEvents = 0x1000,
  csParentBackground = 0x20000
};
Q_DECLARE_FLAGS(TControlStyle, TControlStyleFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TControlStyle)

enum TControlStateFlag {
  csLButtonDown = 0x1,
  csClicked = 0x2,
  csReadingState = 0x8,
  csAlignmentNeeded = 0x10,
  csFocusing = 0x20,
  csCreating = 0x40,
  csPaintCopy = 0x80,
  csCustomPaint = 0x100,
  csDestroyingHandle = 0x200
};
Q_DECLARE_FLAGS(TControlState, TControlStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TControlState)

using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TObject* sender, uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, QChar& key)>;
using TContextPopupEvent = std::function<void(TObject* sender, TPoint mousePos, bool& handled)>;

class PLATFORM_API TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;
  void BeforeDestruction() override;

  // The window procedure every message goes through: replace it to see or
  // change messages, and call the one replaced to pass them on.
  TWndMethod WindowProc;
  LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* parent);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int left) { SetBounds(left, FTop, FWidth, FHeight); }
  void SetTop(int top) { SetBounds(FLeft, top, FWidth, FHeight); }
  void SetWidth(int width) { SetBounds(FLeft, FTop, width, FHeight); }
  void SetHeight(int height) { SetBounds(FLeft, FTop, FWidth, height); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  virtual void SetClientSize(int width, int height);
  void SetClientWidth(int width) { SetClientSize(width, ClientHeight()); }
  void SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }
  // The client area's top-left corner on the screen.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(const TPoint& p) const;
  TPoint ScreenToClient(const TPoint& p) const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign align);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors anchors);

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible here and on every parent up to a shown window.
  virtual bool IsShowing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool enabled);

  QString Caption() const { return GetText(); }
  void SetCaption(const QString& caption) { SetText(caption); }
  virtual QString GetText() const { return FText; }
  virtual void SetText(const QString& text);

  TColor Color() const { return FColor; }
  virtual void SetColor(TColor color);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool parentColor);
  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* font) { FFont->Assign(font); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool parentFont);

  const QString& Hint() const { return FHint; }
  void SetHint(const QString& hint);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool showHint);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool parentShowHint);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor cursor);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  virtual void SetPopupMenu(TPopupMenu* menu);

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle style) { FControlStyle = style; }
  TControlState ControlState() const { return FControlState; }
  bool MouseCapture() const;
  void SetMouseCapture(bool capture);
  // The mouse is over the control (between its enter and leave notifications).
  bool MouseInControl() const { return FMouseInControl; }

  virtual void Invalidate();
  virtual void Repaint();
  void Update();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();

  virtual void Click();
  virtual void DblClick();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;
  TContextPopupEvent OnContextPopup;

 protected:
  // The widget behind the control, when it has one now (the toolkit's
  // side); outside the control, the layer and its test driver reach it
  // through WidgetOf (ControlWidget.h).
  QWidget* Widget() const;

  virtual void WndProc(TMessage& message);
  // The control's own message handlers; the end of the chain is DefaultHandler.
  virtual void Dispatch(TMessage& message);
  virtual void DefaultHandler(TMessage& message);

  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  // The mouse-enter and mouse-leave notifications (CM_MOUSEENTER, CM_MOUSELEAVE).
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void Resize();
  virtual void Changed();
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

  // The parent lays out its children again (this one moved or changed alignment).
  void RequestAlign();
  // Records the distances the anchors keep from the parent's edges.
  void UpdateAnchorRules();
  // Bounds set by the parent's layout, without recording anchor distances.
  void SetAlignedBounds(int left, int top, int width, int height);
  virtual void SetBoundsFields(int left, int top, int width, int height);

  // The widget of a control without a window of its own (graphic controls).
  virtual void CreateWidget();
  virtual void DestroyWidget();
  void AttachWidget(QWidget* widget);
  // The one step that applies what the control holds (bounds, font, cursor,
  // enabled state, visibility, a window's title) to its widget; the setters
  // and the widget's creation call it.
  virtual void SyncWidget();
  virtual bool WidgetVisible() const;

  TControlStyle FControlStyle;
  TControlState FControlState;

 private:
  friend class TWinControl;
  friend class TWidgetBridge;
  friend class TCustomForm;
  friend PLATFORM_API QWidget* WidgetOf(const TControl* control);

  void DoMouseDown(const TMessage& m, TMouseButton button, TShiftState extra);
  void DoMouseUp(const TMessage& m, TMouseButton button);
  void ButtonDown(TMessage& m, TMouseButton button, bool doubleClick);
  void ButtonUp(TMessage& m, TMouseButton button);
  void FontChanged();
  void ParentFontChanged();
  void ParentColorChanged();
  void ApplyAnchors(int parentWidth, int parentHeight);
  // The widget went away with its parent's (the toolkit destroyed it).
  virtual void WidgetLost();

  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TAlign FAlign = alNone;
  TAnchors FAnchors = DefaultAnchors;
  TPoint FAnchorRules;
  TPoint FOriginalParentSize;
  bool FVisible = true;
  bool FEnabled = true;
  QString FText;
  TColor FColor = clWindow;
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FSettingParentFont = false;
  QString FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  TPopupMenu* FPopupMenu = nullptr;
  bool FMouseInControl = false;
  QPointer<QWidget> FWidget;
};

// The form a control lies on; null when it lies on none.
PLATFORM_API TCustomForm* GetParentForm(const TControl* control);
// The shift state of a mouse message's key flags.
PLATFORM_API TShiftState KeysToShiftState(WPARAM keys);
// Whether a key is the accelerator of a caption (the character after a single "&").
PLATFORM_API bool IsAccel(uint16_t key, const QString& caption);
// The shift state of the keys held now.
PLATFORM_API TShiftState CurrentShiftState();
