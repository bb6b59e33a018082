#pragma once

// The home page's month picker: twelve month labels, the year with its
// previous and next buttons, and the link to the current income month.
// While shown it holds the application's message hook: a left-button press
// outside its panel hides the panel.

#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/UIApplication.h"

#include <functional>

class TKelSpeedButton;

// The year label's and the month label's texts; both empty for the current-month link.
using TMonthPickedEvent = std::function<void(const QString& year, const QString& month)>;

class TFrmRQ : public TPanel {
 public:
  // Raises Exception("AParent can not nil!") without a parent.
  TFrmRQ(TComponent* owner, TWinControl* parent);
  ~TFrmRQ() override;

  // Shows the panel it lives in and takes over the message hook.
  void ShowPicker();
  void HidePicker();
  int Year() const;
  void SetYear(int year);

  TMonthPickedEvent OnMonthPicked;

  TLabel* lblNF;
  TLabel* lblDQSJ;
  TLabel* btnPagePre;
  TLabel* btnPageNext;
  TLabel* lblMonths[12];

 private:
  void AppMessage(TAppMessage& message, bool& handled);
  void RestoreHook();

  TWinControl* FHost;
  TAppMessageEvent FSavedHook;
  bool FHooked = false;
};
