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
  void SetPasswordChar(QChar c);
  bool ReadOnly() const { return FReadOnly; }
  virtual void SetReadOnly(bool readOnly);
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool on) { FAutoSelect = on; }
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase charCase);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle style);
  bool Modified() const { return FModified; }
  void SetModified(bool modified) { FModified = modified; }

  int SelStart() const;
  void SetSelStart(int start);
  int SelLength() const;
  void SetSelLength(int length);
  QString SelText() const;
  void SelectAll();
  void Clear() { SetText(QString()); }

  TNotifyEvent OnChange;

 protected:
  QWidget* CreateWindowWidget(const TCreateParams& params, QWidget* parentWidget) override;
  void CreateWindowDone() override;
  LRESULT DialogCode() override;
  void Dispatch(TMessage& message) override;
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
};

class PLATFORM_API TEdit : public TCustomEdit {
 public:
  using TCustomEdit::TCustomEdit;
};
