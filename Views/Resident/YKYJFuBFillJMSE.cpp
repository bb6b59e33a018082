// The relief-matters schedule view: its search panel and tabs, the load and
// the counts, search, the edit dialog, export, template and import.

#include "YKYJFuBFillJMSE.h"

#include "YKYJJMSEEdit.h"
#include "YKYJViewParts.h"
#include "f_YKYJViewManager.h"

#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelTabControl.h"
#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "CONTROLS/vxControls/f_PopMenuControl.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/FillStatus.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/UI/UIApplication.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <QSet>

namespace Wendle {

namespace {

// Shows a month's reductions and tax-free items in two grids, one visible at a time. The manager
// holds the full lists, while FReductions and FTaxFree hold what the grids display, so a search
// can narrow them without losing records. Showing the form starts the timer, whose load fills the
// lists, then the header, then the grids; a successful import runs the same Reload. After an edit
// the lists are refilled and the search is applied again. A row's index is its index in the
// displayed list, so the grids must be refreshed after each change to it.
constexpr int kSearchHeight = 110;
constexpr int kTabsHeight = 40;
// Must stay the position of the last entry in Columns; CellText returns no text for it, which
// leaves the cell to the image.
constexpr int kImageColumn = 7;

// The object is not used by name below: constructing it at program start hands over the code and
// the function that opens the view. The lambda drops the number it is given and passes on the
// parameters.
const TYKYJViewRow kReliefRow("06-03-01-00", [](int32_t, const QString& params) { return ShowJMFuBInfoExt(params); });

// The order must match the cases in CellText. The two layouts shift width between number and
// income item but keep the sum, 165 + 194 = 150 + 209 = 359, so columns after them stay in place
// when the tab changes.
std::vector<TScheduleColumn> Columns(bool reductions) {
  return {{u"工号", 80},
          {u"姓名", 100},
          {u"证照类型", 120},
          {u"证照号码", reductions ? 165 : 150},
          {u"所得项目", reductions ? 194 : 209},
          {reductions ? u"减免税额" : u"免税收入", 120, true},
          {u"填写状态", 80},
          {u"操作", 100}};
}

// Empty text, no person, or the person's field holds the text (letter case counts).
bool Matches(const QString& wanted, INsrItem* person, QString (INsrItem::*field)()) {
  // The text may stand anywhere in the field, so "12" finds "A123"; blanks typed by the user count
  // as part of it.
  return wanted.isEmpty() || !person || (person->*field)().contains(wanted, Qt::CaseSensitive);
}

}  // namespace

// The result is the new view's window handle, or -1 when creating it fails. The window named in
// the parameters is kept as the target of PostRefreshMain.
intptr_t ShowJMFuBInfoExt(const QString& params) {
  const TLogScope scope(QStringLiteral("ShowJMFuBInfoExt"));
  return Guarded(scope, nullptr, intptr_t(-1), [&] {
    auto* view = CreateForm<Tfrm_YKYJFuBFill_JMSE>(UIApplication().Owner());
    view->SetMainView(YKYJWindowOfText(GetBaseFuncs()->GetParamValue(params, QStringLiteral("FYKYJMainForm"))));
    return static_cast<intptr_t>(view->Handle());
  });
}

// --- the form

Tfrm_YKYJFuBFill_JMSE::Tfrm_YKYJFuBFill_JMSE(TComponent* owner) : Tfrm_YKYJFuBFill(owner) {
  SetName(QStringLiteral("frm_YKYJFuBFill_JMSE"));
  // Runs first because the month and the editable flag it reads are used by the load and by the
  // handlers.
  InitSchedule(QStringLiteral("个人所得税减免事项报告表"), QStringLiteral("减免税额："));
  Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJFuBFill_JMSE.FormCreate")), nullptr, [&] {
    const IntfPtr<IBusinessObject> object = Kel_YKYJ_CategoryManager()->GetJMXXManager();
    // Without a manager of this kind FManager stays null; the form still opens, and the load,
    // search and file handlers test for that and do nothing.
    FManager = object ? object.As<IKel_YKYJ_JMXXManager>() : nullptr;
    if (!FManager) return;
    // These lists are separate from the manager's own, because a search clears and refills them.
    FReductions = FManager->NewJMSummarys();
    FTaxFree = FManager->NewJMSummarys();
  });
  btnSearchToggle =
      MakeScheduleButton(this, pnlButtons, "btnSearchToggle", QStringLiteral("展开查询条件"), TRect(400, 9, 520, 41));
  btnSearchToggle->OnClick = [this](TObject* sender) { btnSearchToggleClick(sender); };
  BuildSearchPanel();

  pnlTabs = MakePanel(this, pnlClient, "pnlTabs", alTop);
  pnlTabs->SetHeight(kTabsHeight);
  // Hidden until ShowTabs finds records of both kinds.
  pnlTabs->SetVisible(false);
  int left = 0;
  // The tuples hold the addresses of the two fields, so the loop body can create each tab and
  // store it in its field.
  for (auto [tab, name, caption] :
       {std::tuple{&tabJMSE, "tabJMSE", u"减税事项"}, std::tuple{&tabMSSD, "tabMSSD", u"免税事项"}}) {
    *tab = Make<TKelTabControl>(this, pnlTabs, name);
    (*tab)->SetCaption(QString::fromUtf16(caption));
    (*tab)->SetGroup(1);
    (*tab)->SetBounds(left, 0, 120, kTabsHeight);
    (*tab)->SetCursor(crHandPoint);
    (*tab)->OnClick = [this](TObject* sender) { TabClick(sender); };
    left += 120;
  }
  VSTJMSE = MakeGrid("VSTJMSE", Columns(true), kImageColumn, false);
  VSTMSSD = MakeGrid("VSTMSSD", Columns(false), kImageColumn, false);
  // Has to follow the creation of both grids and both tabs, since it touches all four.
  SetActiveGrid(VSTJMSE);
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

