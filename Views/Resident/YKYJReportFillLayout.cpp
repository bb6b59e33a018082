// The fill view's components: title and totals, the button row with its pop
// menus, the search panel, the grid's panel and the page bar; and the
// pop-menu entries with the keys their handler dispatches on.

#include "YKYJViewParts.h"
#include "f_YKYJView_ReportFill.h"

#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "CONTROLS/vxControls/f_VandleImageButton.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Platform/UI/Timer.h"

namespace Wendle {

namespace {

constexpr TColor kTextColor = 0x333333;
constexpr int kTitleHeight = 40;
// BuildLayout gives pnlSearch this height and SizeOperatePanel adds the same figure when the panel
// shows, so both must go on reading this constant.
constexpr int kSearchHeight = 110;

// One menu entry per row. BuildPopEntries walks the table from top to bottom, so the order of the
// rows with the same Button is the order in which that menu receives its entries.
struct TPopEntryRow {
  // Indexes the pops array in BuildPopEntries, which has three places; a number above 2 would read
  // past its end.
  int Button;  // 0 "导入", 1 "导出", 2 "更多操作"
  const char16_t* Caption;
  // The entry's identity: BuildPopEntries files the record under it in FPopEntries and
  // SetPopEnabled finds it there. Keys must stay unique over all three menus, because they share
  // that one map.
  const char* Key;
};

// clang-format off
const TPopEntryRow kPopEntries[] = {
    {0, u"导入数据", "M_ImportFile"},       {0, u"模板下载", "M_ModuleDownload"},
    {1, u"导出当页", "M_ExportCurPage"},    {1, u"导出全部", "M_ExportAll"},
    {2, u"修改", "M_Modify"},               {2, u"删除", "M_Del"},
    {2, u"自定义显示列", "M_DefCol"},       {2, u"批量修改", "M_EditCol"},
    {2, u"商业健康保险扣除", "M_SYJKBX"},   {2, u"税延养老保险扣除", "M_SYYLBX"},
    {2, u"整月数据清除", "M_MonthDelete"},
};
// clang-format on

TPopControl* MakePop(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int left) {
  auto* pop = Make<TPopControl>(owner, parent, name);
  pop->SetButtonKind(bkUnUsually);
  pop->SetText(caption);
  // The three menu buttons share top and size. A left of 0, as popExport and popMore are given, is
  // provisional until LayOutButtons places them.
  pop->SetBounds(left, 9, 100, 32);
  pop->SetCursor(crHandPoint);
  return pop;
}

}  // namespace

// Builds the controls from the outside in, since each Make call takes a parent that must exist
// already. The handlers are attached near the end, when the members they lead to are set, and the
// height of the top block is worked out last.
void TFrm_YKYJView_ReportFill::BuildLayout() {
  // The white margins: 20 left and right, 16 above.
  pnlBody = MakePanel(this, this, "pnlBody", alNone);
  pnlOperate = MakePanel(this, pnlBody, "pnlOperate", alTop);

  pnlTitle = MakePanel(this, pnlOperate, "pnlTitle", alTop);
  pnlTitle->SetHeight(kTitleHeight);
  lblSDYF = MakeLabel(this, pnlTitle, "lblSDYF", 16, kTextColor, true);
  lblSDYF->SetBounds(0, 14, 0, 0);
  lblTitle = MakeLabel(this, pnlTitle, "lblTitle", 16, kTextColor, true);
  lblTitle->SetBounds(110, 14, 0, 0);
  // The loop stores each new label through the address of its member. The first pair spells out
  // its type so that the others can be plain braces. The four labels get no position here.
  for (auto [label, name] : {std::pair<TLabel**, const char*>{&lblRS, "lblRS"},
                             {&lblSRE, "lblSRE"},
                             {&lblLJSRE, "lblLJSRE"},
                             {&lblMSSR, "lblMSSR"}})
    *label = MakeLabel(this, pnlTitle, name, 14, 0x666666);

  pnlButtons = MakePanel(this, pnlOperate, "pnlButtons", alTop);
  pnlButtons->SetHeight(50);
  btnReturn = MakeViewButton(this, pnlButtons, "btnReturn", QStringLiteral("返回"), 0, 80, mbkNormal);
  btnAdd = MakeViewButton(this, pnlButtons, "btnAdd", QStringLiteral("添加"), 90, 80, mbkOK);
  popImport = MakePop(this, pnlButtons, "popImport", QStringLiteral("导入"), 180);
  btnZXFJKCYT =
      MakeViewButton(this, pnlButtons, "btnZXFJKCYT", QStringLiteral("预填专项附加扣除"), 290, 150, mbkNormal);
  // Hidden from the start, yet its place from 290 to 440 in the row stays reserved, since the
  // buttons at the left have fixed positions.
  btnZXFJKCYT->SetVisible(false);
  popExport = MakePop(this, pnlButtons, "popExport", QStringLiteral("导出"), 0);
  btnSearchToggle =
      MakeViewButton(this, pnlButtons, "btnSearchToggle", QStringLiteral("展开查询条件"), 0, 120, mbkNormal);
  popMore = MakePop(this, pnlButtons, "popMore", QStringLiteral("更多操作"), 0);
  // Attached after popExport, btnSearchToggle and popMore are made, because LayOutButtons uses all
  // three without testing them for null.
  pnlButtons->OnResize = [this](TObject*) { LayOutButtons(); };

  pnlSearch = MakePanel(this, pnlOperate, "pnlSearch", alTop);
  pnlSearch->SetHeight(kSearchHeight);
  // Starts folded; SizeOperatePanel at the end of this method reads this state and leaves the
  // panel's 110 out of the height.
  pnlSearch->SetVisible(false);
  edtGH = MakeViewSearchEdit(this, pnlSearch, "edtGH", QStringLiteral("工号："), 0);
  edtXM = MakeViewSearchEdit(this, pnlSearch, "edtXM", QStringLiteral("姓名："), 280);
  edtZZHM = MakeViewSearchEdit(this, pnlSearch, "edtZZHM", QStringLiteral("证照号码："), 560);
  btnQuery = MakeViewButton(this, pnlSearch, "btnQuery", QStringLiteral("查询"), 0, 80, mbkSearch);
  btnQuery->SetTop(64);
  btnReset = MakeViewButton(this, pnlSearch, "btnReset", QStringLiteral("重置"), 90, 80, mbkReset);
  btnReset->SetTop(64);

  pnlPage = MakePanel(this, pnlBody, "pnlPage", alBottom);
  pnlPage->SetHeight(40);
  btnPagePrior = MakeViewPageButton(this, pnlPage, "btnPagePrior", "YKYJPagePrior.png");
  btnPagePrior->SetLeft(0);
  lblPage = MakeViewPageText(this, pnlPage, "lblPage", QStringLiteral("0/0"), 32);
  btnPageNext = MakeViewPageButton(this, pnlPage, "btnPageNext", "YKYJPageNext.png");
  btnPageNext->SetLeft(90);
  lblCount = MakeViewPageText(this, pnlPage, "lblCount", QStringLiteral("共0条记录"), 130);
  lblPageSizeCaption = MakeViewPageText(this, pnlPage, "lblPageSizeCaption", QStringLiteral("  每页显示条数"), 260);
  edtPageSize = MakeViewPageSizeEdit(this, pnlPage, "edtPageSize", 370);

  pnlClient = MakePanel(this, pnlBody, "pnlClient", alClient);

  tmrLoad = new TTimer(this);
  tmrLoad->SetName(QStringLiteral("tmrLoad"));
  // Stays off here, so making the form starts no load; once some code enables the timer,
  // tmrLoadTimer runs from the message loop about 10 ms later.
  tmrLoad->SetEnabled(false);
  tmrLoad->SetInterval(10);

  btnReturn->OnClick = [this](TObject* sender) { btnReturnClick(sender); };
  btnZXFJKCYT->OnClick = [this](TObject* sender) { btnZXFJKCYTClick(sender); };
  btnQuery->OnClick = [this](TObject* sender) { btnQueryClick(sender); };
  btnReset->OnClick = [this](TObject* sender) { btnResetClick(sender); };
  btnSearchToggle->OnClick = [this](TObject* sender) { btnSearchToggleClick(sender); };
  btnPagePrior->OnClick = [this](TObject* sender) { btnPagePriorClick(sender); };
  btnPageNext->OnClick = [this](TObject* sender) { btnPageNextClick(sender); };
  edtPageSize->OnChange = [this](TObject* sender) { edtPageSizeChange(sender); };
  // Enter and leaving the field both apply the page size, so pressing Enter and then moving on
  // calls DoSetNewPageSize twice with the same text. Typing alone goes to edtPageSizeChange.
  edtPageSize->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
    if (key == VK_RETURN) DoSetNewPageSize();
  };
  edtPageSize->OnExit = [this](TObject*) { DoSetNewPageSize(); };
  // One handler serves the three menus. The chosen record comes with the call, and its Key is
  // enough to tell the entries apart.
  for (TPopControl* pop : {popImport, popExport, popMore})
    pop->OnPopSelect = [this](TObject* sender, const TPopRec* entry) { PopSelect(sender, entry); };
  tmrLoad->OnTimer = [this](TObject* sender) { tmrLoadTimer(sender); };
  SizeOperatePanel();
}

