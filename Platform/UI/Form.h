#pragma once

// Forms: the top-level windows of the class library, with captions, border
// styles, positions, the active control, closing with a close action, and
// modal showing with a modal result.

#include "WinControl.h"

class QEventLoop;

enum class TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
using enum TPosition;

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
using enum TWindowState;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;

enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
using enum TFormStyle;

enum TFormStateFlag { fsCreating = 1, fsVisible = 2, fsShowing = 4, fsModal = 8, fsActivated = 16 };
Q_DECLARE_FLAGS(TFormState, TFormStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFormState)

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

class PLATFORM_API TCustomForm : public TCustomControl {
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;
  void BeforeDestruction() override;
  // Runs once the whole form is built: the components' Loaded, then OnCreate.
  // CreateForm calls it; showing or a handle request call it when it has not run.
  virtual void AfterConstruction();

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle style);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition position) { FPosition = position; }
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState state);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle style);
  TFormState FormState() const { return FFormState; }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool on) { FKeyPreview = on; }
  int PixelsPerInch() const { return 96; }
  // Stored only: windows that follow the form (its shadow) read them; the
  // form itself is drawn opaque.
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool on) { FAlphaBlend = on; }
  uint8_t AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(uint8_t value) { FAlphaBlendValue = value; }
  bool TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(bool on) { FTransparentColor = on; }
  TColor TransparentColorValue() const { return FTransparentColorValue; }
  void SetTransparentColorValue(TColor color) { FTransparentColorValue = color; }

  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* control);
  // Gives the control the input focus (raises when it cannot take it).
  void FocusControl(TWinControl* control);
  // A control that goes away or cannot keep the focus gives it up.
  void DefocusControl(TWinControl* control, bool removing);
  bool Active() const { return FActive; }

  void SetVisible(bool visible) override;
  void Show();
  void Hide() { SetVisible(false); }
  // Shows the form and runs until it has a modal result; the result is returned.
  virtual TModalResult ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult result);
  // Closes as the user does: a modal form ends with mrCancel; another asks
  // CloseQuery and OnClose and then hides, minimises or frees itself.
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages now waiting have been handled.
  void Release();
  void BringToFront() { TControl::BringToFront(); }
  bool IsShowing() const override;
  TPoint ClientOrigin() const override;
  void SetFocus() override;
  bool CanFocus() const override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& message) override;
  void Paint() override;
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& action);
  virtual void Activate();
  virtual void Deactivate();

 private:
  friend class TWinControl;
  void SetFocusedControl(TWinControl* control);
  void CloseModal();
  void PlaceForShowing();
  void ApplyWindowState();
  void CMDialogKey(TMessage& message);

  TBorderStyle FBorderStyle = bsSizeable;
  TPosition FPosition = poDesigned;
  TWindowState FWindowState = wsNormal;
  TFormStyle FFormStyle = fsNormal;
  TFormState FFormState;
  bool FKeyPreview = false;
  bool FCreated = false;
  bool FDestroyDone = false;
  bool FActive = false;
  bool FPlaced = false;
  bool FAlphaBlend = false;
  uint8_t FAlphaBlendValue = 255;
  bool FTransparentColor = false;
  TColor FTransparentColorValue = clBlack;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  TModalResult FModalResult = mrNone;
  QEventLoop* FModalLoop = nullptr;
};

class PLATFORM_API TForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
};

// Creates a form the way the class library does: constructed, then
// AfterConstruction (its components' Loaded and OnCreate).
template <class F, class... Args>
F* CreateForm(Args&&... args) {
  F* form = new F(std::forward<Args>(args)...);
  form->AfterConstruction();
  return form;
}