void Tfrm_YKYJFuBFill_JMSE::BeforeDestruction() {
  // The grids let go of their rows before the lists go.
  VSTJMSE->Clear();
  VSTMSSD->Clear();
  Tfrm_YKYJFuBFill::BeforeDestruction();
}

void Tfrm_YKYJFuBFill_JMSE::BuildSearchPanel() {
  pnlSearch = MakePanel(this, pnlOperate, "pnlSearch", alTop);
  pnlSearch->SetHeight(kSearchHeight);
  // Panels aligned to the top are stacked by their position; 330 lies below the title and button
  // strips, which end at 90, so this panel comes under them.
  pnlSearch->SetTop(kSearchHeight * 3);
  pnlSearch->SetVisible(false);
  edtGH = MakeViewSearchEdit(this, pnlSearch, "edtGH", QStringLiteral("工号："), 20);
  edtXM = MakeViewSearchEdit(this, pnlSearch, "edtXM", QStringLiteral("姓名："), 300);
  edtZZHM = MakeViewSearchEdit(this, pnlSearch, "edtZZHM", QStringLiteral("证照号码："), 580);
  TLabel* label = MakeLabel(this, pnlSearch, "", 14, 0x333333);
  label->SetCaption(QStringLiteral("填写状态："));
  label->SetBounds(860, 24, 0, 0);
  cbbFillState = Make<TKelComboBox>(this, pnlSearch, "cbbFillState");
  // The user can only pick a listed entry, which the query depends on when it compares the text.
  cbbFillState->SetStyle(csDropDownList);
  cbbFillState->SetBounds(940, 18, 150, 30);
  btnQuery = MakeScheduleButton(this, pnlSearch, "btnQuery", QStringLiteral("查询"), TRect(20, 64, 100, 96), sbSearch);
  btnReset = MakeScheduleButton(this, pnlSearch, "btnReset", QStringLiteral("重置"), TRect(110, 64, 190, 96), sbReset);
  btnQuery->OnClick = [this](TObject* sender) { btnQueryClick(sender); };
  btnReset->OnClick = [this](TObject* sender) { btnResetClick(sender); };
}

void Tfrm_YKYJFuBFill_JMSE::FormShow(TObject*) {
  btnModify->SetEnabled(FEditable);
  BuildImportEntries();
  popImport->SetEnabled(FEditable);
  // Emptied first, because the form can be shown more than once.
  cbbFillState->Items()->Clear();
  // Apart from the first, these texts have to equal what FillStatusName returns, or the query
  // would find no rows for them.
  for (const char16_t* state : {u"全部", u"未填写", u"已填写", u"待完善"})
    cbbFillState->Items()->Add(QString::fromUtf16(state));
  cbbFillState->SetItemIndex(0);
  // The load is left to the timer, so the form can appear before reading starts and before any
  // message of the load.
  StartLoadTimer();
}

