// The fill view's form: creation by the view centre, the first load from the
// timer, loading with the search, the pages, the page size and closing.

#include "f_YKYJView_ReportFill.h"

#include "YKYJErrorTaxItemList.h"
#include "f_YKYJViewManager.h"
#include "f_YKYJViewPublic.h"
#include "f_YKYJView_Main.h"

#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "CONTROLS/vxControls/f_VandleImageButton.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Conversions.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

namespace Wendle {

namespace {

// Shows one kind of tax item in a paged grid that can be searched, sorted and edited.
// ShowReportFillExt picks kind and manager from the parameters, FormShow builds the grid and
// starts a timer, and the timer runs the first load, so the window is up before the slow work
// begins. LoadData fills and sorts the manager's whole list, and ShowGridData copies one page of
// it into the grid. FLoading and FCloseWanted are shared with the closing methods: a close asked
// for during the first load waits until it ends.
constexpr int kMaxPageSize = 10000;
constexpr int kDefaultPageSize = 1000;

QString Method(const char* name) { return QStringLiteral("TFrm_YKYJView_ReportFill.%1").arg(QLatin1String(name)); }

// The ten kinds' rows of the entrance.
intptr_t ShowKindFill(int32_t hostArgument, const QString& params) { return ShowReportFillExt(hostArgument, params); }
// All ten codes lead to the same creator. The code only opens the entrance; the kind comes from
// "SDXM" and "NbFuncCode" in the parameters, so those two must be filled in by the caller.
const TYKYJViewRow kKindRows[] = {
    {"06-02-01-00", ShowKindFill}, {"06-02-01-01", ShowKindFill}, {"06-02-01-02", ShowKindFill},
    {"06-02-01-03", ShowKindFill}, {"06-02-01-04", ShowKindFill}, {"06-02-02-00", ShowKindFill},
    {"06-02-06-00", ShowKindFill}, {"06-02-03-00", ShowKindFill}, {"06-02-04-00", ShowKindFill},
    {"06-02-05-00", ShowKindFill},
};

}  // namespace

intptr_t ShowReportFillExt(int32_t, const QString& params) {
  const TLogScope scope(QStringLiteral("ShowReportFillExt"));
  return Guarded(scope, nullptr, intptr_t(-1), [&] {
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    auto* view = CreateForm<TFrm_YKYJView_ReportFill>(UIApplication().Owner());
    view->SetNbFuncCode(QString());
    const QString nbFuncCode = funcs->GetParamValue(params, QStringLiteral("NbFuncCode"));
    const TYKYJViewKind kind = YKYJViewKindOfItem(funcs->GetParamValue(params, QStringLiteral("SDXM")), nbFuncCode);
    // An unknown item leaves the view without a manager. The view is still made and its handle
    // returned; tmrLoadTimer later tells the user and closes it.
    if (kind != vkCount) {
      // The function code is kept only where several kinds share one income item and it is needed
      // to tell them apart; for other kinds it stays empty.
      if (YKYJViewKind(kind).SharesIncomeItem) view->SetNbFuncCode(nbFuncCode);
      view->SetManager(YKYJKindManager(Kel_YKYJ_CategoryManager().get(), kind), kind);
    }
    // A handle that is no window is none: the refresh messages then reach nobody.
    view->SetMainFormHandle(YKYJWindowOfText(funcs->GetParamValue(params, QStringLiteral("FYKYJMainForm"))));
    return static_cast<intptr_t>(view->Handle());
  });
}

// --- the form

TFrm_YKYJView_ReportFill::TFrm_YKYJView_ReportFill(TComponent* owner) : Tfrm_CustomedViewer(owner) {
  // The first fill view takes the form's name; another one open beside it a numbered one.
  const QString name = QStringLiteral("Frm_YKYJView_ReportFill");
  QString unique = name;
  // With the plain name and "_1" both taken, the loop stops at "_2". Without an owner there is
  // nothing to clash with, and the plain name is used.
  for (int n = 1; owner && owner->FindComponent(unique); ++n) unique = QStringLiteral("%1_%2").arg(name).arg(n);
  SetName(unique);
  SetBounds(Left(), Top(), 1240, 700);
  SetColor(clWhite);
  BuildLayout();
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnResize = [this](TObject* sender) { FormResize(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) {
    // Set before FormClose, which receives the action by reference and so has the last word on it.
    action = caFree;
    FormClose(sender, action);
  };
}

// Defined here, where the grid's class is complete, because deleting through FGrid's unique_ptr
// needs the full type.
TFrm_YKYJView_ReportFill::~TFrm_YKYJView_ReportFill() = default;

void TFrm_YKYJView_ReportFill::BeforeDestruction() {
  // The grid goes while the panel it stands on is still there.
  FGrid.reset();
  FreeResultView();
  Tfrm_CustomedViewer::BeforeDestruction();
}

void TFrm_YKYJView_ReportFill::SetManager(IntfPtr<IKel_YKYJ_TaxItemManager> manager, TYKYJViewKind kind) {
  FManager = std::move(manager);
  // No manager means no kind: the two fields agree, so code that has tested FManager may look up
  // FKind.
  FKind = FManager ? kind : vkCount;
}

void TFrm_YKYJView_ReportFill::FormCreate(TObject*) {
  Guarded(TFailureSite(Method("FormCreate")), nullptr, [&] {
    const IntfPtr<IKel_DeclareManager> declare = Kel_YKYJ_CategoryManager()->GetDeclareManager();
    FSDYF = declare ? declare->GetSDYF() : QString();
    // A month without a record is not declared.
    const IntfPtr<IKel_DeclareInfo> info = declare ? declare->GetDeclareInfo() : nullptr;
    FDeclared = info && info->GetSBBZ() == SBBZ_Declared;
    NewColumnInfos(FColumnInfos);
    SizeOperatePanel();
  });
}

void TFrm_YKYJView_ReportFill::FormShow(TObject*) {
  // The grid and the first load belong to the first showing only. The flag is set before the work,
  // so a failed attempt is not repeated when the form is shown again.
  if (FShown) return;
  FShown = true;
  Guarded(TFailureSite(Method("FormShow")), nullptr, [&] {
    const QString name = FManager ? FManager->GetSDXMName() : QString();
    SetCaption(name);
    lblTitle->SetCaption(name);
    lblSDYF->SetCaption(GetBaseFuncs()->FormatDate(FSDYF, QStringLiteral("yyyy年MM月")));
    if (FManager) {
      FAppliedPageSize = FManager->GetPageInfo()->GetPageSize();
      edtPageSize->SetText(QString::number(FAppliedPageSize));
    }
    // The grid must exist before FormResize, whose nudge of the client panel is what fits it to
    // its place.
    CreateGrid();
    FormResize(this);
    tmrLoad->SetEnabled(true);
  });
}

void TFrm_YKYJView_ReportFill::FormResize(TObject*) {
  // A client area of 1240 by 700 gives a body of 1200 by 684 at 20, 16. The lower bounds keep a
  // tiny window from producing negative sizes.
  pnlBody->SetBounds(20, 16, std::max(0, ClientWidth() - 40), std::max(0, ClientHeight() - 16));
  LayOutButtons();
  // A nudge of the client panel lays the grid out again at the new size.
  pnlClient->SetWidth(pnlClient->Width() + 1);
  pnlClient->SetWidth(pnlClient->Width() - 1);
}

void TFrm_YKYJView_ReportFill::CreateGrid() {
  FGrid = std::make_unique<TVSTGridViewer>(pnlClient);
  TVstUtils::InitVst(FGrid.get(), true, true);
  FGrid->SetEditable(true);
  FGrid->SetPropValueObject(IntfPtr<IPropValueObject>(new TTaxItemValueObject(FManager.get())));
  // GH and SL have comparison rules of their own in the base functions; for other fields the
  // result is 0.
  FGrid->Events()->OnCompare = [](const Variant& a, const Variant& b, const QString& field, int& result) {
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    if (field.compare(QLatin1String("GH"), Qt::CaseInsensitive) == 0)
      result = funcs->CompareGH(a.AsString(), b.AsString());
    else if (field.compare(QLatin1String("SL"), Qt::CaseInsensitive) == 0)
      result = funcs->CompareRate(a.AsString(), b.AsString());
    else
      result = 0;
  };
  // A header click sorts the items, not the tree's nodes: the grid shows them again.
  TVirtualStringTree* tree = FGrid->MainTree();
  tree->OnHeaderClick = [this, tree](TVTHeader* header, int column, TMouseButton button, TShiftState, int, int) {
    // Only the left button sorts, and column 0 and clicks beside the columns are ignored.
    if (button != mbLeft || column <= 0) return;
    TVSTColumn* c = FGrid->Columns()->GetColumn(column);
    if (!c) return;
    // A click on the column already sorted ascending turns it to descending. A click on another
    // column, or on one sorted descending, gives ascending.
    const bool ascending = !(header->SortColumn() == column && header->SortDirection() == sdAscending);
    header->SetSortColumn(column);
    header->SetSortDirection(ascending ? sdAscending : sdDescending);
    VSTSortEvent(c, ascending);
    tree->Invalidate();
  };
  HookEditing();
}

// --- loading

void TFrm_YKYJView_ReportFill::tmrLoadTimer(TObject*) {
  // Switched off first: the load shows messages and lets others run, and a second tick would start
  // it again inside itself.
  tmrLoad->SetEnabled(false);
  if (!FManager) {
    // A view of no kind has nothing to show.
    GetUIService()->ShowInfo(QStringLiteral("所得项目基础数据有问题：所得项目为空，请联系服务商！"), QString());
    CloseView();
    return;
  }
  BuildPopEntries();
  ShowTSLHZInfo();
  LoadDataOnTimer();
  // Called again because the load may have changed the rows since the call above; btnQueryClick
  // does the same after its search.
  ShowTSLHZInfo();
}

void TFrm_YKYJView_ReportFill::LoadDataOnTimer() {
  const TLogScope scope(Method("LoadDataOnTimer"));
  // Disabled because the load lets messages run, and clicks handled in the middle of it would work
  // on half-loaded data.
  SetEnabled(false);
  FLoading = true;
  Guarded(scope, nullptr, [&] {
    UIApplication().ProcessMessages();
    // The messages just handled may have included a close, which CloseQuery turned into this flag;
    // then nothing is loaded.
    if (FCloseWanted) return;
    // Any result but 0 means the data cannot be shown. The user sees the manager's reason, and the
    // view closes at the end of this method.
    if (FManager->CheckDataState() != 0) {
      GetUIService()->ShowInfo(FManager->GetErrorInfo()->GetText(), QString());
      FCloseWanted = true;
      return;
    }
    FAppliedPageSize = FManager->GetPageInfo()->GetPageSize();
    edtPageSize->SetText(QString::number(FAppliedPageSize));
    InitColumns();
    const bool prefill = YKYJViewKind(FKind).Prefill;
    Control(btnZXFJKCYT)->SetVisible(prefill);
    if (prefill) {
      const IntfPtr<IKel_DeclareManager> declare = Kel_YKYJ_CategoryManager()->GetDeclareManager();
      // The button is there for each kind with prefill, but an amendment leaves it disabled.
      Control(btnZXFJKCYT)->SetEnabled(!declare || !declare->IsAmendment());
    }
    FillQueryCondition();
    ApplyDeclaredState();
    // LoadData collects the rows that fail their checks in this list, and ShowErrorTaxItemList
    // shows them further down.
    IntfPtr<IKel_YKYJ_TaxItems> invalid;
    FManager->NewTaxItems(invalid);
    LoadData(invalid.get(), nullptr);
    if (!FDeclared && prefill) ShowZxfjkcHintInZCGZXJ();
    // A declared month is only displayed: it gets neither the follow-up processing nor the list of
    // errors.
    if (!FDeclared) {
      LoadDataAfterProcess();
      ShowErrorTaxItemList(FManager->GetSDXMName(), FManager.get(), invalid.get());
    }
  });
  // Outside the guarded block, so that a failed load also gives the form back to the user.
  // FLoading must be cleared before CloseView, which would otherwise only set the flag again and
  // leave the view open.
  FLoading = false;
  SetEnabled(true);
  if (FCloseWanted) CloseView();
}

// Makes a fresh condition from the three search edits, trimmed, so that stray blanks do not spoil
// a search. LoadData calls it again each time and so always uses the text as it stands at that
// moment.
void TFrm_YKYJView_ReportFill::FillQueryCondition() {
  IntfPtr<IKel_YKYJ_TaxQueryCondition> condition;
  FManager->NewQueryCondition(condition);
  condition->SetGH(edtGH->GetText().trimmed());
  condition->SetXM(edtXM->GetText().trimmed());
  condition->SetZZHM(edtZZHM->GetText().trimmed());
  FCondition = condition;
}

void TFrm_YKYJView_ReportFill::LoadData(IKel_YKYJ_TaxItems* invalidItems, IProgressView* progress) {
  const TLogScope scope(Method("LoadData"));
  Guarded(scope, nullptr, [&] {
    if (!FManager) return;
    FillQueryCondition();
    IntfPtr<IProgressView> view(progress);
    // A caller that already shows progress passes its own view; null asks the service for a new
    // one.
    if (!view) view = GetUIService()->NewProgressView();
    IntfPtr<IKel_YKYJ_TaxItems> items = FManager->GetTaxItems();
    // A declared month passes no list, so its failing rows are not collected. On an error the
    // method leaves before touching the grid, which keeps showing the rows it had.
    if (FManager->LoadObjects(items, true, FCondition.get(), view.get(), FDeclared ? nullptr : invalidItems) != 0) {
      ShowResultInfo(QStringLiteral("查询结果"), FManager->GetErrorInfo().get(), QStringLiteral("关闭"));
      return;
    }
    // The sort the user chose comes back with the rows.
    SortBySaved(FManager->GetTaxItems().get());
    FManager->GetPageInfo()->FirstPage();
    ShowGridData(true, false);
    FGrid->MainTree()->SetOffsetX(0);
  });
}

// --- pages

void TFrm_YKYJView_ReportFill::ShowGridData(bool firstPage, bool sorted) {
  const TLogScope scope(Method("ShowGridData"));
  Guarded(scope, nullptr, [&] {
    if (!FManager || !FGrid) return;
    ApplyMenuState();
    FGrid->BeginUpdate();
    // The destructor ends the update on every way out, also when something below throws; otherwise
    // the grid would stay locked.
    struct TEndUpdate {
      TVSTGridViewer* Grid;
      ~TEndUpdate() { Grid->EndUpdate(); }
    } endUpdate{FGrid.get()};
    // Must come before the page is fetched, because it is what moves to the first page when
    // firstPage is set.
    UpdatePageBar(firstPage);
    const IntfPtr<IKel_YKYJ_TaxItems> page = FManager->GetPageTaxItems();
    if (sorted) SortBySaved(page.get());
    // The grid keeps bare pointers: the view holds the rows it shows, so that
    // nothing done to the manager's lists behind it frees them.
    TList* rows = FGrid->DataList();
    // The bare pointers go while FShownItems still holds the old rows. Replacing FShownItems first
    // could free objects that the grid's list still points to.
    rows->Clear();
    IntfPtr<IKel_YKYJ_TaxItems> shown;
    FManager->NewTaxItems(shown);
    for (int i = 0; i < page->GetCount(); ++i) {
      IntfPtr<IKel_YKYJ_TaxItem> item;
      page->GetTaxItem(i, item);
      if (!item) continue;
      shown->AddTaxItem(item.get());
      rows->Add(item->GetObject());
    }
    // This releases the previous page's rows, by now no longer in the grid's list, and keeps the
    // new ones alive until the next page is shown.
    FShownItems = shown;
    FGrid->ShowData();
    ApplyFooterTexts();
  });
}

void TFrm_YKYJView_ReportFill::UpdatePageBar(bool firstPage) {
  const IntfPtr<IPageInfo> pages = FManager->GetPageInfo();
  if (firstPage) pages->FirstPage();
  lblPage->SetCaption(QStringLiteral("%1/%2").arg(pages->GetCurrentPage()).arg(pages->GetPageCount()));
  lblCount->SetCaption(QStringLiteral("共%1条记录").arg(pages->GetRecordCount()));
  btnPageNext->SetEnabled(!pages->IsLastPage());
  btnPagePrior->SetEnabled(!pages->IsFirstPage());
}

void TFrm_YKYJView_ReportFill::btnPagePriorClick(TObject*) {
  // PriorPage returns false when it did not move, and the grid is then left as it is.
  if (!FManager || !FManager->GetPageInfo()->PriorPage()) return;
  ShowGridData(false, false);
}

void TFrm_YKYJView_ReportFill::btnPageNextClick(TObject*) {
  const TLogScope scope(Method("btnPageNextClick"));
  Guarded(scope, nullptr, [&] {
    if (!FManager || !FManager->GetPageInfo()->NextPage()) return;
    ShowGridData(false, false);
  });
}

void TFrm_YKYJView_ReportFill::edtPageSizeChange(TObject*) {
  int32_t size = 0;
  // Only a number above 10000 is corrected while the user types. Empty or unfinished text is left
  // alone and judged by DoSetNewPageSize.
  if (!TryStrToInt(edtPageSize->GetText().trimmed(), size) || size <= kMaxPageSize) return;
  GetUIService()->ShowInfo(QStringLiteral("每页最多显示10000条！"), QString());
  // If this brings the handler up again, 10000 is not above the limit, and it returns at once.
  edtPageSize->SetText(QString::number(kMaxPageSize));
}

void TFrm_YKYJView_ReportFill::DoSetNewPageSize() {
  const TLogScope scope(Method("DoSetNewPageSize"));
  Guarded(scope, nullptr, [&] {
    if (!FManager) return;
    int32_t size = 0;
    if (!TryStrToInt(edtPageSize->GetText().trimmed(), size)) {
      // Nothing that is no number is stored: the edit shows the size in force.
      edtPageSize->SetText(QString::number(FAppliedPageSize));
      return;
    }
    // Zero and negative sizes fall back to the default: "0" becomes 1000, which is shown in the
    // edit and then treated like a typed value.
    if (size < 1) size = kDefaultPageSize;
    edtPageSize->SetText(QString::number(size));
    // An unchanged size neither writes the configuration nor throws the user back to the first
    // page.
    if (size == FAppliedPageSize) return;
    FAppliedPageSize = size;
    FManager->GetPageInfo()->SetPageSize(size);
    GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("PageSize"), QString::number(size));
    // A new size moves the page borders, so the old page number no longer means the same rows and
    // the display starts again at page one.
    ShowGridData(true, false);
  });
}

// --- buttons and menus

void TFrm_YKYJView_ReportFill::btnReturnClick(TObject*) { CloseView(); }

void TFrm_YKYJView_ReportFill::btnQueryClick(TObject*) {
  if (!FManager) return;
  // LoadData needs a list for the failing rows, but a search does not show it; it is dropped when
  // the method ends.
  IntfPtr<IKel_YKYJ_TaxItems> invalid;
  FManager->NewTaxItems(invalid);
  LoadData(invalid.get(), nullptr);
  ShowTSLHZInfo();
}

void TFrm_YKYJView_ReportFill::btnResetClick(TObject*) {
  // Only the edits are emptied. The rows stay as they are until the next query reads the edits.
  for (TKelEdit* edit : {edtGH, edtXM, edtZZHM}) edit->SetText(QString());
}

void TFrm_YKYJView_ReportFill::btnSearchToggleClick(TObject*) {
  const bool show = !pnlSearch->Visible();
  pnlSearch->SetVisible(show);
  // The caption names what the next click will do, so it is chosen from the new state.
  Control(btnSearchToggle)->SetCaption(show ? QStringLiteral("收折查询条件") : QStringLiteral("展开查询条件"));
  SizeOperatePanel();
}

void TFrm_YKYJView_ReportFill::PopSelect(TObject*, const TPopRec* entry) {
  if (entry) RunPopEntry(entry->Key);
}

// --- closing

bool TFrm_YKYJView_ReportFill::CloseQuery() {
  if (!FLoading) return Tfrm_CustomedViewer::CloseQuery();
  // A close asked for while the load lets messages run is done when the load ends.
  FCloseWanted = true;
  // Refusing here keeps the form alive under the running load, which would otherwise return into a
  // destroyed object.
  return false;
}

// The view's own way of closing, with the same rule as CloseQuery: during a load it only leaves
// the wish, and LoadDataOnTimer calls it again afterwards.
void TFrm_YKYJView_ReportFill::CloseView() {
  if (FLoading) {
    FCloseWanted = true;
    return;
  }
  Close();
}

}  // namespace Wendle
