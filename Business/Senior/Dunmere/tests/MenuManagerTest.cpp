/*
 * Checks which function codes the menu manager shows and hides, and which it lets the user open.
 * SetMenusState, HideMenu and ShowMenu hand the host two comma-joined lists, first the shown codes
 * and then the hidden ones; the recorder keeps these calls, while the frame's menu and navigator
 * show their effect. Each test that changes the menu therefore sets the frame's codes before it
 * calls the manager. The last test builds a small tree of portal windows, because IsMenuUse
 * decides differently once they exist.
 */
#include "Business/Senior/Dunmere/MenuManagerIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Host/Frame/MainFrame.h"
#include "ServiceTestSupport.h"

#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/FormDriver.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <vector>

// The portal's windows, named as the portal names its classes.
class TFrmView : public TPanel {
 public:
  using TPanel::TPanel;
};
class TfrmMainFrameNSGL : public TPanel {
 public:
  using TPanel::TPanel;
};

namespace {

// Gives the list in the same comma-joined form as the recorded calls, so order counts in
// comparisons; an empty list gives an empty string.
QString ListText(IStringList* list) {
  QStringList entries;
  for (int i = 0; i < list->GetCount(); ++i) entries << list->GetString(i);
  return entries.join(QLatin1Char(','));
}

class MenuManager : public DunmereServiceTest {
 protected:
  void SetUp() override {
    DunmereServiceTest::SetUp();
    // The fixture has the same name as the global function, so the leading :: is needed to call
    // the function.
    manager = ::MenuManager();
    ASSERT_TRUE(manager);
  }
  void TearDown() override {
    manager = nullptr;
    DunmereServiceTest::TearDown();
  }
  // A code missing from the frame's menu counts as not shown, just like one whose item is
  // invisible.
  bool IsShown(const QString& code) const {
    const THostMenuItem* item = frame->Menu().Find(code);
    return item && item->Visible;
  }
  IntfPtr<IMenuManager> manager;
};

// --- menu states

TEST_F(MenuManager, SetsTheMenuStateOfAModeOnTheHostsFrame) {
  // The defaults describe a normal start in mode "00", so each row below states only what differs
  // from it.
  struct TCase {
    const char* name = "";
    QStringList codes;
    QString mode = QStringLiteral("00");
    QString startState = QStringLiteral("0");
    QString hiddenSetting;
    bool authDiff = false;
    QString region;
    int32_t result = 0;
    // Order matters in both: shown is compared with the navigator's list and hidden with the
    // joined text of the second call.
    QStringList shown, hidden;
    // False where the manager must not call the host at all, in which case the frame keeps the
    // state SetFrameCodes gave it.
    bool handedOver = true;
  };
  const QString auth = QStringLiteral("M9107-00-00-00-00");
  const QString regional = QStringLiteral("93108-08-00-00-00");
  const QStringList someCodes{QStringLiteral("M9300-09-01-00-00"), QStringLiteral("M9300-09-02-05-00"),
                              QStringLiteral("M9300-09-02-08-00")};
  std::vector<TCase> cases;
  const auto add = [&cases](const char* name, const std::function<void(TCase&)>& fill) {
    TCase c;
    c.name = name;
    fill(c);
    cases.push_back(c);
  };
  // Outside a normal start nothing is decided or handed over.
  add("start state 1", [&](TCase& c) {
    // Nothing is decided, so all the codes stay visible as the frame was given them.
    c.codes = c.shown = someCodes;
    c.startState = QStringLiteral("1");
    c.result = -1;
    c.handedOver = false;
  });
  // The user's hidden codes stay hidden; every other code ending in "00" is shown.
  add("hidden setting", [&](TCase& c) {
    c.codes = someCodes;
    c.hiddenSetting = QStringLiteral("M9300-09-02-05-00");
    c.shown = {QStringLiteral("M9300-09-01-00-00"), QStringLiteral("M9300-09-02-08-00")};
    c.hidden = {QStringLiteral("M9300-09-02-05-00")};
  });
  // The authorisation function goes where the installation has the difference file.
  add("AuthDiff.dat", [&](TCase& c) {
    c.codes = c.hidden = {auth};
    c.authDiff = true;
  });
  // The same code as in the row before; only the missing file makes it visible.
  add("no AuthDiff.dat", [&](TCase& c) { c.codes = c.shown = {auth}; });
  // The regional function belongs to region 4403 only; codes not ending in "00" go.
  add("region 440300", [&](TCase& c) {
    c.codes = {regional, QStringLiteral("M9101-02-01-11-01")};
    c.region = QStringLiteral("440300");
    c.shown = {regional};
    c.hidden = {QStringLiteral("M9101-02-01-11-01")};
  });
  add("region 310000", [&](TCase& c) {
    c.codes = c.hidden = {regional};
    c.region = QStringLiteral("310000");
  });
  // At login only the "99" codes outside the declarations are shown.
  add("mode 99", [&](TCase& c) {
    // One code for each outcome: the first ends in "99" but is a declaration (M9101) and goes, the
    // second ends in "99" outside them and is shown, the third ends in "00" and goes.
    c.codes = {QStringLiteral("M9101-02-01-01-99"), QStringLiteral("M9103-01-00-00-99"),
               QStringLiteral("M9300-09-01-00-00")};
    c.mode = QStringLiteral("99");
    c.shown = {QStringLiteral("M9103-01-00-00-99")};
    c.hidden = {QStringLiteral("M9101-02-01-01-99"), QStringLiteral("M9300-09-01-00-00")};
  });
  // Another mode hands over the saved hidden codes and no shown ones.
  add("mode 11", [&](TCase& c) {
    c.codes = someCodes;
    c.mode = QStringLiteral("11");
    c.hiddenSetting = QStringLiteral("M9300-09-02-08-00");
    // The answer is -1 as for start state 1, yet here both lists are still handed over.
    c.result = -1;
    c.shown = {QStringLiteral("M9300-09-01-00-00"), QStringLiteral("M9300-09-02-05-00")};
    c.hidden = {QStringLiteral("M9300-09-02-08-00")};
  });
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetFrameCodes(c.codes);
    // Cleared after the codes are set, so that only the calls of SetMenusState are counted.
    recorder->Calls.clear();
    GlobalVars()->InitGlobalVars(QStringLiteral("STARTSTATE=%1;").arg(c.startState));
    // Written for every row, even when empty, so that the hidden codes of an earlier row don't
    // stay in force.
    GetUserConfig()->WriteValue(QStringLiteral("Menu"), QStringLiteral("Hidden"), c.hiddenSetting);
    SetSetting(QStringLiteral("Platform"), QStringLiteral("Region"),
               c.region.isEmpty() ? QStringLiteral("310000") : c.region);
    const QString install = root.Path() + QStringLiteral("/install/");
    // Only this row points the installation directory at the file. It stays on disk afterwards,
    // but later rows don't look there because the directory is reset after the call.
    if (c.authDiff) {
      WriteFile(install + QStringLiteral("AuthDiff.dat"), "1");
      UseInstallDir(install);
    }
    EXPECT_EQ(manager->SetMenusState(c.mode), c.result);
    UseInstallDir(QString());
    if (!c.handedOver) {
      EXPECT_TRUE(recorder->Calls.isEmpty());
    } else {
      ASSERT_EQ(recorder->Calls.size(), 2);
      // The second value tells the lists apart: 1 comes with the codes to show and 0 with the
      // codes to hide.
      EXPECT_EQ(recorder->Calls[0].second, 1);
      EXPECT_EQ(recorder->Calls[1].second, 0);
      EXPECT_EQ(recorder->Calls[1].first, c.hidden.join(QLatin1Char(',')));
      // The shown list is empty in this mode, yet the codes in c.shown stay visible: the frame
      // hides what the second list names and leaves the others alone.
      if (c.mode == QLatin1String("11")) {
        EXPECT_EQ(recorder->Calls[0].first, QString());
      }
    }
    for (const QString& code : c.shown) EXPECT_TRUE(IsShown(code)) << code.toStdString();
    for (const QString& code : c.hidden) EXPECT_FALSE(IsShown(code)) << code.toStdString();
    EXPECT_EQ(NavigatorCodes(), c.shown);
    if (QLatin1String(c.name) == QLatin1String("hidden setting"))
      TFormDriver::SavePng(frame, QStringLiteral("Dunmere-menu-state-00.png"));
  }
}

