#pragma once

// What the fill list's action tests share: scripts for the modal dialogs an
// action opens, and workbooks of wage rows headed as the kind's template.

#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Runs the script once on the first shown form of the type, while the object lives.
template <class D>
class TDialogScript {
 public:
  explicit TDialogScript(std::function<void(D*)> script) : FScript(std::move(script)) {
    FTimer.SetInterval(50);
    FTimer.OnTimer = [this](TObject*) {
      D* d = nullptr;
      for (int i = 0; i < Screen().FormCount() && !d; ++i) d = dynamic_cast<D*>(Screen().Forms(i));
      if (!d || !d->Visible()) return;
      FTimer.SetEnabled(false);
      Ran = true;
      FScript(d);
    };
    FTimer.SetEnabled(true);
  }
  bool Ran = false;

 private:
  TTimer FTimer{nullptr};
  std::function<void(D*)> FScript;
};

// The action's outcome, the script run on the dialog of the type once it shows.
template <class D, class A>
auto WithDialog(std::function<void(D*)> script, A action) {
  const TDialogScript<D> running(std::move(script));
  return action();
}

// A workbook of the wage kind: a title row, the template's header, then one
// row per entry (工号, 姓名, 证照号码, 收入额; the document type the identity card).
void WriteWageWorkbook(const QString& file, const QList<QStringList>& rows);
