#pragma once

// The user-interface service of a host without windows (the tests, a payroll
// program driving the gateway): it keeps every message it was asked to show
// and answers questions and dialogs with the answers queued for them.

#include "HostSingleton.h"

#include "Common/Framework/ProgressView.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/InterfacedObject.h"

#include <QStringList>

class IUIRecorder : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{63EC09D3-F8FF-4A71-964D-76C1520188C3}")
  // What was shown, oldest first: "kind|caption|text" ("ShowInfo|提示|...",
  // "Confirm||...", "Progress.Start|caption|max|hint", ...).
  virtual QStringList Shown() = 0;
  virtual void ClearShown() = 0;
  // The answer to the next question or dialog: "1"/"0" for a confirmation, the
  // button number for a choice, the text or path for an input or a file
  // dialog. Without one, questions answer no, choices 0, dialogs are cancelled.
  virtual void QueueAnswer(const QString& answer) = 0;
};

class TRecordingProgressView;

class TRecordingUIService final : public TInterfaced<TInterfacedObject, IUIService, IUIRecorder> {
 public:
  TRecordingUIService();
  ~TRecordingUIService() override;

  void ShowInfo(const QString& text, const QString& caption) override { Record(u"ShowInfo", caption, text); }
  void ShowWarning(const QString& text, const QString& caption) override { Record(u"ShowWarning", caption, text); }
  void ShowError(const QString& text, const QString& caption) override { Record(u"ShowError", caption, text); }
  bool Confirm(const QString& question, const QString& caption) override;
  int32_t AskButtons(const QString& caption, const QString& text, const QString& buttons) override;
  void ShowReminder(const QString& caption, const QString& text, const QString&) override {
    Record(u"ShowReminder", caption, text);
  }
  void ShowResultText(const QString& text, const QString&, const QString& caption) override {
    Record(u"ShowResultText", caption, text);
  }
  bool InputQuery(const QString& prompt, QString& value) override { return Choose(u"InputQuery", prompt, value); }
  bool OpenFileDialog(QString& fileName, const QString& caption, const QString&) override {
    return Choose(u"OpenFileDialog", caption, fileName);
  }
  bool SaveFileDialog(QString& fileName, const QString& caption, const QString&) override {
    return Choose(u"SaveFileDialog", caption, fileName);
  }
  // The answer is "path|index"; a path alone chose the first filter.
  bool SaveFileDialog(QString& fileName, const QString& caption, const QString& filter, const QString& defaultExt,
                      int32_t& filterIndex) override;
  bool SelectDirectory(QString& folder, const QString& caption) override {
    return Choose(u"SelectDirectory", caption, folder);
  }
  IntfPtr<IProgressView> NewProgressView() override;
  IntfPtr<IMessageDialog> NewMessageDialog() override;
  IntfPtr<IWaitView> NewWaitView() override;
  // The answer is given as for InputQuery; what is recorded is the prompt alone.
  bool InputPassword(const QString& prompt, QString& value) override {
    Record(u"InputPassword", prompt, QString());
    return NextAnswer(value);
  }

  QStringList Shown() override { return FShown; }
  void ClearShown() override { FShown.clear(); }
  void QueueAnswer(const QString& answer) override { FAnswers << answer; }

  void Record(const char16_t* kind, const QString& caption, const QString& text);
  // The next queued answer; false when there is none.
  bool NextAnswer(QString& answer);
  int32_t NextNumber();

 private:
  // Records the question; takes the queued answer into value, or cancels.
  bool Choose(const char16_t* kind, const QString& caption, QString& value);

  QStringList FShown;
  QStringList FAnswers;
  IntfPtr<TRecordingProgressView> FProgress;
};
