#pragma once

// The host's message boxes (information, warning, error, confirmation and a
// choice among button captions) and its progress view: the windows behind
// the host's user-interface service.

#include "Platform/UI/Button.h"
#include "Platform/UI/Edit.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ProgressBar.h"

enum class TMessageKind { mkInformation, mkWarning, mkError, mkConfirmation };
using enum TMessageKind;

class TMessageBoxForm : public TForm {
 public:
  // A box of the kind with the text, the caption (the kind's own when empty)
  // and buttons: the given captions, else OK (Yes and No to confirm).
  TMessageBoxForm(TComponent* owner, TMessageKind kind, const QString& text, const QString& caption = {},
                  const QStringList& buttons = {});

  TMessageKind Kind() const { return FKind; }
  TLabel* TextLabel() const { return FText; }
  int ButtonCount() const { return static_cast<int>(FButtons.size()); }
  TButton* Buttons(int index) const { return FButtons.value(index, nullptr); }
  // The button a modal result stands for: its index, or -1 when the box was closed otherwise.
  static int ButtonIndex(TModalResult result);

  static QString KindCaption(TMessageKind kind);

 protected:
  void Paint() override;

 private:
  TMessageKind FKind;
  TLabel* FText = nullptr;
  QList<TButton*> FButtons;
};

// Shows a box modally: mrOk for the plain kinds, mrYes or mrNo to confirm (mrNo when closed).
TModalResult ShowMessageBox(TMessageKind kind, const QString& text, const QString& caption = {});
// Shows a box with the button captions; the chosen one's index, or -1.
int AskButtons(const QString& text, const QStringList& buttons, const QString& caption = {});

// A one-line input with OK and Cancel; a masked one shows its text as "*".
class TInputQueryForm : public TForm {
 public:
  TInputQueryForm(TComponent* owner, const QString& prompt, const QString& value, bool masked = false);
  QString Value() const;

 private:
  TEdit* FEdit = nullptr;
};

class TProgressForm : public TForm {
 public:
  explicit TProgressForm(TComponent* owner);

  // Shows the view with a text, the number of steps and a title.
  void Start(const QString& text, int maximum, const QString& title);
  void Finish();
  int Progress() const { return FBar->Position(); }
  void SetProgress(int position);
  void StepIt() { SetProgress(Progress() + 1); }
  void SetMaximum(int maximum) { SetProgressRange(Minimum(), maximum); }
  void SetProgressRange(int minimum, int maximum);
  int Minimum() const { return FBar->Min(); }
  int Maximum() const { return FBar->Max(); }
  void ShowText(const QString& text);
  const QString& Text() const { return FTextValue; }
  bool Showing() const { return Visible(); }

 private:
  void Refresh();

  TLabel* FText = nullptr;
  TProgressBar* FBar = nullptr;
  QString FTextValue;
};
