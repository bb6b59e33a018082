// The reduction and treaty schedule view: its layout, the deferred first
// load, the tabs and their lists, the month's totals, the two grids and
// their editors, and leaving the view.

#include "f_FrmFJMJMSXMgr.h"

#include "FJMViewCenter.h"
#include "FJMViewParts.h"
#include "f_FrmFJMJMSXEdit.h"
#include "f_FrmFJMMgr.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_JMXXMgrIntf.h"
#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelTabControl.h"
#include "CONTROLS/vxControls/f_PopMenuControl.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Conversions.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <QSet>

namespace {

// The schedule view keeps two loaded lists, Summaries and TreatyItems, and two virtual grids that
// hold bare nodes and fetch their texts from those lists by node index. The constructor builds and
// hooks the controls; FormCreate then takes the month, the declared state and empty list objects
// and starts tmrInit. Its tick initialises the manager, writes the totals and clicks a tab. A tab
// click fills Condition, loads the list for its kind, records Kind and resets the node count of
// the matching grid. A reload must therefore be followed by ShowSummaryGrid or ShowTreatyGrid, or
// nodes and list drift apart.
constexpr TColor kBlue = 16024898;
// Counted from 0 in kSummaryColumns. The text, the paint colour and both mouse handlers depend on
// it, so inserting a column before it means changing this number too.
constexpr int kSummaryOperationColumn = 7;

const TFJMViewRow kScheduleRow("09-02-14-00", "ShowFJMJMXXList", [](const TFJMViewArgs& args) -> TCustomForm* {
  auto* view = CreateForm<TfrmFJMJMSXMgr>(UIApplication().Owner());
  // FormCreate sets CallerHandle to 0, so the handle can be stored only once CreateForm has
  // returned.
  view->CallerHandle = args.Handle;
  return view;
});

// clang-format off
const TFJMGridColumn kSummaryColumns[] = {
    {u"工号", 80, taLeftJustify}, {u"姓名", 120, taLeftJustify}, {u"证照类型", 100, taLeftJustify},
    {u"证照号码", 160, taLeftJustify}, {u"所得项目", 200, taLeftJustify}, {u"减免税额", 120, taRightJustify},
    {u"填写状态", 100, taCenter}, {u"操作", 100, taCenter}};
// The positions are the column numbers that TreatyText switches on, from 0 to 10. Column 10 is
// also coloured by number in HookGrids, so a new column before it must be followed up there.
const TFJMGridColumn kTreatyColumns[] = {
    {u"工号", 80, taLeftJustify}, {u"姓名", 80, taLeftJustify}, {u"证照类型", 100, taLeftJustify},
    {u"证照号码", 150, taLeftJustify}, {u"所得项目", 120, taLeftJustify}, {u"所得类型", 120, taLeftJustify},
    {u"协定国家(地区)", 100, taLeftJustify}, {u"税收协定内容", 150, taLeftJustify},
    {u"税收协定条款", 150, taLeftJustify}, {u"减免税额", 100, taRightJustify}, {u"填写状态", 100, taCenter}};
// clang-format on

QString FillStatusName(int32_t state) {
  // A number outside 1 to 3 gives an empty cell. The wording matters beyond display: the paint
  // handlers pass the cell's text to GetFillStatusColor, so a changed name can lose its colour.
  switch (state) {
    case 1:
      return QStringLiteral("未填写");
    case 2:
      return QStringLiteral("已填写");
    case 3:
      return QStringLiteral("填写不完整");
    default:
      return {};
  }
}

// A code table that could not be had leaves the cell empty instead of failing during painting.
QString DictCaption(const IntfPtr<ICodeDict>& dict, const QString& code) {
  return dict ? dict->GetCaption(code) : QString();
}

}  // namespace

// --- the form

TfrmFJMJMSXMgr::TfrmFJMJMSXMgr(TComponent* owner) : Tfrm_CustomedViewer(owner) {
  SetName(QStringLiteral("frmFJMJMSXMgr"));
  SetCaption(QStringLiteral("减免事项附表"));
  SetBounds(Left(), Top(), 1004, 600);
  SetColor(clWhite);
  // BuildLayout has to come first, because HookGrids sets its callbacks on the two trees that
  // BuildLayout creates.
  BuildLayout();
  HookGrids();
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
  // A closed view goes, and tells the centre so as it goes.
  OnClose = [this](TObject* sender, TCloseAction& action) {
    action = caFree;
    FormClose(sender, action);
  };
}

