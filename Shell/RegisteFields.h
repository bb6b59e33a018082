#pragma once

// The input fields of a registration variant, laid out in a parent: the
// mode choice (where the variant has one) as highlighted panels with radio
// buttons, then one labelled row per field the chosen mode shows, stacked
// without gaps. The region-31 number follows the online account. Used by
// the wizard's base-information page and by the new-company dialogs.

#include "RegisteVariants.h"
#include "ShellEdit.h"

#include "CONTROLS/vxControls/KelRadioButton.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/VandlePanel.h"

#include <functional>

class TRegisteFields {
 public:
  TRegisteFields(TComponent* owner, TWinControl* parent, TRegisteVariant variant, TRegisteCaller caller, int left = 30);

  TRegisteVariant Variant() const { return FVariant; }
  TRegisteMode Mode() const { return FMode; }
  // Selects a mode (the variant's own when it has no choice) and lays the rows out again.
  void SetMode(TRegisteMode mode);
  // Hides the mode's panel (the mode can no longer be chosen).
  void HideMode(TRegisteMode mode);
  TRegisteInput Input() const;
  void Focus(TRegisteField field);
  // Empties the fields (placeholders come back).
  void Clear(std::initializer_list<TRegisteField> fields);
  // The edit of a field, or null when the variant has none.
  TShellEdit* Edit(TRegisteField field) const { return FEdits[field]; }
  TKelRadioButton* ModeButton(TRegisteMode mode) const { return FModeButtons[mode]; }
  TVandlePanel* ModePanel(TRegisteMode mode) const { return FModePanels[mode]; }
  // The bottom of the laid-out rows.
  int Bottom() const { return FBottom; }
  // Places the fields from this top on (and on every later mode change).
  void SetTop(int top);

  // After each layout, with the new bottom.
  std::function<void(int bottom)> OnLayout;

 private:
  bool Shows(TRegisteField field) const;
  void Layout();
  void AccountChanged();
  void SetNumberReadOnly(bool readOnly, bool disable);

  TRegisteVariant FVariant;
  TRegisteCaller FCaller;
  TRegisteMode FMode = rmNetwork;
  int FLeft;
  int FTop = 0;
  int FBottom = 0;
  TShellEdit* FEdits[5] = {};
  TLabel* FLabels[5] = {};
  TKelRadioButton* FModeButtons[3] = {};
  TVandlePanel* FModePanels[3] = {};
  TLabel* FModeTexts[3] = {};
  bool FModeHidden[3] = {};
};
