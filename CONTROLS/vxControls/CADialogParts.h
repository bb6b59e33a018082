#pragma once

// What the certificate dialogs share: placing their components, the lines
// of their texts and links, and opening the certificate authority's
// download addresses.

#include "ControlMaking.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/Label.h"

#include <QString>

#include <memory>

class TComponent;
class TWinControl;
class Tfrm_CustomedDlg;

namespace cadlg {

// A dialog made for one use, freed as a component when it goes.
struct TFreeForm {
  void operator()(TObject* form) const { FreeObject(form); }
};
template <class F>
using TDialogPtr = std::unique_ptr<F, TFreeForm>;
template <class F>
TDialogPtr<F> NewDialog() {
  return TDialogPtr<F>(CreateForm<F>(nullptr));
}

// The dialog's name, title (also its caption) and client size.
void Frame(Tfrm_CustomedDlg* dialog, const QString& name, const QString& title, int width, int height);

// A line of text at a place, in the house font.
TLabel* Line(TComponent* owner, TWinControl* parent, const QString& name, const QString& text, int left, int top,
             TColor color = 0x333333);
// A link placed right after a line: underlined, hand cursor, 0xE87273; a
// click opens the address kept under the setting's key.
TLabel* Link(TComponent* owner, TWinControl* parent, const QString& name, const QString& text, TLabel* after,
             const QString& settingKey);

// The deployment's addresses, in the installation's SysConfig.ini.
inline const QString kToolDownloadURL = QStringLiteral("ToolDownloadURL");
inline const QString kDriverDownloadURL = QStringLiteral("DriverDownloadURL");

// Opens the address kept under "[SHCA] key" in the default browser; only
// http and https addresses are opened, an empty one opens nothing.
bool OpenCADownloadURL(const QString& key);

}  // namespace cadlg