TfrmFJMJMSXMgr::~TfrmFJMJMSXMgr() = default;

void TfrmFJMJMSXMgr::BuildLayout() {
  const TScheduleHead head = MakeScheduleHead(this, this, QStringLiteral("减免事项附表"));
  pnlUintInfo = head.Panel;
  lblSDYF = head.Month;
  lblBBInfo = head.Caption;
  // The left positions here are starting values. UpdateTotals finds these labels by component name
  // and lays them out again from 300, so a renamed label drops out of the row.
  MakeScheduleLabel(this, pnlUintInfo, "lbl13", QStringLiteral("填写人数："), 300);
  lblRS = MakeScheduleLabel(this, pnlUintInfo, "lblRS", QStringLiteral("0"), 372);
  MakeScheduleLabel(this, pnlUintInfo, "lbl9", QStringLiteral(" 人"), 420);
  MakeScheduleLabel(this, pnlUintInfo, "lbl4", QStringLiteral("减免税额："), 470);
  lblJMSE = MakeScheduleLabel(this, pnlUintInfo, "lblJMSE", QStringLiteral("0.00"), 542);
  MakeScheduleLabel(this, pnlUintInfo, "lbl10", QStringLiteral(" 元"), 660);
  lbl12 = MakeScheduleLabel(this, pnlUintInfo, "lbl12", QStringLiteral("免税收入："), 710);
  lblMSSR = MakeScheduleLabel(this, pnlUintInfo, "lblMSSR", QStringLiteral("0.00"), 782);
  lbl11 = MakeScheduleLabel(this, pnlUintInfo, "lbl11", QStringLiteral(" 元"), 900);
  // UpdateTotals still writes the tax-free sum into lblMSSR, but its layout loop passes over
  // hidden labels, so these three take no room in the row.
  for (TLabel* hidden : {lbl12, lblMSSR, lbl11}) hidden->SetVisible(false);

  pnlButton = MakeWhitePanel(this, this, "pnlButton", alTop, 50);
  // Panels docked with alTop are stacked by their Top value; 48 sorts this one before pnlHint,
  // which is given 400.
  pnlButton->SetTop(48);
  btnBack = MakeKelButton(this, pnlButton, "btnBack", QStringLiteral("返回"), 20, 8, 60, 34);
  btnBack->OnClick = [this](TObject* sender) { btnBackClick(sender); };
  pc_Import = MakeChild<TPopControl>(this, pnlButton, "pc_Import", 90, 9, 72, 32);
  pc_Import->SetText(QStringLiteral("导入"));
  pc_Import->SetItemHeight(28);
  pc_Import->OnPopSelect = [this](TObject*, const TPopRec* record) { RunPopMenuItem(this, record); };
  const TScheduleTools tools = MakeScheduleTools(this, pnlButton);
  pnlOperaterRight = tools.Panel;
  btnExport = tools.Export;
  btnExport->OnClick = [this](TObject* sender) { btnExportClick(sender); };
  btn_Find = tools.Find;
  btn_Find->OnClick = [this](TObject* sender) { btn_FindClick(sender); };
  BuildSearch();

  // FormCreate hands this menu to FillPopControl along with pc_Import, so both items must be in it
  // by the end of the constructor.
  pm_Import = new TPopupMenu(this);
  pm_Import->SetName(QStringLiteral("pm_Import"));
  N_Import = new TMenuItem(this);
  N_Import->SetName(QStringLiteral("N_Import"));
  N_Import->SetCaption(QStringLiteral("导入文件"));
  N_Import->OnClick = [this](TObject* sender) { N_ImportClick(sender); };
  N_MBXZ = new TMenuItem(this);
  N_MBXZ->SetName(QStringLiteral("N_MBXZ"));
  N_MBXZ->SetCaption(QStringLiteral("模板下载"));
  N_MBXZ->OnClick = [this](TObject* sender) { N_MBXZClick(sender); };
  pm_Import->Items()->Add(N_Import);
  pm_Import->Items()->Add(N_MBXZ);

  pnlHint = MakeWhitePanel(this, this, "pnlHint", alTop, 52);
  pnlHint->SetTop(400);  // below the buttons and the search panel
  // Each click handler activates its own tab and does not switch off the others; the common group
  // 1 is what ties the three buttons together.
  const auto tab = [&](const char* name, const QString& caption, int left) {
    auto* t = MakeChild<TKelTabControl>(this, pnlHint, name, left, 14, 70, 31);
    t->SetCaption(caption);
    t->SetGroup(1);
    t->SetCursor(crHandPoint);
    return t;
  };
  btnJSSX = tab("btnJSSX", QStringLiteral("减免税额"), 20);
  btnMSSX = tab("btnMSSX", QStringLiteral("免税收入"), 100);
  btnMSSX->SetVisible(false);
  // It shares the left position 100 with btnMSSX, which is hidden. Showing both would need this
  // one moved to the right, for instance to 180 with the same spacing of 80.
  btnSSXD = tab("btnSSXD", QStringLiteral("税收协定"), 100);
  btnJSSX->OnClick = [this](TObject* sender) { btnJSSXClick(sender); };
  btnMSSX->OnClick = [this](TObject* sender) { btnMSSXClick(sender); };
  btnSSXD->OnClick = [this](TObject* sender) { btnSSXDClick(sender); };

  pnlBottom = MakeWhitePanel(this, this, "pnlBottom", alBottom, 56);
  KelSpeedButton1 =
      MakeKelButton(this, pnlBottom, "KelSpeedButton1", QStringLiteral("下一步，申报表报送"), 400, 12, 197, 32);
  KelSpeedButton1->OnClick = [this](TObject* sender) { KelSpeedButton1Click(sender); };
  pnlJMSX = MakeWhitePanel(this, this, "pnlJMSX", alClient, 100);
  VSTJMSX = MakeColumnGrid(this, pnlJMSX, "VSTJMSX", kSummaryColumns);
  pnlSSHD = MakeWhitePanel(this, this, "pnlSSHD", alClient, 100);
  // Both grid panels fill the client area, so one of them has to be hidden at a time.
  // ShowSummaryGrid and ShowTreatyGrid keep to that by hiding the other panel before showing their
  // own.
  pnlSSHD->SetVisible(false);
  VSTSSXD = MakeColumnGrid(this, pnlSSHD, "VSTSSXD", kTreatyColumns);

  tmrInit = new TTimer(this);
  tmrInit->SetName(QStringLiteral("tmrInit"));
  // The timer is started by FormCreate and again by NavigatorClosed after a saved edit;
  // tmrInitTimer stops it on its first tick, so each start gives one load.
  tmrInit->SetEnabled(false);
  tmrInit->SetInterval(200);
  tmrInit->OnTimer = [this](TObject* sender) { tmrInitTimer(sender); };
}

