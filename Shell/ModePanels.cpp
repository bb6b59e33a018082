/*
 * Builds the panel, radio button and notice labels of a mode choice and switches the marking
 * between two such choices. MakeModeChoice gives both panels the unchosen border; ChooseMode then
 * changes only colours and check marks.
 */
#include "ModePanels.h"

#include "ShellComponents.h"

namespace {

// The colour's bytes run blue, green, red, so F8 is the blue part.
constexpr TColor kChosenBorder = 0xF8D88A;
constexpr int kWidth = 720;

}  // namespace

TModeChoice MakeModeChoice(TComponent* owner, TWinControl* parent, const char* panelName, const char* radioName,
                           const QString& caption, int top, int height) {
  TModeChoice choice;
  choice.Panel = ShellPanel(owner, parent, panelName);
  choice.Panel->SetBounds(30, top, kWidth, height);
  choice.Panel->SetBorderSides(AllVandleSides);
  choice.Panel->SetBorderLineWidth(1);
  choice.Panel->SetBorderColor(clHighlightText);
  choice.Radio = ShellComponent<TKelRadioButton>(owner, choice.Panel, radioName);
  choice.Radio->SetCaption(caption);
  choice.Radio->SetBounds(16, 12, 320, 24);
  return choice;
}

TLabel* ModeNotice(TComponent* owner, TVandlePanel* panel, const char* name, const QString& text, int top, int height,
                   TColor color) {
  auto* label = ShellComponent<TLabel>(owner, panel, name);
  SetHouseFont(label->Font(), -13, color);
  label->SetTransparent(true);
  label->SetWordWrap(true);
  label->SetAutoSize(false);
  label->SetCaption(text);
  // The label runs from 40 to 700 in a panel 720 wide, which leaves 20 at the right; longer text
  // wraps within the given height.
  label->SetBounds(40, top, kWidth - 60, height);
  return label;
}

void ChooseMode(const TModeChoice& chosen, const TModeChoice& other) {
  // Each radio button sits in its own panel, so the other one is unchecked here explicitly.
  chosen.Radio->SetChecked(true);
  other.Radio->SetChecked(false);
  chosen.Panel->SetBorderColor(kChosenBorder);
  other.Panel->SetBorderColor(clHighlightText);
}
