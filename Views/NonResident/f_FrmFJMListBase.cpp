// The income-kind list view's form: its head with the month and totals, the
// tool buttons and pop menus, the search panel, the paging bar, the first
// load after showing, paging, the totals and the declared month's state.

#include "f_FrmFJMListBase.h"

#include "FJMButtons.h"
#include "FJMControlMaking.h"
#include "f_FrmFJMMgr.h"
#include "f_FrmFJMViewErrorTaxItemList.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Declare/f_Kel_FJM_DeclareIntf.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/f_PopMenuControl.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Conversions.h"
#include "Platform/DateTimeText.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

namespace {

// The form shows one income kind's rows page by page, with FTaxItemManager supplying rows, page
// position, totals and error texts. FormCreate takes the month and makes the menu records;
// InitForm, which needs both those records and the manager, creates the grid; showing the form
// starts a timer that does the first load. Paging moves within the rows already loaded, while
// searching loads them again, and both end by redrawing the grid. FDeclared switches editing off
// for a declared month, and FChanged with FCenterHandle decides whether a message is posted on
// closing.
constexpr TColor kHeadColor = 0x333333;
constexpr TColor kGrey = 0x888888;

TLabel* MakeLabel(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int size = 13,
                  TColor color = kHeadColor, bool bold = false) {
  auto* label = MakeNamed<TLabel>(owner, parent, name);
  SetHouseFont(label->Font(), -size, color, bold ? TFontStyles(fsBold) : TFontStyles());
  label->SetTransparent(true);
  label->SetCaption(caption);
  return label;
}

TControl* MakeButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int width = 72) {
  return MakeKelButton(owner, parent, name, caption, width, nullptr);
}

TPopControl* MakePop(TComponent* owner, TWinControl* parent, const char* name, const QString& caption) {
  auto* pop = MakeNamed<TPopControl>(owner, parent, name);
  pop->SetText(caption);
  pop->SetBounds(0, 0, 96, 30);
  pop->SetButtonKind(bkUnUsually);
  return pop;
}

// The entries of the three pop menus, in creation order.
struct TPopEntry {
  // UpdateActionStates uses this number as an index into its array of the three controls, so that
  // array must keep the order import, export, more.
  int Menu;  // 0 import, 1 export, 2 more
  const char16_t* Caption;
  // PopEntry finds a record by this text and RunPopEntry picks the action by it, so a new entry
  // needs a branch there as well.
  const char* Key;
};
// clang-format off
constexpr TPopEntry kPopEntries[] = {
    {0, u"导入数据", "M_ImportFile"}, {0, u"模板下载", "M_ModuleDownload"},
    {1, u"导出当页", "M_ExportCurPage"}, {1, u"导出全部", "M_ExportAll"},
    {2, u"修改", "M_Modify"}, {2, u"删除", "M_Del"}, {2, u"自定义显示列", "M_DefCol"},
    {2, u"批量修改", "M_EditCol"}, {2, u"整月数据清除", "M_MonthDelete"},
};
// clang-format on

}  // namespace

TfrmFJMListBase::TfrmFJMListBase(TComponent* owner) : Tfrm_CustomedViewer(owner) {
  SetName(QStringLiteral("frmFJMListBase"));
  SetBounds(Left(), Top(), 1000, 620);
  SetColor(clWhite);
  BuildForm();
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnResize = [this](TObject* sender) { FormResize(sender); };
}

TfrmFJMListBase::~TfrmFJMListBase() = default;

void TfrmFJMListBase::BeforeDestruction() {
  // This runs before any destructor, while the form's controls are still alive. The grid object is
  // released here for that reason, ahead of the base class's own teardown.
  FreeResultView();
  FormDestroy(this);
  Grid.reset();
  Tfrm_CustomedViewer::BeforeDestruction();
}