void TfrmFJMJMSXMgr::BuildSearch() {
  // The order of the four choices is part of the query: the third, "已填写", has index 2,
  // FillCondition passes 2 as the state, and FillStatusName gives the same name to 2.
  const TScheduleSearch search = MakeScheduleSearch(
      this, pnlButton,
      {QStringLiteral("全部"), QStringLiteral("未填写"), QStringLiteral("已填写"), QStringLiteral("填写不完整")},
      "btnSearch", "btnClear");
  pnlSearch = search.Panel;
  edtEdtGH = search.GH;
  edtEdtXM = search.XM;
  edtEdtZZHM = search.ZZHM;
  cbxEdtTXZT = search.TXZT;
  btnSearch = search.Search;
  btnClear = search.Clear;
  btnSearch->OnClick = [this](TObject* sender) { btnSearchClick(sender); };
  btnClear->OnClick = [this](TObject* sender) { btnClearClick(sender); };
}

void TfrmFJMJMSXMgr::FormCreate(TObject*) {
  CallerHandle = 0;
  const IntfPtr<IFJMDeclareManager> declare = FJMDeclareManager();
  // Without a declaration manager the month stays empty and, further down, ReadOnlyMode stays
  // false.
  SDYF = declare ? declare->GetSDYF() : QString();
  FillPopControl(PopRecs, pm_Import, pc_Import);
  // The tick arrives through the message loop, so it finds Condition and the lists created below,
  // provided nothing in the rest of this method processes messages.
  tmrInit->SetEnabled(true);
  lblSDYF->SetCaption(GetBaseFuncs()->FormatDate(SDYF, QStringLiteral("yyyy年MM月")));
  ReadOnlyMode = declare && declare->IsDeclared();
  // A declared month takes no import (the template stays to hand).
  pc_Import->SetEnabled(!ReadOnlyMode);
  ResetSearch();
  const IntfPtr<IKel_FJM_JMXXManager> manager = Kel_FJM_JMXXManager();
  // These three objects are made once and reused: LoadList passes their plain pointers to the
  // manager to be filled, so they must exist before the first tab click.
  manager->NewQueryCondition(Condition);
  manager->NewJMSummarys(Summaries);
  manager->NewSSXDItems(TreatyItems);
  ProgressView = GetUIService()->NewProgressView();
  TVstUtils::InitVstStyle(VSTJMSX, 0);
  TVstUtils::InitVstStyle(VSTSSXD, 0);
  // The heights are set after InitVstStyle so that the values chosen here are the last ones
  // applied.
  VSTJMSX->SetDefaultNodeHeight(38);
  VSTJMSX->Header()->SetHeight(38);
  VSTSSXD->SetDefaultNodeHeight(30);
  VSTSSXD->Header()->SetHeight(36);
  pnlButton->SetHeight(50 + (pnlSearch->Visible() ? pnlSearch->Height() : 0));
}

