#pragma once

// The parts the schedule lists build alike: the head with the month and the
// schedule's name, the right half of the button row ("导出" and the search
// toggle), the search panel under it (work number, name, document number and
// fill state) and the toggle that shows it.

#include "Platform/UI/Control.h"

#include <QStringList>

class TKelComboBox;
class TKelEdit;
class TLabel;
class TPanel;

// A white panel without bevels, 100 wide and of the height, aligned.
TPanel* MakeSchedulePanel(TComponent* owner, TWinControl* parent, const char* name, TAlign align, int height);

// A transparent label of the house font (0x333333) at (left, 15).
TLabel* MakeScheduleLabel(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int left,
                          int size = 14, bool bold = false);

struct TScheduleHead {
  TPanel* Panel;
  TLabel* Month;    // lblSDYF
  TLabel* Caption;  // lblBBInfo
};
// The 48-pixel head at the top: the blue bar, the month and the schedule's name, both bold.
TScheduleHead MakeScheduleHead(TComponent* owner, TWinControl* parent, const QString& caption);

struct TScheduleTools {
  TPanel* Panel;  // pnlOperaterRight
  TControl* Export;
  TControl* Find;
};
// The right half of the button row: "导出" and "展开查询条件".
TScheduleTools MakeScheduleTools(TComponent* owner, TWinControl* parent);

struct TScheduleSearch {
  TPanel* Panel;
  TKelEdit* GH;
  TKelEdit* XM;
  TKelEdit* ZZHM;
  TKelComboBox* TXZT;
  TControl* Search;  // "查询"
  TControl* Clear;   // "重置"
};
// The hidden search panel at the bottom of the button row, with the fill
// states and its two buttons named as given.
TScheduleSearch MakeScheduleSearch(TComponent* owner, TWinControl* parent, const QStringList& states,
                                   const char* searchName, const char* clearName);

// Shows or hides the search panel: the 50-pixel button row grows by it, and
// the find button stays down while it shows, its caption saying what a click
// does.
void ToggleScheduleSearch(TPanel* buttonRow, TPanel* search, TControl* find);
