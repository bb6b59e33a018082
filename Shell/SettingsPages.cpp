/*
 * Puts a settings page into a parent window given by its handle, and builds the parts such a page
 * is made of. EmbedSettingsPage runs the caller's maker, turns the form into a borderless child
 * and answers null instead of letting an exception leave it. The makers share one grid: a caption
 * ends at x 170, its edit starts at 178, and both are given the same row top. The components they
 * create are owned by the page.
 */
#include "SettingsPages.h"

#include "ShellComponents.h"

#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Application.h"
#include "Platform/DateTimeText.h"
#include "Platform/UI/WinUser.h"

namespace {

constexpr int kCaptionRight = 170;
constexpr int kRowHeight = 32;

}  // namespace

TCustomForm* EmbedSettingsPage(const char* exportName, HWND application, HWND parent,
                               const std::function<TCustomForm*(TComponent* owner)>& make) {
  const QString name = QString::fromLatin1(exportName);
  const TLogScope scope(name);
  try {
    // Set before the maker runs, so the page is already created under the host's application
    // window.
    Application().SetHandle(application);
    TCustomForm* page = make(UIApplication().Owner());
    page->SetBorderStyle(bsNone);
    page->SetParentWindow(parent);
    page->SetAlign(alClient);
    page->SetWindowState(wsMaximized);
    // The parent is another module's window: the page takes its client area.
    TRect area;
    // If the client area cannot be read, the page keeps the bounds it has and is shown all the
    // same.
    if (GetClientRect(parent, area)) page->SetBounds(0, 0, area.Width(), area.Height());
    page->Show();
    return page;
  } catch (...) {
    LogMessage(FailureText(name, std::current_exception()));
    return nullptr;
  }
}

TKelSpeedButton* SettingsToolButton(Tfrm_CustomEx* page, const char* name, const QString& caption, int left) {
  auto* button = ShellComponent<TKelSpeedButton>(page, page->ModuleToolbar, name);
  button->SetButtonKind(TModalButtonKind::mbkOK);
  button->SetCaption(caption);
  button->SetBounds(left, 3, 85, 30);
  return button;
}

TTabSheet* SettingsSheet(Tfrm_CustomEx* page, const QString& caption) {
  auto* pages = ShellComponent<TPageControl>(page, page, "pgConfig");
  pages->SetAlign(alClient);
  auto* sheet = new TTabSheet(page);
  sheet->SetName(QStringLiteral("tsConfig"));
  sheet->SetCaption(caption);
  sheet->SetColor(clWhite);
  sheet->SetPageControl(pages);
  pages->SetActivePage(sheet);
  return sheet;
}

TLabel* SettingsCaption(Tfrm_CustomEx* page, TWinControl* parent, const QString& caption, int top) {
  auto* label = new TLabel(page);
  label->SetParent(parent);
  SetHouseFont(label->Font(), -14, 0x333333);
  label->SetTransparent(true);
  label->SetCaption(caption);
  // The width and height come from the label itself, so font and caption have to be set first. A
  // label 60 wide and 20 high on row top 40 lands at x 110, y 46.
  label->SetBounds(kCaptionRight - label->Width(), top + (kRowHeight - label->Height()) / 2, label->Width(),
                   label->Height());
  return label;
}

TKelEdit* SettingsEdit(Tfrm_CustomEx* page, TWinControl* parent, const char* name, int top, int maxLength) {
  auto* edit = ShellComponent<TKelEdit>(page, parent, name);
  edit->SetBounds(kCaptionRight + 8, top, 360, kRowHeight);
  // With 0 no limit is set here.
  if (maxLength > 0) edit->SetMaxLength(maxLength);
  return edit;
}

void ClearUpdateTime(IKjywrInfo* company) {
  // Day 0 of a TDateTime is 30 December 1899, so the text stored is "1899-12-30 00:00:00".
  company->SetValue(QStringLiteral("GXSJ"), FormatDateTime(u"yyyy-mm-dd hh:nn:ss", TDateTime(0.0)));
}

void ShowOperateInfo(const QString& text, TWinControl* control) {
  GetUIService()->ShowInfo(text, QString());
  if (control && control->CanFocus()) control->SetFocus();
}
