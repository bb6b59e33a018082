#pragma once

// The parts the non-resident views build alike besides the named controls
// and white panels of FJMControlMaking.h: labels in the house font and grids
// from a column table; and the schedule lists' head with the month and the
// schedule's name, the right half of the button row ("导出" and the search
// toggle), the search panel under it (work number, name, document number and
// fill state) and the toggle that shows it.

#include "FJMControlMaking.h"

#include "Platform/UI/Control.h"

#include <QStringList>

#include <span>

class TKelComboBox;
class TKelEdit;
class TLabel;
class TPanel;
class TVirtualStringTree;

// A transparent label of the house font at the pixel height.
TLabel* MakeViewLabel(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, TColor color,
                      bool bold = false, int height = 14);

// A grid's column: caption, width and alignment.
struct TFJMGridColumn {
  const char16_t* Caption;
  int Width;
  TAlignment Alignment;
};
// A client-aligned grid with a visible header of the columns.
TVirtualStringTree* MakeColumnGrid(TComponent* owner, TWinControl* parent, const char* name,
                                   std::span<const TFJMGridColumn> columns);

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