void Tfrm_YKYJFuBFill_JMSE::LoadOnTimer() {
  Reload();
  const IntfPtr<IKel_YKYJ_JMSummarys> taxFree = FManager ? FManager->GetMSSDSummarys() : nullptr;
  // Asked of the manager's list after the load, so it covers all tax-free records; a read-only
  // month gets no notice.
  if (taxFree && taxFree->GetCount() > 0 && FEditable)
    GetUIService()->ShowInfo(
        QStringLiteral(
            "尊敬的扣缴义务人：\r\n    "
            "鉴于您已填写减免税额，如果您已在税务机关办理相应的减免税备案，请忽略该提示；如果未在税务机关办理"
            "过相关备案，需要您前往相应的税务机关办理税收减免备案，但不影响您本次申报。"),
        QString());
}

// --- loading and counting

void Tfrm_YKYJFuBFill_JMSE::Reload() {
  // The order matters: the load refills the lists and sums, and the header and grids only show
  // them. When loading fails the lists are left alone and the previous figures are shown again.
  LoadData();
  RefreshTSL();
  RefreshGrids();
}

void Tfrm_YKYJFuBFill_JMSE::LoadData() {
  const TLogScope scope(QStringLiteral("Tfrm_YKYJFuBFill_JMSE.LoadData"));
  Guarded(scope, nullptr, [&] {
    if (!FManager) return;
    // Anything but 0 is a failure; leaving here keeps the lists, the tabs and the active grid as
    // they were.
    if (FManager->LoadSummarys(FSDYF, 0) != 0) {
      GetUIService()->ShowInfo(FManager->GetErrorInfo()->GetText(), QString());
      return;
    }
    // Done before the dialog below, so the lists are already filled while it is open. The grids
    // still have their old row counts then, which the range check in SummaryAt allows for.
    CountSummaries();
    const IntfPtr<IKel_YKYJ_JMSummarys> invalid = FManager->GetInvalidSummarys();
    if (invalid && invalid->GetCount() > 0) {
      auto* dialog = CreateForm<Tfrm_ErrorJMSXItemList>(nullptr, FManager.get(), invalid.get(), lblTitle->Caption());
      dialog->ShowModal();
      // The dialog was created without an owner, so nothing else would release it.
      FreeObject(dialog);
    }
    // With tax-free records alone the tabs stay hidden, and without this switch the user would
    // face an empty grid with no way to the other one.
    if (FReductions->GetCount() == 0 && FTaxFree->GetCount() > 0) SetActiveGrid(VSTMSSD);
    ShowTabs();
  });
}

// Refills both displayed lists from the manager, which also undoes any search, and counts on the
// way. A person with a reduction of 100.00 and a tax-free amount of 50.00 counts once and adds
// 100.00 to the total.
void Tfrm_YKYJFuBFill_JMSE::CountSummaries() {
  FPersonCount = 0;
  FTotal = Currency();
  // One set for both kinds, so a person found in both lists is not counted twice.
  QSet<QString> persons;
  const auto fill = [&](IKel_YKYJ_JMSummarys* from, IKel_YKYJ_JMSummarys* into, bool addsTotal) {
    into->Clear();
    // A missing source list is taken as empty, and the target has been cleared already.
    for (int i = 0; from && i < from->GetCount(); ++i) {
      const IntfPtr<IKel_YKYJ_JMSummary> summary = from->GetSummary(i);
      if (!summary) continue;
      // A row in state 1 is left out of the persons and the total, but it is still added to the
      // list and shown.
      if (summary->GetFillState() != 1) {
        persons.insert(summary->GetNSRID());
        if (addsTotal) FTotal = FTotal + summary->GetTotal();
      }
      into->AddSummary(summary.get());
    }
  };
  // The temporary interface pointers live until the call returns, so the plain pointers passed on
  // stay valid inside it.
  fill(FManager->GetJMSESummarys().get(), FReductions.get(), true);
  fill(FManager->GetMSSDSummarys().get(), FTaxFree.get(), false);
  FPersonCount = persons.size();
}

void Tfrm_YKYJFuBFill_JMSE::RefreshTSL() {
  Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJFuBFill_JMSE.RefreshTSL")), nullptr,
          [&] { ShowTotals(FPersonCount, FTotal.ToFixed(2)); });
}

void Tfrm_YKYJFuBFill_JMSE::RefreshGrids() {
  // A missing list gives zero rows. A grid whose count has not changed keeps its focused row.
  RefreshGrid(VSTJMSE, FReductions ? FReductions->GetCount() : 0);
  RefreshGrid(VSTMSSD, FTaxFree ? FTaxFree->GetCount() : 0);
}

// --- the grids and tabs