void TfrmFJMListBase::BuildForm() {
  pnlMain = MakeWhitePanel(this, this, "pnlMain", alClient);
  // The margins: 20 left and right, 12 at the top.
  MakeWhitePanel(this, pnlMain, "", alTop)->SetHeight(12);
  MakeWhitePanel(this, pnlMain, "", alLeft)->SetWidth(20);
  MakeWhitePanel(this, pnlMain, "", alRight)->SetWidth(20);
  // It takes what the margins leave: at a width of 1000 the content is 1000 - 20 - 20 = 960 wide.
  TPanel* inner = MakeWhitePanel(this, pnlMain, "pnlInner", alClient);
  pnlHead = MakeWhitePanel(this, inner, "pnlHead", alTop);
  pnlMonth = MakeWhitePanel(this, pnlHead, "pnlMonth", alNone);
  pnlMonth->SetBounds(0, 0, 400, 50);
  lblSDYF = MakeLabel(this, pnlMonth, "lblSDYF", QString(), 16, kHeadColor, true);
  lblSDYF->SetBounds(0, 14, 110, 24);
  lblBBInfo = MakeLabel(this, pnlMonth, "lblBBInfo", QString(), 16, kHeadColor, true);
  lblBBInfo->SetBounds(120, 14, 0, 24);
  lblBBInfo->SetAutoSize(true);

  btnBack = MakeButton(this, pnlHead, "btnBack", QStringLiteral("返回"));
  btn_Add = MakeButton(this, pnlHead, "btn_Add", QStringLiteral("添加"));
  pc_Import = MakePop(this, pnlHead, "pc_Import", QStringLiteral("导入"));
  pc_Export = MakePop(this, pnlHead, "pc_Export", QStringLiteral("导出"));
  btn_Find = MakeButton(this, pnlHead, "btn_Find", QStringLiteral("展开查询条件"), 110);
  pc_Advance = MakePop(this, pnlHead, "pc_Advance", QStringLiteral("更多操作"));
  btnBack->OnClick = [this](TObject* sender) { btnBackClick(sender); };
  btn_Add->OnClick = [this](TObject* sender) { btn_AddClick(sender); };
  btn_Find->OnClick = [this](TObject* sender) { btn_FindClick(sender); };
  // One handler serves all three menus, because the action follows from the entry's key and not
  // from the control that sent it.
  pc_Import->OnPopSelect = [this](TObject* sender, const TPopRec* entry) { pc_AdvancePopSelect(sender, entry); };
  pc_Export->OnPopSelect = pc_Import->OnPopSelect;
  pc_Advance->OnPopSelect = pc_Import->OnPopSelect;

  pnlTotals = MakeWhitePanel(this, pnlHead, "pnlTotals", alNone);
  pnlTotals->SetColor(0xFAF8F7);
  int left = 16;
  // Each call places one figure and moves the shared left on, so the order of the calls is the
  // order on screen. The first caption has 6 characters, so it is 78 wide at 16, its value stands
  // at 96, its unit at 198, and the next caption starts at 244.
  const auto total = [&](const char* name, const QString& before, const QString& after) {
    // The texts are measured by their characters: 13 pixels each.
    const int prefixWidth = 13 * static_cast<int>(before.size());
    TLabel* prefix = MakeLabel(this, pnlTotals, "", before, 13, kGrey);
    prefix->SetBounds(left, 12, prefixWidth, 20);
    TLabel* value = MakeLabel(this, pnlTotals, name, QString(), 13, kHeadColor, true);
    value->SetBounds(left + prefixWidth + 2, 12, 100, 20);
    TLabel* suffix = MakeLabel(this, pnlTotals, "", after, 13, kGrey);
    suffix->SetBounds(left + prefixWidth + 104, 12, 24, 20);
    left += prefixWidth + 150;
    return value;
  };
  lblRS = total("lblRS", QStringLiteral("申报总人数："), QStringLiteral(" 人"));
  lblSRZE = total("lblSRZE", QStringLiteral("收入总额："), QStringLiteral(" 元"));
  lblYNSE = total("lblYNSE", QStringLiteral("应纳税额："), QStringLiteral(" 元"));
  lblYINGKJSE = total("lblYINGKJSE", QStringLiteral("应扣缴税额："), QStringLiteral(" 元"));

  pnlSearchPanel = MakeWhitePanel(this, pnlHead, "pnlSearchPanel", alNone);
  pnlSearchPanel->SetHeight(109);
  pnlSearchPanel->SetVisible(false);
  // The same variable is started again for the search row, where each field takes 290: the third
  // caption begins at 580 and its edit at 664.
  left = 0;
  const auto search = [&](const char* name, const QString& caption) {
    TLabel* label = MakeLabel(this, pnlSearchPanel, "", caption, 13, kGrey);
    label->SetBounds(left, 22, 80, 20);
    label->SetAlignment(taRightJustify);
    label->SetAutoSize(false);
    auto* edit = MakeNamed<TKelEdit>(this, pnlSearchPanel, name);
    edit->SetBounds(left + 84, 16, 180, 30);
    edit->SetMaxLength(40);
    left += 290;
    return edit;
  };
  edtEdtGH = search("edtEdtGH", QStringLiteral("工号："));
  edtEdtGH->SetImeEnabled(false);
  edtEdtXM = search("edtEdtXM", QStringLiteral("姓名："));
  edtEdtZZHM = search("edtEdtZZHM", QStringLiteral("证照号码："));
  btnSearch = MakeButton(this, pnlSearchPanel, "btnSearch", QStringLiteral("查询"));
  btnSearch->SetBounds(84, 62, 72, 30);
  btnSearch->OnClick = [this](TObject* sender) { btnSearchClick(sender); };
  btnClear = MakeButton(this, pnlSearchPanel, "btnClear", QStringLiteral("重置"));
  btnClear->SetBounds(166, 62, 72, 30);
  btnClear->OnClick = [this](TObject* sender) { btnClearClick(sender); };

  pnlPage = MakeWhitePanel(this, inner, "pnlPage", alBottom);
  pnlPage->SetHeight(48);
  btnPagePre = MakeButton(this, pnlPage, "btnPagePre", QStringLiteral("<"), 30);
  btnPagePre->SetBounds(0, 9, 30, 30);
  btnPagePre->OnClick = [this](TObject* sender) { btnPagePrevClick(sender); };
  lblPageInfo = MakeLabel(this, pnlPage, "lblPageInfo", QStringLiteral("0/0"));
  lblPageInfo->SetBounds(36, 15, 60, 20);
  lblPageInfo->SetAlignment(taCenter);
  lblPageInfo->SetAutoSize(false);
  btnPageNext = MakeButton(this, pnlPage, "btnPageNext", QStringLiteral(">"), 30);
  btnPageNext->SetBounds(100, 9, 30, 30);
  btnPageNext->OnClick = [this](TObject* sender) { btnPageNextClick(sender); };
  lblPageRecCount = MakeLabel(this, pnlPage, "lblPageRecCount", QStringLiteral("共0条记录"));
  lblPageRecCount->SetBounds(146, 15, 140, 20);
  edtPageNum = MakeNamed<TKelEdit>(this, pnlPage, "edtPageNum");
  edtPageNum->SetInputStyle(ISNumber);
  edtPageNum->SetDecimalLength(0);
  edtPageNum->SetAlignment(taCenter);
  edtPageNum->SetBounds(300, 9, 70, 30);
  edtPageNum->SetText(QStringLiteral("0"));
  // Both Enter and leaving the field apply the size. Leaving after Enter does no second reload,
  // since ChangePageSize returns when the size is unchanged.
  edtPageNum->OnKeyPress = [this](TObject*, QChar& key) {
    if (key == QChar(13)) ChangePageSize();
  };
  edtPageNum->OnExit = [this](TObject*) { ChangePageSize(); };
  TLabel* perPage = MakeLabel(this, pnlPage, "lblPageNum", QStringLiteral("  每页显示条数"), 13, kGrey);
  perPage->SetBounds(374, 15, 100, 20);

  pnlClientPanel = MakeWhitePanel(this, inner, "pnlClientPanel", alClient);
  // Opening the search panel changes this panel's height without resizing the form, so the grid
  // has to follow the panel as well.
  pnlClientPanel->OnResize = [this](TObject* sender) { FormResize(sender); };
  tmrLoad = new TTimer(this);
  tmrLoad->SetName(QStringLiteral("tmrLoad"));
  // With 1 ms the load starts almost at once after showing, but from the message loop and not
  // inside OnShow.
  tmrLoad->SetInterval(1);
  tmrLoad->SetEnabled(false);
  tmrLoad->OnTimer = [this](TObject* sender) { tmrLoadTimer(sender); };
  pnlHead->OnResize = [this](TObject*) {
    // The tool buttons stand at the right of the month row.
    int right = pnlHead->Width();
    // The list runs from right to left, which leaves btnBack leftmost. At a head width of 960,
    // pc_Advance with 96 starts at 864 and btn_Find with 110 at 744, with 10 between them.
    for (TControl* c : std::initializer_list<TControl*>{pc_Advance, btn_Find, pc_Export, pc_Import, btn_Add, btnBack}) {
      right -= c->Width();
      c->SetBounds(right, 10, c->Width(), 30);
      right -= 10;
    }
    // The head has three rows: the month from 0 to 50, the totals from 50 to 94 and the search
    // panel from 94 to 203. SetHeadHeight adds up the same heights, so change both together.
    pnlTotals->SetBounds(0, 50, pnlHead->Width(), 44);
    pnlSearchPanel->SetBounds(0, 94, pnlHead->Width(), 109);
  };
}