TEST_F(MenuManager, HidesAndShowsSingleCodesAndHandsOverEachTime) {
  const QString code = QStringLiteral("M9300-09-02-01-00");
  SetFrameCodes({QStringLiteral("M9300-09-01-00-00"), code});
  ASSERT_EQ(manager->Init(), 0);
  ASSERT_EQ(manager->HideMenu(code), 0);
  EXPECT_EQ(NavigatorCodes(), QStringList{QStringLiteral("M9300-09-01-00-00")});
  // A code already hidden is not added twice, and the lists go to the host again.
  recorder->Calls.clear();
  // Codes are matched without regard to case, and the list keeps the spelling it already had.
  ASSERT_EQ(manager->HideMenu(code.toLower()), 0);
  EXPECT_EQ(ListText(manager->GetHideMenus().get()), code);
  EXPECT_EQ(recorder->Calls.size(), 2);
  ASSERT_EQ(manager->ShowMenu(code), 0);
  EXPECT_EQ(NavigatorCodes(), (QStringList{QStringLiteral("M9300-09-01-00-00"), code}));
  EXPECT_EQ(manager->GetHideMenus()->GetCount(), 0);
  // Showing a code that is not hidden only hands over.
  recorder->Calls.clear();
  ASSERT_EQ(manager->ShowMenu(QStringLiteral("M9999-00-00-00-00")), 0);
  ASSERT_EQ(recorder->Calls.size(), 2);
  // The code shown again stands at the end of the shown list, while the unknown M9999 code was not
  // added to it.
  EXPECT_EQ(recorder->Calls[0].first, QStringLiteral("M9300-09-01-00-00,") + code);
  EXPECT_EQ(recorder->Calls[1].first, QString());
}

