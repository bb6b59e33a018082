/*
 * Answers a file or folder question through a replaceable answerer function or, when none is set,
 * through the toolkit's dialog over the active or main form. Open, save and folder choices share
 * one path: a request goes into Ask, and the answer is written back only if it was accepted with a
 * non-empty name.
 */
#include "Dialogs.h"

#include "ControlWidget.h"
#include "UIApplication.h"
#include "WidgetBackend.h"

#include <QFileInfo>

namespace {

TFileDialogAnswerer& Answerer() {
  static TFileDialogAnswerer answerer;
  return answerer;
}

// The form a dialog shows over: the active one, else the main form.
QWidget* DialogOwner() {
  TCustomForm* form = Screen().ActiveForm();
  if (!form) form = UIApplication().MainForm();
  return WidgetOf(form);
}

bool Ask(const TFileDialogRequest& request, TFileDialogAnswer& answer) {
  // Starts as the current choice, so an answerer that returns true without touching it confirms
  // the requested name and filter.
  answer = {request.FileName, request.FilterIndex};
  if (const TFileDialogAnswerer& answerer = Answerer()) return answerer(request, answer);
  return RunFileDialog(DialogOwner(), request, answer);
}

}  // namespace

void SetFileDialogAnswerer(TFileDialogAnswerer answerer) { Answerer() = std::move(answerer); }

TOpenDialog::TOpenDialog(TComponent* owner) : TOpenDialog(owner, fdkOpen) {}

TOpenDialog::TOpenDialog(TComponent* owner, TFileDialogKind kind) : TComponent(owner) {
  FRequest.Kind = kind;
  FRequest.Options = TOpenOptions(ofHideReadOnly) | ofEnableSizing;
}

bool TOpenDialog::Execute() {
  TFileDialogAnswer answer;
  if (!Ask(FRequest, answer) || answer.FileName.isEmpty()) return false;
  // With default extension txt, report becomes report.txt while report.dat stays as it is.
  QString chosen = answer.FileName;
  // A name typed without an extension takes the default one.
  if (!FRequest.DefaultExt.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
    chosen += QLatin1Char('.') + FRequest.DefaultExt;
  FRequest.FileName = chosen;
  FRequest.FilterIndex = answer.FilterIndex;
  return true;
}

TSaveDialog::TSaveDialog(TComponent* owner) : TOpenDialog(owner, fdkSave) {}

bool SelectDirectory(const QString& caption, const QString& root, QString& directory) {
  TFileDialogRequest request;
  request.Kind = fdkFolder;
  request.Title = caption;
  // A directory passed in wins over root as the starting place.
  request.InitialDir = directory.isEmpty() ? root : directory;
  TFileDialogAnswer answer;
  if (!Ask(request, answer) || answer.FileName.isEmpty()) return false;
  directory = answer.FileName;
  return true;
}