void TfrmFJMListBase::Logged(const char* operation, const std::function<void()>& body) {
  // ClassName gives the class of the actual object, so a failure in a derived view is logged under
  // that view's name.
  Guarded(QStringLiteral("%1.%2").arg(ClassName(), QLatin1String(operation)), nullptr, [&] { body(); });
}

// Without a manager the name is empty, and GridName is then just "FJM"; the manager has to be set
// before either name is of use.
QString TfrmFJMListBase::KindName() const { return FTaxItemManager ? FTaxItemManager->GetSDXMName() : QString(); }

QString TfrmFJMListBase::GridName() const { return QStringLiteral("FJM") + KindName(); }

void TfrmFJMListBase::SetHeadHeight() {
  // 94 with the search panel closed and 203 with it open. Nothing updates this by itself, so call
  // it after every change of the panel's visibility.
  pnlHead->SetHeight((pnlSearchPanel->Visible() ? pnlSearchPanel->Height() : 0) + 44 + 50);
}

// --- creation

void TfrmFJMListBase::CreatePopEntries() {
  TPopControl* menus[] = {pc_Import, pc_Export, pc_Advance};
  // The menus are emptied here and not filled; UpdateActionStates puts in the entries once their
  // enabled states are known.
  for (TPopControl* menu : menus) menu->ClearItems();
  for (const TPopEntry& e : kPopEntries) {
    auto record = std::make_unique<TPopRec>();
    record->Caption = QString::fromUtf16(e.Caption);
    record->Key = QString::fromLatin1(e.Key);
    // The records stay in table order, because UpdateActionStates pairs FPopRecs[i] with
    // kPopEntries[i].
    FPopRecs.push_back(std::move(record));
  }
}

