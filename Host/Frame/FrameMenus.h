#pragma once

// The main frame's menus as the host's platform manager reaches them: the
// frame's menu codes, and its entries shown or hidden, always on the
// user-interface thread.

#include "Host/Services/HostMenusIntf.h"

#include "Platform/InterfacedObject.h"

class Tfrm_MainFrame;

class TFrameMenus final : public TInterfaced<TInterfacedObject, IHostMenus> {
 public:
  explicit TFrameMenus(Tfrm_MainFrame* frame) : FFrame(frame) {}

  QStringList Codes() override;
  void SetMenuVisible(const QString& commaCodes, int32_t flag) override;
  bool RunFunction(const QString& functionCode, const QString& params, QString& refusal) override;
  void SelectFunction(const QString& functionCode) override;
  bool HasFunction(const QString& functionCode) override;
  void SetItemCount(const QString& navKey, int32_t count) override;
  void ShowCompany(const QString& caption) override;
  // The frame goes before the factory lets its menus go.
  void FrameGone() { FFrame = nullptr; }

 private:
  Tfrm_MainFrame* FFrame;
};

// Registers the frame's menus with the factory; the returned object stays
// the factory's, and is told when the frame goes.
IntfPtr<TFrameMenus> RegisterFrameMenus(Tfrm_MainFrame* frame);
