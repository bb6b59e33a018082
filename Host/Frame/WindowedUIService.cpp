/*
 * Puts the user-interface service on real windows: message boxes, input boxes, file dialogs, and
 * progress and wait views. The boxes with button captions meet in Choose, which turns a
 * ";"-separated list into buttons and gives back a number starting at 1. Forms made here have no
 * owner and are held by smart pointers that free them. The progress view is one object shared for
 * the life of the service, while message dialogs and wait views are made anew for each request.
 */
#include "WindowedUIService.h"

#include "MessageBoxForm.h"

#include "Common/Framework/StagedProgressView.h"

#include "Platform/TextCodec.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/UIApplication.h"

#include <QFile>

#include <algorithm>
#include <memory>

namespace {

// Empty parts make no button, so "是;否;" gives two captions.
QStringList ButtonCaptions(const QString& buttons) { return buttons.split(QLatin1Char(';'), Qt::SkipEmptyParts); }

// A box with the captions; the 1-based number of the pressed button, 0 when closed otherwise.
int32_t Choose(const QString& text, const QString& buttons, const QString& caption) {
  QStringList captions = ButtonCaptions(buttons);
  if (captions.isEmpty()) captions << QStringLiteral("确定");
  // Index 0 becomes 1, and the -1 of a box closed without a button becomes 0, so callers can test
  // the result against zero.
  return ::AskButtons(text, captions, caption) + 1;
}

// The forms of the views are freed whatever the way out.
struct TFormFree {
  // A deleter for unique_ptr, so that a form goes through FreeObject and not a plain delete, early
  // returns included.
  void operator()(TObject* form) const { FreeObject(form); }
};

}  // namespace

// The progress view on the host's progress form. Positions run from Min to
// Max; SetRange names the percentages of the bar the coming phase covers.
class TWindowedProgressView final : public TStagedProgressView {
 public:
  // Created without an owner, which leaves FForm as the one that frees the form.
  TWindowedProgressView() : FForm(CreateForm<TProgressForm>(nullptr)) {}

  int GetPosition() override { return FForm->Progress(); }
  int GetMax() override { return FForm->Maximum(); }
  // The form takes its range as a pair, so changing one end passes the other back unchanged.
  void SetMax(int max) override { FForm->SetProgressRange(FForm->Minimum(), max); }
  int GetMin() override { return FForm->Minimum(); }
  void SetMin(int min) override { FForm->SetProgressRange(min, FForm->Maximum()); }
  int GetProgress() override { return FForm->Progress(); }
  QString GetHint() override { return FForm->Text(); }
  void SetHint(const QString& hint) override { FForm->ShowText(hint); }
  QString GetTitle() override { return FForm->Caption(); }
  void SetTitle(const QString& title) override { FForm->SetCaption(title); }
  bool IsShowing() override { return FForm->Showing(); }
  void SetPosition(int position) override { FForm->SetProgress(position); }
  void ProcessMessages() override { UIApplication().ProcessMessages(); }
  // This view cannot be cancelled: a job that polls here runs to its end, and SetCancelEnabled has
  // no effect.
  bool IsCancelled() override { return false; }
  void SetCancelEnabled(bool) override {}
  void ShowText(const QString& text) override { FForm->ShowText(text); }
  void Hide() override { FForm->Hide(); }
  void BringToFront() override { FForm->BringToFront(); }
  void SetTopMost(bool topMost) override { FForm->SetFormStyle(topMost ? fsStayOnTop : fsNormal); }
  void Show() override { FForm->Show(); }
  // Start and Finish handle the stages of the base class as well as the form, whereas Show and
  // Hide touch the form alone. A run begun with Start therefore needs Finish, not just Hide.
  void Start(const QString& caption, int max, const QString& hint) override {
    StartStages(caption);
    FForm->Start(caption, max, hint);
  }
  void Finish() override {
    EndStages();
    FForm->Finish();
  }

 private:
  std::unique_ptr<TProgressForm, TFormFree> FForm;
};

namespace {

class TWindowedMessageDialog final : public TInterfaced<TInterfacedObject, IMessageDialog> {
 public:
  int32_t Execute(const QString& fileName, const QString& buttons, const QString& caption) override {
    QFile file(fileName);
    // When the name cannot be opened as a file, it is shown as the text itself, so a caller
    // passing plain text still gets a box with it.
    const QString text = file.open(QIODevice::ReadOnly) ? DecodeResultText(file.readAll()) : fileName;
    return ExecuteText(text, buttons, caption);
  }
  int32_t ExecuteText(const QString& text, const QString& buttons, const QString& caption) override {
    return Choose(text, buttons, caption);
  }
};

// Each wait view has a progress form of its own, so showing or hiding it leaves the shared
// progress view as it was. It passes 0 as the maximum because it has no steps to count.
class TWindowedWaitView final : public TInterfaced<TInterfacedObject, IWaitView> {
 public:
  TWindowedWaitView() : FForm(CreateForm<TProgressForm>(nullptr)) {}
  void Show(const QString& text) override { FForm->Start(text, 0, QStringLiteral("请稍候")); }
  void Hide() override { FForm->Finish(); }

