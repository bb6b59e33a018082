#pragma once

// What the settings pages that the host embeds in its system-settings window
// share: the export shape (the application's window, the parent window the
// page fills, seven arguments that are not used), the embedding itself, and
// the makers of a page's tool button, sheet and labelled fields.

#include "f_CustomFormEx.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/UIApplication.h"

#define KEL_SETTINGS_PAGE_API extern "C" __attribute__((visibility("default")))

using TSettingsPageExport = void (*)(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     int32_t, int32_t);

class TKelEdit;
class TKelSpeedButton;

// Makes the application's window the host's, creates the page owned by the
// application and makes it a borderless, client-aligned, maximised child of
// the parent window; shows it. The page, or none after a failure (logged
// under the export's name).
TCustomForm* EmbedSettingsPage(const char* exportName, HWND application, HWND parent,
                               const std::function<TCustomForm*(TComponent* owner)>& make);

template <class TPage>
TPage* EmbedSettingsPage(const char* exportName, HWND application, HWND parent) {
  return static_cast<TPage*>(EmbedSettingsPage(exportName, application, parent,
                                               [](TComponent* owner) -> TCustomForm* { return new TPage(owner); }));
}

// A button of the page's tool bar, left to right.
TKelSpeedButton* SettingsToolButton(Tfrm_CustomEx* page, const char* name, const QString& caption, int left);
// The page's one sheet, filling the page below the tool bar.
TTabSheet* SettingsSheet(Tfrm_CustomEx* page, const QString& caption);
// A field's caption, right-aligned before x 170 on the row's top.
TLabel* SettingsCaption(Tfrm_CustomEx* page, TWinControl* parent, const QString& caption, int top);
// An edit after its caption.
TKelEdit* SettingsEdit(Tfrm_CustomEx* page, TWinControl* parent, const char* name, int top, int maxLength = 0);
// Sets the company record's last update time to the date-time 0, so that
// the next update from the servers fetches everything.
class IKjywrInfo;
void ClearUpdateTime(IKjywrInfo* company);
// Shows the text and puts the focus on the control (none: the focus stays).
void ShowOperateInfo(const QString& text, TWinControl* control);
