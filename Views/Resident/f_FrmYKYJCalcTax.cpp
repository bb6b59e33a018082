// The calculation view's form: its making by the main view's dispatcher, the
// opening run, recalculation, loading a tab, search, export and the detail
// of a person.

#include "f_FrmYKYJCalcTax.h"

#include "f_YKYJViewManager.h"
#include "f_YKYJView_Main.h"

#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelTabControl.h"
#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "CONTROLS/vxControls/f_FrmSHCAPrivateKeyInput.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/YKYJPreviousTaxManagerIntf.h"
#include "Platform/Currency.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/WinUser.h"

namespace Wendle {

namespace {

// Does not own the form. It is set in ShowCalcTaxInfo and cleared when the form is destroyed, by
// whichever route that happens, so Current() does not return a dead view.
Tfrm_YKYJCalcTax* gCurrent = nullptr;

const QString kCaption = QStringLiteral("税款计算");

QString Method(const char* name) { return QStringLiteral("Tfrm_YKYJCalcTax.%1").arg(QLatin1String(name)); }

// A static object, so its constructor runs before the program's main code. The view itself is made
// only when the lambda is called, and the text argument is ignored.
const TYKYJFunctionRow kCalcRow("06-04-00-00", [](int32_t hostArgument, TWinControl* parent, const QString&) {
  return ShowCalcTaxInfo(hostArgument, parent);
});

void ShowCalcError(IErrorInfo* info) { ShowResultInfo(kCaption, info, QStringLiteral("关闭")); }

// The month's check before the computation, then the computation, each with
// a progress view of its own; the first failure is shown and ends it.
bool CheckAndCalc(IKel_YKYJ_CalcManager* calc, IUIService* ui) {
  // The calls answer 0 for success, and || stops at the first failure, so CalcTax does not run on
  // a month that failed its check. The error is then read from the same manager.
  if (calc->CheckBeforeCalc(ui->NewProgressView().get()) != 0 || calc->CalcTax(ui->NewProgressView().get()) != 0) {
    ShowCalcError(calc->GetErrorInfo().get());
    return false;
  }
  return true;
}

// The persons with items of the kind in the month, as stored: the manager's
// own count covers only the list it loaded last.
int32_t MonthPersons(IKel_YKYJ_TaxItemManager* manager) {
  int32_t persons = 0;
  Currency income;
  // A missing manager or a failed query counts as no persons, which hides that kind's tab rather
  // than stopping the view from opening.
  return manager && manager->GetMonthTotals(persons, income) == 0 ? persons : 0;
}

}  // namespace

intptr_t ShowCalcTaxInfo(int32_t, TWinControl* parent) {
  const TLogScope scope(QStringLiteral("ShowCalcTaxInfo"));
  return Guarded(scope, nullptr, intptr_t(-1), [&] {
    // Freeing the old view clears gCurrent through its destruction, and this must come before the
    // new one is stored, so that two views never stand on the parent together.
    if (gCurrent) FreeObject(gCurrent);
    auto* view = CreateForm<Tfrm_YKYJCalcTax>(parent);
    gCurrent = view;
    view->SetParent(parent);
    view->SetAlign(alClient);
    // The main view receives the refresh message; the panel it embeds in may stand on a panel of its own.
    TWinControl* main = parent->Parent();
    // The form above the panel is preferred; the panel's direct parent serves only when no form is
    // found. With neither, the handle is 0 and no refresh message is posted later.
    if (TCustomForm* form = GetParentForm(parent)) main = form;
    view->SetMainFormHandle(main ? main->Handle() : 0);
    view->Show();
    return static_cast<intptr_t>(view->Handle());
  });
}

// --- the form

Tfrm_YKYJCalcTax::Tfrm_YKYJCalcTax(TComponent* owner) : Tfrm_CustomedViewer(owner) {
  SetName(QStringLiteral("frm_YKYJCalcTax"));
  SetCaption(kCaption);
  SetBounds(Left(), Top(), 1240, 700);
  SetColor(clWhite);
  BuildLayout();
  // The handlers are attached after BuildLayout because both write to labels, edits and buttons
  // which that call creates.
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

Tfrm_YKYJCalcTax::~Tfrm_YKYJCalcTax() {
  if (gCurrent == this) gCurrent = nullptr;
}

// The grid is released here, ahead of the base class's own teardown, while the form's components
// still exist. The comparison with this leaves gCurrent alone if it already names another view.
void Tfrm_YKYJCalcTax::BeforeDestruction() {
  if (gCurrent == this) gCurrent = nullptr;
  FGrid.reset();
  Tfrm_CustomedViewer::BeforeDestruction();
}

Tfrm_YKYJCalcTax* Tfrm_YKYJCalcTax::Current() { return gCurrent; }

void Tfrm_YKYJCalcTax::FormCreate(TObject*) {
  Guarded(TFailureSite(Method("FormCreate")), nullptr, [&] {
    const IntfPtr<IKel_DeclareManager> declare = Kel_YKYJ_CategoryManager()->GetDeclareManager();
    FSDYF = declare ? declare->GetSDYF() : QString();
    FDeclareInfo = declare ? declare->GetDeclareInfo() : nullptr;
    lbl_NY->SetCaption(GetBaseFuncs()->FormatDate(FSDYF, QStringLiteral("yyyy年MM月")));
    const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
    // Three lists with separate roles: everything loaded for the kind, what is left after the
    // search filter, and the page on show. They are created before the grid, and LoadData and
    // ClearKind use them without a null check.
    calc->NewCalcItems(FLoadedItems);
    calc->NewCalcItems(FFilteredItems);
    calc->NewCalcItems(FPageItems);
    NewPageInfo(FPages);
    CreateGrid();
    NewColumnInfos(FColumnInfos);
    SizeOperater();
  });
}

void Tfrm_YKYJCalcTax::FormShow(TObject*) {
  // The opening run belongs to the first showing only; hiding and showing the form again must not
  // compute the tax a second time.
  if (FShown) return;
  FShown = true;
  const TLogScope scope(Method("FormShow"));
  const TBusy busy(this);
  Guarded(scope, nullptr, [&] {
    // Settled before anything else because DoInitFormData skips the calculation for a declared
    // month and btnReCalcClick refuses it.
    FDeclared = FDeclareInfo && FDeclareInfo->GetSBBZ() == SBBZ_Declared;
    if (FDeclared) GetUIService()->ShowInfo(QStringLiteral("当前所得月份已申报，数据仅允许查看，请注意！"), QString());
    Control(btnReCalc)->SetEnabled(!FDeclared);
    const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Kel_YKYJ_CategoryManager()->GetGZXJManager();
    // The page size is shared with the wage list, and 1000 stands in when there is no wage
    // manager.
    FAppliedPageSize = wages ? wages->GetPageInfo()->GetPageSize() : 1000;
    edtPageNum->SetText(QString::number(FAppliedPageSize));
    // Tab visibility has to be known before DoInitFormData, which opens the first visible tab. The
    // totals are shown once now and again after the calculation.
    DoInitPageBtn();
    ShowTSLHZInfo();
    DoInitFormData();
  });
}

// --- tabs and totals

void Tfrm_YKYJCalcTax::DoInitPageBtn() {
  const TLogScope scope(Method("DoInitPageBtn"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
    std::array<int32_t, ctCount> counts{};
    bool others = false;
    for (int i = 0; i < ctCount; ++i) {
      const IntfPtr<IKel_YKYJ_TaxItemManager> manager =
          YKYJKindManager(categories.get(), YKYJCalcTab(static_cast<TYKYJCalcTab>(i)).Kind);
      counts[i] = MonthPersons(manager.get());
      if (i != ctGJXJ && counts[i] > 0) others = true;
    }
    // The wage tab stands also when no other kind has persons, so that one tab always does.
    for (int i = 0; i < ctCount; ++i) FTabs[i]->SetVisible(counts[i] > 0 || (i == ctGJXJ && !others));
    PlaceTabs();
  });
}

void Tfrm_YKYJCalcTax::PlaceTabs() {
  // From x = 2 in the table's order, 2 apart; hidden tabs take no place. A
  // row wider than the view goes on in a second one.
  const int room = std::max(400, pnlSDXM->ClientWidth() - 20);
  int x = 2, y = 0, widest = 0;
  for (TKelTabControl* tab : FTabs) {
    if (!tab->Visible()) continue;
    // Tabs 130 wide in a room of 400 stand at 2, 134 and 266. The fourth would end at 398 + 130 =
    // 528 and starts the second row at 2. The test x > 2 keeps a tab wider than the room on its
    // row instead of leaving an empty one.
    if (x > 2 && x + tab->Width() > room) {
      x = 2;
      y += tab->Height();
    }
    tab->SetBounds(x, y, tab->Width(), tab->Height());
    x += tab->Width() + 2;
    widest = std::max(widest, x);
  }
  pnlPageBtn->SetBounds(pnlPageBtn->Left(), 0, widest, y + FTabs[ctGJXJ]->Height());
  LayOutKindRow();
}

// Works without a record too: the labels then show 0 persons and zero amounts. If the manager is
// missing, the record fetched earlier stays in use.
void Tfrm_YKYJCalcTax::ShowTSLHZInfo() {
  const TLogScope scope(Method("ShowTSLHZInfo"));
  Guarded(scope, nullptr, [&] {
    // Read anew: a calculation has just changed the record's totals.
    const IntfPtr<IKel_DeclareManager> declare = Kel_YKYJ_CategoryManager()->GetDeclareManager();
    if (declare) {
      declare->ReSet();
      FDeclareInfo = declare->GetDeclareInfo();
    }
    const IntfPtr<IKel_DeclareInfo> info = FDeclareInfo;
    lblRS->SetCaption(QStringLiteral("%1 人").arg(info ? info->GetSBRS() : 0));
    lblSRZE->SetCaption((info ? info->GetSRE() : Currency()).ToFixed(2) + QStringLiteral(" 元"));
    lblYNSE->SetCaption((info ? info->GetYINGKJSE() : Currency()).ToFixed(2) + QStringLiteral(" 元"));
    lblYBTSE->SetCaption((info ? info->GetYBTSE() : Currency()).ToFixed(2) + QStringLiteral(" 元"));
  });
}

// Sums the loaded list, not the filtered one, so a search does not change the kind's totals. The
// person count is the list's length, and an empty entry adds nothing to the sums.
void Tfrm_YKYJCalcTax::ShowKindTotals() {
  Currency sre, ybtse;
  const int count = FLoadedItems->GetCount();
  for (int i = 0; i < count; ++i) {
    IntfPtr<IYKYJCalcItem> item;
    FLoadedItems->GetCalcItem(i, item);
    if (!item) continue;
    sre += item->GetSRE();
    ybtse += item->GetYBTSE();
  }
  lblSDXMRS->SetCaption(QStringLiteral("%1 人").arg(count));
  lblSDXMSRE->SetCaption(sre.ToFixed(2) + QStringLiteral(" 元"));
  lblSDXMYKJSE->SetCaption(ybtse.ToFixed(2) + QStringLiteral(" 元"));
}

// --- the opening run and recalculation

bool Tfrm_YKYJCalcTax::FetchPreviousData() {
  const IntfPtr<IYKYJPreviousTaxManager> previous = YKYJPreviousTaxManager();
  const IntfPtr<IUIService> ui = GetUIService();
  const bool fromBureau = previous->IsFromTaxBureau();
  if (fromBureau) {
    // Data from the tax bureau needs both certificate steps to pass before the download; local
    // data skips them. A refusal here is the only thing that returns false.
    if (!DoCaVerify()) return false;
    QString message;
    if (!GetCAManager()->Verify(ui->NewProgressView().get(), message)) {
      ui->ShowInfo(message, QString());
      return false;
    }
  }
  IntfPtr<IItems> list;
  if (previous->DownloadPreviousData(nullptr, list, ui->NewProgressView().get()) != 0)
    ShowCalcError(previous->GetErrorInfo().get());
  // A failed or empty download is reported but does not stop the run, since a first declaration of
  // the year has no earlier data. The message names the source not in use now as the one to switch
  // to.
  if (!list || list->GetCount() == 0)
    ui->ShowInfo(
        QStringLiteral("未获取到上期申报数据， 您可以通过系统设置-申报管理，切换累计所得数据来源为“%1”进行税款计算, "
                       "如果这是您本年第一次申报的，您可关闭本提示直接申报。")
            .arg(fromBureau ? QStringLiteral("本地文件获取") : QStringLiteral("税务局端获取")),
        QString());
  return true;
}

void Tfrm_YKYJCalcTax::DoInitFormData() {
  const TLogScope scope(Method("DoInitFormData"));
  Guarded(scope, nullptr, [&] {
    // A declared month is only displayed. This return, like those below, leaves just the lambda,
    // so a tab is still opened afterwards.
    if (FDeclared) return;
    const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
    const IntfPtr<IKel_YKYJ_TaxItemManager> wages = categories->GetGZXJManager();
    const IntfPtr<IKel_YKYJ_TaxItemManager> labour = categories->GetLWBCAccumulateManager();
    const bool cumulative = MonthPersons(wages.get()) > 0 || MonthPersons(labour.get()) > 0;
    const QString month = GetCurrentPeriod()->GetIncomeMonth();
    const bool january = GetBaseFuncs()->FormatDate(month, QStringLiteral("MM")) == QLatin1String("01");
    // Earlier months matter only for wages and cumulative labour, and not in January, when the
    // year has none. In March with wage persons, the data is fetched unless it is already there; a
    // refused certificate then ends the run before any computing.
    if (cumulative && !january && !YKYJPreviousTaxManager()->IsPreviousDataReady() && !FetchPreviousData()) return;
    const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
    const IntfPtr<IUIService> ui = GetUIService();
    if (!calc->PrepareCalcData(ui->NewProgressView().get())) {
      ShowCalcError(calc->GetErrorInfo().get());
      return;
    }
    if (!CheckAndCalc(calc.get(), ui.get())) return;
    // Posting only queues the message, so the main view refreshes after this run has gone on. The
    // handle is tested first because Win32 treats a null window as a message to the calling
    // thread.
    if (FMainForm) PostMessage(FMainForm, CONST_UI_MSG_RefreshMain, 0, 0);
    ShowTSLHZInfo();
  });
  // Always, also after a failure: the first visible tab in the opening order.
  const TYKYJCalcTab* order = YKYJCalcTabOpenOrder();
  // Calls OpenTab and not TabClick: FormShow already holds the busy mark, so TabClick would ignore
  // the request.
  for (int i = 0; i < ctCount; ++i) {
    if (!FTabs[order[i]]->Visible()) continue;
    OpenTab(order[i]);
    break;
  }
}

void Tfrm_YKYJCalcTax::btnReCalcClick(TObject*) {
  const TLogScope scope(Method("btnReCalcClick"));
  const TBusy busy(this);
  if (!busy.Taken() || FDeclared) return;
  Guarded(scope, nullptr, [&] {
    // The month is read from the last two of six characters: "202403" gives "03" and fetches,
    // "202401" gives "01" and does not. Unlike the opening run, this fetches again even when
    // earlier data is ready.
    if (FSDYF.size() == 6 && FSDYF.mid(4, 2) != QLatin1String("01") && !FetchPreviousData()) return;
    const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
    const IntfPtr<IUIService> ui = GetUIService();
    if (!CheckAndCalc(calc.get(), ui.get())) return;
    // Reloads the tab the user is on, with its own option, since the lists still hold the items
    // from before the calculation.
    LoadData(CurrentOption());
    if (FMainForm) PostMessage(FMainForm, CONST_UI_MSG_RefreshMain, 0, 0);
    ShowTSLHZInfo();
  });
}

// --- a tab and its items

void Tfrm_YKYJCalcTax::TabClick(TYKYJCalcTab tab) {
  const TBusy busy(this);
  if (busy.Taken()) OpenTab(tab);
}

void Tfrm_YKYJCalcTax::OpenTab(TYKYJCalcTab tab) {
  const TYKYJCalcTabRow& row = YKYJCalcTab(tab);
  const TLogScope scope(Method(row.Handler));
  Guarded(scope, nullptr, [&] {
    // Tab and item code are set first because LoadData takes no kind as a parameter and reads
    // FCurrentSDXM instead.
    FCurrentTab = tab;
    FCurrentSDXM = YKYJCalcTabItemCode(tab);
    FTabs[tab]->SetActive(true);
    DoInitColumns(tab);
    DoInitVSTColumns();
    // Rows without a variant leave the last labour variant standing. For the others the table
    // decides whether the filter and grid work inside LoadData sees the new variant or the
    // previous one.
    if (*row.Variant && row.VariantBeforeLoad) FLabourVariant = QLatin1String(row.Variant);
    // The option comes from the row and not from CurrentOption(), which would still answer for the
    // old variant when the row sets its variant after loading.
    LoadData(YKYJCalcLabourOption(QString::fromUtf16(row.LabourValue)));
    if (*row.Variant && !row.VariantBeforeLoad) FLabourVariant = QLatin1String(row.Variant);
  });
}

QString Tfrm_YKYJCalcTax::CurrentOption() const {
  // The code is checked first because FLabourVariant keeps its value after a switch to another
  // kind. The two labour tabs are told apart by the variant alone, compared without regard to
  // case.
  if (FCurrentSDXM != YKYJCalcTabItemCode(ctLWBC)) return QString();
  for (TYKYJCalcTab tab : {ctLWBC, ctLWBCAccumulate}) {
    const TYKYJCalcTabRow& row = YKYJCalcTab(tab);
    if (FLabourVariant.compare(QLatin1String(row.Variant), Qt::CaseInsensitive) == 0)
      return YKYJCalcLabourOption(QString::fromUtf16(row.LabourValue));
  }
  return QString();
}

// The lists are emptied before the totals and the grid are redrawn, as both are drawn from them;
// the reset also takes the paging back to its start.
void Tfrm_YKYJCalcTax::ClearKind() {
  FLoadedItems->Clear();
  FFilteredItems->Clear();
  FPageItems->Clear();
  ShowKindTotals();
  ShowGridData(true);
}

void Tfrm_YKYJCalcTax::LoadData(const QString& option) {
  const TLogScope scope(Method("LoadData"));
  // Created outside the guarded block so that Finish at the end also closes it after a failed load
  // or an early return.
  const IntfPtr<IProgressView> progress = GetUIService()->NewProgressView();
  Guarded(scope, nullptr, [&] {
    progress->Start(QStringLiteral("正在加载数据。。。"), 100, QStringLiteral("进度"));
    progress->SetProgress(0, 100);
    const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
    int32_t count = 0;
    if (calc->LoadCalcItems(FCurrentSDXM, FLoadedItems.get(), option, nullptr, count) != 0) {
      progress->Step();
      // Nothing of the kind shown before stays under the new tab.
      ClearKind();
      ShowCalcError(calc->GetErrorInfo().get());
      return;
    }
    progress->Step();
    progress->SetProgress(90, 100);
    // The totals need only the loaded list. DoFilter then derives the filtered list and the page
    // from it, so it has to follow every load.
    ShowKindTotals();
    DoFilter();
    progress->Step();
  });
  progress->Finish();
}

// --- search and export

void Tfrm_YKYJCalcTax::btnSearchClick(TObject*) {
  const TBusy busy(this);
  // A search loads the kind again before filtering, so it also picks up items changed since the
  // tab was opened.
  if (busy.Taken()) LoadData(CurrentOption());
}

void Tfrm_YKYJCalcTax::btnClearClick(TObject*) {
  // Only the boxes are emptied here; the list keeps its current filter until the next load.
  for (TKelEdit* edit : {edtEdtGH, edtEdtXM, edtEdtZZHM}) edit->SetText(QString());
}

void Tfrm_YKYJCalcTax::btnExportClick(TObject*) {
  const TLogScope scope(Method("btnExportClick"));
  const TBusy busy(this);
  if (!busy.Taken()) return;
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IUIService> ui = GetUIService();
    // The proposed name starts with the month, as in "202403_综合所得申报", and the same variable
    // receives the path the user chose.
    QString name = FSDYF + QStringLiteral("_") + QStringLiteral("综合所得申报");
    if (!ui->SaveFileDialog(name, QStringLiteral("导出收入信息"), QStringLiteral("导出EXCEL文件（*.xls）|*.xls")))
      return;
    name = name.trimmed();
    // Compared in lower case, so "REPORT.XLS" stays as it is while "report" becomes "report.xls".
    if (!name.toLower().endsWith(QLatin1String(".xls"))) name += QStringLiteral(".xls");
    if (!GetBaseFuncs()->CanWriteFile(name)) return;
    const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
    // The filtered list is exported: every page of the search result, not just the one on show.
    // This call answers true for success, where the calculation calls answer 0.
    if (calc->ExportCalcItems(FFilteredItems.get(), name, ui->NewProgressView().get(), QString()))
      ui->ShowInfo(QStringLiteral("导出成功!"), QString());
    else
      ShowResultInfo(QStringLiteral("导出结果"), calc->GetErrorInfo().get(), QStringLiteral("关闭"));
  });
}

// --- a person's detail

void Tfrm_YKYJCalcTax::VSTDblClickEvent(TObject*) {
  const TLogScope scope(Method("VSTDblClickEvent"));
  const TBusy busy(this);
  if (!busy.Taken()) return;
  Guarded(scope, nullptr, [&] {
    TObject* data = FGrid ? FGrid->GetFocusedData() : nullptr;
    auto* item = dynamic_cast<IYKYJCalcItem*>(data);
    // A focused row without data and one holding another type both end here, because dynamic_cast
    // gives null for either.
    if (!item) throw Exception(QStringLiteral("表格数据的关联对象为NIL！"));
    const TYKYJCalcTab tab = YKYJCalcDetailTab(FCurrentSDXM, FLabourVariant);
    // ctCount is the answer for a kind without a detail dialog, and the double click then does
    // nothing.
    if (tab == ctCount) return;
    // Holds the item for as long as the dialog is shown, independent of the list it came from. The
    // busy mark lasts equally long, so clicks on tabs are ignored meanwhile.
    const IntfPtr<IYKYJCalcItem> kept(item);
    YKYJCalcTab(tab).Show(kept.get());
  });
}

}  // namespace Wendle
