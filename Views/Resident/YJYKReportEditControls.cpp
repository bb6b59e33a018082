// The report editor's controls: the person group above, the income kinds'
// groups on the scrolling panel, the buttons below; and the layout that puts
// the shown groups one under the other with their visible fields in rows.

#include "f_YJYKReportEdit.h"

#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "CONTROLS/vxControls/vxXPDateEdit.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/ScrollBox.h"

namespace Wendle {

namespace {

// Creates the report editor's controls in code and positions them. BuildForm makes the person
// group, the scroll box, the groups described by the kGroups table and the buttons, with all the
// table's groups hidden at first. Once visibility has been set, ArrangeGroups stacks the visible
// groups and closes the gaps left by hidden fields, and ArrangeButtons places the buttons. FGroups
// carries the label and field pairs from building to layout. Other links go by control name
// through Part, so names in the table, label names and the "_Unit" suffix must stay in step.
constexpr int kTitleHeight = 30;
// A row is 10 pixels taller than an input, which leaves the gap between two rows.
constexpr int kRowHeight = 36;
constexpr int kInputWidth = 150;
constexpr int kInputHeight = 26;
constexpr int kTipHeight = 30;
constexpr TColor kTitleColor = 0x333333;
constexpr TColor kLabelColor = 0x555555;
constexpr TColor kBlue = 16024898;

// What a field is.
enum class TFieldKind {
  Money,     // an amount with two decimals
  Subtotal,  // read-only amount, at most 11 characters
  Shown,     // read-only amount
  Off,       // disabled amount
  Whole,     // a whole number
  Years,     // a whole number followed by "年"
  Text,      // the remark, a row of its own
  Combo,
  ComboOff,  // a disabled combo
};
using K = TFieldKind;

// An entry that gives only a name and a caption is a Money field through the default. The name's
// first three characters are a prefix that LabelNameOf cuts off, so "edtSRE" gets the label
// "lbl_SRE".
struct TFieldDef {
  const char* Name;
  const char16_t* Caption;
  TFieldKind Kind = K::Money;
};

// One group of the scrolling panel. The order of the fields is the order on screen, left to right
// and then down, and the order of the groups in the table is their order from top to bottom.
struct TGroupDef {
  const char* Panel;
  const char16_t* Title;
  // The list only refers to its elements. Those of kGroups live as long as the program because the
  // table is at namespace scope; a TGroupDef made inside a function must not be kept after it
  // returns.
  std::initializer_list<TFieldDef> Fields;
  int Columns = 3;
};

// clang-format off
const TGroupDef kGroups[] = {
    {"pnlSRMS", u"本期收入及免税收入",
     {{"edtSRE", u"本期收入："}, {"edtMSSD", u"本期免税收入："}, {"edtFY", u"费用：", K::Shown}}},
    {"pnlSDXM", u"所得项目", {{"cbxSDXM", u"所得项目：", K::Combo}}},
    {"pnlZXKC", u"本期专项扣除",
     {{"edtJBYLAOBXF", u"基本养老保险费："}, {"edtJBYLBXF", u"基本医疗保险费："}, {"edtSYBXF", u"失业保险费："},
      {"edtZFGJJ", u"住房公积金："}, {"edtBQZXKCHJ", u"小计：", K::Subtotal}}},
    // The withheld tax follows the deduction standard, so that it takes its place where that is hidden.
    {"pnlQT", u"本期其他",
     {{"cbxJCFY", u"减除费用：", K::ComboOff}, {"edtYKJSE", u"已扣缴税额：", K::Shown}, {"edtJMSE", u"减免税额："},
      {"edtZYKCDJZE", u"准予扣除的捐赠额："}, {"edtBZ", u"备注：", K::Text}}},
    {"pnlZXFJKC", u"累计专项附加扣除",
     {{"edtZNJYZCLJ", u"子女教育："}, {"edtZFDKLXZCLJ", u"住房贷款利息："}, {"edtZFZJZCLJ", u"住房租金："},
      {"edtJXJYZCLJ", u"继续教育："}, {"edtSYLRZCLJ", u"赡养老人："}, {"edtZXFJKCHJLJ", u"小计：", K::Subtotal}}},
    {"pnlQTKC", u"本期其他扣除",
     {{"edtNJ", u"企业(职业)年金："}, {"edtSYJKBX", u"商业健康保险："}, {"edtSYYLBX", u"税延养老保险："},
      {"edtQT", u"其他："}, {"edtBQQTKCHJ", u"小计：", K::Subtotal}}},
    {"pnlQT_GCSD", u"本期其他",
     {{"edtQT1", u"其他："}, {"edtBQQTKCHJ1", u"小计：", K::Subtotal}, {"edtJMSE1", u"减免税额："},
      {"edtYKJSE1", u"已扣缴税额：", K::Shown}, {"edtZYKCDJZE3", u"准予扣除的捐赠额："}, {"edtBZ1", u"备注：", K::Text}}},
    {"pnlQT_LWBC", u"本期其他",
     {{"cbxJCFY1", u"月减除费用：", K::ComboOff}, {"edtYXKCDSF", u"允许扣除的税费："}, {"edtZYCB", u"展业成本：", K::Shown},
      {"edtSYJKBX3", u"商业健康保险："}, {"edtSYYLBX3", u"税延养老保险："}, {"edtQT3", u"其他："},
      {"edtBQQTKCHJ3", u"小计：", K::Subtotal}, {"edtJMSE3", u"减免税额："}, {"edtYKJSE3", u"已扣缴税额：", K::Shown},
      {"edtZYKCDJZE2", u"准予扣除的捐赠额："}, {"edtBZ3", u"备注：", K::Text}}},
    {"pnlQT_NJLQ", u"年金领取",
     {{"edtNJLQ_SRE", u"年金领取收入额："}, {"edtYWSJFE", u"已完税缴费额："}, {"edtQBJFE", u"全部缴费额："},
      {"cbxFTYFS", u"分摊月份数：", K::Combo}, {"cbxSFYCXLQ", u"是否一次性领取：", K::Combo},
      {"edtNJLQ_MSSD", u"免税收入："}, {"edtNJLQ_SYJKBX", u"商业健康保险："}, {"edtNJLQ_SYYLBX", u"税延养老保险："},
      {"edtNJLQ_QT", u"其他："}, {"edtNJLQ_BQQTKCHJ", u"小计：", K::Subtotal}, {"edtNJLQ_JMSE", u"减免税额："},
      {"edtNJLQ_YJSE", u"已扣缴税额：", K::Shown}, {"edtNJLQ_ZYKCDJZE", u"准予扣除的捐赠额："},
      {"edtNJLQ_BZ", u"备注：", K::Text}}},
    {"pnlTQTX_KC", u"扣除及减除",
     {{"edtTQTX_NJJCFY", u"年均减除费用：", K::Off}, {"edtTQTX_YearNum", u"分摊年度数：", K::Years},
      {"edtTQTX_JCFY", u"减除费用：", K::Off}, {"edtTQTX_QT", u"其他："}, {"edtTQTX_BQQTKCHJ", u"小计：", K::Off}}},
    {"pnlTQTX", u"本期其他",
     {{"edtTQTX_JMSE", u"减免税额："}, {"edtTQTX_YJSE", u"已扣缴税额：", K::Shown},
      {"edtTQTX_ZYKCDJZE", u"准予扣除的捐赠额："}, {"edtTQTX_BZ", u"备注：", K::Text}}},
    {"pnlGQJL", u"股权激励",
     {{"edtSRE_GQJL", u"本月行权收入："}, {"edtLJSRE_GQJL", u"本年累计行权收入（不含本月）："},
      {"edtMSSD_GQJL", u"本年累计免税收入："}, {"edtZYKCDJZE_GQJL", u"本年累计准予扣除的捐赠额：", K::Whole},
      {"edtQT_GQJL", u"本年累计其他："}, {"edtJMSE_GQJL", u"本年累计减免税额："},
      {"edtYKJSE_GQJL", u"本年累计已扣缴税额："}, {"edtBZ_GQJL", u"备注：", K::Text}},
     2},
};
// clang-format on

template <class C>
C* MakeNamed(TComponent* owner, TWinControl* parent, const QString& name) {
  // The owner frees the control, and the parent only displays it, so no caller deletes the result.
  // An empty name leaves the control unnamed: several such controls can share an owner, but none
  // can be looked up by name.
  auto* c = new C(owner);
  if (!name.isEmpty()) c->SetName(name);
  c->SetParent(parent);
  return c;
}

TPanel* MakeWhitePanel(TComponent* owner, TWinControl* parent, const QString& name) {
  auto* panel = MakeNamed<TPanel>(owner, parent, name);
  // The bevel is removed and the parent's background switched off, because a themed panel would
  // otherwise paint its parent's background instead of its own colour.
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clWhite);
  panel->SetParentBackground(false);
  return panel;
}

// The label of a field: "lbl_" and the field's name without its prefix.
QString LabelNameOf(const QString& field) { return QStringLiteral("lbl_") + field.mid(3); }

}  // namespace