void TfrmFJMJMSXMgr::FormDestroy(TObject*) {
  // The message goes out on every close, whether or not a matter was edited. It is posted, so the
  // receiver does not handle it inside this destruction.
  PostToWindow(CallerHandle, CONST_UI_MSG_FJMDataChanged, 0, 0);
  FreePopRecs(PopRecs);
}

void TfrmFJMJMSXMgr::Handled(const char* handler, const std::function<void()>& body) {
  // The log prefix is TfrmJMSXMgr, not the class name: a failed search is found under
  // "TfrmJMSXMgr.btnSearchClick".
  const TLogScope scope(QStringLiteral("TfrmJMSXMgr.%1").arg(QLatin1String(handler)));
  Guarded(scope, nullptr, body);
}

// --- loading

void TfrmFJMJMSXMgr::tmrInitTimer(TObject*) {
  Handled("tmrInitTimer", [&] {
    // Stopped before the slow work, since a loading window or a question box runs the message loop
    // and another tick after 200 ms would start the load again inside this one.
    tmrInit->SetEnabled(false);
    const IntfPtr<IKel_FJM_JMXXManager> manager = Kel_FJM_JMXXManager();
    manager->Init(SDYF, QString());
    // The totals come from the manager's own month lists filled by Init, not from Summaries or
    // TreatyItems, so the search conditions do not affect them.
    UpdateTotals();
    if (ReopenTreaty) {
      // Taken back before the click, so that a later run of the timer chooses the tab by content
      // again.
      ReopenTreaty = false;
      btnSSXDClick(btnSSXD);
      return;
    }
    IntfPtr<IKel_FJM_JMSummarys> reductions, taxFree;
    manager->GetJMSESummarys(reductions);
    manager->GetMSSDSummarys(taxFree);
    // The first kind with matters wins. With 0 reductions and 3 tax-free summaries the tax-free
    // list opens; with neither, the treaty tab opens even if it is empty too.
    if (reductions && reductions->GetCount() > 0)
      btnJSSXClick(btnJSSX);
    else if (taxFree && taxFree->GetCount() > 0)
      btnMSSXClick(btnMSSX);
    else
      btnSSXDClick(btnSSXD);
  });
}

void TfrmFJMJMSXMgr::btnJSSXClick(TObject*) {
  btnJSSX->SetActive(true);
  pc_Import->SetVisible(true);
  // On a failed load the method leaves before SetKind, so Kind and the visible panel stay those of
  // the last list loaded. The other two tab handlers work alike.
  if (LoadList(0) == -1) return;
  SetKind(0);
  ShowSummaryGrid();
}

void TfrmFJMJMSXMgr::btnMSSXClick(TObject*) {
  btnMSSX->SetActive(true);
  pc_Import->SetVisible(true);
  if (LoadList(1) == -1) return;
  SetKind(1);
  ShowSummaryGrid();
}

