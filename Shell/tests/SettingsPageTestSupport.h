#pragma once

// What the tests of the settings pages share: the page an export built,
// the three password fields typed, and what the user was shown.

#include "Host/Services/RecordingUIService.h"

#include "Platform/UI/UIApplication.h"

#include <QStringList>

// The latest visible page of the class that the application owns; none when there is none.
template <class TPage>
TPage* ShownSettingsPage() {
  TPage* page = nullptr;
  TComponent* owner = UIApplication().Owner();
  for (int i = 0; i < owner->ComponentCount(); ++i)
    if (auto* p = dynamic_cast<TPage*>(owner->Components(i)); p && p->Visible()) page = p;
  return page;
}

// The old, the new and the confirmation field of a password page.
template <class TPage>
void TypePasswords(TPage* page, const QString& old, const QString& fresh, const QString& again) {
  page->edtYMM->SetTypedText(old);
  page->edtXMM->SetTypedText(fresh);
  page->edtQRMM->SetTypedText(again);
}

// What the user was shown since the last call, progress views aside.
inline QStringList ShownToUser(IUIRecorder* ui) {
  QStringList shown;
  for (const QString& entry : ui->Shown())
    if (!entry.startsWith(QLatin1String("Progress."))) shown << entry;
  ui->ClearShown();
  return shown;
}