// The conversion to the base class needs the button's full declaration, which is included here.
// Code that knows the class only by a forward declaration cannot make it.
TControl* TFrm_YJYKReportEdit::Control(TKelSpeedButton* button) { return button; }

// Automatic sizing is off so that the bounds set by the layout stand, and right alignment puts the
// caption's end next to its input. Titles and the tip line switch to left alignment afterwards.
// The negative font size is a character height in pixels.
TLabel* TFrm_YJYKReportEdit::MakeLabel(TWinControl* parent, const QString& name, const QString& caption) {
  auto* label = MakeNamed<TLabel>(this, parent, name);
  SetHouseFont(label->Font(), -12, kLabelColor);
  label->SetTransparent(true);
  label->SetAutoSize(false);
  label->SetAlignment(taRightJustify);
  label->SetCaption(caption);
  return label;
}

void TFrm_YJYKReportEdit::BuildForm() {
  // The width comes first because the person group and the groups' content panel compute their
  // sizes from ClientWidth(). The buttons are placed on pnl_Bottom, which must exist before this
  // method runs.
  SetClientWidth(960);
  BuildPersonGroup();
  jspMain = MakeNamed<TScrollBox>(this, this, QStringLiteral("jspMain"));
  jspMain->SetAlign(alClient);
  // The wheel is passed to the form's own handler and marked as handled, so the box does not
  // scroll a second time for the same movement.
  jspMain->OnMouseWheel = [this](TObject*, int delta, bool& handled) {
    FormMouseWheel(delta);
    handled = true;
  };
  BuildGroups();
  const auto button = [this](const char* name, const char16_t* caption, const std::function<void()>& click) {
    auto* b = MakeNamed<TKelSpeedButton>(this, pnl_Bottom, QString::fromLatin1(name));
    b->SetCaption(QString::fromUtf16(caption));
    // The click function is captured by copy, since the parameter is a reference that ends with
    // this call. The functions passed below capture only the form and read the button member when
    // clicked, so they may name a button that is still being assigned.
    b->OnClick = [click](TObject*) { click(); };
    return b;
  };
  btnBtnPrev = button("btnBtnPrev", u"上一条", [this] { btnBtnPrevClick(btnBtnPrev); });
  btnBtnNext = button("btnBtnNext", u"下一条", [this] { btnBtnNextClick(btnBtnNext); });
  btnSave = button("btnSave", u"保存", [this] { btnSaveClick(btnSave); });
  btnCancel = button("btnCancel", u"取消", [this] { btnCancelClick(btnCancel); });
  // Navigation starts hidden. ArrangeButtons reads this visibility, so it has to run again after a
  // change.
  btnBtnPrev->SetVisible(false);
  btnBtnNext->SetVisible(false);
}

