#pragma once

// The income kinds' views compiled into the test, with the host's services
// and the business libraries loaded: a withholding agent in month 202401
// with persons, the dialogs driven while they are shown modally.

#include "Views/NonResident/FJMEditKinds.h"
#include "Views/NonResident/FJMListKinds.h"

#include "Host/Services/tests/HostTestSupport.h"

#include <functional>

class KindViews : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Exec(const QString& sql, const QVariantList& values = {});
  // A foreign person of the register with a job number and an employment type.
  void AddPerson(const QString& nsrid, const QString& name, int type = 10);
  IntfPtr<INsrItem> Person(const QString& nsrid);
  // A saved row of the month.
  void AddRow(const QString& table, const QString& nsrid, const QString& sdxm, double sre);
  QStringList Shown();
  void Answer(const QString& answer);

  // Runs the script while the dialog is shown modally by Execute(mode); the
  // result of Execute.
  bool RunDialog(TfrmFJMEditBase* dialog, int mode, const std::function<void()>& script);
  // A kind's dialog on its manager, with or without a given row.
  template <class D>
  D* NewDialog(IKel_FJM_TaxItemManager* manager, IKel_FJM_TaxItem* item = nullptr) {
    auto* dialog = CreateForm<D>(nullptr);
    dialog->SetData(manager, item);
    FDialogs.push_back(dialog);
    return dialog;
  }
  // Chooses a person as the search boxes do.
  static void Choose(TfrmFJMEditBase* dialog, INsrItem* person);
  // Types a text into a control: its change event runs.
  static void Type(TControl* control, const QString& text);

 private:
  std::vector<TCustomForm*> FDialogs;
};
