#pragma once

// The menu manager service: the host's menu function codes of the client and
// the entries the host shows. Its parts:
//   MenuManager.cpp        the lists, hiding and showing, the modes, the hand-over
//   MenuManagerPortal.cpp  whether a function may be used in the portal's frame
// Every code getter is the sub-application code, read on each call, followed
// by the getter's suffix (MenuManagerIntf.h).

#include "Common/Framework/BusinessObject.h"
#include "MenuManagerIntf.h"

class TMenuManager final : public TInterfaced<TBusinessObject, IMenuManager> {
  BREVIK_PUBLISHED(TMenuManager, TBusinessObject)

 public:
  TMenuManager();
  ~TMenuManager() override;

  int32_t Init() override;
  int32_t HideMenu(const QString& code) override;
  int32_t ShowMenu(const QString& code) override;
  IntfPtr<IStringList> GetHideMenus() override { return FHideMenus; }
  IntfPtr<IStringList> GetAllMenus() override { return FAllMenus; }
  IntfPtr<IStringList> GetShowMenus() override { return FShowMenus; }
  IntfPtr<IErrorInfo> GetLastError() override { return FErrorInfo; }
  int32_t SetMenusState(const QString& mode) override;
  QString RemoveCodePrefix(const QString& code) override;
  QString AddCodePrefix(const QString& code) override { return SubAppCode() + code; }
  int32_t RefreshModeMenuByModeCode() override;
  bool IsMenuUse(const QString& params) override;
  QString GetCodeList_101_03() override;
  QString GetEmptyCode() override { return QString(); }

#define BREVIK_MENU_CODE_GETTER(suffix) \
  QString GetCode_##suffix() override { return SubAppCode() + BREVIK_MENU_CODE_SUFFIX(suffix); }
  BREVIK_MENU_CODES(BREVIK_MENU_CODE_GETTER)
#undef BREVIK_MENU_CODE_GETTER

 private:
  static QString SubAppCode();
  // The shown codes: every code of the all-codes list that is not hidden.
  void RebuildShownCodes();
  // Shown codes with flag 1, then hidden codes with flag 0.
  void HandOver();
  int32_t InitMenus_DLB(IStringList* codes);
  int32_t InitMenus_DQY(IStringList* codes);
  bool IsNSGLIsOpen();

  IntfPtr<IStringList> FAllMenus;
  IntfPtr<IStringList> FHideMenus;
  IntfPtr<IStringList> FShowMenus;
  IntfPtr<IErrorInfo> FErrorInfo;
};

// Frees the library's state of the portal-frame search.
void ForgetPortalSearch();

// The comma text of a list ("a,b,c").
QString CommaText(IStringList* list);
// Appends the entries of a comma text; commas and blanks separate them.
void AddCommaText(IStringList* list, const QString& text);
