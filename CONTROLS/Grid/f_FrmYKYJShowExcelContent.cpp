/*
 * Shows an import's correct and erroneous rows on two tabs and passes commit, re-check and export
 * to the caller's handlers. FillImportExcelResult sets the managers and handlers, then ShowForm
 * binds each manager to its grid and picks the first tab. FErrorTab decides through Shown which
 * manager the pager bar works on, and FSaved decides whether the correct tab shows its rows or the
 * finished message. After a change of tab, a commit or a re-check, RefreshData, RefreshCaption and
 * RefreshForm run in that order, so the captions read the pager after it has gone back to page 1.
 */
#include "f_FrmYKYJShowExcelContent.h"

#include "f_ImportExcelResultVST.h"

#include "f_VSTPublic.h"

#include "Common/Framework/TraceHelpers.h"

#include "Platform/Conversions.h"

// The two tabs, the pager bar and the caller's handlers; the buttons are
// made in their own unit.

namespace {

constexpr TColor kActive = RGB(0x42, 0x85, 0xF4);
constexpr TColor kInactive = RGB(0x80, 0x80, 0x80);
// Used when the page size typed is not a positive whole number.
constexpr int kDefaultPageSize = 1000;

// Owner and parent are separate because nested panels still belong to the form, whatever panel
// they sit on.
TVandlePanel* Panel(TComponent* owner, TWinControl* parent, const QString& name) {
  auto* panel = new TVandlePanel(owner);
  panel->SetName(name);
  panel->SetParent(parent);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clWhite);
  panel->SetBorderLineWidth(0);
  return panel;
}

// The label sizes itself to its text; a caller that needs wrapping has to turn that off.
TLabel* Label(TComponent* owner, TWinControl* parent, const QString& name, const QString& text, int left, int top) {
  auto* label = new TLabel(owner);
  label->SetName(name);
  label->SetParent(parent);
  label->SetAutoSize(true);
  label->SetLeft(left);
  label->SetTop(top);
  label->SetCaption(text);
  return label;
}

}  // namespace

TfrmYKYJShowExcelContent::TfrmYKYJShowExcelContent(TComponent* owner) : Tfrm_CustomedViewer(owner) {
  SetBounds(0, 0, 1000, 640);
  CreateComponents();
  CreateButtons();
  // The viewers are built on pnlSucc and pnlFail, so CreateComponents has to run before this.
  FSuccViewer = std::make_unique<TVSTGridViewer>(pnlSucc);
  FFailViewer = std::make_unique<TVSTGridViewer>(pnlFail);
  for (TVSTGridViewer* viewer : {FSuccViewer.get(), FFailViewer.get()}) TVstUtils::InitVst(viewer, false, false);
  // Assigned last, so the resize from SetBounds above does not reach LayoutGrids while the viewers
  // are still being made.
  OnResize = [this](TObject*) { LayoutGrids(); };
}

TfrmYKYJShowExcelContent::~TfrmYKYJShowExcelContent() = default;

// Lets go of the managers first, since they were bound to these grids, then of the viewers, and
// only then runs the base class's teardown.
void TfrmYKYJShowExcelContent::BeforeDestruction() {
  SuccMgr = nullptr;
  FailMgr = nullptr;
  FSuccViewer.reset();
  FFailViewer.reset();
  Tfrm_CustomedViewer::BeforeDestruction();
}