// The pointer is borrowed from FPopRecs and ends with FormDestroy. An unknown key gives null,
// which the callers check.
TPopRec* TfrmFJMListBase::PopEntry(const QString& key) {
  for (const auto& record : FPopRecs)
    if (record->Key == key) return record.get();
  return nullptr;
}

void TfrmFJMListBase::FormCreate(TObject*) {
  SetHeadHeight();
  FSDYF = Kel_FJM_CategoryManager()->GetDeclareManager()->GetSDYF();
  // Whoever opens the view has to set the handle after this point; while it is 0, closing posts no
  // message.
  FCenterHandle = 0;
  FDeclared = false;
  FChanged = false;
  lblRS->SetCaption(QStringLiteral("0"));
  for (TLabel* label : {lblSRZE, lblYNSE, lblYINGKJSE}) label->SetCaption(QStringLiteral("0.00"));
  pnlSearchPanel->SetVisible(false);
  CreatePopEntries();
}

void TfrmFJMListBase::InitForm() {
  pnlSearchPanel->SetVisible(false);
  SetHeadHeight();
  edtPageNum->SetText(QString::number(GetSysConfig()->GetPageSize()));
  lblBBInfo->SetCaption(KindName());
  // The caption label sizes itself, so the panel's width can be worked out only after the kind's
  // name has been set.
  pnlMonth->SetWidth(lblBBInfo->Left() + lblBBInfo->Width() + 12);
  FProgress = UIService()->NewProgressView();
  CreateGrid();
  // This reads FPopRecs by index, so FormCreate must have run before InitForm.
  UpdateActionStates();
}

void TfrmFJMListBase::FormShow(TObject*) { tmrLoad->SetEnabled(true); }

void TfrmFJMListBase::FormResize(TObject*) {
  // The controls can be resized before InitForm has created the grid, hence the check.
  if (Grid && Grid->Frame()) Grid->Frame()->SetBounds(0, 0, pnlClientPanel->Width(), pnlClientPanel->Height());
}

// --- the first load

