#pragma once

// The menu manager's interface: the host's menu function codes of the
// client, which of the host's menu entries are shown, and whether a
// function may be used while the client only submits declarations inside
// the portal's tax-management frame.

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/f_ServiceIntf.h"

#include "Platform/Interface.h"
#include "Platform/IntfPtr.h"

#include <QString>

// The code getters in slot order: the getter's name and the suffix that
// follows the sub-application code. Slots 13 to 50, 52 to 61, 63, 65 to 76
// and 78 to 81; the operations between them keep their own slots below.
// clang-format off
#define BREVIK_MENU_CODES_13_50(X) \
  X(300_02_01_00_00) X(103_01_00_00_00) X(103_02_00_00_00) X(101_02_00_00_00) X(101_02_00_01_00) \
  X(101_02_01_00_00) X(101_02_01_01_00) X(101_02_01_02_00) X(101_02_01_03_00) X(101_02_01_04_00) \
  X(101_02_01_05_00) X(101_02_01_06_00) X(101_02_01_07_00) X(101_02_01_08_00) X(101_02_01_09_00) \
  X(101_02_01_10_00) X(101_02_01_11_00) X(101_02_01_11_01) X(101_02_01_11_02) X(101_02_01_11_03) \
  X(101_02_01_11_04) X(101_02_01_11_05) X(101_02_01_11_06) X(101_02_01_11_07) X(101_02_01_11_08) \
  X(101_02_01_12_00) X(101_02_04_00_00) X(101_02_03_00_00) X(101_02_02_00_00) X(101_02_01_11_09) \
  X(101_02_01_13_00) X(101_02_01_14_00) X(101_02_01_11_10) X(101_02_01_11_11) X(101_02_01_11_12) \
  X(101_02_01_11_13) X(101_02_01_11_14) X(101_02_01_11_15)
#define BREVIK_MENU_CODES_52_61(X) \
  X(106_01_00_00_00) X(101_02_01_15_00) X(104_04_00_00_00) X(300_07_01_00_00) X(104_04_02_00_00) \
  X(101_03_03_00_00) X(101_03_04_00_00) X(110_02_00_00_00) X(101_02_05_01_00) X(101_02_05_02_00)
#define BREVIK_MENU_CODES_63(X) X(100_01_00_00_00)
#define BREVIK_MENU_CODES_65_76(X) \
  X(103_03_00_00_00) X(105_06_00_00_00) X(111_01_01_00_00) X(111_01_01_01_00) X(101_02_01_16_00) \
  X(112_01_01_02_00) X(112_01_01_03_00) X(112_01_01_00_00) X(117_01_01_00_00) X(117_01_01_01_00) \
  X(118_01_01_01_00) X(118_01_01_00_00)
#define BREVIK_MENU_CODES_78_81(X) X(112_01_01_05_00) X(110_05_00_00_00) X(300_07_03_00_00) X(301_04_06_00_00)
// clang-format off
#define BREVIK_MENU_CODES(X) \
  BREVIK_MENU_CODES_13_50(X) BREVIK_MENU_CODES_52_61(X) BREVIK_MENU_CODES_63(X) BREVIK_MENU_CODES_65_76(X) \
  BREVIK_MENU_CODES_78_81(X)
// clang-format on
// clang-format on

#define BREVIK_DECLARE_MENU_CODE(suffix) virtual QString GetCode_##suffix() = 0;

class IMenuManager : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{A2FFA8D3-1399-48B4-BE4B-E17E584261FB}")
  // Makes the lists afresh, every code the platform knows and none hidden or
  // shown; 0, or -1 on failure.
  virtual int32_t Init() = 0;
  // Hide or show one code and hand the lists to the host; 0, or -1 on failure.
  virtual int32_t HideMenu(const QString& code) = 0;
  virtual int32_t ShowMenu(const QString& code) = 0;
  // The manager's own lists.
  virtual IntfPtr<IStringList> GetHideMenus() = 0;
  virtual IntfPtr<IStringList> GetAllMenus() = 0;
  virtual IntfPtr<IStringList> GetShowMenus() = 0;
  virtual IntfPtr<IErrorInfo> GetLastError() = 0;
  // Shows the entries of a mode ("00" the company's, "99" the login's) and
  // hides the others; -1 when nothing was done or a step failed.
  virtual int32_t SetMenusState(const QString& mode) = 0;
  // The code with every occurrence of the sub-application code removed.
  virtual QString RemoveCodePrefix(const QString& code) = 0;
  // The sub-application code followed by the code.
  virtual QString AddCodePrefix(const QString& code) = 0;
  BREVIK_MENU_CODES_13_50(BREVIK_DECLARE_MENU_CODE)
  virtual int32_t RefreshModeMenuByModeCode() = 0;
  BREVIK_MENU_CODES_52_61(BREVIK_DECLARE_MENU_CODE)
  // Whether the function a parameter text names ("funccode"), or a bare
  // code, may be used; false after telling the user why not.
  virtual bool IsMenuUse(const QString& params) = 0;
  BREVIK_MENU_CODES_63(BREVIK_DECLARE_MENU_CODE)
  // The five codes of the group 101-03, joined by ",".
  virtual QString GetCodeList_101_03() = 0;
  BREVIK_MENU_CODES_65_76(BREVIK_DECLARE_MENU_CODE)
  virtual QString GetEmptyCode() = 0;
  BREVIK_MENU_CODES_78_81(BREVIK_DECLARE_MENU_CODE)
};

#undef BREVIK_DECLARE_MENU_CODE

// The suffix of a getter's name as the code's suffix ("300_02_01_00_00" → "300-02-01-00-00").
#define BREVIK_MENU_CODE_SUFFIX(suffix) QString::fromLatin1(#suffix).replace(QLatin1Char('_'), QLatin1Char('-'))
