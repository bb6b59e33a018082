#pragma once

// The host's system-settings window (function "01010-01-09"): the list of
// the settings pages on the left, the page chosen on the right. Each page
// is the client's export of that name, which builds the page inside the
// window's page panel; a page whose export the client does not have is not
// listed, nor one whose function code the caller left out.

#include "Platform/UI/Form.h"

#include <functional>

class TListBox;
class TPanel;

// A settings page's export: the application's window, the parent window
// the page fills, seven arguments that are not used.
using TSettingsPageProc = void (*)(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                   int32_t);
// The client's export of a name, or none.
using TSettingsPageResolver = std::function<TSettingsPageProc(const QString& exportName)>;

struct THostSettingsPage {
  QString Caption;
  QString FunctionCode;
  QString ExportName;
};

class THostSettingsWindow : public TForm {
 public:
  // The caption from "FunTitle", the pages less those of "NoVisibleMenus" ("|"-separated codes).
  THostSettingsWindow(TComponent* owner, TSettingsPageResolver resolve, const QString& params);
  ~THostSettingsWindow() override;

  // Every page the host knows, in its order.
  static const QList<THostSettingsPage>& Pages();
  // The pages listed.
  const QList<THostSettingsPage>& Listed() const { return FListed; }
  // Shows the listed page at the index: the page shown before is closed.
  void ShowPage(int index);
  int PageIndex() const { return FPageIndex; }

  TListBox* lstPages;
  TPanel* pnlPage;

 protected:
  void DoShow() override;
  void DoClose(TCloseAction& action) override;

 private:
  void ClosePage();

  TSettingsPageResolver FResolve;
  QList<THostSettingsPage> FListed;
  int FPageIndex = -1;
};
