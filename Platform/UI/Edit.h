#pragma once

// The single-line edit of the toolkit, with its text, selection,
// password character, read-only state and change notification.

#include "WinControl.h"

class QLineEdit;

enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
using enum TEditCharCase;

class PLATFORM_API TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* owner);

  QString GetText() const override;
  void SetText(const QString& text) override;
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int length);
  QChar PasswordChar() const { return FPasswordChar; }
  virtual void SetPasswordChar(QChar c);
  bool ReadOnly() const { return FReadOnly; }
  virtual void SetReadOnly(bool readOnly);
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool on) { FAutoSelect = on; }
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase charCase);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle style);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  // The text's inner margins left and right of the box's client area.
  void SetTextMargins(int left, int right);
  // Whether an input method composes into the box (off: its text never reaches the box).
  bool ImeEnabled() const { return FImeEnabled; }
  void SetImeEnabled(bool on);
  bool Modified() const { return FModified; }
  void SetModified(bool modified) { FModified = modified; }

  int SelStart() const;
  void SetSelStart(int start);
  int SelLength() const;
  void SetSelLength(int length);
  QString SelText() const;
  // Replaces the selection by the text (inserts it at the caret when nothing is selected).
  void SetSelText(const QString& text);
  void SelectAll();
  void Clear() { SetText(QString()); }

  TNotifyEvent OnChange;

 protected:
  QWidget* CreateWindowWidget(const TCreateParams& params, QWidget* parentWidget) override;
  void CreateWindowDone() override;
  LRESULT DialogCode() override;
  void Dispatch(TMessage& message) override;
  // A password box lets nothing be copied or cut out of it.
  void KeyDown(uint16_t& key, TShiftState shift) override;
  virtual void Change();
  QLineEdit* LineEdit() const;

 private:
  void ApplyToWidget();

  int FMaxLength = 0;
  QChar FPasswordChar;
  bool FReadOnly = false;
  bool FAutoSelect = true;
  TEditCharCase FCharCase = ecNormal;
  TBorderStyle FBorderStyle = bsSingle;
  bool FModified = false;
  bool FSettingText = false;
  TAlignment FAlignment = taLeftJustify;
  int FLeftMargin = 0;
  int FRightMargin = 0;
  bool FImeEnabled = true;
};

class PLATFORM_API TEdit : public TCustomEdit {
 public:
  using TCustomEdit::TCustomEdit;
};
