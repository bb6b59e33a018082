#pragma once

// The calculation view on a host form that counts the refresh messages, and
// the months its tests compute: items saved through the kinds' managers in
// any month of 2024, computed as the resident services do.

#include "ResidentTenKinds.h"
#include "ResidentViewFixture.h"

#include "Views/Resident/f_FrmYKYJCalcTax.h"

#include "Platform/UI/Form.h"

#include <vector>

class TRefreshCountingForm : public TForm {
 public:
  using TForm::TForm;
  int Refreshes = 0;

 protected:
  void WndProc(TMessage& message) override;
};

class CalcViewTest : public ResidentViewTest {
 protected:
  using TGetter = ResidentTenKinds::TGetter;
  using TValues = ResidentTenKinds::TValues;

  void SetUp() override;
  void TearDown() override;

  // Saves the person's item of the kind in the month (then 202403 again).
  void Save(TGetter getter, const QString& nsrid, const QString& month, const TValues& values,
            const QString& sdxm = {});
  // Computes the month's tax (then 202403 again).
  void Compute(const QString& month);
  // Ten persons of one kind each in March, wages and cumulative labour from January, both earlier months computed.
  void AddTenKinds();
  // The view embedded in the host form, opened as the main view opens it.
  Wendle::Tfrm_YKYJCalcTax* Open();
  // The text a label shows.
  static QString Text(TControl* label);
  // The captions of the visible tabs, row by row, left to right.
  static QStringList VisibleTabs(Wendle::Tfrm_YKYJCalcTax* view);
  static void Click(Wendle::Tfrm_YKYJCalcTax* view, Wendle::TYKYJCalcTab tab);

  TRefreshCountingForm* host = nullptr;
  TPanel* hostPanel = nullptr;
};