IKel_YKYJ_JMSummarys* Tfrm_YKYJFuBFill_JMSE::DisplayList(TVirtualStringTree* grid) const {
  // The pointer is borrowed from the field; a grid other than VSTMSSD leads to the reductions.
  return grid == VSTMSSD ? FTaxFree.get() : FReductions.get();
}

IntfPtr<IKel_YKYJ_JMSummary> Tfrm_YKYJFuBFill_JMSE::SummaryAt(TVirtualStringTree* grid, TVirtualNode* node) const {
  IKel_YKYJ_JMSummarys* list = DisplayList(grid);
  // The check covers the time when a list has become shorter and its grid still has the old rows:
  // such a row yields null, which is drawn without text or image.
  if (!node || !list || static_cast<int>(node->Index) >= list->GetCount()) return nullptr;
  return list->GetSummary(static_cast<int>(node->Index));
}

int Tfrm_YKYJFuBFill_JMSE::RowFillState(TVirtualStringTree* grid, TVirtualNode* node) {
  const IntfPtr<IKel_YKYJ_JMSummary> summary = SummaryAt(grid, node);
  return summary ? summary->GetFillState() : -1;
}

QString Tfrm_YKYJFuBFill_JMSE::CellText(TVirtualStringTree* grid, TVirtualNode* node, int column) {
  const IntfPtr<IKel_YKYJ_JMSummary> summary = SummaryAt(grid, node);
  if (!summary) return {};
  // A summary may have no person; the first four columns are then empty and the others still show
  // its own values.
  const IntfPtr<INsrItem> person = summary->GetNsr();
  switch (column) {
    case 0:
      return person ? person->GetGH() : QString();
    case 1:
      return person ? person->GetXM() : QString();
    case 2:
      return person ? GetZZLXCodeDict()->GetCaption(person->GetZZLX()) : QString();
    case 3:
      return person ? person->GetZZHM() : QString();
    case 4:
      return GetSDXMCodeDict()->GetCaption(summary->GetSDXM());
    case 5:
      return summary->GetTotal().ToFixed(2);
    case 6:
      return FillStatusName(summary->GetFillState());
    default:
      return {};
  }
}

void Tfrm_YKYJFuBFill_JMSE::SetActiveGrid(TVirtualStringTree* grid) {
  // The query and the edit dialog work on FActive, so it has to change together with what is
  // visible.
  FActive = grid;
  VSTJMSE->SetVisible(grid == VSTJMSE);
  VSTMSSD->SetVisible(grid == VSTMSSD);
  tabJMSE->SetActive(grid == VSTJMSE);
  tabMSSD->SetActive(grid == VSTMSSD);
}

void Tfrm_YKYJFuBFill_JMSE::ShowTabs() {
  // Both kinds at once: the tabs let the user reach the second grid.
  const IntfPtr<IKel_YKYJ_JMSummarys> reductions = FManager->GetJMSESummarys();
  const IntfPtr<IKel_YKYJ_JMSummarys> taxFree = FManager->GetMSSDSummarys();
  // The manager's full lists are asked and not the displayed ones, so a search that empties a grid
  // does not decide about the tabs.
  pnlTabs->SetVisible(reductions && taxFree && reductions->GetCount() > 0 && taxFree->GetCount() > 0);
}

// A sender other than the tax-free tab selects the reductions.
void Tfrm_YKYJFuBFill_JMSE::TabClick(TObject* sender) { SetActiveGrid(sender == tabMSSD ? VSTMSSD : VSTJMSE); }

// --- search

void Tfrm_YKYJFuBFill_JMSE::btnQueryClick(TObject*) {
  Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJFuBFill_JMSE.btnQueryClick")), nullptr, [&] {
    if (!FManager) return;
    const bool taxFree = FActive == VSTMSSD;
    // Starting again from the full list lets a second query find rows the first one had removed.
    const IntfPtr<IKel_YKYJ_JMSummarys> all = taxFree ? FManager->GetMSSDSummarys() : FManager->GetJMSESummarys();
    IKel_YKYJ_JMSummarys* shown = DisplayList(FActive);
    // Only the active grid's list is rebuilt; the other keeps its last content, and the header's
    // persons and total do not change.
    shown->Clear();
    const QString state = cbbFillState->GetText();
    for (int i = 0; all && i < all->GetCount(); ++i) {
      const IntfPtr<IKel_YKYJ_JMSummary> summary = all->GetSummary(i);
      const IntfPtr<INsrItem> person = summary->GetNsr();
      // All conditions must hold together. The fields of a row without a person count as a match,
      // so for such a row only the state can exclude it.
      if (Matches(edtGH->GetText(), person.get(), &INsrItem::GetGH) &&
          Matches(edtXM->GetText(), person.get(), &INsrItem::GetXM) &&
          Matches(edtZZHM->GetText(), person.get(), &INsrItem::GetZZHM) &&
          (state == QStringLiteral("全部") || state.isEmpty() || FillStatusName(summary->GetFillState()) == state))
        shown->AddSummary(summary.get());
    }
    RefreshGrids();
  });
}

