/*
 * Lets the user pick one of several companies found for the same tax number, in a modal grid with
 * radio buttons. Pick stores the list, sets the row count and waits in ShowModal, while the grid
 * draws its texts from the list through CellText and the mouse handler shows the full text in a
 * balloon. The confirming button turns the checked row into FResult after a question, and Pick
 * hands that to the caller. Closing the dialog leaves the result null.
 */
#include "SelectQYXX.h"

#include "ShellComponents.h"
#include "f_Kel_AppEntry.h"

#include "CONTROLS/Grid/f_VSTPublic.h"
#include "Common/Framework/DateParsing.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include "Platform/DateTimeText.h"

namespace {

constexpr int kRowHeight = 40;

// One grid column. The row's position in kColumns is also the column index in the grid, so the
// same index serves text, prefix removal and balloon.
struct TColumnRow {
  const char16_t* Caption;
  const char* Field;  // the company's property; null for the radio button
  int Width;
  bool Authority;  // "国家税务总局" is left out of the grid's text
  bool Balloon;    // the full text pops up under the mouse
};

// clang-format off
const TColumnRow kColumns[] = {
    {u"",                 nullptr,          30,  false, false},
    {u"企业名称",         "KJYWRMC",        200, false, true},
    {u"登记日期",         "DJRQ",           100, false, false},
    {u"主管税务机关",     "ZGSWJGMC",       160, true,  true},
    {u"主管科所、分局",   "ZGSWSKFJ_MC",    140, true,  false},
    {u"课征主体登记类型", "KZZTDJLX_MC",    120, false, false},
    {u"纳税人状态",       "NSRZT_MC",       90,  false, false},
    {u"法人代表姓名",     "FRDB",           90,  false, true},
    {u"生产经营地址",     "DZ",             120, false, true},
    {u"联系电话",         "DH",             100, false, true},
};
// clang-format on

const QString kAuthorityPrefix = QStringLiteral("国家税务总局");

}  // namespace

TfrmSelectQYXX::TfrmSelectQYXX(TComponent* owner) : TOwnerHeldForm(owner) {
  SetClientSize(1118, 342);
  SetPosition(poScreenCenter);
  lblSysTitle->SetCaption(QStringLiteral("选择企业"));
  sbtn_Close->OnClick = [this](TObject*) {
    FResult = nullptr;
    SetModalResult(mrCancel);
  };
  lblHint = ShellComponent<TLabel>(this, pnl_client, "lblHint");
  SetHouseFont(lblHint->Font(), -14, 0x333333);
  lblHint->SetTransparent(true);
  lblHint->SetCaption(QStringLiteral("该税号对应多家企业，请选择："));
  lblHint->SetBounds(20, 10, 0, 0);
  vstQYXX = ShellComponent<TVirtualStringTree>(this, pnl_client, "vstQYXX");
  // Leaves a margin of 20 on both sides (1118 - 2 * 20 = 1078) and 10 below: top 36 plus 10 makes
  // the 46 taken off. The anchors keep these margins when the panel is resized.
  vstQYXX->SetBounds(20, 36, 1078, pnl_client->Height() - 46);
  vstQYXX->SetAnchors({akLeft, akTop, akRight, akBottom});
  for (const TColumnRow& c : kColumns) {
    TVirtualTreeColumn* column = vstQYXX->Header()->Columns()->Add();
    column->SetText(QString::fromUtf16(c.Caption));
    column->SetWidth(c.Width);
  }
  vstQYXX->Header()->SetOptions(vstQYXX->Header()->Options() | hoVisible);
  TVstUtils::InitVstStyle(vstQYXX, kRowHeight);
  vstQYXX->SetSelectionOptions(vstQYXX->SelectionOptions() | toFullRowSelect);
  // A list, not a tree: the radio buttons stand at the left of their column.
  vstQYXX->SetPaintOptions((vstQYXX->PaintOptions() & ~TVTPaintOptions(toShowRoot)) | toShowHorzGridLines |
                           toShowVertGridLines);
  // Without check support the tree would not show the radio buttons assigned to the nodes below.
  vstQYXX->SetMiscOptions(vstQYXX->MiscOptions() | toCheckSupport);
  vstQYXX->OnInitNode = [](TVirtualStringTree* tree, TVirtualNode*, TVirtualNode* node, TVirtualNodeInitStates&) {
    tree->SetCheckType(node, TCheckType::ctRadioButton);
  };
  vstQYXX->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    text = CellText(node, column);
  };
  vstQYXX->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { GridMouseMove(x, y); };
  vstQYXX->OnMouseLeave = [this](TObject*) {
    FBalloon.Close();
    // Cleared together with the close; otherwise returning to the same cell would compare equal in
    // GridMouseMove and show no balloon.
    FBalloonText.clear();
  };
  btnSave = ShellModalButton(this, pnl_bottom, "btnSave", QStringLiteral("确定"), true,
                             [this](TObject* s) { btnSaveClick(s); });
  btnSave->SetBounds(511, 10, 96, 32);
}