void TfrmYKYJShowExcelContent::CreateComponents() {
  pnlTip = Panel(this, this, QStringLiteral("pnlTip"));
  pnlTip->SetAlign(alTop);
  pnlTip->SetHeight(104);
  lblTitle = Label(this, pnlTip, QStringLiteral("lblTitle"), QString(), 16, 10);
  lblTitle->Font()->SetStyle(TFontStyles(fsBold));
  Label(this, pnlTip, QStringLiteral("lblTipSucc"), QStringLiteral("正确数据您可点击【提交数据】按钮直接导入。"), 16,
        38);
  TLabel* failTip =
      Label(this, pnlTip, QStringLiteral("lblTipFail"),
            QStringLiteral("错误数据您可直接在本地原文件修改后，点击【重新校验本地文件】，系统会对该文件重新进行校验，"
                           "无需再次上传。您也可以点击【导出错误数据】，修改后重新导入系统。"),
            16, 60);
  // An auto-sized label would follow its text, so this is switched off before wrapping it into a
  // fixed box of 960 by 40.
  failTip->SetAutoSize(false);
  failTip->SetWordWrap(true);
  failTip->SetBounds(16, 60, 960, 40);

  auto* tabs = Panel(this, this, QStringLiteral("pnlTabs"));
  tabs->SetAlign(alTop);
  tabs->SetHeight(44);
  // Takes references to the member pointers, so one routine fills the four fields of either tab.
  // Names come from the part after "btn": "btnFail" gives "lblFail", "lblFailCount" and
  // "pnlFailBottom".
  const auto tab = [&](TVandlePanel*& panel, TLabel*& caption, TLabel*& count, TVandlePanel*& underline,
                       const QString& name, const QString& text, bool errors) {
    panel = Panel(this, tabs, name);
    panel->SetBounds(12, 4, 120, 40);
    panel->SetCursor(crHandPoint);
    caption = Label(this, panel, QStringLiteral("lbl") + name.mid(3), text, 12, 10);
    count = Label(this, panel, QStringLiteral("lbl") + name.mid(3) + QStringLiteral("Count"), QString(), 76, 10);
    underline = Panel(this, panel, QStringLiteral("pnl") + name.mid(3) + QStringLiteral("Bottom"));
    underline->SetAlign(alBottom);
    underline->SetHeight(2);
    // The labels and the underline lie over the panel, so each part gets the handler and a click
    // anywhere on the tab switches to it.
    for (TControl* part : std::initializer_list<TControl*>{panel, caption, count, underline})
      part->OnClick = [this, errors](TObject*) { ShowTab(errors); };
  };
  tab(btnFail, lblFail, lblFailCount, pnlFailBottom, QStringLiteral("btnFail"), QStringLiteral("信息有误"), true);
  tab(btnSucc, lblSucc, lblSuccCount, pnlSuccBottom, QStringLiteral("btnSucc"), QStringLiteral("信息正确"), false);

  auto* bar = Panel(this, this, QStringLiteral("pnlPager"));
  bar->SetAlign(alBottom);
  bar->SetHeight(48);
  lblPageInfo = Label(this, bar, QStringLiteral("lblPageInfo"), QString(), 80, 15);
  lblPageRecCount = Label(this, bar, QStringLiteral("lblPageRecCount"), QString(), 190, 15);
  Label(this, bar, QStringLiteral("lblPageSize"), QStringLiteral("  每页显示条数"), 300, 15);
  edtPageNum = new TEdit(this);
  edtPageNum->SetName(QStringLiteral("edtPageNum"));
  edtPageNum->SetParent(bar);
  edtPageNum->SetBounds(400, 10, 70, 28);

  pnlResult = Panel(this, this, QStringLiteral("pnlResult"));
  pnlResult->SetAlign(alClient);
  pnlSucc = Panel(this, pnlResult, QStringLiteral("pnlSucc"));
  pnlSucc->SetAlign(alClient);
  pnlFail = Panel(this, pnlResult, QStringLiteral("pnlFail"));
  pnlFail->SetAlign(alClient);
  // Takes the same client area as pnlResult, so RefreshForm and FinishClick show one and hide the
  // other.
  pnlOver = Panel(this, this, QStringLiteral("pnlOver"));
  pnlOver->SetAlign(alClient);
  pnlOver->SetVisible(false);
  Label(this, pnlOver, QStringLiteral("lblOver"), QStringLiteral("数据已提交成功。"), 0, 0);
}

// The frames are fitted to their panels by hand. The null test covers a resize after
// BeforeDestruction has released the viewers.
void TfrmYKYJShowExcelContent::LayoutGrids() {
  for (TVSTGridViewer* viewer : {FSuccViewer.get(), FFailViewer.get()})
    if (viewer) viewer->Frame()->SetBoundsRect(viewer->Frame()->Parent()->ClientRect());
}

// A null manager gives a null pager, which callers test instead of testing the manager.
IntfPtr<IPageInfo> TfrmYKYJShowExcelContent::PagerOf(IBaseVSTMgr* manager) {
  IntfPtr<IPageInfo> pager;
  if (manager) manager->GetPager(pager);
  return pager;
}

IntfPtr<IItems> TfrmYKYJShowExcelContent::ItemsOf(IBaseVSTMgr* manager) {
  IntfPtr<IItems> items;
  if (manager) manager->GetItems(items);
  return items;
}