void TFrm_YJYKReportEdit::BuildPersonGroup() {
  pnlNSR = MakeWhitePanel(this, this, QStringLiteral("pnlNSR"));
  pnlNSR->SetAlign(alTop);
  // Two rows of 36 plus 8 pixels above and below give 88.
  pnlNSR->SetHeight(kRowHeight * 2 + 16);
  const auto search = [this](const char* name, const char16_t* caption, const char16_t* prompt) {
    auto* box = MakeNamed<TIntelligentSearch>(this, pnlNSR, QString::fromLatin1(name));
    box->SetShowMaxCount(1000);
    box->SetDefaultText(QString::fromUtf16(prompt));
    // The three boxes share one handler, so a person can be chosen by any of them with the same
    // effect.
    box->OnCompleteSelect = [this](TObject* sender, void* person) { OnNsrCompleteSelect(sender, person); };
    MakeLabel(pnlNSR, LabelNameOf(box->Name()), QString::fromUtf16(caption));
    return box;
  };
  edtGH = search("edtGH", u"工号：", u"请输入工号");
  edtXM = search("edtXM", u"姓名：", u"请输入姓名");
  edtZZHM = search("edtZZHM", u"证照号码：", u"请输入证照号码");
  edtZZLX = MakeNamed<TKelEdit>(this, pnlNSR, QStringLiteral("edtZZLX"));
  edtZZLX->SetMaxLength(80);
  // The certificate type is filled from the chosen person. It cannot be typed and is skipped by
  // the Tab key.
  edtZZLX->SetReadOnly(true);
  edtZZLX->SetTabStop(false);
  MakeLabel(pnlNSR, QStringLiteral("lbl_ZZLX"), QStringLiteral("证照类型："));
  const auto date = [this](const char* name, const char16_t* caption) {
    auto* edit = MakeNamed<TvxFennickDateEdit>(this, pnlNSR, QString::fromLatin1(name));
    edit->SetDateFmt(QStringLiteral("yyyy-mm-dd"));
    // The dates are display only: the period follows the income month and is not entered here.
    edit->SetEnabled(false);
    MakeLabel(pnlNSR, LabelNameOf(edit->Name()), QString::fromUtf16(caption));
    return edit;
  };
  edtQSRQ = date("edtQSRQ", u"所得期间起：");
  edtZZRQ = date("edtZZRQ", u"所得期间止：");
  // The position in this array decides the cell: the first three fields form the upper row, the
  // other three the lower one.
  TControl* const fields[] = {edtGH, edtXM, edtZZHM, edtZZLX, edtQSRQ, edtZZRQ};
  // At the width of 960 a column is (960 - 40) / 3 = 306, which leaves 306 - 150 - 8 = 148 for the
  // label. Field 4 starts its label at 20 + 306 = 326 and its input at 326 + 306 - 150 = 482, in
  // the row at 8 + 36 = 44.
  const int column = (ClientWidth() - 40) / 3;
  for (int i = 0; i < 6; ++i) {
    TControl* field = fields[i];
    const int left = 20 + (i % 3) * column;
    const int top = 8 + (i / 3) * kRowHeight;
    // The label is found by the name derived from the field, so each field in the array needs a
    // label named that way. The literal "lbl_ZZLX" above has to match it too.
    Part(LabelNameOf(field->Name()))->SetBounds(left, top + 5, column - kInputWidth - 8, 20);
    field->SetBounds(left + column - kInputWidth, top, kInputWidth, kInputHeight);
  }
}

