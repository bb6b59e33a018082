#pragma once

// The two choices of the mode settings pages: a bordered panel per choice
// with its radio button and its notice; the chosen one's border is blue.

#include "CONTROLS/vxControls/KelRadioButton.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/VandlePanel.h"

struct TModeChoice {
  TVandlePanel* Panel = nullptr;
  TKelRadioButton* Radio = nullptr;
};

// A choice at the top of the parent, its notice lines wrapped below its button.
TModeChoice MakeModeChoice(TComponent* owner, TWinControl* parent, const char* panelName, const char* radioName,
                           const QString& caption, int top, int height);
// A notice line of a choice.
TLabel* ModeNotice(TComponent* owner, TVandlePanel* panel, const char* name, const QString& text, int top, int height,
                   TColor color = 0x666666);
// Checks the chosen button, unchecks the other and marks the chosen panel.
void ChooseMode(const TModeChoice& chosen, const TModeChoice& other);