void TfrmFJMListBase::tmrLoadTimer(TObject*) {
  // Stopped first, because InitManager processes messages and a tick every millisecond would
  // otherwise enter this method again.
  tmrLoad->SetEnabled(false);
  // The same message processing would also deliver clicks; with the form disabled they cannot
  // start a search or an edit in the middle of the load.
  SetEnabled(false);
  Logged("tmrLoadTimer", [&] {
    // A step reports through two separate outputs: a message alone informs the user, and abort
    // closes the view.
    const auto handled = [this](const std::function<void(QString&, bool&)>& step) {
      QString message;
      bool abort = false;
      step(message, abort);
      if (!message.isEmpty()) UIService()->ShowInfo(message, {});
      if (abort) Close();
    };
    // "202403" gives 1 March 2024. A text without a month part yields 0, which is raised to 1, so
    // "2024" is shown as January.
    const TDateTime month = EncodeDate(FSDYF.left(4).toInt(), std::max(1, FSDYF.mid(4, 2).toInt()), 1);
    lblSDYF->SetCaption(FormatDateTime(u"yyyy年MM月", month));
    handled([this](QString& m, bool& a) { InitManager(m, a); });
    handled([this](QString& m, bool& a) { LoadDataBeforeProcess(m, a); });
    FTaxItemManager->GetQueryCondition()->ResetValues(false);
    IntfPtr<IKel_FJM_TaxItems> errors;
    FTaxItemManager->NewTaxItems(errors);
    // It has to follow the caption of lblSDYF, which its message quotes, and precede the load,
    // which depends on FDeclared.
    CheckDeclareState();
    if (FDeclared) {
      // For a declared month no error collection is passed and LoadDataAfterProcess is skipped, so
      // its rows are just shown.
      LoadData(nullptr);
    } else {
      LoadData(errors.get());
      handled([this](QString& m, bool& a) { LoadDataAfterProcess(m, a); });
    }
    IntfPtr<INsrItems> persons;
    FTaxItemManager->GetNsrInfos(persons);
    // The error list is offered for an editable month only; a result of 1 leads to the totals
    // being written again.
    if (!FDeclared && ShowErrorTaxItemList(KindName(), FTaxItemManager.get(), errors.get()) == 1) ShowTSLHZInfo();
  });
  // Loading goes through ShowTSLHZInfo, which sets FChanged. It is taken back here so that merely
  // opening the view does not count as a change.
  FChanged = false;
  // This stands after the guarded body and not inside it, so that a load broken off halfway does
  // not skip it.
  SetEnabled(true);
}

void TfrmFJMListBase::InitManager(QString& message, bool& abort) {
  // Pending paint messages are handled now, so the window is drawn before the possibly slow Init.
  UIApplication().ProcessMessages();
  // Anything but 0 is a failure: the manager's text becomes the message, the view is to close, and
  // InitColumns is not reached.
  if (FTaxItemManager->Init() != 0) {
    message = FTaxItemManager->GetErrorInfo()->GetText();
    abort = true;
    return;
  }
  InitColumns();
}

void TfrmFJMListBase::CheckDeclareState() {
  // The state is asked of the declaration each time: the manager's column
  // descriptions stay as they are, so a month reopened by a correction is
  // editable again when its view opens next.
  FDeclared = Kel_FJM_CategoryManager()->GetDeclareManager()->IsDeclared();
  // For an open month the grid and the menus keep the states they already have.
  if (!FDeclared) return;
  UpdateActionStates();
  UIService()->ShowInfo(
      QStringLiteral("您本月[") + lblSDYF->Caption() + QStringLiteral("]数据已经申报，不能修改明细数据！"), {});
  if (Grid) Grid->SetEditable(false);
}