// --- showing

void TfrmYKYJShowExcelContent::ShowForm() {
  const TLogScope scope(ClassName() + QStringLiteral(".ShowForm"));
  if (SuccMgr) SuccMgr->BindGrid(FSuccViewer.get());
  if (FailMgr) FailMgr->BindGrid(FFailViewer.get());
  const IntfPtr<IItems> errors = ItemsOf(FailMgr.get());
  // Opens on the errors when there is at least one. This has to be settled before RefreshData,
  // which reads the tab through Shown.
  FErrorTab = errors && errors->GetCount() > 0;
  RefreshData();
  RefreshCaption();
  RefreshForm();
}

void TfrmYKYJShowExcelContent::RefreshData() {
  const TLogScope scope(ClassName() + QStringLiteral(".RefreshData"));
  if (IBaseVSTMgr* manager = Shown()) {
    // Starts again at page 1, because the tab or the number of rows may have changed since the
    // last page was shown.
    if (const IntfPtr<IPageInfo> pager = PagerOf(manager)) pager->GoToPage(1);
    manager->ShowCurrentPage();
  }
}

void TfrmYKYJShowExcelContent::RefreshCaption() {
  const TLogScope scope(ClassName() + QStringLiteral(".RefreshCaption"));
  const IntfPtr<IPageInfo> succ = PagerOf(SuccMgr.get());
  const IntfPtr<IPageInfo> fail = PagerOf(FailMgr.get());
  // A side without a pager counts as 0. With 98 correct and 2 wrong rows the title reports 100, 98
  // and 2.
  const int correct = succ ? succ->GetRecordCount() : 0;
  const int wrong = fail ? fail->GetRecordCount() : 0;
  lblTitle->SetCaption(QStringLiteral("共读取【%1】条信息,其中【%2】信息正确,【%3】条信息有误。")
                           .arg(correct + wrong)
                           .arg(correct)
                           .arg(wrong));
  if (const IntfPtr<IPageInfo> pager = PagerOf(Shown())) {
    lblPageInfo->SetCaption(QStringLiteral("%1/%2").arg(pager->GetCurrentPage()).arg(pager->GetPageCount()));
    lblPageRecCount->SetCaption(QStringLiteral("共%1条记录").arg(pager->GetRecordCount()));
    // Writes back the size in use, so an entry that was replaced by the default does not stay in
    // the box.
    edtPageNum->SetText(QString::number(pager->GetPageSize()));
  }
}