void TFrm_YJYKReportEdit::BuildGroups() {
  auto* content = MakeWhitePanel(this, jspMain, QStringLiteral("pnlGroups"));
  // The height of 10 is provisional; ArrangeGroups sets the real one. The bar's width is kept free
  // so that the vertical scroll bar does not cover the fields.
  content->SetBounds(0, 0, ClientWidth() - TScrollBox::kBarWidth, 10);
  for (const TGroupDef& def : kGroups) {
    TGroup group;
    group.Panel = MakeWhitePanel(this, content, QString::fromLatin1(def.Panel));
    group.Columns = def.Columns;
    group.Panel->SetVisible(false);
    auto* title = MakeLabel(group.Panel, QString::fromLatin1(def.Panel) + QStringLiteral("_Title"),
                            QString::fromUtf16(def.Title));
    SetHouseFont(title->Font(), -14, kTitleColor, TFontStyles(fsBold));
    title->SetAlignment(taLeftJustify);
    title->SetBounds(30, 6, 400, 20);
    // The coloured mark beside the title has no name because each group has one and nothing looks
    // it up.
    auto* bar = MakeWhitePanel(this, group.Panel, QString());
    bar->SetColor(kBlue);
    bar->SetBounds(20, 9, 3, 14);
    for (const TFieldDef& f : def.Fields) {
      const QString name = QString::fromLatin1(f.Name);
      TControl* field = nullptr;
      if (f.Kind == K::Combo || f.Kind == K::ComboOff) {
        auto* combo = MakeNamed<TKelComboBox>(this, group.Panel, name);
        combo->SetStyle(csOwnerDrawFixed);
        // A disabled combo cannot be changed by the user, but code can still select its entry.
        combo->SetEnabled(f.Kind == K::Combo);
        field = combo;
      } else {
        auto* edit = MakeNamed<TKelEdit>(this, group.Panel, name);
        if (f.Kind == K::Text) {
          edit->SetMaxLength(256);
        } else {
          edit->SetInputStyle(ISNumber);
          // The decimals and the starting text belong together: whole numbers and years start as
          // "0", amounts as "0.00". The remark gets neither, and keeps the default input style.
          edit->SetDecimalLength(f.Kind == K::Whole || f.Kind == K::Years ? 0 : 2);
          edit->SetText(f.Kind == K::Whole || f.Kind == K::Years ? QStringLiteral("0") : QStringLiteral("0.00"));
          // Eleven characters hold eight digits, the point and two decimals, as in 99999999.99.
          if (f.Kind == K::Subtotal) edit->SetMaxLength(11);
          // Read-only amounts are shown without the input frame.
          const bool readOnly = f.Kind == K::Subtotal || f.Kind == K::Shown;
          edit->SetReadOnly(readOnly);
          if (readOnly) edit->SetSideLines(TSideLines{});
          // Off fields are disabled rather than read-only, so they keep their frame, unlike
          // Subtotal and Shown.
          edit->SetEnabled(f.Kind != K::Off);
        }
        field = edit;
      }
      // Fields and Wide are filled in the same pass and read by the same index in ArrangeGroups,
      // so an entry must be added to both.
      group.Fields.emplace_back(MakeLabel(group.Panel, LabelNameOf(name), QString::fromUtf16(f.Caption)), field);
      group.Wide.push_back(f.Kind == K::Text);
      // The unit label is not stored in the group. ArrangeGroups finds it again by the field's
      // name plus "_Unit".
      if (f.Kind == K::Years) MakeLabel(group.Panel, name + QStringLiteral("_Unit"), QStringLiteral("年"));
    }
    FGroups.push_back(std::move(group));
  }
  // These combos come from the table, so they can be looked up only after the loop. The casts are
  // used without a check: both names must stay in the table with a combo kind.
  cbxSDXM = dynamic_cast<TKelComboBox*>(Part(QStringLiteral("cbxSDXM")));
  cbxSDXM->OnChange = [this](TObject* sender) { cbxSDXMChange(sender); };
  cbxJCFY = dynamic_cast<TKelComboBox*>(Part(QStringLiteral("cbxJCFY")));
  // The tag is the property path that the transfers use for this combo in place of its bound path.
  cbxJCFY->SetExtraTag(QStringLiteral("BQQTKC.JCFY"));
  // The tip line closes the salary's other items.
  lblTip = MakeLabel(dynamic_cast<TWinControl*>(Part(QStringLiteral("pnlQT"))), QStringLiteral("lblTip"), QString());
  SetHouseFont(lblTip->Font(), -12, 0x888888);
  lblTip->SetAlignment(taLeftJustify);
  lblTip->SetVisible(false);
}

