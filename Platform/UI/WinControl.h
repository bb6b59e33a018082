#pragma once

// The windowed control: a control with a window handle from the handle
// table, child controls with alignment and anchors, a tab order and the
// input focus. Its window is created when it is first needed and can be
// destroyed and created again (with a new handle).

#include "Canvas.h"
#include "Control.h"
#include "WindowHandles.h"

#include <QImage>
#include <QList>

// Window styles, extended styles and class styles a control asks for in CreateParams.
inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_DISABLED = 0x08000000;
inline constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr uint32_t WS_CAPTION = 0x00C00000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
inline constexpr uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr uint32_t WS_EX_TRANSPARENT = 0x00000020;
inline constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr uint32_t WS_EX_APPWINDOW = 0x00040000;
inline constexpr uint32_t WS_EX_LAYERED = 0x00080000;
inline constexpr uint32_t WS_EX_NOACTIVATE = 0x08000000;
inline constexpr uint32_t CS_DBLCLKS = 0x0008;
inline constexpr uint32_t CS_OWNDC = 0x0020;
inline constexpr uint32_t CS_SAVEBITS = 0x0800;
inline constexpr uint32_t CS_DROPSHADOW = 0x00020000;

struct TCreateParams {
  QString Caption;
  uint32_t Style = 0;
  uint32_t ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = 0;
  uint32_t WindowClassStyle = CS_DBLCLKS;
  QString WinClassName;
};

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using enum TBorderStyle;

class PLATFORM_API TWinControl : public TControl, public TWindowTarget {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;
  void BeforeDestruction() override;

  // The window handle, creating the window when there is none yet.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != 0; }
  void HandleNeeded() { Handle(); }
  // Destroys the window and creates it again when the control is showing: the handle changes.
  void RecreateWnd();
  void DestroyHandle();

  // A window of another owner to live in when the control has no parent control.
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND window);

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int index) const { return FControls.value(index, nullptr); }
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  bool ContainsControl(const TControl* control) const;
  // The child under a client point (visible ones; disabled ones only when asked).
  TControl* ControlAtPos(const TPoint& pos, bool allowDisabled = false) const;

  int TabOrder() const;
  void SetTabOrder(int order);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool tabStop);
  // Windowed children and their children, in tab order.
  QList<TWinControl*> TabOrderList() const;
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) const;
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

  virtual bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();

  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int width);
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool on) { FDoubleBuffered = on; }
  TBrush* Brush() const { return FBrush.get(); }

  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  void Realign();
  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void SetColor(TColor color) override;
  bool IsShowing() const override;
  void Invalidate() override;
  void Repaint() override;
  // Paints the control and its children into a device context.
  void PaintTo(HDC dc, int x, int y);

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  // Window target: what the handle table and the window functions see.
  void WindowMessage(TMessage& message) override;
  QWidget* WindowWidget() const override { return Widget(); }
  QString WindowClassName() const override;
  QString WindowText() const override { return GetText(); }
  void SetWindowText(const QString& text) override { SetText(text); }
  void ApplyWindowPos(const WINDOWPOS& pos) override;
  void ShowWindowCommand(int command) override;
  void DestroyWindowHandle() override { DestroyHandle(); }

 protected:
  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;

  virtual void CreateParams(TCreateParams& params);
  virtual void CreateHandle();
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // The widget for the window (a toolkit widget wrapped so that its events
  // become messages); the default is a plain widget.
  virtual QWidget* CreateWindowWidget(const TCreateParams& params, QWidget* parentWidget);
  // The widget children are placed on.
  virtual QWidget* ClientWidget() const { return Widget(); }
  // After the window exists (the handle is valid); the original's CreateWnd tail.
  virtual void CreateWindowDone() {}

  virtual void AlignControls(TControl* control, TRect& rect);
  // The client rectangle children are laid out in.
  virtual void AdjustClientRect(TRect& rect) const;
  bool WidgetVisible() const override;

  // The paint of the window itself; PaintWindow is called with a device context.
  virtual void PaintWindow(HDC dc);
  void PaintHandler(TMessage& message);
  // The context of the window's paint in progress (after the toolkit has
  // painted its part, a control draws over it there); 0 outside a paint.
  HDC PaintContextHandle() const;
  // Draws over what the toolkit painted, on a canvas of the paint in
  // progress; does nothing outside a paint.
  template <class Draw>
  void PaintOverToolkit(Draw&& draw) {
    if (const HDC dc = PaintContextHandle()) {
      TCanvas canvas;
      canvas.SetHandle(dc);
      draw(&canvas);
      canvas.SetHandle(0);
    }
  }
  void PaintControls(HDC dc, TControl* first);

  // Keyboard: true when the key was consumed.
  virtual bool DoKeyDown(TMessage& message);
  virtual bool DoKeyPress(TMessage& message);
  virtual bool DoKeyUp(TMessage& message);
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  virtual void KeyPress(QChar& key);
  virtual void DoEnter();
  virtual void DoExit();
  // Which keys the control wants for itself (WM_GETDLGCODE answers).
  virtual LRESULT DialogCode();

  void WMPaint(TMessage& message);
  void WMEraseBkgnd(TMessage& message);
  void WMWindowPosChanged(TMessage& message);
  void WMSize(TMessage& message);
  void WMKeyDown(TMessage& message);
  void WMChar(TMessage& message);
  void WMKeyUp(TMessage& message);
  void WMSetFocus(TMessage& message);
  void WMKillFocus(TMessage& message);

 private:
  friend class TControl;
  friend class TCustomForm;
  friend class TWidgetBridge;

  void CreateChildren();
  void UpdateChildStacking();
  void AlignChildren();
  void WidgetLost() override;

  HWND FHandle = 0;
  HWND FParentWindow = 0;
  QList<TControl*> FControls;
  QList<TWinControl*> FTabList;
  bool FTabStop = false;
  int FBorderWidth = 0;
  bool FDoubleBuffered = false;
  int FAlignLevel = 0;
  bool FAligning = false;
  bool FCreatingHandle = false;
  std::unique_ptr<TBrush> FBrush;
};

// A control with a canvas of its own that it paints in Paint.
class PLATFORM_API TControlCanvas : public TCanvas {
 public:
  explicit TControlCanvas(TControl* control) : FControl(control) {}
  // Lets go of the context it borrowed for a paint.
  void Release() { FreeContext(); }

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl;
  std::unique_ptr<QImage> FScratch;
};

class PLATFORM_API TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint();
  void PaintWindow(HDC dc) override;

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

// A control without a window: it paints on its parent's surface.
class PLATFORM_API TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint();
  void Dispatch(TMessage& message) override;

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};