// Derives what is visible from FErrorTab, FSaved and the two row counts, so those must be up to
// date before the call.
void TfrmYKYJShowExcelContent::RefreshForm() {
  const TLogScope scope(ClassName() + QStringLiteral(".RefreshForm"));
  const IntfPtr<IItems> correctItems = ItemsOf(SuccMgr.get());
  const IntfPtr<IItems> errorItems = ItemsOf(FailMgr.get());
  const int correct = correctItems ? correctItems->GetCount() : 0;
  const int wrong = errorItems ? errorItems->GetCount() : 0;
  // Each tab is 104 pixels and 8 more per digit of its count.
  lblFailCount->SetCaption(QStringLiteral("(%1)").arg(wrong));
  lblSuccCount->SetCaption(QStringLiteral("(%1)").arg(correct));
  // 12 errors make 104 + 8 * 2 = 120; a count of 0 still has one digit and makes 112.
  btnFail->SetWidth(104 + 8 * static_cast<int>(QString::number(wrong).size()));
  btnSucc->SetWidth(104 + 8 * static_cast<int>(QString::number(correct).size()));
  const auto look = [](TLabel* caption, TLabel* count, TVandlePanel* underline, bool active) {
    for (TLabel* label : {caption, count}) label->Font()->SetColor(active ? kActive : kInactive);
    underline->SetColor(active ? kActive : clWhite);
  };
  look(lblFail, lblFailCount, pnlFailBottom, FErrorTab);
  look(lblSucc, lblSuccCount, pnlSuccBottom, !FErrorTab);
  if (FErrorTab) {
    btnFail->SetVisible(true);
    btnFail->SetLeft(12);
    // After a commit the correct tab stays even with no rows left, since it is the way back to the
    // finished message.
    btnSucc->SetVisible(correct > 0 || FSaved);
    // Follows the width just set: with 12 errors this is 12 + 120 + 12 = 144.
    btnSucc->SetLeft(btnFail->Left() + btnFail->Width() + 12);
    pnlFail->SetVisible(true);
    pnlSucc->SetVisible(false);
    Button(QStringLiteral("btnExportExcel"))->SetVisible(true);
    Button(QStringLiteral("btnReLoad"))->SetVisible(true);
    Button(QStringLiteral("btnSaveData"))->SetVisible(false);
    // After a commit pnlOver may be covering the grids, so the error tab has to bring pnlResult
    // back.
    if (FSaved) {
      pnlOver->SetVisible(false);
      pnlResult->SetVisible(true);
    }
  } else {
    pnlFail->SetVisible(false);
    btnSucc->SetVisible(true);
    if (wrong > 0) {
      btnFail->SetVisible(true);
      btnSucc->SetLeft(btnFail->Left() + btnFail->Width() + 12);
    } else {
      // The correct tab takes the error tab's place.
      btnFail->SetVisible(false);
      btnSucc->SetLeft(12);
    }
    pnlSucc->SetVisible(true);
    Button(QStringLiteral("btnExportExcel"))->SetVisible(false);
    Button(QStringLiteral("btnReLoad"))->SetVisible(false);
    Button(QStringLiteral("btnSaveData"))->SetVisible(true);
    // There is no opposite case here: when FSaved is false, pnlOver has to have been hidden
    // already, by the error branch above or by FinishClick.
    if (FSaved) {
      pnlOver->SetVisible(true);
      TControl* finish = Button(QStringLiteral("btnFinish"));
      // Placed from the panel's current size: a width of 1000 puts it at 420.
      finish->SetLeft(pnlOver->Width() / 2 - 80);
      finish->SetTop(pnlOver->Height() / 2 + 10);
      pnlResult->SetVisible(false);
    }
  }
  // Runs last, once the panels that hold the frames have been shown or hidden.
  LayoutGrids();
}

void TfrmYKYJShowExcelContent::ShowTab(bool errors) {
  // Set before the refreshes, which all depend on it.
  FErrorTab = errors;
  RefreshData();
  RefreshCaption();
  RefreshForm();
  TVandlePanel* tab = errors ? btnFail : btnSucc;
  // Comes after RefreshForm, which may only now have made the tab visible; a control that cannot
  // take the focus is left alone.
  if (tab->CanFocus()) tab->SetFocus();
}

// --- the pager bar

void TfrmYKYJShowExcelContent::PageStep(int step) {
  IBaseVSTMgr* manager = Shown();
  const IntfPtr<IPageInfo> pager = PagerOf(manager);
  if (!pager) return;
  // Only the sign of step counts: negative goes back one page, anything else forward one. The grid
  // is redrawn only when the pager reports a move.
  if (step < 0 ? pager->PriorPage() : pager->NextPage()) manager->ShowCurrentPage();
  RefreshCaption();
}

void TfrmYKYJShowExcelContent::PageSizeClick() {
  int size = 0;
  // " 50 " gives 50, while "abc", "0" and "-5" give 1000.
  if (!TryStrToInt(edtPageNum->GetText().trimmed(), size) || size <= 0) size = kDefaultPageSize;
  // Both tabs get the size, but only the shown one is redrawn; the other catches up through
  // RefreshData when its tab is opened.
  for (IBaseVSTMgr* manager : {SuccMgr.get(), FailMgr.get()})
    if (const IntfPtr<IPageInfo> pager = PagerOf(manager)) pager->SetPageSize(size);
  if (IBaseVSTMgr* manager = Shown()) manager->ShowCurrentPage();
  RefreshCaption();
}

// --- the caller's handlers

void TfrmYKYJShowExcelContent::ExportClick() {
  const IntfPtr<IItems> errors = ItemsOf(FailMgr.get());
  // Past this test FailMgr cannot be null, because a null manager would have given no items.
  if (!errors || errors->GetCount() == 0 || !OnExportErrors) return;
  IntfPtr<IColumnInfos> columns;
  FailMgr->GetColumnInfos(columns);
  int result = 0;
  OnExportErrors(errors.get(), columns.get(), result);
}