TfrmSelectQYXX::~TfrmSelectQYXX() { ForgetLoginView(this); }

IKjywrInfo* TfrmSelectQYXX::Company(TVirtualNode* node) const {
  if (!node || !FCompanies) return nullptr;
  return FCompanies->GetKjywrInfo(static_cast<int32_t>(node->Index)).get();
}

// Gives the uncut value for both the cell and the balloon. Column 0 is refused because it has no
// field name to look up.
QString TfrmSelectQYXX::FullText(TVirtualNode* node, int column) const {
  IKjywrInfo* company = Company(node);
  if (!company || column <= 0 || column >= static_cast<int>(std::size(kColumns))) return {};
  const QString value = company->GetValue(QString::fromLatin1(kColumns[column].Field));
  // Column 2 is "登记日期", tied to its place in kColumns; moving that row means changing this index.
  if (column != 2) return value;
  // The registration date as a date; empty when unset.
  if (value.trimmed().isEmpty()) return {};
  // Text that cannot be parsed gives the default 0, which the next line shows as empty instead of
  // as a day in 1899.
  const TDateTime date = StrToDateTimeDefEx(value, TDateTime(0));
  return static_cast<double>(date) > 0 ? FormatDateTime(u"yyyy-MM-dd", date) : QString();
}

QString TfrmSelectQYXX::CellText(TVirtualNode* node, int column) const {
  QString text = FullText(node, column);
  // "国家税务总局北京市税务局" appears as "北京市税务局" in an authority column. Only a leading prefix is cut, and
  // the balloon still gets the whole name.
  if (column > 0 && kColumns[column].Authority && text.startsWith(kAuthorityPrefix))
    text = text.mid(kAuthorityPrefix.size());
  return text;
}

void TfrmSelectQYXX::GridMouseMove(int x, int y) {
  const THitInfo hit = vstQYXX->GetHitTestInfoAt(x, y);
  const bool balloonColumn =
      hit.HitColumn > 0 && hit.HitColumn < static_cast<int>(std::size(kColumns)) && kColumns[hit.HitColumn].Balloon;
  const QString text = hit.HitNode && balloonColumn ? FullText(hit.HitNode, hit.HitColumn) : QString();
  // An empty value closes the balloon just like a column without one or a place outside the rows.
  if (text.isEmpty()) {
    FBalloon.Close();
    FBalloonText.clear();
    return;
  }
  // The mouse moves many times within a cell; returning here keeps the balloon from being opened
  // anew each time.
  if (text == FBalloonText) return;
  const TRect cell = vstQYXX->GetDisplayRect(hit.HitNode, hit.HitColumn, false);
  const TPoint at = vstQYXX->ClientToScreen(TPoint(cell.Left, cell.Top));
  // Placed relative to the cell and not to the mouse: a cell at screen position (100, 200) puts
  // the tip at (143, 238).
  FBalloon.PopupTip(text, at.X + 8 + 35, at.Y + 20 + 18);
  FBalloonText = text;
}

void TfrmSelectQYXX::Pick(IKjywrInfos* companies, IntfPtr<IKjywrInfo>& company) {
  const TLogScope scope(QStringLiteral("TfrmSelectQYXX.Pick"));
  // Set to null up front, so closing the dialog or an early end of the guarded part leaves the
  // caller without a company.
  company = nullptr;
  Guarded(scope, nullptr, [&] {
    // Has to be in place before the row count is set, since cell texts are looked up in this list.
    FCompanies = companies;
    FResult = nullptr;
    vstQYXX->Clear();
    vstQYXX->SetRootNodeCount(companies ? static_cast<unsigned>(companies->GetCount()) : 0);
    ShowModal();
    company = FResult;
    FResult = nullptr;
    FBalloon.Close();
  });
}

void TfrmSelectQYXX::btnSaveClick(TObject*) {
  TVirtualNode* checked = nullptr;
  // Looks for the checked radio button, not the selected row: highlighting a row alone does not
  // count as a choice.
  for (TVirtualNode* node = vstQYXX->GetFirst(); node && !checked; node = vstQYXX->GetNext(node))
    if (vstQYXX->Checked(node)) checked = node;
  if (!checked) {
    GetUIService()->ShowInfo(QStringLiteral("请选择一家企业！"), QString());
    return;
  }
  IKjywrInfo* company = Company(checked);
  const QString question =
      QStringLiteral("您选择的单位为【%1】，主管税务机关为【%2】，是否继续？")
          .arg(company->GetValue(QStringLiteral("KJYWRMC")), company->GetValue(QStringLiteral("ZGSWJGMC")));
  // Declining keeps the dialog open with the radio button still set, so another company can be
  // chosen.
  if (!GetUIService()->Confirm(question, QString())) return;
  FResult = company;
  SetModalResult(mrOk);
}
