/*
 * Implements IUIService as one counted object, so callers depend on the interface and not on
 * window classes. Answers come back as return values, while edited text, chosen paths and the
 * filter index travel through reference parameters. Progress, message and wait views are handed
 * out as counted interface pointers, and only the progress view has a field here.
 */
#pragma once

// The host's user-interface service with windows: the message boxes,
// questions, input and file dialogs, and the one progress view of the
// host's forms, for a host that shows its main frame.

#include "Common/Framework/UIServiceIntf.h"
#include "Platform/InterfacedObject.h"

class TWindowedProgressView;

class TWindowedUIService final : public TInterfaced<TInterfacedObject, IUIService> {
 public:
  TWindowedUIService();
  ~TWindowedUIService() override;

  void ShowInfo(const QString& text, const QString& caption) override;
  void ShowWarning(const QString& text, const QString& caption) override;
  void ShowError(const QString& text, const QString& caption) override;
  bool Confirm(const QString& question, const QString& caption) override;
  int32_t AskButtons(const QString& caption, const QString& text, const QString& buttons) override;
  void ShowReminder(const QString& caption, const QString& text, const QString& button) override;
  void ShowResultText(const QString& text, const QString& button, const QString& caption) override;
  bool InputQuery(const QString& prompt, QString& value) override;
  bool InputPassword(const QString& prompt, QString& value) override;
  bool OpenFileDialog(QString& fileName, const QString& caption, const QString& filter) override;
  bool SaveFileDialog(QString& fileName, const QString& caption, const QString& filter) override;
  bool SaveFileDialog(QString& fileName, const QString& caption, const QString& filter, const QString& defaultExt,
                      int32_t& filterIndex) override;
  bool SelectDirectory(QString& folder, const QString& caption) override;
  IntfPtr<IProgressView> NewProgressView() override;
  IntfPtr<IMessageDialog> NewMessageDialog() override;
  IntfPtr<IWaitView> NewWaitView() override;

 private:
  // The class is only forward-declared above, so code that creates, releases or calls through this
  // pointer needs its full definition; keeping the constructor and destructor out of line lets
  // this header do without it.
  IntfPtr<TWindowedProgressView> FProgress;
};