// Places the visible groups from top to bottom, filling rows with visible fields only. It
// recomputes the positions from the start, so it can be repeated after visibility or width
// changes. The content panel never becomes lower than groupHeight.
void TFrm_YJYKReportEdit::ArrangeGroups(int groupHeight) {
  int top = 0;
  const int width = ClientWidth() - TScrollBox::kBarWidth;
  for (const TGroup& group : FGroups) {
    if (!group.Panel->Visible()) continue;
    const int column = (width - 40) / group.Columns;
    int index = 0;
    int row = kTitleHeight;
    for (size_t i = 0; i < group.Fields.size(); ++i) {
      const auto& [label, field] = group.Fields[i];
      const bool shown = field->Visible();
      // Label and unit follow the field's visibility, so callers need to show or hide only the
      // field. A hidden field takes no cell, and the next visible one moves into its place.
      if (label) label->SetVisible(shown);
      if (TControl* unit = Part(field->Name() + QStringLiteral("_Unit"))) unit->SetVisible(shown);
      if (!shown) continue;
      // A remark needs an empty row. With four visible fields before it in three columns, the
      // fourth stands alone at 66, so the remark moves down to 102.
      if (group.Wide[i] && index > 0) {
        index = 0;
        row += kRowHeight;
      }
      const int left = 20 + index * column;
      const int labelWidth = column - kInputWidth - 8;
      label->SetBounds(left, row + 4, labelWidth, 20);
      // A wide input starts in the first column and ends 40 pixels before the panel's right edge,
      // whatever the label's width.
      const int inputWidth = group.Wide[i] ? width - 40 - labelWidth - 8 - 20 : kInputWidth;
      field->SetBounds(left + labelWidth + 8, row, inputWidth, kInputHeight);
      if (TControl* unit = Part(field->Name() + QStringLiteral("_Unit")))
        unit->SetBounds(left + labelWidth + 8 + kInputWidth + 4, row + 4, 20, 20);
      // A wide field counts as a full row, so the test below closes the row at once and the next
      // field starts on a new one.
      index = group.Wide[i] ? group.Columns : index + 1;
      if (index >= group.Columns) {
        index = 0;
        row += kRowHeight;
      }
    }
    // A partly filled last row still needs its height. A full one has already been added in the
    // loop, and index is then 0.
    if (index > 0) row += kRowHeight;
    if (group.Panel == lblTip->Parent() && lblTip->Visible()) {
      lblTip->SetBounds(33, row + 1, group.Panel->Width() - 63, kTipHeight - 6);
      row += kTipHeight;
    }
    group.Panel->SetBounds(0, top, width, row + 4);
    // The tip's width is set again here because the panel may still have had its old width when
    // the tip was placed above.
    if (group.Panel == lblTip->Parent()) lblTip->SetWidth(width - 63);
    top += row + 4;
  }
  TControl* content = Part(QStringLiteral("pnlGroups"));
  // When the groups need less than groupHeight, the white panel fills the rest; when they need
  // more, it grows with them.
  content->SetBounds(0, 0, width, std::max(top, groupHeight));
}

// At a width of 960 the four buttons start at 284, 382, 490 and 588, each 88 wide, with gaps of 10
// and a wider one of 20 at the middle. Visibility must be settled before the call, as it selects
// the arrangement.
void TFrm_YJYKReportEdit::ArrangeButtons() {
  const int half = ClientWidth() / 2;
  btnBtnPrev->SetBounds(half - 196, 12, 88, 32);
  btnBtnNext->SetBounds(half - 98, 12, 88, 32);
  btnSave->SetBounds(half + 10, 12, 88, 32);
  btnCancel->SetBounds(half + 108, 12, 88, 32);
  if (!btnBtnPrev->Visible()) {
    // Without navigation the cancel button takes the save button's place and save the next button's.
    btnCancel->SetLeft(half + 10);
    btnSave->SetLeft(half - 98);
  }
  // This comes last because it overrides the positions set above. Without a save button, cancel is
  // centred: 480 - 44 = 436, where 44 is half its width.
  if (!btnSave->Visible()) btnCancel->SetLeft(half - 44);
}

}  // namespace Wendle
