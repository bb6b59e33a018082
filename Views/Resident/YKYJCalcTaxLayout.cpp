// The calculation view's components: the head with the month's totals, the
// tool row, the search panel, the kind row with the tabs and the kind's
// totals, the grid's panel and the page bar.

#include "YKYJViewParts.h"
#include "f_FrmYKYJCalcTax.h"

#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "CONTROLS/vxControls/KelTabControl.h"
#include "CONTROLS/vxControls/f_VandleImageButton.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/KeyCodes.h"

namespace Wendle {

namespace {

// Builds the calculation view's panels, labels, tabs and buttons in code and connects their events
// to the handlers. BuildLayout has to run before anything that uses the components, CreateGrid
// included. Panels aligned to the top stack by their Top values, so the order in which these are
// set decides what stands above what. After building, heights follow what is shown: btnFindClick
// and SizeOperater size the upper block by whether the search panel is open, and LayOutKindRow
// moves the kind's totals below the tabs.
constexpr TColor kTextColor = 0x333333;
constexpr TColor kTotalColor = 0x666666;
constexpr int kHeadHeight = 40;
constexpr int kSearchHeight = 110;
constexpr int kTabHeight = 36;
constexpr int kTabFont = 13;

// A total's caption and its value label, the unit after it.
TLabel* MakeTotal(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int left, int top) {
  // The caption label gets no name on purpose: LayOutKindRow recognises the captions on pnlSDXM by
  // their empty names.
  TLabel* title = MakeLabel(owner, parent, "", 14, kTotalColor);
  title->SetCaption(caption);
  title->SetBounds(left, top, 0, 0);
  TLabel* value = MakeLabel(owner, parent, name, 14, kTextColor, true);
  // Reckons 14 pixels per caption character, which fits full-width characters at font size 14. The
  // five characters of "收入总额：" at 470 put the value at 470 + 70 = 540.
  value->SetBounds(left + 14 * static_cast<int>(caption.size()), top, 0, 0);
  return value;
}

// Measures on the canvas of a one-pixel bitmap, so a text's width is known before any control
// shows it.
int TextWidthOf(TFont* font, const QString& text) {
  TBitmap scratch(1, 1);
  scratch.Canvas()->SetFont(font);
  return scratch.Canvas()->TextWidth(text);
}

}  // namespace

// Hands the button back as its TControl base, so that btnFindClick sets the caption through that
// type.
TControl* Tfrm_YKYJCalcTax::Control(TKelSpeedButton* button) { return button; }

void Tfrm_YKYJCalcTax::BuildLayout() {
  pnl_Operater = MakePanel(this, this, "pnl_Operater", alTop);

  pnlUintInfo = MakePanel(this, pnl_Operater, "pnlUintInfo", alTop);
  pnlUintInfo->SetHeight(kHeadHeight);
  lbl_NY = MakeLabel(this, pnlUintInfo, "lbl_NY", 16, kTextColor, true);
  lbl_NY->SetBounds(20, 14, 0, 0);
  lblCaption = MakeLabel(this, pnlUintInfo, "lblCaption", 16, kTextColor, true);
  lblCaption->SetCaption(QStringLiteral("税款计算"));
  lblCaption->SetBounds(130, 14, 0, 0);
  lblRS = MakeTotal(this, pnlUintInfo, "lblRS", QStringLiteral("申报总人数："), 260, 16);
  lblSRZE = MakeTotal(this, pnlUintInfo, "lblSRZE", QStringLiteral("收入总额："), 470, 16);
  lblYNSE = MakeTotal(this, pnlUintInfo, "lblYNSE", QStringLiteral("应纳税额："), 720, 16);
  lblYBTSE = MakeTotal(this, pnlUintInfo, "lblYBTSE", QStringLiteral("应补退税额："), 960, 16);

  pnlTools = MakePanel(this, pnl_Operater, "pnlTools", alTop);
  pnlTools->SetHeight(50);
  btnReCalc = MakeViewButton(this, pnlTools, "btnReCalc", QStringLiteral("重新计算"), 20, 100, mbkOK);
  btnExport = MakeViewButton(this, pnlTools, "btnExport", QStringLiteral("导出"), 130, 80, mbkNormal);
  btnFind = MakeViewButton(this, pnlTools, "btnFind", QStringLiteral("展开查询条件"), 0, 120, mbkNormal);
  // A group of its own together with AllowAllUp makes the button a toggle that can be down or up;
  // btnFindClick sets which.
  btnFind->SetGroupIndex(1);
  btnFind->SetAllowAllUp(true);
  // Keeps the 120 wide button 20 from the right edge: a panel of 1000 puts it at 860. On a narrow
  // panel it stops at 240, clear of the export button, which ends at 210.
  pnlTools->OnResize = [this](TObject*) { btnFind->SetLeft(std::max(240, pnlTools->Width() - 140)); };

  pnlSearchPanel = MakePanel(this, pnl_Operater, "pnlSearchPanel", alTop);
  pnlSearchPanel->SetHeight(kSearchHeight);
  // Starts closed, and SizeOperater at the end of the method reads this state for the height of
  // the upper block.
  pnlSearchPanel->SetVisible(false);
  edtEdtGH = MakeViewSearchEdit(this, pnlSearchPanel, "edtEdtGH", QStringLiteral("工号："), 20);
  edtEdtXM = MakeViewSearchEdit(this, pnlSearchPanel, "edtEdtXM", QStringLiteral("姓名："), 300);
  edtEdtZZHM = MakeViewSearchEdit(this, pnlSearchPanel, "edtEdtZZHM", QStringLiteral("证照号码："), 580);
  btnSearch = MakeViewButton(this, pnlSearchPanel, "btnSearch", QStringLiteral("查询"), 20, 80, mbkSearch);
  btnSearch->SetTop(64);
  btnClear = MakeViewButton(this, pnlSearchPanel, "btnClear", QStringLiteral("重置"), 110, 80, mbkReset);
  btnClear->SetTop(64);
  // The search panel stands between the head and the tool row.
  pnlSearchPanel->SetTop(pnlUintInfo->Top() + pnlUintInfo->Height());
  // Set after the search panel's Top and below it, so the tool row remains under the search panel
  // when that opens.
  pnlTools->SetTop(pnlSearchPanel->Top() + kSearchHeight);

  // The tabs on the first line, the kind's totals on the second.
  pnlSDXM = MakePanel(this, this, "pnlSDXM", alTop);
  pnlSDXM->SetHeight(kTabHeight + 34);
  // One pixel below the upper block, so the top alignment places this row after it.
  pnlSDXM->SetTop(pnl_Operater->Top() + pnl_Operater->Height() + 1);
  pnlPageBtn = MakePanel(this, pnlSDXM, "pnlPageBtn", alNone);
  pnlPageBtn->SetBounds(18, 0, 2, kTabHeight);
  for (int i = 0; i < ctCount; ++i) {
    const TYKYJCalcTabRow& row = YKYJCalcTab(static_cast<TYKYJCalcTab>(i));
    auto* tab = Make<TKelTabControl>(this, pnlPageBtn, row.Control);
    tab->SetGroup(1);
    tab->SetColor(clWhite);
    tab->SetCaption(QString::fromUtf16(row.Caption));
    SetHouseFont(tab->Font(), -kTabFont, kTextColor);
    tab->ActiveFont()->Assign(tab->Font());
    // The colour comes after Assign, which would otherwise overwrite it with the normal font's
    // colour.
    tab->ActiveFont()->SetColor(tab->ActiveColor());
    // The font and the caption must be set by now, since the width is measured from them: a text
    // 90 wide gives a tab of 106.
    tab->SetBounds(0, 0, TextWidthOf(tab->Font(), tab->Caption()) + 16, kTabHeight);
    tab->SetCursor(crHandPoint);
    // The index is captured by value, so each tab keeps its own number after the loop has moved
    // on.
    tab->OnClick = [this, i](TObject*) { TabClick(static_cast<TYKYJCalcTab>(i)); };
    // Stored under the tab's enum value, which is also its row index in the tab table.
    FTabs[i] = tab;
  }
  lblSDXMRS = MakeTotal(this, pnlSDXM, "lblSDXMRS", QStringLiteral("纳税总人数："), 20, kTabHeight + 8);
  lblSDXMSRE = MakeTotal(this, pnlSDXM, "lblSDXMSRE", QStringLiteral("收入总额："), 230, kTabHeight + 8);
  lblSDXMYKJSE = MakeTotal(this, pnlSDXM, "lblSDXMYKJSE", QStringLiteral("应补退税额："), 480, kTabHeight + 8);
  // The tabs are placed again whenever the row changes size.
  pnlSDXM->OnResize = [this](TObject*) { PlaceTabs(); };

  pnlPageArea = MakePanel(this, this, "pnlPageArea", alBottom);
  pnlPageArea->SetHeight(40);
  lblPageRecCount = MakeViewPageText(this, pnlPageArea, "lblPageRecCount", QStringLiteral("共0条记录"), 20);
  btnPagePre = MakeViewPageButton(this, pnlPageArea, "btnPagePre", "YKYJPagePrior.png");
  btnPagePre->SetLeft(150);
  lblPageInfo = MakeViewPageText(this, pnlPageArea, "lblPageInfo", QStringLiteral("0/0"), 182);
  btnPageNext = MakeViewPageButton(this, pnlPageArea, "btnPageNext", "YKYJPageNext.png");
  btnPageNext->SetLeft(240);
  lblPageNumCaption = MakeViewPageText(this, pnlPageArea, "lblPageNumCaption", QStringLiteral("  每页显示条数"), 280);
  edtPageNum = MakeViewPageSizeEdit(this, pnlPageArea, "edtPageNum", 390);

  pnlClient = MakePanel(this, this, "pnlClient", alClient);

  btnReCalc->OnClick = [this](TObject* sender) { btnReCalcClick(sender); };
  btnExport->OnClick = [this](TObject* sender) { btnExportClick(sender); };
  btnFind->OnClick = [this](TObject* sender) { btnFindClick(sender); };
  btnSearch->OnClick = [this](TObject* sender) { btnSearchClick(sender); };
  btnClear->OnClick = [this](TObject* sender) { btnClearClick(sender); };
  btnPagePre->OnClick = [this](TObject* sender) { btnPagePreClick(sender); };
  btnPageNext->OnClick = [this](TObject* sender) { btnPageNextClick(sender); };
  // Enter applies the page size while the focus stays in the field, through the same handler as
  // leaving it.
  edtPageNum->OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState) {
    if (key == VK_RETURN) edtPageNumExit(sender);
  };
  edtPageNum->OnExit = [this](TObject* sender) { edtPageNumExit(sender); };
  // Run last, when all panels exist. With the search panel closed the upper block is 0 + 40 + 50 =
  // 90 high.
  SizeOperater();
}

