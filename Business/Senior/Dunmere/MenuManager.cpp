// The menu manager's lists: hiding and showing single codes, the menu state
// of a mode, and the hand-over of the shown and hidden codes to the host
// through the platform manager.

#include "MenuManager.h"

#include "StringLists.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool Contains(IStringList* list, const QString& code) { return list->IndexOf(code) >= 0; }

// The platform's menu codes; an empty list when it has none.
IntfPtr<IStringList> PlatformMenuCodes() {
  // Replacing null here lets the callers loop over the list without a check of their own.
  IntfPtr<IStringList> codes = GetPlatform()->GetMenuCodes();
  return codes ? codes : NewStringList();
}

}  // namespace

// --- comma texts

QString CommaText(IStringList* list) {
  // Entries are joined without quoting, so an entry that itself held a comma would be read back as
  // two.
  QStringList entries;
  for (int i = 0; i < list->GetCount(); ++i) entries << list->GetString(i);
  return entries.join(QLatin1Char(','));
}

void AddCommaText(IStringList* list, const QString& text) {
  // Runs of commas and blanks count as one separator and empty parts are skipped: "a, b,,c" adds
  // a, b and c. Entries already in the list are not looked for, so duplicates can arise.
  static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
  for (const QString& entry : text.split(separators, Qt::SkipEmptyParts)) list->Add(entry);
}

// --- life

TMenuManager::TMenuManager() {
  // Must come before Init, which hands FErrorInfo to its guard.
  CreateErrorInfo(FErrorInfo);
  Init();
}

TMenuManager::~TMenuManager() { ForgetPortalSearch(); }

QString TMenuManager::SubAppCode() { return GetSubAppInfo()->GetAppCode(); }

int32_t TMenuManager::Init() {
  const TLogScope scope(QStringLiteral("TMenuManager.Init"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FHideMenus = NewStringList();
    FShowMenus = NewStringList();
    // The platform's codes are taken here once; SetMenusState reads them again for its own use but
    // leaves this list unchanged.
    FAllMenus = PlatformMenuCodes();
    return 0;
  });
}

// --- single codes

void TMenuManager::RebuildShownCodes() {
  // The shown list is derived anew from the other two, in the order of FAllMenus. A hidden code
  // that the platform does not list stays in FHideMenus and never appears here.
  FShowMenus->Clear();
  for (int i = 0; i < FAllMenus->GetCount(); ++i) {
    const QString code = FAllMenus->GetString(i);
    if (!Contains(FHideMenus.get(), code)) FShowMenus->Add(code);
  }
}

// The order matters for a code standing in both lists, as a code hidden in the user's
// configuration can after SetMenusState: flag 0 is sent for it last.
void TMenuManager::HandOver() {
  const IntfPtr<IPlatformManager> platform = GetPlatform();
  platform->SetMenuVisible(CommaText(FShowMenus.get()), 1);
  platform->SetMenuVisible(CommaText(FHideMenus.get()), 0);
}

int32_t TMenuManager::HideMenu(const QString& code) {
  const TLogScope scope(QStringLiteral("TMenuManager.HideMenu"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // Not added twice, because ShowMenu deletes a single entry per call.
    if (!Contains(FHideMenus.get(), code)) FHideMenus->Add(code);
    RebuildShownCodes();
    HandOver();
    return 0;
  });
}

int32_t TMenuManager::ShowMenu(const QString& code) {
  const TLogScope scope(QStringLiteral("TMenuManager.ShowMenu"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // Showing only lifts the hiding; the code reaches the shown list through the rebuild, and so
    // only if FAllMenus holds it.
    if (const int index = FHideMenus->IndexOf(code); index >= 0) FHideMenus->Delete(index);
    RebuildShownCodes();
    HandOver();
    return 0;
  });
}

// --- modes

