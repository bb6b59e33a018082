#pragma once

// The host's user-interface service: message boxes, questions, file dialogs,
// progress and wait views. Managers never show anything themselves; views
// and the few operations that talk to the user go through this service.

#include "ProgressView.h"

#include "Platform/IntfPtr.h"

#include <QString>

#include <cstdint>

// A box that shows a long text or the content of a result file with buttons.
class IMessageDialog : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{6EDBE9FE-DBBF-4B33-97A0-71E810F81E67}")
  // Shows the content of a file; the 1-based number of the pressed button
  // (button captions separated by ";"), 0 when the box was closed otherwise.
  virtual int32_t Execute(const QString& fileName, const QString& buttons, const QString& caption) = 0;
  // The same for a text.
  virtual int32_t ExecuteText(const QString& text, const QString& buttons, const QString& caption) = 0;
};

// A "please wait" view without progress.
class IWaitView : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{F5E52A2C-5F4B-4288-B5F6-806D4D8B5CD1}")
  virtual void Show(const QString& text) = 0;
  virtual void Hide() = 0;
};

class IUIService : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{48E1C55B-0026-4FB0-9DCB-174156FD2DF5}")
  // Message boxes; each returns when the user closed it. An empty caption
  // gives the box's default caption.
  virtual void ShowInfo(const QString& text, const QString& caption) = 0;
  virtual void ShowWarning(const QString& text, const QString& caption) = 0;
  virtual void ShowError(const QString& text, const QString& caption) = 0;
  // A yes/no question; true for yes.
  virtual bool Confirm(const QString& question, const QString& caption) = 0;
  // The 1-based number of the pressed button (captions separated by ";"),
  // any other value when the box was closed otherwise.
  virtual int32_t AskButtons(const QString& caption, const QString& text, const QString& buttons) = 0;
  // A reminder or result text with one button.
  virtual void ShowReminder(const QString& caption, const QString& text, const QString& button) = 0;
  virtual void ShowResultText(const QString& text, const QString& button, const QString& caption) = 0;
  // A one-line input; false when cancelled, value unchanged then.
  virtual bool InputQuery(const QString& prompt, QString& value) = 0;
  // File and folder choice; the filter is "description|pattern|description|pattern".
  // False when cancelled. fileName comes in as the proposal and goes out as the full path.
  virtual bool OpenFileDialog(QString& fileName, const QString& caption, const QString& filter) = 0;
  virtual bool SaveFileDialog(QString& fileName, const QString& caption, const QString& filter) = 0;
  // The same with the extension (without the dot) a chosen name without one
  // gets; filterIndex goes out as the chosen filter, counted from 1.
  virtual bool SaveFileDialog(QString& fileName, const QString& caption, const QString& filter,
                              const QString& defaultExt, int32_t& filterIndex) = 0;
  virtual bool SelectDirectory(QString& folder, const QString& caption) = 0;
  // Successive progress views of one operation are the same visible view.
  virtual IntfPtr<IProgressView> NewProgressView() = 0;
  virtual IntfPtr<IMessageDialog> NewMessageDialog() = 0;
  virtual IntfPtr<IWaitView> NewWaitView() = 0;
  // A one-line input whose text is masked (a password); false when cancelled.
  virtual bool InputPassword(const QString& prompt, QString& value) = 0;
};
