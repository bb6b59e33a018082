#pragma once

// What the tests of the menu, column-set and online-help services share:
// the host started by its service library with the real Dunmere loaded, and
// the host's main frame shown offscreen, whose menus the platform manager
// reaches through a recorder of every hand-over.

#include "Host/Frame/FrameMenus.h"
#include "Host/Services/HostMenusIntf.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/InterfacedObject.h"

#include <QList>
#include <QPair>

class Tfrm_MainFrame;

// The frame's menus with every SetMenuVisible call kept: (comma text, flag).
class TRecordingMenus final : public TInterfaced<TInterfacedObject, IHostMenus> {
 public:
  explicit TRecordingMenus(IntfPtr<IHostMenus> inner) : FInner(std::move(inner)) {}
  QStringList Codes() override { return FInner->Codes(); }
  void SetMenuVisible(const QString& commaCodes, int32_t flag) override {
    Calls.append({commaCodes, flag});
    FInner->SetMenuVisible(commaCodes, flag);
  }
  bool RunFunction(const QString& functionCode, const QString& params, QString& refusal) override {
    return FInner->RunFunction(functionCode, params, refusal);
  }
  void SelectFunction(const QString& functionCode) override { FInner->SelectFunction(functionCode); }
  bool HasFunction(const QString& functionCode) override { return FInner->HasFunction(functionCode); }
  void ShowCompany(const QString& caption) override { FInner->ShowCompany(caption); }
  QList<QPair<QString, int32_t>> Calls;

 private:
  IntfPtr<IHostMenus> FInner;
};

class DunmereServiceTest : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The frame's menu made of these codes, all shown.
  void SetFrameCodes(const QStringList& codes);
  // The codes of the navigator's rows, top to bottom.
  QStringList NavigatorCodes() const;
  // What the user-interface service showed ("ShowInfo||text"), and forgetting it.
  QStringList Shown();
  void ClearShown();
  // Writes a setting of the user's SysConfig.ini.
  void SetSetting(const QString& section, const QString& key, const QString& value);

  Tfrm_MainFrame* frame = nullptr;
  IntfPtr<TFrameMenus> frameMenus;
  IntfPtr<TRecordingMenus> recorder;
};