void Tfrm_YKYJCalcTax::btnFindClick(TObject*) {
  const bool show = !pnlSearchPanel->Visible();
  // Reckoned from the state about to be set, not from Visible(), which still has the old one.
  // Opening gives 110 + 40 + 50 = 200. The 50 is the height of the tool row and must follow any
  // change to it in BuildLayout and SizeOperater.
  pnl_Operater->SetHeight((show ? pnlSearchPanel->Height() : 0) + pnlUintInfo->Height() + 50);
  pnlSearchPanel->SetVisible(show);
  btnFind->SetDown(show);
  Control(btnFind)->SetCaption(show ? QStringLiteral("收折查询条件") : QStringLiteral("展开查询条件"));
}

void Tfrm_YKYJCalcTax::LayOutKindRow() {
  // Follows the height of the tab panel: at 36 the totals stand at 44 and the row is 70 high, as
  // built; at 72 they stand at 80 and the row grows to 106.
  const int top = pnlPageBtn->Top() + pnlPageBtn->Height() + 8;
  // The three values are moved by name; the loop after them moves each unnamed label placed
  // directly on pnlSDXM. A further label there needs a name if it is to stay where it is.
  for (TLabel* value : {lblSDXMRS, lblSDXMSRE, lblSDXMYKJSE}) value->SetTop(top);
  // The captions stand just before their values.
  for (int i = 0; i < pnlSDXM->ControlCount(); ++i)
    if (auto* label = dynamic_cast<TLabel*>(pnlSDXM->Controls(i)); label && label->Name().isEmpty()) label->SetTop(top);
  pnlSDXM->SetHeight(top + 26);
}

// Uses the search panel's present visibility, so call it after that has been set.
void Tfrm_YKYJCalcTax::SizeOperater() {
  pnl_Operater->SetHeight((pnlSearchPanel->Visible() ? pnlSearchPanel->Height() : 0) + pnlUintInfo->Height() + 50);
}

}  // namespace Wendle