void TfrmYKYJShowExcelContent::SaveClick() {
  const IntfPtr<IItems> correct = ItemsOf(SuccMgr.get());
  if (!correct || correct->GetCount() == 0 || !OnSaveData) return;
  // Starts as not done, so a handler that leaves result alone does not mark the rows as saved.
  int result = -1;
  FSuccViewer->BeginUpdate();
  // EndUpdate must match BeginUpdate on both ways out, or the grid would stay in its update state;
  // the exception still goes on to the caller.
  try {
    OnSaveData(correct.get(), result);
  } catch (...) {
    FSuccViewer->EndUpdate();
    throw;
  }
  FSuccViewer->EndUpdate();
  if (result != 0) return;
  // Set before the refreshes, so that RefreshForm puts the finished message in place of the grid.
  FSaved = true;
  RefreshData();
  RefreshCaption();
  RefreshForm();
}

void TfrmYKYJShowExcelContent::ReLoadClick() {
  const IntfPtr<IItems> errors = ItemsOf(FailMgr.get());
  if (!errors || errors->GetCount() == 0 || !OnReCheck) return;
  const IntfPtr<IItems> correct = ItemsOf(SuccMgr.get());
  int result = -1;
  FFailViewer->BeginUpdate();
  try {
    // The handler gets the view's own two item lists, and the counts below are read from them
    // after it returns.
    OnReCheck(FileName, correct.get(), errors.get(), List, result);
  } catch (...) {
    FFailViewer->EndUpdate();
    throw;
  }
  FFailViewer->EndUpdate();
  if (result != 0) return;
  // With no errors left the view moves over to the correct tab.
  FErrorTab = errors->GetCount() > 0;
  // Correct rows after a re-check need a commit again; were FSaved left true, the finished message
  // would cover them.
  if (correct && correct->GetCount() > 0) FSaved = false;
  RefreshData();
  RefreshCaption();
  RefreshForm();
}

void TfrmYKYJShowExcelContent::FinishClick() {
  const IntfPtr<IItems> errors = ItemsOf(FailMgr.get());
  // With no errors left there is nothing more to do here, so finishing closes the view.
  if (!errors || errors->GetCount() == 0) {
    Close();
    return;
  }
  FSaved = false;
  // Swapped by hand because FSaved is already false, and RefreshForm exchanges these panels only
  // while it is true.
  pnlOver->SetVisible(false);
  pnlResult->SetVisible(true);
  ShowTab(true);
}

// --- the entry

void FillImportExcelResult(TfrmYKYJShowExcelContent* view, TWinControl* callingForm, const QString& fileName,
                           IBaseVSTMgr* succMgr, IBaseVSTMgr* failMgr, TExcelColumnInfoRecs* list,
                           TExportErrorsEvent onExportErrors, TReCheckEvent onReCheck, TSaveDataEvent onSaveData) {
  view->SetParent(callingForm);
  view->SetAlign(alClient);
  view->FileName = fileName;
  view->SuccMgr = IntfPtr<IBaseVSTMgr>(succMgr);
  view->FailMgr = IntfPtr<IBaseVSTMgr>(failMgr);
  // Kept as a plain pointer and passed to each re-check, so the list has to live as long as the
  // view can run one.
  view->List = list;
  view->OnExportErrors = std::move(onExportErrors);
  view->OnReCheck = std::move(onReCheck);
  view->OnSaveData = std::move(onSaveData);
  // Needs the managers set above, since it binds the grids and counts the errors; the view is
  // shown only once it is filled.
  view->ShowForm();
  view->Show();
}

TfrmYKYJShowExcelContent* ShowImportExcelResult(TWinControl* callingForm, const QString& fileName, IBaseVSTMgr* succMgr,
                                                IBaseVSTMgr* failMgr, TExcelColumnInfoRecs* list,
                                                TExportErrorsEvent onExportErrors, TReCheckEvent onReCheck,
                                                TSaveDataEvent onSaveData) {
  const TLogScope scope(QStringLiteral("ShowImportExcelResult"));
  auto* view = CreateForm<TfrmYKYJShowExcelContent>(nullptr);
  // The handlers arrive by value and are moved along into the view's fields, so the locals here
  // must not be used afterwards.
  FillImportExcelResult(view, callingForm, fileName, succMgr, failMgr, list, std::move(onExportErrors),
                        std::move(onReCheck), std::move(onSaveData));
  return view;
}