void TfrmFJMJMSXMgr::btnSSXDClick(TObject*) {
  btnSSXD->SetActive(true);
  // Import is not offered on the treaty tab. The other two handlers show it again, so every tab
  // handler has to set this for itself.
  pc_Import->SetVisible(false);
  if (LoadList(2) == -1) return;
  SetKind(2);
  ShowTreatyGrid();
}

void TfrmFJMJMSXMgr::SetKind(int kind) {
  Kind = kind;
  // Kinds 0 and 1 share one grid and differ in the heading of column 5; the treaty matters have a
  // grid of their own with fixed headings.
  if (kind == 2) return;
  VSTJMSX->Header()->Columns()->Items(5)->SetText(kind == 0 ? QStringLiteral("减免税额") : QStringLiteral("免税收入"));
}

void TfrmFJMJMSXMgr::FillCondition(int kind) {
  Condition->SetJMFS(kind);
  // The index is -1 when no choice is selected, and -1 is then passed on as the state.
  const int state = cbxEdtTXZT->ItemIndex();
  // The related values of the items are their positions: 0 all, 1 to 3 a state.
  Condition->SetTXZT(state < 0 ? -1 : state);
  Condition->SetGH(edtEdtGH->GetText().trimmed());
  Condition->SetXM(edtEdtXM->GetText().trimmed());
  Condition->SetZZHM(edtEdtZZHM->GetText().trimmed());
}

void TfrmFJMJMSXMgr::OfferClearInvalid() {
  // LoadList calls this before loading, so matters cleared here are already missing from the list
  // about to be shown.
  if (ReadOnlyMode || FInvalidAsked) return;
  const IntfPtr<IKel_FJM_JMXXManager> manager = Kel_FJM_JMXXManager();
  IntfPtr<IKel_FJM_JMSummarys> summaries;
  IntfPtr<IKel_FJM_SSXDItems> treaties;
  manager->GetZeroJMSummarys(summaries);
  manager->GetZeroSSXDItems(treaties);
  if ((summaries ? summaries->GetCount() : 0) + (treaties ? treaties->Count() : 0) <= 0) return;
  // Set before the question, so a "no" or a failed clearing is not followed by the same question
  // on the next tab. While nothing invalid is found the flag stays false and each load looks
  // again.
  FInvalidAsked = true;
  const IntfPtr<IUIService> ui = GetUIService();
  if (!ui->Confirm(QStringLiteral("您本月存在无效数据，是否立即清除？"), QString())) return;
  // 0 means cleared; with any other result the manager's error text is shown instead.
  if (manager->ClearZeroList() == 0) {
    ui->ShowInfo(QStringLiteral("您本月存在无效数据，已经自动清除。"), QString());
    return;
  }
  IntfPtr<IErrorInfo> errors;
  manager->GetErrorInfo(errors);
  ui->ShowInfo(errors ? errors->GetText() : QString(), QString());
}

int TfrmFJMJMSXMgr::LoadList(int kind) {
  FillCondition(kind);
  OfferClearInvalid();
  const IntfPtr<IKel_FJM_JMXXManager> manager = Kel_FJM_JMXXManager();
  const bool treaty = kind == 2;
  // Kinds 0 and 1 go through the same call and are told apart by the kind that FillCondition put
  // into Condition; kind 2 has its own call and its own list.
  const int32_t result = treaty ? manager->LoadSSXDObjects(Condition.get(), TreatyItems.get(), ProgressView.get())
                                : manager->LoadObjects(Condition.get(), Summaries.get(), ProgressView.get());
  // Only -1 counts as failure. It is written to the log without a message box, and the caller
  // decides what to do with the grid.
  if (result != -1) return 0;
  IntfPtr<IErrorInfo> errors;
  manager->GetErrorInfo(errors);
  LogMessage((treaty ? QStringLiteral("获取税收协定事项失败：") : QStringLiteral("获取减免事项失败：")) +
             (errors ? errors->GetText() : QString()));
  return -1;
}

void TfrmFJMJMSXMgr::ShowSummaryGrid() {
  pnlSSHD->SetVisible(false);
  pnlJMSX->SetVisible(true);
  VSTJMSX->BeginUpdate();
  VSTJMSX->Clear();
  // Clear frees the nodes, and LastNode may point to one of them; a double click would otherwise
  // use a freed node.
  LastNode = nullptr;
  // This creates empty nodes. The texts are asked for later through OnGetText, with the node's
  // index as the position in Summaries.
  VSTJMSX->SetRootNodeCount(static_cast<unsigned>(Summaries->GetCount()));
  VSTJMSX->EndUpdate();
}

