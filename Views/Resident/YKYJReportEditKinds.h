#pragma once

// What the report editor of each resident income kind shows and binds, as
// data: the groups shown, the fields hidden within them, the captions and
// combo entries of the kind, the heights, and the ordered binding of
// property paths to fields. The editor (f_YJYKReportEdit) holds only the
// behaviours; each kind's row of YKYJViewKinds.cpp points at its layout here.

#include <span>

namespace Wendle {

// A property path of the tax item and the field that shows it.
struct TYKYJEditBinding {
  const char* Path = nullptr;
  const char* Control = nullptr;
};

// A caption the kind gives a label (or a group's title label).
struct TYKYJEditCaption {
  const char* Label = nullptr;
  const char16_t* Caption = nullptr;
};

// The fixed entries of a combo box.
struct TYKYJEditCombo {
  const char* Control = nullptr;
  std::span<const char16_t* const> Entries = {};
};

// Which income items the income-item combo offers.
enum class TYKYJEditItems {
  Own,               // the kind's own item
  GeneralLabour,     // the two general labour items (0401, 0404)
  CumulativeLabour,  // the two cumulative labour items (0402, 0403)
};

struct TYKYJEditLayout {
  std::span<const char* const> Groups = {};  // the group panels shown, top to bottom
  std::span<const char* const> Hidden = {};  // fields hidden within the shown groups, with their labels
  std::span<const TYKYJEditCaption> Captions = {};
  std::span<const TYKYJEditCombo> Combos = {};
  TYKYJEditItems IncomeItems = TYKYJEditItems::Own;
  // The income-item combo may be changed in add mode only.
  bool IncomeItemFixedOutsideAdd = false;
  int GroupHeight = 0;   // the height of the group area
  int DialogHeight = 0;  // the dialog's height; 0 keeps the design's
  // The binding: the shared start (when the kind has it), then the kind's own pairs.
  std::span<const TYKYJEditBinding> CommonStart = {};
  std::span<const TYKYJEditBinding> Bindings = {};
};

extern const TYKYJEditLayout kEditGZXJ;
extern const TYKYJEditLayout kEditQNJ;
extern const TYKYJEditLayout kEditNJLQ;
extern const TYKYJEditLayout kEditJCHT;
extern const TYKYJEditLayout kEditLWBC;
extern const TYKYJEditLayout kEditLWBCAccumulate;
extern const TYKYJEditLayout kEditGCSD;
extern const TYKYJEditLayout kEditTQTX;
extern const TYKYJEditLayout kEditGQJL;

}  // namespace Wendle