void TfrmFJMListBase::UpdateActionStates() {
  const IntfPtr<IKel_FJM_TaxItems> items = FTaxItemManager ? FTaxItemManager->GetTaxItems() : nullptr;
  // A missing manager, a missing list and an empty list all count as no rows.
  const bool rows = items && items->GetCount() > 0;
  for (const char* key : {"M_Modify", "M_Del", "M_EditCol", "M_MonthDelete", "M_ExportCurPage", "M_ExportAll"})
    if (TPopRec* e = PopEntry(QLatin1String(key))) e->Enabled = rows;
  pc_Export->SetEnabled(rows);
  btn_Add->SetEnabled(!FDeclared);
  pc_Import->SetEnabled(!FDeclared);
  // This second pass only switches off, so the declared state outweighs the rows. In a declared
  // month with 5 rows M_Del is first enabled and then disabled, while both exports and the column
  // setting stay available.
  if (FDeclared)
    for (const char* key : {"M_Modify", "M_Del", "M_EditCol", "M_MonthDelete", "M_ImportFile", "M_ModuleDownload"})
      if (TPopRec* e = PopEntry(QLatin1String(key))) e->Enabled = false;
  // The drop-downs show copies of the entries.
  TPopControl* menus[] = {pc_Import, pc_Export, pc_Advance};
  // Changing a record's Enabled does not reach the open menus by itself; they are emptied and
  // filled with new copies on every call.
  for (TPopControl* menu : menus) menu->ClearItems();
  for (size_t i = 0; i < std::size(kPopEntries); ++i)
    menus[kPopEntries[i].Menu]->AddItem(std::make_unique<TPopRec>(*FPopRecs[i]));
}

void TfrmFJMListBase::SetQueryCondition() {
  const IntfPtr<IKel_FJM_TaxQueryCondition> condition = FTaxItemManager->GetQueryCondition();
  // The reset comes first because it clears earlier values; after it the kind and the three search
  // texts are set anew.
  condition->ResetValues(false);
  condition->SetSDXM(FSDXM);
  condition->SetGH(edtEdtGH->GetText());
  condition->SetZZHM(edtEdtZZHM->GetText());
  condition->SetXM(edtEdtXM->GetText());
}

void TfrmFJMListBase::LoadData(IKel_FJM_TaxItems* errorItems) {
  SetQueryCondition();
  IntfPtr<IKel_FJM_TaxItems> items = FTaxItemManager->GetTaxItems();
  // errorItems is optional, and whether it was given is also passed as a flag, so null means a
  // load without error collection.
  const int32_t result = FTaxItemManager->LoadObjects(
      items, true, errorItems != nullptr, FTaxItemManager->GetQueryCondition().get(), FProgress.get(), errorItems);
  // After a failure the error is shown and the method leaves, so the grid and totals on screen are
  // not redrawn.
  if (result == -1) {
    ShowErrorResult(QStringLiteral("查询结果"), FTaxItemManager->GetErrorInfo().get(), QStringLiteral("关闭"));
    return;
  }
  ShowVstData(true, false);
  ShowTSLHZInfo();
  // The new rows start at the leftmost column even if the old ones had been scrolled sideways.
  if (Grid) Grid->MainTree()->SetOffsetX(0);
}

// --- the head's buttons

void TfrmFJMListBase::btnBackClick(TObject*) { Close(); }

void TfrmFJMListBase::btnSearchClick(TObject*) {
  Logged("btnSearchClick", [&] {
    IntfPtr<IKel_FJM_TaxItems> errors;
    FTaxItemManager->NewTaxItems(errors);
    LoadData(errors.get());
  });
}

void TfrmFJMListBase::btnClearClick(TObject*) {
  for (TKelEdit* edit : {edtEdtGH, edtEdtXM, edtEdtZZHM}) edit->SetText(QString());
}

void TfrmFJMListBase::btn_FindClick(TObject*) {
  pnlSearchPanel->SetVisible(!pnlSearchPanel->Visible());
  // The height depends on the panel's new visibility, so this must follow the toggle. The client
  // panel then changes size and its OnResize fits the grid.
  SetHeadHeight();
  SetKelButtonDown(btn_Find, pnlSearchPanel->Visible());
  btn_Find->SetCaption(pnlSearchPanel->Visible() ? QStringLiteral("收折查询条件") : QStringLiteral("展开查询条件"));
}

void TfrmFJMListBase::pc_AdvancePopSelect(TObject*, const TPopRec* entry) {
  if (entry) RunPopEntry(entry->Key);
}

void TfrmFJMListBase::RunPopEntry(const QString& key) {
  const TPopRec* entry = PopEntry(key);
  // The form's own record is asked, not the menu's copy, so an entry switched off since the menu
  // was filled does nothing. An unknown key is ignored too.
  if (!entry || !entry->Enabled) return;
  if (key == QLatin1String("M_Modify")) DoModify();
  if (key == QLatin1String("M_Del")) DoDelete();
  if (key == QLatin1String("M_ImportFile")) DoImport();
  if (key == QLatin1String("M_ModuleDownload")) DoDownloadTemplate();
  // Both exports share one method, which gets the key to tell the current page from all rows.
  if (key == QLatin1String("M_ExportCurPage") || key == QLatin1String("M_ExportAll")) DoExport(key);
  if (key == QLatin1String("M_DefCol")) DoColumnSet();
  if (key == QLatin1String("M_EditCol")) DoEditColumn();
  if (key == QLatin1String("M_MonthDelete")) DoMonthDelete();
}