void TfrmFJMJMSXMgr::ShowTreatyGrid() {
  pnlJMSX->SetVisible(false);
  pnlSSHD->SetVisible(true);
  VSTSSXD->BeginUpdate();
  VSTSSXD->Clear();
  // No node pointer needs resetting here, because the treaty side asks the tree for its focused
  // node instead of remembering one.
  VSTSSXD->SetRootNodeCount(static_cast<unsigned>(TreatyItems->Count()));
  VSTSSXD->EndUpdate();
}

void TfrmFJMJMSXMgr::UpdateTotals() {
  const IntfPtr<IKel_FJM_JMXXManager> manager = Kel_FJM_JMXXManager();
  IntfPtr<IKel_FJM_JMSummarys> reductions, taxFree;
  IntfPtr<IKel_FJM_SSXDItems> treaties;
  manager->GetJMSESummarys(reductions);
  manager->GetSSXDItems(treaties);
  manager->GetMSSDSummarys(taxFree);
  // A person counts once however many matters they have. If A has a reduction of 100.00 and a
  // treaty matter of 50.00, and B has 30.00 tax-free, the row shows 2 persons and 150.00 reduced,
  // with 30.00 kept in the hidden tax-free label.
  QSet<QString> persons;
  Currency reduced, free;
  const auto summaries = [&](IKel_FJM_JMSummarys* list, Currency& total) {
    for (int i = 0; list && i < list->GetCount(); ++i) {
      const IntfPtr<IKel_FJM_JMSummary> s = list->GetItem(i);
      // A matter still in the empty state adds neither its person nor its amount. The treaty loop
      // below applies the same rule.
      if (!s || s->GetState() == JMState_Empty) continue;
      persons.insert(s->GetNSRID());
      total += s->GetJMJE();
    }
  };
  summaries(reductions.get(), reduced);
  for (int i = 0; treaties && i < treaties->Count(); ++i) {
    const IntfPtr<IKel_FJM_SSXDItem> t = treaties->GetItem(i);
    if (!t || t->GetTXZT() == JMState_Empty) continue;
    persons.insert(t->GetNSRID());
    reduced += t->GetJMSE();
  }
  summaries(taxFree.get(), free);
  lblRS->SetCaption(QString::number(persons.size()));
  lblJMSE->SetCaption(reduced.ToFixed(2));
  lblMSSR->SetCaption(free.ToFixed(2));
  // Each figure stands between its caption and its unit.
  int x = 300;
  // The names stand in reading order. A caption that begins with a space is a unit and is followed
  // by a gap of 30: with widths 65, 10 and 20 the first three labels start at 300, 365 and 375,
  // and lbl4 at 425.
  for (const char* name : {"lbl13", "lblRS", "lbl9", "lbl4", "lblJMSE", "lbl10", "lbl12", "lblMSSR", "lbl11"}) {
    auto* label = dynamic_cast<TLabel*>(FindComponent(QString::fromLatin1(name)));
    if (!label || !label->Visible()) continue;
    label->SetLeft(x);
    x += label->Width() + (label->Caption().startsWith(QLatin1Char(' ')) ? 30 : 0);
  }
}

// --- the grids

IKel_FJM_JMSummary* TfrmFJMJMSXMgr::SummaryOf(TVirtualNode* node) {
  // Between a reload and the new node count the tree can have more nodes than the list has items.
  // With 3 items left, node 5 gets null and its cell stays blank.
  if (!node || !Summaries || static_cast<int>(node->Index) >= Summaries->GetCount()) return nullptr;
  // The smart pointer is temporary, so the result is borrowed and good only while the list holds
  // the item. Do not keep it across a reload.
  return Summaries->GetItem(static_cast<int>(node->Index)).get();
}

IKel_FJM_SSXDItem* TfrmFJMJMSXMgr::TreatyOf(TVirtualNode* node) {
  if (!node || !TreatyItems || static_cast<int>(node->Index) >= TreatyItems->Count()) return nullptr;
  return TreatyItems->GetItem(static_cast<int>(node->Index)).get();
}