// --- codes

TEST_F(MenuManager, AnswersEveryCodeAsTheSubApplicationCodeAndItsSuffix) {
  // The digits of the getter's name become the suffix: 300_02_01_00_00 turns into "M9" followed by
  // "300-02-01-00-00".
  EXPECT_EQ(manager->GetCode_300_02_01_00_00(), QStringLiteral("M9300-02-01-00-00"));
  EXPECT_EQ(
      manager->GetCodeList_101_03(),
      QStringLiteral("M9101-03-00-00-00,M9101-03-01-00-00,M9101-03-02-00-00,M9101-03-03-00-00,M9101-03-04-00-00"));
  EXPECT_EQ(manager->GetEmptyCode(), QString());
  EXPECT_EQ(manager->RefreshModeMenuByModeCode(), 0);
  QStringList codes;
// The list macro applies this to each suffix it holds, so every getter named there is called once
// and a new suffix is covered without a change here, apart from the two counts of 65.
#define BREVIK_COLLECT_CODE(suffix) codes << manager->GetCode_##suffix();
  BREVIK_MENU_CODES(BREVIK_COLLECT_CODE)
#undef BREVIK_COLLECT_CODE
  EXPECT_EQ(codes.size(), 65);
  // A set drops duplicates, so the size also shows that no two getters answer the same code.
  EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 65);
  static const QRegularExpression form(QStringLiteral("^M9\\d{2,3}(-\\d{2,3}){4}$"));
  for (const QString& code : codes) EXPECT_TRUE(form.match(code).hasMatch()) << code.toStdString();
  EXPECT_EQ(manager->AddCodePrefix(QStringLiteral("300-06-01-00-00")), QStringLiteral("M9300-06-01-00-00"));
  EXPECT_EQ(manager->RemoveCodePrefix(QStringLiteral("M9300-06-01-00-00")), QStringLiteral("300-06-01-00-00"));
  // This code starts with "9" and not with "M9", so there is no prefix to remove and it comes back
  // unchanged.
  EXPECT_EQ(manager->RemoveCodePrefix(QStringLiteral("93108-08-00-00-00")), QStringLiteral("93108-08-00-00-00"));
}

// --- the portal's frame

TEST_F(MenuManager, RefusesAllButSubmissionInThePortalsFrameInDeclarationOnlyMode) {
  // The setting alone refuses nothing: the first check below passes with it, before any portal
  // window exists.
  SetSetting(QStringLiteral("SysConfig"), QStringLiteral("DeclareOnly"), QStringLiteral("1"));
  const QString refusal =
      QStringLiteral("系统只提供申报表报送功能，如需修改申报数据请登录【Morvane-个人所得税管理】软件。");
  const QString allowed = manager->GetCode_103_02_00_00_00();
  const QString refused = manager->GetCode_101_02_01_00_00();
  // Without the portal's windows every function may be used.
  EXPECT_TRUE(manager->IsMenuUse(QStringLiteral("funccode=") + refused + QLatin1Char(';')));

  auto* portal = CreateForm<Tfrm_MainFrame>(nullptr);
  portal->SetCaption(QStringLiteral("Sallock门户"));
  // The windows are nested, portal around view around home, and the refusals are expected only
  // with this tree in place.
  auto* view = new TFrmView(portal);
  view->SetParent(portal);
  auto* home = new TfrmMainFrameNSGL(view);
  home->SetParent(view);
  home->SetCaption(QStringLiteral("纳税管理首页"));
  portal->HandleNeeded();
  home->HandleNeeded();
  struct TCase {
    // Either start parameters of the form "funccode=...;" or a bare code; the allowed code is
    // tried in both forms.
    QString params;
    bool usable;
  };
  const TCase cases[] = {
      {QStringLiteral("funccode=") + allowed + QLatin1Char(';'), true},
      {allowed, true},
      {QStringLiteral("funccode=") + refused + QLatin1Char(';'), false},
      // Part of an allowed code is no allowed code.
      {QStringLiteral("M9100"), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.params.toStdString());
    ClearShown();
    EXPECT_EQ(manager->IsMenuUse(c.params), c.usable);
    // An allowed code shows no message and a refused one shows exactly one, so the messages are
    // cleared before each row.
    EXPECT_EQ(Shown(), c.usable ? QStringList() : QStringList{QStringLiteral("ShowInfo||") + refusal});
  }
  // Only the portal is freed here; view was created with portal as its owner and home with view.
  FreeObject(portal);
}

}  // namespace
