// The non-resident views' shared parts.

#include "FJMViewParts.h"

#include "FJMButtons.h"
#include "f_FJMPublic.h"

#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

namespace {

// The colour bytes run blue, green, red: 16024898 is 0xF48542, which is red 0x42, green 0x85 and
// blue 0xF4.
constexpr TColor kBlue = 16024898;
constexpr TColor kSearchColor = 0xFAF8F7;

}  // namespace

// The height goes to the font negated, so 14 becomes -14: in Windows font terms a negative height
// measures the characters, a positive one the whole cell with its leading.
TLabel* MakeViewLabel(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, TColor color,
                      bool bold, int height) {
  auto* label = MakeNamed<TLabel>(owner, parent, name);
  SetHouseFont(label->Font(), -height, color, bold ? TFontStyles(fsBold) : TFontStyles());
  label->SetTransparent(true);
  label->SetCaption(caption);
  return label;
}

TVirtualStringTree* MakeColumnGrid(TComponent* owner, TWinControl* parent, const char* name,
                                   std::span<const TFJMGridColumn> columns) {
  auto* tree = MakeNamed<TVirtualStringTree>(owner, parent, name);
  tree->SetAlign(alClient);
  // Columns are added in table order, so a row's place in the table decides its column's index.
  for (const TFJMGridColumn& row : columns) {
    TVirtualTreeColumn* column = tree->Header()->Columns()->Add();
    column->SetText(QString::fromUtf16(row.Caption));
    column->SetWidth(row.Width);
    column->SetAlignment(row.Alignment);
  }
  // The flag is added to the options already set, so the header's other defaults stay.
  tree->Header()->SetOptions(tree->Header()->Options() | hoVisible);
  return tree;
}

// Size and bold change places in the call, as MakeViewLabel takes bold before the height.
TLabel* MakeScheduleLabel(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int left,
                          int size, bool bold) {
  TLabel* label = MakeViewLabel(owner, parent, name, caption, 0x333333, bold, size);
  label->SetBounds(left, 15, 0, 0);
  return label;
}

// The month label starts empty for the caller to fill. It begins at 30 and the caption at 140, so
// the month text has 110 pixels before the two overlap.
TScheduleHead MakeScheduleHead(TComponent* owner, TWinControl* parent, const QString& caption) {
  TScheduleHead head{};
  head.Panel = MakeWhitePanel(owner, parent, "pnlUintInfo", alTop, 48);
  auto* bar = MakeChild<TPanel>(owner, head.Panel, "", 20, 16, 4, 18);
  bar->SetBevelOuter(bvNone);
  bar->SetColor(kBlue);
  head.Month = MakeScheduleLabel(owner, head.Panel, "lblSDYF", QString(), 30, 16, true);
  head.Caption = MakeScheduleLabel(owner, head.Panel, "lblBBInfo", caption, 140, 16, true);
  return head;
}

// The buttons end at 20 + 80 = 100 and 106 + 144 = 250, leaving 16 pixels to the right edge of
// 266. At top 9 and 32 high they sit centred in the 50-pixel row.
TScheduleTools MakeScheduleTools(TComponent* owner, TWinControl* parent) {
  TScheduleTools tools{};
  tools.Panel = MakeWhitePanel(owner, parent, "pnlOperaterRight", alRight, 266);
  tools.Export = MakeKelButton(owner, tools.Panel, "btnExport", QStringLiteral("导出"), 20, 9, 80, 32);
  tools.Find = MakeKelButton(owner, tools.Panel, "btn_Find", QStringLiteral("展开查询条件"), 106, 9, 144, 32);
  return tools;
}

TScheduleSearch MakeScheduleSearch(TComponent* owner, TWinControl* parent, const QStringList& states,
                                   const char* searchName, const char* clearName) {
  TScheduleSearch search{};
  search.Panel = MakeWhitePanel(owner, parent, "pnlSearch", alBottom, 148);
  search.Panel->SetColor(kSearchColor);
  // Hidden from the start, so the first ToggleScheduleSearch, which goes by the panel's
  // visibility, shows it.
  search.Panel->SetVisible(false);
  TPanel* panel = search.Panel;
  // Each field takes 80 pixels for the label and 180 for the edit. With starts at 20, 310 and 600
  // that leaves a gap of 30. The label's top moves from the default 15 to 22, to sit beside an
  // edit at 16.
  const auto field = [&](const char* name, const QString& caption, int left) {
    MakeScheduleLabel(owner, panel, "", caption, left)->SetTop(22);
    auto* edit = MakeChild<TKelEdit>(owner, panel, name, left + 80, 16, 180, 30);
    edit->SetMaxLength(40);
    return edit;
  };
  search.GH = field("edtEdtGH", QStringLiteral("工号："), 20);
  search.XM = field("edtEdtXM", QStringLiteral("姓名："), 310);
  search.ZZHM = field("edtEdtZZHM", QStringLiteral("证照号码："), 600);
  // The second row repeats the first one's grid: the box starts at 20 + 80 = 100 and the label
  // sits 6 pixels below the box's top.
  MakeScheduleLabel(owner, panel, "", QStringLiteral("填写状态："), 20)->SetTop(64);
  search.TXZT = MakeChild<TKelComboBox>(owner, panel, "cbxEdtTXZT", 100, 58, 180, 30);
  for (const QString& state : states) search.TXZT->Items()->Add(state);
  search.Search = MakeKelButton(owner, panel, searchName, QStringLiteral("查询"), 20, 104, 60, 32);
  search.Clear = MakeKelButton(owner, panel, clearName, QStringLiteral("重置"), 90, 104, 60, 32);
  return search;
}

// The panel's own visibility is the only state, so no flag can drift from it. With the 148-pixel
// panel the row goes from 50 to 198 and back to 50.
void ToggleScheduleSearch(TPanel* buttonRow, TPanel* search, TControl* find) {
  const bool show = !search->Visible();
  buttonRow->SetHeight(50 + (show ? search->Height() : 0));
  search->SetVisible(show);
  SetKelButtonDown(find, show);
  find->SetCaption(show ? QStringLiteral("收折查询条件") : QStringLiteral("展开查询条件"));
}
