#pragma once

// What the host's platform manager needs of the window that shows the host's
// menus; the program that shows them registers it with the factory.

#include "Platform/Interface.h"
#include "Platform/IntfPtr.h"

#include <QString>
#include <QStringList>

// The menus of the host program's window, registered with the factory
// under their GUID by the program that shows them.
class IHostMenus : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{5B0F6C52-2E8D-4C1B-9A57-7F0E3D6A41C8}")
  // Every function code of the menus, in menu order.
  virtual QStringList Codes() = 0;
  // Shows (flag 1) or hides (flag 0) the entries of a comma text of codes;
  // codes the menus do not have are ignored.
  virtual void SetMenuVisible(const QString& commaCodes, int32_t flag) = 0;
  // Opens the view of a function code in front of the view shown; false
  // with the reason to tell when nothing opened.
  virtual bool RunFunction(const QString& functionCode, const QString& params, QString& refusal) = 0;
  // Selects the entry of a function code.
  virtual void SelectFunction(const QString& functionCode) = 0;
  // Whether a visible entry has exactly that function code.
  virtual bool HasFunction(const QString& functionCode) = 0;
  // Shows a count on the navigation item of a key (0: none); nothing for an unknown key.
  virtual void SetItemCount(const QString& /*navKey*/, int32_t /*count*/) {}
  // Shows the company logged in on the window ("name[code]").
  virtual void ShowCompany(const QString& caption) = 0;
};
