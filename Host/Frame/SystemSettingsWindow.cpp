/*
 * Offers the settings pages in a list and lets the client's exports build the chosen one inside a
 * panel. The constructor settles which pages are listed, and the first of them is opened when the
 * window is shown. Switching pages and closing the window both go through ClosePage, which finds
 * the page by its window handle, as the form holds no object for it.
 */
#include "SystemSettingsWindow.h"

#include "MainFrame.h"

#include "Platform/Application.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ListBox.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/WinUser.h"

namespace {

constexpr TColor kListColor = 0xF9F7F6;

}  // namespace

// Built on the first call and kept from then on, so the reference stays valid. The order here is
// the order of the rows.
const QList<THostSettingsPage>& THostSettingsWindow::Pages() {
  // The host's functions of the settings, each with the client's export of its page.
  static const QList<THostSettingsPage> pages = {
      {QStringLiteral("单位信息"), QStringLiteral("M9301-04-01-00-00"), QStringLiteral("ShowCompanyInfo")},
      {QStringLiteral("办税人员信息"), QStringLiteral("M9301-04-02-00-00"), QStringLiteral("ShowTaxorInfo")},
      {QStringLiteral("办税信息"), QStringLiteral("M9301-04-03-00-00"), QStringLiteral("ShowTaxInfoMgr")},
      {QStringLiteral("申报安全设置"), QStringLiteral("M9301-04-04-00-00"), QStringLiteral("ShowDeclareSecuritySet")},
      {QStringLiteral("申报模式设置"), QStringLiteral("M9301-04-05-00-00"), QStringLiteral("ShowDeclareModeSet")},
      {QStringLiteral("缴款模式设置"), QStringLiteral("M9301-04-07-00-00"), QStringLiteral("ShowPayTaxModeSet")},
      {QStringLiteral("登录密码设置"), QStringLiteral("01003-01-02-00-00"), QStringLiteral("ShowLogPwdMgr")},
      {QStringLiteral("专项附加扣除下载"), QStringLiteral("M9301-04-08-00-00"), QStringLiteral("ShowDownLoadZXFJKC")},
      {QStringLiteral("上期累计数据来源"), QStringLiteral("M9301-04-06-00-00"), QStringLiteral("ShowTaxBaseSetting")},
  };
  return pages;
}

// The resolver is moved into FResolve, so the body has to use the member and not the emptied
// parameter.
THostSettingsWindow::THostSettingsWindow(TComponent* owner, TSettingsPageResolver resolve, const QString& params)
    : TForm(owner), FResolve(std::move(resolve)) {
  const QString title = ParamTextValue(params, QStringLiteral("FunTitle"));
  SetCaption(title.isEmpty() ? QStringLiteral("系统设置") : title);
  SetBounds(0, 0, 1000, 640);
  SetPosition(poScreenCenter);
  SetColor(clWhite);
  SetHouseFont(Font(), -14, 0x333333);

  auto* side = new TPanel(this);
  side->SetName(QStringLiteral("pnlSide"));
  side->SetParent(this);
  side->SetAlign(alLeft);
  side->SetWidth(180);
  side->SetBevelOuter(bvNone);
  side->SetColor(kListColor);
  lstPages = new TListBox(this);
  lstPages->SetName(QStringLiteral("lstPages"));
  lstPages->SetParent(side);
  lstPages->SetAlign(alClient);
  lstPages->SetBorderStyle(bsNone);
  lstPages->SetColor(kListColor);
  lstPages->SetItemHeight(40);
  lstPages->OnClick = [this](TObject*) { ShowPage(lstPages->ItemIndex()); };

  pnlPage = new TPanel(this);
  pnlPage->SetName(QStringLiteral("pnlPage"));
  pnlPage->SetParent(this);
  pnlPage->SetAlign(alClient);
  pnlPage->SetBevelOuter(bvNone);
  pnlPage->SetColor(clWhite);

  // Empty parts are dropped, so "A||B" hides two codes. Codes are compared whole and without
  // regard to case.
  const QStringList hidden = ParamTextValue(params, QStringLiteral("NoVisibleMenus")).split(u'|', Qt::SkipEmptyParts);
  for (const THostSettingsPage& page : Pages()) {
    if (hidden.contains(page.FunctionCode, Qt::CaseInsensitive)) continue;
    if (!FResolve || !FResolve(page.ExportName)) continue;
    // Page and row are added together, so a row's index fits FListed but not Pages(): with the
    // first page hidden, row 0 is the second page if its export exists.
    FListed << page;
    lstPages->Items()->Add(page.Caption);
  }
}

THostSettingsWindow::~THostSettingsWindow() = default;

void THostSettingsWindow::DoShow() {
  TForm::DoShow();
  // A page chosen before the window is shown has set FPageIndex already and is not replaced by the
  // first one.
  if (FPageIndex < 0 && !FListed.isEmpty()) ShowPage(0);
}

void THostSettingsWindow::DoClose(TCloseAction& action) {
  ClosePage();
  TForm::DoClose(action);
}

void THostSettingsWindow::ClosePage() {
  // The page is the client's form in the panel's window: it is asked to close, and goes.
  QList<HWND> pages;
  // EnumChildWindows also visits the controls inside a page, so the parent test keeps just the
  // panel's direct children. Handles are gathered first because closing a page destroys windows,
  // which would disturb the walk.
  EnumChildWindows(pnlPage->Handle(), [&](HWND child) {
    if (GetParent(child) == pnlPage->Handle()) pages << child;
    return true;
  });
  for (HWND page : pages)
    if (IsWindow(page)) SendMessage(page, WM_CLOSE, 0, 0);
}

void THostSettingsWindow::ShowPage(int index) {
  if (index < 0 || index >= FListed.size()) return;
  // Resolved before ClosePage, so a bad index or an absent export leaves the page now shown in
  // place.
  const TSettingsPageProc show = FResolve ? FResolve(FListed.at(index).ExportName) : nullptr;
  if (!show) return;
  ClosePage();
  FPageIndex = index;
  // After a click the row is selected already; when DoShow opens the first page, the selection has
  // to follow.
  if (lstPages->ItemIndex() != index) lstPages->SetItemIndex(index);
  show(Application().Handle(), pnlPage->Handle(), 0, 0, 0, 0, 0, 0, 0);
}