// Places the right-hand group from the right edge inwards with gaps of 10. With a panel 1000 wide
// and widths of 100, 120 and 100, popMore goes to 900, the toggle to 770 and popExport to 660.
// Below 600 the group stops following the edge.
void TFrm_YKYJView_ReportFill::LayOutButtons() {
  // "导出", the search toggle and "更多操作" stand at the right.
  int x = std::max(pnlButtons->Width(), 600);
  // Listed from right to left, the order in which x moves; swapping two entries swaps the buttons
  // on screen.
  for (TControl* right :
       {static_cast<TControl*>(popMore), static_cast<TControl*>(btnSearchToggle), static_cast<TControl*>(popExport)}) {
    x -= right->Width();
    right->SetLeft(x);
    x -= 10;
  }
}

// Must run after each change of pnlSearch's visibility, as the height doesn't follow by itself: 40
// + 50 = 90 when folded, 110 + 40 + 50 = 200 when open. The 50 repeats the height BuildLayout
// gives pnlButtons.
void TFrm_YKYJView_ReportFill::SizeOperatePanel() {
  // The search panel (when shown), the title row and the button row.
  pnlOperate->SetHeight((pnlSearch->Visible() ? kSearchHeight : 0) + kTitleHeight + 50);
}

// Rebuilds the three menus from nothing, so it can run again when the kind or the setting changes.
// The records are new each time, and what SetPopEnabled set on the old ones is lost.
void TFrm_YKYJView_ReportFill::BuildPopEntries() {
  TPopControl* pops[] = {popImport, popExport, popMore};
  for (TPopControl* pop : pops) pop->ClearItems();
  // The map holds plain pointers to records handed over to the controls, so it has to be emptied
  // together with them.
  FPopEntries.clear();
  // A kind outside the table gives no row, and the two insurance entries then come out hidden.
  const TYKYJViewKindRow* row = FKind < vkCount ? &YKYJViewKind(FKind) : nullptr;
  const bool pension = GetSysConfig()->GetTaxDeferredPension();
  for (const TPopEntryRow& entry : kPopEntries) {
    const QString key = QString::fromLatin1(entry.Key);
    // With the setting off the pension entry isn't made at all, so its key is missing from
    // FPopEntries. The test on InsuranceEntries below works differently: it makes the entry but
    // hides it.
    if (key == QLatin1String("M_SYYLBX") && !pension) continue;
    auto rec = std::make_unique<TPopRec>();
    rec->Caption = QString::fromUtf16(entry.Caption);
    rec->Key = key;
    if (key == QLatin1String("M_SYJKBX") || key == QLatin1String("M_SYYLBX"))
      rec->Visible = row && row->InsuranceEntries;
    // Taken before the move on the next line, which leaves rec empty; the record itself keeps its
    // address when its ownership passes on.
    FPopEntries.insert(key, rec.get());
    pops[entry.Button]->AddItem(std::move(rec));
  }
}

// The conversion to the base class needs the full button type, which this unit includes; code that
// knows just a forward declaration can't do it.
TControl* TFrm_YKYJView_ReportFill::Control(TKelSpeedButton* button) { return button; }

void TFrm_YKYJView_ReportFill::SetPopEnabled(const QString& key, bool enabled) {
  // A key without an entry, such as the pension one when the setting is off, yields null and the
  // call does nothing.
  if (TPopRec* entry = FPopEntries.value(key)) entry->Enabled = enabled;
}

}  // namespace Wendle