 private:
  std::unique_ptr<TProgressForm, TFormFree> FForm;
};

}  // namespace

// The progress view makes its form in its constructor, so creating the service already creates a
// window object, and forms must be possible by then.
TWindowedUIService::TWindowedUIService() : FProgress(new TWindowedProgressView()) {}

TWindowedUIService::~TWindowedUIService() = default;

void TWindowedUIService::ShowInfo(const QString& text, const QString& caption) {
  ShowMessageBox(mkInformation, text, caption);
}

void TWindowedUIService::ShowWarning(const QString& text, const QString& caption) {
  ShowMessageBox(mkWarning, text, caption);
}

void TWindowedUIService::ShowError(const QString& text, const QString& caption) {
  ShowMessageBox(mkError, text, caption);
}

bool TWindowedUIService::Confirm(const QString& question, const QString& caption) {
  // A box closed without an answer comes back as mrNo, so it counts as a refusal.
  return ShowMessageBox(mkConfirmation, question, caption) == mrYes;
}

// The caption comes first here but last in Choose; both are strings, so the compiler would not
// notice a swap.
int32_t TWindowedUIService::AskButtons(const QString& caption, const QString& text, const QString& buttons) {
  return Choose(text, buttons, caption);
}

// There is nothing to choose, so the number of the pressed button is dropped.
void TWindowedUIService::ShowReminder(const QString& caption, const QString& text, const QString& button) {
  Choose(text, button, caption);
}

void TWindowedUIService::ShowResultText(const QString& text, const QString& button, const QString& caption) {
  Choose(text, button, caption);
}

bool TWindowedUIService::InputQuery(const QString& prompt, QString& value) {
  std::unique_ptr<TInputQueryForm, TFormFree> form(CreateForm<TInputQueryForm>(nullptr, prompt, value));
  // Any way out other than OK leaves the caller's value untouched. On OK the text is read while
  // the form still exists; it is freed on return.
  if (form->ShowModal() != mrOk) return false;
  value = form->Value();
  return true;
}

bool TWindowedUIService::InputPassword(const QString& prompt, QString& value) {
  // The box starts empty instead of with the caller's value, so a password held there is neither
  // shown nor hinted at by its length.
  std::unique_ptr<TInputQueryForm, TFormFree> form(CreateForm<TInputQueryForm>(nullptr, prompt, QString(), true));
  if (form->ShowModal() != mrOk) return false;
  value = form->Value();
  return true;
}

namespace {

// The layer's file dialog with the service's caption, filter and proposed name.
bool ChooseFile(TOpenDialog& dialog, QString& fileName, const QString& caption, const QString& filter) {
  dialog.SetTitle(caption);
  dialog.SetFilter(filter);
  dialog.SetFileName(fileName);
  // On cancel the proposed name stays in fileName, so callers have to go by the result and not by
  // the name.
  if (!dialog.Execute()) return false;
  fileName = dialog.FileName();
  return true;
}

}  // namespace

bool TWindowedUIService::OpenFileDialog(QString& fileName, const QString& caption, const QString& filter) {
  TOpenDialog dialog;
  // The flag is added to the dialog's own options, which stay in force.
  dialog.SetOptions(dialog.Options() | ofFileMustExist);
  return ChooseFile(dialog, fileName, caption, filter);
}

bool TWindowedUIService::SaveFileDialog(QString& fileName, const QString& caption, const QString& filter) {
  TSaveDialog dialog;
  dialog.SetOptions(dialog.Options() | ofOverwritePrompt);
  return ChooseFile(dialog, fileName, caption, filter);
}

bool TWindowedUIService::SaveFileDialog(QString& fileName, const QString& caption, const QString& filter,
                                        const QString& defaultExt, int32_t& filterIndex) {
  TSaveDialog dialog;
  dialog.SetOptions(dialog.Options() | ofOverwritePrompt);
  // One leading dot is removed, so ".xls" and "xls" both give "xls".
  dialog.SetDefaultExt(defaultExt.startsWith(u'.') ? defaultExt.mid(1) : defaultExt);
  if (!ChooseFile(dialog, fileName, caption, filter)) return false;
  // Written after a confirmed choice and not read before, so the caller's number does not
  // preselect a filter and survives a cancel.
  filterIndex = dialog.FilterIndex();
  return true;
}

bool TWindowedUIService::SelectDirectory(QString& folder, const QString& caption) {
  // The "::" is needed: inside this method the plain name finds the member, which hides the global
  // function.
  return ::SelectDirectory(caption, QString(), folder);
}

// Every caller gets the same view, so a second job that starts it takes over the text and range of
// the first.
IntfPtr<IProgressView> TWindowedUIService::NewProgressView() { return FProgress; }

IntfPtr<IMessageDialog> TWindowedUIService::NewMessageDialog() {
  return IntfPtr<IMessageDialog>(new TWindowedMessageDialog());
}

// The form lives as long as the view, so it is freed when the last reference to the view goes.
IntfPtr<IWaitView> TWindowedUIService::NewWaitView() { return IntfPtr<IWaitView>(new TWindowedWaitView()); }
