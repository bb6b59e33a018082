#pragma once

// The host's module library as the shell imports it: the host's window,
// the sub-application's paths and records, the skin, the splash, the
// balloon, showing module forms inside the frame, the company context and
// the automatic database backup. The shell links against Common/Caddow.so.

#include "Platform/UI/Messages.h"

#include <QString>

#include <cstdint>

#define CADDOW_API __attribute__((visibility("default")))

class TControl;
class TCustomForm;

// The module record of a plug-in file the host loaded.
struct TCaddowModuleRec {
  QString SubAppCode;
  QString FileName;
};

// The sub-application record.
struct TCaddowSubAppInfo {
  QString Code;
  int32_t Flag = 0;
};

struct TCaddowUserInfo {
  QString UserName;
};

struct TCaddowCompanyInfo {
  QString Code;
};

// A parent form of the host: the window module pages are shown in.
struct TCaddowParentForm {
  HWND Window = 0;
};

// The record the host hands to a module page (message 1335); the page clears Form when it goes.
struct TCaddowFormRec {
  TCustomForm* Form = nullptr;
};

extern "C" {

// The host main frame's window; 0 before the frame is created.
CADDOW_API HWND GetMainFrameHandle();
// The folder of a sub-application, ending with "/"; empty for a code the host does not know.
CADDOW_API void GetSubAppPath(const QString& code, QString& folder);
CADDOW_API void GetCurSubAppCode(QString& code);
// The module record of a plug-in file the host loaded, or nothing.
CADDOW_API const TCaddowModuleRec* GetSubAppMoudleByPath(const QString& path);
CADDOW_API const TCaddowSubAppInfo* GetpSubAppInfo(const QString& code);
CADDOW_API void GetCurFuncCode(QString& code);
CADDOW_API const TCaddowUserInfo* GetUserInfoVO();
CADDOW_API const TCaddowCompanyInfo* GetCompanyInfoVO();
CADDOW_API const TCaddowParentForm* GetCurParentForm();
CADDOW_API const TCaddowParentForm* GetvxMainFrameParentForm();

// The host's house skin.
CADDOW_API extern int32_t giSysFontCharSet;
CADDOW_API extern int32_t giSysFontSize;
CADDOW_API extern uint32_t gclSysFontColor;
CADDOW_API extern uint32_t gclModuleBackColor;
CADDOW_API extern uint32_t gclModuleToolBarColor;
CADDOW_API extern const char vxSysSkinScheme[];
// Gives a control and its children the house font's character set, and the control the house colours.
CADDOW_API void SetSkinSchemeCtrls(TControl* control);

// Shows a module form inside the frame's view container, in place of the home page; False without a frame.
CADDOW_API bool ModuleFormShowProc(intptr_t value, TCustomForm* form, const QString& params, intptr_t, intptr_t,
                                   intptr_t, intptr_t);
// Closes every module form the frame shows but the caller's (0: all of them).
CADDOW_API void CloseALLOtherForm(TCustomForm* caller);
CADDOW_API void SplashStatus(const QString& text);
CADDOW_API void CloseSplash();
CADDOW_API void InfoMsgBox(const QString& text, intptr_t);
// Shows one balloon with a title and text at a screen point, closed after the display time.
CADDOW_API void DoPopupBalloon(const QString& text, const QString& title, int x, int y, const void* area,
                               int32_t option, int32_t displayMs, void* result, uint8_t kind, uint8_t option2);
CADDOW_API void DoCloseBalloon();

// Makes a company the host's current company context (shown in the frame's title).
CADDOW_API void SwitchCompanyContext(const QString& code, const QString& params);
// The installation's edition type ("[SysConfig] AppVerTypeCode", default "01").
CADDOW_API QString vxAppVerTypeCode();
// Applies the automatic database backup settings; False for a missing key or a value out of range.
CADDOW_API bool SetAutoDBSaveRestoreEx(QString& settings);
}