void TfrmFJMJMSXMgr::SummaryText(TVirtualNode* node, int column, QString& text) {
  IKel_FJM_JMSummary* summary = SummaryOf(node);
  if (!summary) return;
  // Columns 0 to 3 describe the person and come from PersonColumnText, which the treaty grid uses
  // for its first four columns as well.
  if (column < 4) {
    text = PersonColumnText(summary->GetNsrItem().get(), column);
    return;
  }
  switch (column) {
    case 4:
      text = DictCaption(GetSDXMCodeDict(), summary->GetSDXM());
      break;
    case 5:
      text = GetBaseFuncs()->FormatFloat(2, summary->GetJMJE().ToDouble());
      break;
    case 6:
      text = FillStatusName(summary->GetState());
      break;
    case kSummaryOperationColumn:
      // The caption is "查看" for a declared month or a filled matter and "填写" otherwise. It is a
      // caption only: a click calls OpenSummaryEditor in either case.
      text = ReadOnlyMode || summary->GetState() == JMState_Filled ? QStringLiteral("查看") : QStringLiteral("填写");
      break;
    default:
      break;
  }
}

void TfrmFJMJMSXMgr::TreatyText(TVirtualNode* node, int column, QString& text) {
  IKel_FJM_SSXDItem* item = TreatyOf(node);
  if (!item) return;
  if (column < 4) {
    text = PersonColumnText(item->GetNsrItem().get(), column);
    return;
  }
  // Columns 4 to 6 turn codes into captions through three different code tables, while 7 and 8
  // show the stored text directly.
  switch (column) {
    case 4:
      text = DictCaption(GetSDXMCodeDict(), item->GetSDXM());
      break;
    case 5:
      text = DictCaption(GetJMXXCodeDict(), item->GetXDNR());
      break;
    case 6:
      text = DictCaption(GetCodeDictByCode(QStringLiteral("GJ")), item->GetXDGJDM());
      break;
    case 7:
      text = item->GetSSXDMCJTK();
      break;
    case 8:
      text = item->GetSSXDTK();
      break;
    case 9:
      text = GetBaseFuncs()->FormatFloat(2, item->GetJMSE().ToDouble());
      break;
    case 10:
      text = FillStatusName(item->GetTXZT());
      break;
    default:
      break;
  }
}

void TfrmFJMJMSXMgr::HookGrids() {
  VSTJMSX->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    SummaryText(node, column, text);
  };
  VSTJMSX->OnPaintText = [](TVirtualStringTree* tree, TCanvas* canvas, TVirtualNode* node, int column, TVSTTextType) {
    // The colour is derived from the displayed text of column 6, so it follows the state without a
    // second look at the summary.
    if (column == 6) canvas->Font()->SetColor(GetFillStatusColor(tree->Text(node, 6)));
    if (column == kSummaryOperationColumn) canvas->Font()->SetColor(kBlue);
  };
  VSTJMSX->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { SummaryMouseMove(x, y); };
  VSTJMSX->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { SummaryMouseUp(x, y); };
  // Windows reports the first click's release before the double click, so SummaryMouseUp has
  // already put the row under the mouse into LastNode.
  VSTJMSX->OnDblClick = [this](TObject*) { Handled("VSTJMSXDblClick", [&] { OpenSummaryEditor(LastNode); }); };
  VSTSSXD->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    TreatyText(node, column, text);
  };
  VSTSSXD->OnPaintText = [](TVirtualStringTree* tree, TCanvas* canvas, TVirtualNode* node, int column, TVSTTextType) {
    if (column == 10) canvas->Font()->SetColor(GetFillStatusColor(tree->Text(node, 10)));
  };
  // The form passes itself as the navigator; through it the editor can read the matters and move
  // the focus in this grid.
  VSTSSXD->OnDblClick = [this](TObject*) { Handled("VSTSSXDDblClick", [&] { ShowSSXDEditor(this); }); };
}

void TfrmFJMJMSXMgr::SummaryMouseMove(int x, int y) {
  const THitInfo hit = VSTJMSX->GetHitTestInfoAt(x, y);
  // The hand appears under the same condition that SummaryMouseUp uses to open the editor: on the
  // text of the operation cell, not its empty part. Change the two together.
  const bool hand = hit.HitNode && hit.HitColumn == kSummaryOperationColumn && (hit.HitPositions & hiOnItemLabel);
  VSTJMSX->SetCursor(hand ? crHandPoint : crDefault);
}

