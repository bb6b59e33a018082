/*
 * Gives a certificate dialog its title and size, puts lines of text and links on it, and opens
 * download addresses kept in the configuration. Link builds on Line and passes its setting key to
 * OpenCADownloadURL on a click, so the address is read at that moment and not when the dialog is
 * made.
 */
#include "CADialogParts.h"

#include "f_frmCustomedDlg.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SysConfigIntf.h"

#include "Platform/UI/GraphicsObjects.h"
#include "Platform/UI/ShellApi.h"

#include <QUrl>

namespace cadlg {

void Frame(Tfrm_CustomedDlg* dialog, const QString& name, const QString& title, int width, int height) {
  dialog->SetName(name);
  dialog->SetCaption(title);
  dialog->lblSysTitle->SetCaption(title);
  dialog->lblSysTitle->SetWidth(300);
  dialog->SetClientWidth(width);
  dialog->SetClientHeight(height);
}

TLabel* Line(TComponent* owner, TWinControl* parent, const QString& name, const QString& text, int left, int top,
             TColor color) {
  auto* label = new TLabel(owner);
  label->SetName(name);
  label->SetParent(parent);
  SetHouseFont(label->Font(), -14, color);
  label->SetTransparent(true);
  label->SetLeft(left);
  label->SetTop(top);
  label->SetCaption(text);
  return label;
}

TLabel* Link(TComponent* owner, TWinControl* parent, const QString& name, const QString& text, TLabel* after,
             const QString& settingKey) {
  // Starts at the right edge of the line before it, so that line needs its final caption and width
  // first: at left 100 and width 80 the link begins at 180.
  TLabel* link = Line(owner, parent, name, text, after->Left() + after->Width(), after->Top(), 0xE87273);
  link->Font()->SetStyle(fsUnderline);
  link->SetCursor(crHandPoint);
  link->OnClick = [settingKey](TObject*) { OpenCADownloadURL(settingKey); };
  return link;
}

bool OpenCADownloadURL(const QString& key) {
  const IntfPtr<ISysConfig> config = GetSysConfig();
  if (!config) return false;
  const QString address = config->ReadString(QStringLiteral("SHCA"), key, QString()).trimmed();
  const QUrl url(address, QUrl::StrictMode);
  // QUrl gives the scheme in lower case, so HTTP in capitals passes too.
  if (address.isEmpty() || !url.isValid() ||
      (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
    return false;
  return ShellOpenURL(0, address);
}

}  // namespace cadlg
