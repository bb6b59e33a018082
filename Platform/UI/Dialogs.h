#pragma once

// The common dialogs of the class library: choosing a file to open or to
// save, and a folder. Execute shows the dialog modally over the active form
// and answers whether the user chose; the choice is in FileName.

#include "Classes.h"
#include "Platform/PlatformExport.h"

#include <QFlags>
#include <QString>

enum TOpenOption {
  ofReadOnly = 0x1,
  ofOverwritePrompt = 0x2,
  ofHideReadOnly = 0x4,
  ofNoChangeDir = 0x8,
  ofPathMustExist = 0x800,
  ofFileMustExist = 0x1000,
  ofEnableSizing = 0x800000
};
Q_DECLARE_FLAGS(TOpenOptions, TOpenOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOpenOptions)

enum class TFileDialogKind { fdkOpen, fdkSave, fdkFolder };
using enum TFileDialogKind;

// What a file dialog asks, as the toolkit's dialog (or a test's answer) sees it.
struct TFileDialogRequest {
  TFileDialogKind Kind = fdkOpen;
  QString Title;
  QString InitialDir;
  QString FileName;
  // The class library's filter: "文本文件|*.txt|所有文件|*.*", pairs of caption and patterns.
  QString Filter;
  int FilterIndex = 1;  // 1-based
  QString DefaultExt;
  TOpenOptions Options;
};

// What the user chose: the file (or folder) and the filter it was chosen with.
struct TFileDialogAnswer {
  QString FileName;
  int FilterIndex = 1;
};

class PLATFORM_API TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* owner = nullptr);

  const QString& Filter() const { return FRequest.Filter; }
  void SetFilter(const QString& filter) { FRequest.Filter = filter; }
  int FilterIndex() const { return FRequest.FilterIndex; }
  void SetFilterIndex(int index) { FRequest.FilterIndex = index; }
  // The extension (without the dot) a chosen name without one gets.
  const QString& DefaultExt() const { return FRequest.DefaultExt; }
  void SetDefaultExt(const QString& ext) { FRequest.DefaultExt = ext; }
  const QString& FileName() const { return FRequest.FileName; }
  void SetFileName(const QString& fileName) { FRequest.FileName = fileName; }
  const QString& InitialDir() const { return FRequest.InitialDir; }
  void SetInitialDir(const QString& dir) { FRequest.InitialDir = dir; }
  const QString& Title() const { return FRequest.Title; }
  void SetTitle(const QString& title) { FRequest.Title = title; }
  TOpenOptions Options() const { return FRequest.Options; }
  void SetOptions(TOpenOptions options) { FRequest.Options = options; }

  // Shows the dialog; true when the user chose a file (FileName and FilterIndex hold the choice).
  virtual bool Execute();

 protected:
  explicit TOpenDialog(TComponent* owner, TFileDialogKind kind);

 private:
  TFileDialogRequest FRequest;
};

class PLATFORM_API TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* owner = nullptr);
};

// The folder dialog: true when the user chose one, which is then in directory.
PLATFORM_API bool SelectDirectory(const QString& caption, const QString& root, QString& directory);

// Where a dialog's question goes instead of the toolkit's dialog (the test
// driver answers it); the answerer returns false for a cancelled dialog.
using TFileDialogAnswerer = std::function<bool(const TFileDialogRequest& request, TFileDialogAnswer& answer)>;
PLATFORM_API void SetFileDialogAnswerer(TFileDialogAnswerer answerer);