// --- paging

void TfrmFJMListBase::btnPageNextClick(TObject*) {
  // The manager's item list is also its pager; moving on loads nothing from the manager again.
  FTaxItemManager->GetItemList()->NextPage();
  ShowVstData(false, false);
}

void TfrmFJMListBase::btnPagePrevClick(TObject*) {
  FTaxItemManager->GetItemList()->PriorPage();
  ShowVstData(false, false);
}

void TfrmFJMListBase::ShowPageInfo(bool firstPage) {
  // After deletions the old page may no longer exist: on page 5 with 4 pages left, the clamp gives
  // 4. The bounds require a page count of at least 1.
  const IntfPtr<IPageInfo> pages = FTaxItemManager->GetItemList();
  // The page is taken again from the loaded rows, which adding and deleting change.
  pages->GoToPage(firstPage ? 1 : std::clamp(pages->GetCurrentPage(), 1, pages->GetPageCount()));
  lblPageInfo->SetCaption(QStringLiteral("%1/%2").arg(pages->GetCurrentPage()).arg(pages->GetPageCount()));
  lblPageRecCount->SetCaption(QStringLiteral("共%1条记录").arg(pages->GetRecordCount()));
  // Asked after GoToPage, so the two buttons reflect the page now shown and block moving past
  // either end.
  btnPageNext->SetEnabled(!pages->IsLastPage());
  btnPagePre->SetEnabled(!pages->IsFirstPage());
  edtPageNum->SetText(QString::number(pages->GetPageSize()));
}

void TfrmFJMListBase::ChangePageSize() {
  Logged("ChangePageSize", [&] {
    const IntfPtr<IPageInfo> pages = FTaxItemManager->GetItemList();
    int32_t size = 0;
    // Only a whole number from 1 to 100,000 is a page size; anything else
    // shows the page size back and stores nothing.
    if (!TryStrToInt(edtPageNum->GetText().trimmed(), size) || size < 1 || size > 100000) {
      edtPageNum->SetText(QString::number(pages->GetPageSize()));
      return;
    }
    // This also catches the second call when Enter is followed by leaving the field, and spares a
    // write and a redraw.
    if (size == pages->GetPageSize()) return;
    GetUserConfig()->WriteValue(QStringLiteral("SysConfig"), QStringLiteral("PageSize"), QString::number(size));
    pages->SetPageSize(size);
    // The rows are redistributed over the pages without a new load: 250 rows make 3 pages at 100
    // and 5 at 50.
    ShowVstData(true, false);
  });
}

// --- totals

void TfrmFJMListBase::ShowTSLHZInfo() {
  if (!FTaxItemManager) {
    LogMessage(QStringLiteral("[TfrmFJMListBase.ShowTSLHZInfo] FTaxItemManager = nil"));
    return;
  }
  // The sums come from the manager and not from the grid, so they do not depend on the page being
  // shown.
  lblRS->SetCaption(QString::number(FTaxItemManager->GetSumSBRS()));
  lblSRZE->SetCaption(FTaxItemManager->GetSumSRE().ToFixed(2));
  lblYNSE->SetCaption(FTaxItemManager->GetSumYNSE().ToFixed(2));
  lblYINGKJSE->SetCaption(FTaxItemManager->GetSumYINGKJSE().ToFixed(2));
  // Every call marks the view as changed, which includes a plain search because LoadData ends up
  // here. The first load undoes it afterwards.
  FChanged = true;
}

// --- closing

void TfrmFJMListBase::FormDestroy(TObject*) {
  // Posted and not sent, so the receiver handles it after this call and not during the
  // destruction. Without a handle or a change nothing is posted.
  if (FCenterHandle && FChanged) PostToWindow(FCenterHandle, CONST_UI_MSG_FJMDataChanged, 1, 0);
  // Cleared so that a second run of this method does not post the message again.
  FCenterHandle = 0;
  FreePopRecs(FPopRecs);
}