void Tfrm_YKYJFuBFill_JMSE::btnResetClick(TObject* sender) {
  for (TKelEdit* edit : {edtGH, edtXM, edtZZHM}) edit->SetText(QString());
  cbbFillState->SetItemIndex(0);
  // Refills both lists, so an earlier search on the other tab is undone too; the query below
  // covers only the active one. With the fields now empty it lets all rows pass, and it also
  // refreshes the grids.
  if (FManager) CountSummaries();
  btnQueryClick(sender);
}

void Tfrm_YKYJFuBFill_JMSE::btnSearchToggleClick(TObject*) {
  const bool show = !pnlSearch->Visible();
  pnlSearch->SetVisible(show);
  SetScheduleButtonDown(btnSearchToggle, show);
  btnSearchToggle->SetCaption(show ? QStringLiteral("收折查询条件") : QStringLiteral("展开查询条件"));
  // pnlOperate does not grow by itself: 110 + 40 + 50 = 200 with the search panel, 90 without.
  SizeOperatePanel(show ? kSearchHeight : 0);
}

// --- the edit dialog

void Tfrm_YKYJFuBFill_JMSE::btnModifyClick(TObject*) {
  Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJFuBFill_JMSE.btnModifyClick")), nullptr, [&] {
    // Kept in a local variable, so the dialog and the repaint at the end refer to the same grid
    // even if the active one changes.
    TVirtualStringTree* grid = FActive;
    if (!grid->FocusedNode()) return;
    if (grid->SelectedCount() == 0) {
      GetUIService()->ShowInfo(
          grid == VSTMSSD ? QStringLiteral("请选择需要修改的免税收入。") : QStringLiteral("请选择需要修改的减免税额。"),
          QString());
      return;
    }
    // The focused row is edited, however many rows are selected.
    const IntfPtr<IKel_YKYJ_JMSummary> summary = SummaryAt(grid, grid->FocusedNode());
    if (!summary) return;
    // Both callbacks capture this view and must not run after it is gone. The first runs after a
    // save, the second when the dialog moves to another row.
    ShowJMSEEdit(
        summary.get(), grid, FEditable,
        [this] {
          // The header follows the saved amounts at once.
          PostRefreshMain();
          // The count has to come first: it gives the header new sums and puts all rows back in
          // the lists. The query at the end then narrows the active list to the search still
          // entered; in the reverse order the count would cancel that search.
          CountSummaries();
          RefreshTSL();
          btnQueryClick(nullptr);
        },
        [this](TVirtualStringTree* tree, bool next, bool& atLast, bool& atFirst) {
          // Moving can end without a focused row, for example in an empty grid; SummaryAt turns
          // that into null.
          return SummaryAt(tree, ScheduleGridMove(tree, next, atLast, atFirst));
        });
    if (grid->CanFocus()) grid->Invalidate();
  });
}

// --- files