void TfrmFJMJMSXMgr::SummaryMouseUp(int x, int y) {
  Handled("VSTJMSXMouseUp", [&] {
    const THitInfo hit = VSTJMSX->GetHitTestInfoAt(x, y);
    // Also set when the click hit no row; LastNode is then null and a double click there opens
    // nothing.
    LastNode = hit.HitNode;
    if (hit.HitNode && hit.HitColumn == kSummaryOperationColumn && (hit.HitPositions & hiOnItemLabel))
      OpenSummaryEditor(hit.HitNode);
  });
}

void TfrmFJMJMSXMgr::OpenSummaryEditor(TVirtualNode* node) {
  if (!SummaryOf(node)) return;
  ShowJMSXEditor(Kind, Summaries.get(), static_cast<int>(node->Index));
  // The list is not loaded again. The repaint makes the visible cells ask for their texts anew, so
  // changes made to the same summaries appear.
  VSTJMSX->Invalidate();
}

// --- the treaty editor's navigator

QList<IntfPtr<IKel_FJM_SSXDItem>> TfrmFJMJMSXMgr::NavigatorMatters() {
  QList<IntfPtr<IKel_FJM_SSXDItem>> matters;
  // The copy keeps the order of TreatyItems, so a position in it is also the row number that
  // NavigatorIndex returns and NavigatorFocus accepts.
  for (int i = 0; TreatyItems && i < TreatyItems->Count(); ++i) matters << TreatyItems->GetItem(i);
  return matters;
}

int TfrmFJMJMSXMgr::NavigatorIndex() {
  TVirtualNode* node = VSTSSXD->FocusedNode();
  // -1 stands for no focused row, or for a node whose index is past the end of the list.
  return node && TreatyOf(node) ? static_cast<int>(node->Index) : -1;
}

void TfrmFJMJMSXMgr::NavigatorFocus(int index) {
  if (index < 0 || index >= static_cast<int>(VSTSSXD->RootNodeCount())) return;
  TVirtualNode* node = VSTSSXD->RootNode(static_cast<unsigned>(index));
  // The old selection is cleared first so that one row remains selected as the editor moves along.
  VSTSSXD->ClearSelection();
  VSTSSXD->SetFocusedNode(node);
  VSTSSXD->SetSelected(node, true);
  VSTSSXD->ScrollIntoView(node);
}

void TfrmFJMJMSXMgr::NavigatorClosed(bool saved) {
  if (!saved) {
    VSTSSXD->Invalidate();
    return;
  }
  // The month is read anew once the editor is gone, on the treaty tab.
  ReopenTreaty = true;
  // The tick runs Init and UpdateTotals again before loading the list. Without ReopenTreaty it
  // would choose the tab by content and could jump to the reductions.
  tmrInit->SetEnabled(true);
}

// --- searching and leaving

void TfrmFJMJMSXMgr::ResetSearch() {
  edtEdtGH->SetText(QString());
  edtEdtXM->SetText(QString());
  edtEdtZZHM->SetText(QString());
  cbxEdtTXZT->SetItemIndex(0);
}

void TfrmFJMJMSXMgr::btn_FindClick(TObject*) { ToggleScheduleSearch(pnlButton, pnlSearch, btn_Find); }

void TfrmFJMJMSXMgr::btnSearchClick(TObject*) {
  Handled("btnSearchClick", [&] {
    LoadList(Kind);
    // The grid is rebuilt whatever LoadList returned, which keeps the node count equal to what the
    // list now holds.
    if (Kind == 2)
      ShowTreatyGrid();
    else
      ShowSummaryGrid();
  });
}

// This empties the fields without searching; the rows change at the next search or tab click.
void TfrmFJMJMSXMgr::btnClearClick(TObject*) { ResetSearch(); }

void TfrmFJMJMSXMgr::btnBackClick(TObject*) { Close(); }

// SendMessage returns after the receiver has handled the step, whereas the data-changed message of
// FormDestroy is posted and comes later. If the caller's window is gone, the view just closes.
void TfrmFJMJMSXMgr::KelSpeedButton1Click(TObject*) {
  // The centre is on its sending step before this view goes.
  if (IsWindow(CallerHandle)) SendMessage(CallerHandle, CONST_UI_MSG_FJMGotoStep, 3, 0);
  Close();
}