int32_t TMenuManager::SetMenusState(const QString& mode) {
  const TLogScope scope(QStringLiteral("TMenuManager.SetMenusState"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // In any other start state the call ends before the lists are touched or anything is sent to
    // the host.
    if (GlobalVars()->GetStartState() != QLatin1String("0")) return -1;
    FHideMenus->Clear();
    FShowMenus->Clear();
    // The codes hidden by configuration go in first; the mode's method then appends its own and
    // does not take these out.
    AddCommaText(FHideMenus.get(), GetUserConfig()->GetHiddenMenus());
    const IntfPtr<IStringList> codes = PlatformMenuCodes();
    // Stays -1 for a mode other than "99" and "00". The hand-over still runs then, with an empty
    // shown list and just the configured codes as hidden.
    int32_t result = -1;
    if (mode == QLatin1String("99"))
      result = InitMenus_DLB(codes.get());
    else if (mode == QLatin1String("00"))
      result = InitMenus_DQY(codes.get());
    HandOver();
    return result;
  });
}

// The login's menus: the codes ending in "99" outside the client's declaration group.
int32_t TMenuManager::InitMenus_DLB(IStringList* codes) {
  const TLogScope scope(QStringLiteral("TMenuManager.InitMenus_DLB"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const QString declarations = SubAppCode() + QStringLiteral("101-02");
    for (int i = 0; i < codes->GetCount(); ++i) {
      const QString code = codes->GetString(i);
      // Both conditions must hold: with P as the sub-application code, P101-02-01-00-99 ends in
      // "99" but is hidden as part of the group, while P103-01-00-00-99 is shown.
      const bool shown = code.endsWith(QLatin1String("99")) && !code.contains(declarations);
      (shown ? FShowMenus : FHideMenus)->Add(code);
    }
    return 0;
  });
}

// The company's menus: the codes ending in "00", but for the authorisation
// function where the installation has no such difference, and the regional
// function outside its region.
int32_t TMenuManager::InitMenus_DQY(IStringList* codes) {
  const TLogScope scope(QStringLiteral("TMenuManager.InitMenus_DQY"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const QString authorisation = SubAppCode() + QStringLiteral("107-00-00-00-00");
    // Only the file's existence counts, not its content, and it is tested once for the whole loop.
    // When it exists the authorisation code is hidden; otherwise that code falls through to the
    // general rule and is shown, as it ends in "00".
    const bool authDiff = QFileInfo::exists(GetSubAppInfo()->GetModulePath() + QStringLiteral("AuthDiff.dat"));
    for (int i = 0; i < codes->GetCount(); ++i) {
      const QString code = codes->GetString(i);
      bool shown;
      if (code == authorisation && authDiff)
        shown = false;
      else if (code == QLatin1String("93108-08-00-00-00") &&
               !GetPlatform()->GetCurrentXZQHDM().contains(QLatin1String("4403")))
        shown = false;
      else
        shown = code.endsWith(QLatin1String("00"));
      (shown ? FShowMenus : FHideMenus)->Add(code);
    }
    return 0;
  });
}

int32_t TMenuManager::RefreshModeMenuByModeCode() {
  const TLogScope scope(QStringLiteral("TMenuManager.RefreshModeMenuByModeCode"));
  return 0;
}

// --- codes

QString TMenuManager::RemoveCodePrefix(const QString& code) {
  // QString::remove edits the string in place, so it works on a copy of the constant argument.
  QString result = code;
  return result.remove(SubAppCode(), Qt::CaseSensitive);
}

QString TMenuManager::GetCodeList_101_03() {
  static const char* const kSuffixes[] = {"101-03-00-00-00", "101-03-01-00-00", "101-03-02-00-00", "101-03-03-00-00",
                                          "101-03-04-00-00"};
  QStringList codes;
  for (const char* suffix : kSuffixes) codes << AddCodePrefix(QString::fromLatin1(suffix));
  return codes.join(QLatin1Char(','));
}

namespace {

void RegisterMenuManager() { RegisterServiceClass(IMenuManager::IID, BREVIK_CLASS_REF(TMenuManager)); }
void UnregisterMenuManager() { UnregisterServiceClass(IMenuManager::IID); }
// Constructing this object during static initialisation is what ties the two functions above to
// the unit; no other code here calls them.
const TUnitRegistration gRegistration(&RegisterMenuManager, &UnregisterMenuManager);

}  // namespace

BREVIK_PROPERTIES(TMenuManager) {}