void Tfrm_YKYJFuBFill_JMSE::btnExportClick(TObject*) {
  const TLogScope scope(QStringLiteral("Tfrm_YKYJFuBFill.btnExportClick"));
  Guarded(scope, nullptr, [&] {
    if (!FManager) return;
    // The export takes the manager's full lists, so a search on the screen does not shorten the
    // file.
    const IntfPtr<IKel_YKYJ_JMSummarys> reductions = FManager->GetJMSESummarys();
    const IntfPtr<IKel_YKYJ_JMSummarys> taxFree = FManager->GetMSSDSummarys();
    const IntfPtr<IUIService> ui = GetUIService();
    if ((!reductions || reductions->GetCount() == 0) && (!taxFree || taxFree->GetCount() == 0)) {
      ui->ShowInfo(QStringLiteral("您%1无减免事项和税收协定记录。").arg(lblSDYF->Caption()), QString());
      return;
    }
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    // Both parts come from data and could contain separators, so each is cleaned before it goes
    // into the proposed name.
    QString fileName =
        QStringLiteral("%1_%2_综合所得减免事项附表")
            .arg(ScheduleFileNamePart(agent ? agent->GetNSRMC() : QString()), ScheduleFileNamePart(lblSDYF->Caption()));
    if (!ui->SaveFileDialog(fileName, QStringLiteral("减免信息保存"), QStringLiteral("导出EXCEL文件（*.xls）|*.xls")))
      return;
    // The extension is completed before the checks, so they look at the file that will really be
    // written.
    fileName = WithXlsExtension(fileName);
    // In use first: the host's write check also refuses a file in use, silently.
    if (ShowFileInUse(fileName) || !GetBaseFuncs()->CanWriteFile(fileName)) return;
    if (FManager->ExportObjects(reductions.get(), taxFree.get(), fileName) == 0) {
      ui->ShowInfo(QStringLiteral("导出成功。"), QString());
      return;
    }
    const IntfPtr<IErrorInfo> errors = FManager->GetErrorInfo();
    // The export's own message is shown when there is one; otherwise the user at least gets the
    // general failure text.
    if (errors && !errors->GetText().isEmpty())
      ShowResultInfo(QStringLiteral("导出结果"), errors.get(), QStringLiteral("关闭"));
    else
      ui->ShowInfo(QStringLiteral("导出失败。"), QString());
  });
}

void Tfrm_YKYJFuBFill_JMSE::DoDownloadTemplate() {
  const TLogScope scope(QStringLiteral("Tfrm_YKYJFuBFill_JMSE.DoDownloadTemplate"));
  Guarded(scope, nullptr, [&] {
    if (!FManager) return;
    const IntfPtr<IUIService> ui = GetUIService();
    // The proposed name goes into the dialog and the chosen one comes back in the same variable.
    QString fileName = QStringLiteral("减免事项附表");
    if (!ui->SaveFileDialog(fileName, QStringLiteral("减免事项附表"), QStringLiteral("导出EXCEL文件（*.xls）|*.xls")))
      return;
    fileName = WithXlsExtension(fileName);
    // The progress view is a temporary that lives until the export returns; 0 means success.
    if (FManager->ExportTemplate(fileName, ui->NewProgressView().get()) == 0) {
      ui->ShowInfo(QStringLiteral("导出成功。"), QString());
      return;
    }
    const IntfPtr<IErrorInfo> errors = FManager->GetErrorInfo();
    if (errors && !errors->GetText().isEmpty())
      ShowResultInfo(QStringLiteral("导出结果"), errors.get(), QStringLiteral("关闭"));
    else
      ui->ShowInfo(QStringLiteral("导出失败。"), QString());
  });
}

void Tfrm_YKYJFuBFill_JMSE::DoImport() {
  const TLogScope scope(QStringLiteral("Tfrm_YKYJFuBFill_JMSE.DoImport"));
  Guarded(scope, nullptr, [&] {
    // The editable flag is tested here too, so the import does not rely on the state of the menu.
    if (!FManager || !FEditable) return;
    const IntfPtr<IUIService> ui = GetUIService();
    QString fileName;
    if (!ui->OpenFileDialog(fileName, QStringLiteral("打开"), QStringLiteral("导入文件（*.xls;*.xlsx）|*.xls;*.xlsx")))
      return;
    // The file is read into a list of its own, so cancelling or failing before the save leaves the
    // displayed lists untouched.
    const IntfPtr<IKel_YKYJ_JMSummarys> imported = FManager->NewJMSummarys();
    if (FManager->ImportJMFromFile(fileName, imported.get(), ui->NewProgressView().get()) != 0) {
      ui->ShowInfo(FManager->GetErrorInfo()->GetText(), QString());
      return;
    }
    // With nothing usable in the file there is nothing to continue with, so the report has only a
    // close button.
    if (imported->GetCount() == 0) {
      ShowResultInfo(QStringLiteral("导入结果"), FManager->GetErrorInfo().get(), QStringLiteral("关闭"));
      return;
    }
    // Only 1 goes on to the save; another result, such as the cancel button's, ends the import
    // here.
    if (AskImportResult(FManager->GetErrorInfo().get()) != 1) return;
    if (FManager->SaveJMSummarys(imported.get(), QString(), ui->NewProgressView().get()) != 0) {
      ui->ShowInfo(QStringLiteral("导入失败"), QString());
      return;
    }
    ui->ShowInfo(QStringLiteral("导入成功"), QString());
    // Reads the month again, so the lists, sums, tabs and the check for invalid items include the
    // imported records.
    Reload();
  });
}

}  // namespace Wendle
