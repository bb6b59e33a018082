// The declaration centre's filling steps: the income grid (one row per
// income kind, grouped by category) and the schedule grid, opening a kind's
// or a schedule's view, and clearing a kind's month.

#include "f_FrmFJMMgr.h"

#include "Business/NonResident/Declare/f_Kel_FJM_JMXXItemIntf.h"
#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_GQZRFBIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_JMXXMgrIntf.h"
#include "Business/Senior/Dunmere/MenuManagerIntf.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Exceptions.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/ImageList.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"
#include "f_FJMPublic.h"

#include <QSet>

namespace {

constexpr TColor kLinkColor = 16024898;
constexpr TColor kTextColor = 3355443;
// IncomeGridText writes the link words into this column, and the painting and mouse code look for
// them there, so they must share one index.
constexpr int kOperationColumn = 6;
// Separates the two link words of a cell. IncomeGridText joins with it and GetLinkWordAt splits at
// its first occurrence, so the first word must not contain two blanks in a row.
const QString kBlankPair = QStringLiteral("  ");

// The enabled items of a list, in list order.
template <class TList>
auto EnabledItem(TList* list, int wanted) -> decltype(list->GetItem(0)) {
  // A null list gives null, as does an index past the last enabled item.
  if (!list) return nullptr;
  for (int i = 0, k = 0; i < list->GetCount(); ++i) {
    auto item = list->GetItem(i);
    // The counter moves on just for enabled items, as the tests before it stop the expression
    // otherwise. With items on, off, on, a wanted index of 1 gives the third item.
    if (item && item->GetEnable() && k++ == wanted) return item;
  }
  return nullptr;
}

template <class TList>
unsigned EnabledCount(TList* list) {
  // Uses the same test as EnabledItem, so the node indices from 0 up to this count each find an
  // item. Changing one test without the other would leave rows without data.
  unsigned count = 0;
  for (int i = 0; list && i < list->GetCount(); ++i)
    if (const auto item = list->GetItem(i); item && item->GetEnable()) ++count;
  return count;
}

// A category that shows as one flat row of its only report.
bool IsFlatCategory(IKel_FJM_CategoryItem* category) {
  // Disabled reports are counted too: a category with two reports of which one is enabled stays a
  // group. Category 0803 is a group whatever its count.
  return category->GetReportItems()->GetCount() <= 1 && category->GetCode() != QLatin1String("0803");
}

IntfPtr<IKel_FJM_TaxItemManager> TaxManagerOf(IKel_FJM_ReportItem* report) {
  // Gives null for a null report, and also when the report's manager is of another kind, as with
  // the schedules.
  return report ? Supports<IKel_FJM_TaxItemManager>(report->GetTaxItemManager().get()) : nullptr;
}

QString Money(Currency value) { return GetBaseFuncs()->FormatFloat(2, value.ToDouble()); }

// The schedule grid's status of a reduction schedule: 4 when all three lists
// are empty, 1 when a list with entries is not complete, else 2.
int ReductionStatus(IKel_FJM_JMXXManager* reductions) {
  IntfPtr<IKel_FJM_JMSummarys> reduced, taxFree;
  IntfPtr<IKel_FJM_SSXDItems> treaties;
  reductions->GetJMSESummarys(reduced);
  reductions->GetMSSDSummarys(taxFree);
  reductions->GetSSXDItems(treaties);
  // A list that is missing is treated like one without entries.
  const bool noReduced = !reduced || reduced->GetCount() == 0, noTaxFree = !taxFree || taxFree->GetCount() == 0;
  const bool noTreaties = !treaties || treaties->Count() == 0;
  if (noReduced && noTaxFree && noTreaties) return 4;
  // Empty lists are passed over, so they do not hold the schedule back: filled reductions with no
  // tax-free or treaty entries give 2.
  if (!noReduced && reduced->GetState() != JMState_Filled) return 1;
  if (!noTaxFree && taxFree->GetState() != JMState_Filled) return 1;
  if (!noTreaties && treaties->GetState() != JMState_Filled) return 1;
  return 2;
}

// The distinct persons of the summaries and matters that are not empty.
int CountReductionPersons(IKel_FJM_JMXXManager* reductions) {
  // A set of person ids, so somebody found in several lists counts once. Persons A and B among the
  // reductions and B again among the treaties give 2.
  QSet<QString> persons;
  IntfPtr<IKel_FJM_JMSummarys> lists[2];
  reductions->GetJMSESummarys(lists[0]);
  reductions->GetMSSDSummarys(lists[1]);
  for (const IntfPtr<IKel_FJM_JMSummarys>& list : lists)
    for (int i = 0; list && i < list->GetCount(); ++i)
      if (const IntfPtr<IKel_FJM_JMSummary> s = list->GetItem(i); s && s->GetState() != JMState_Empty)
        persons.insert(s->GetNSRID());
  IntfPtr<IKel_FJM_SSXDItems> treaties;
  reductions->GetSSXDItems(treaties);
  for (int i = 0; treaties && i < treaties->Count(); ++i)
    if (const IntfPtr<IKel_FJM_SSXDItem> t = treaties->GetItem(i); t && t->GetTXZT() != JMState_Empty)
      persons.insert(t->GetNSRID());
  return static_cast<int>(persons.size());
}

}  // namespace

// --- nodes

IKel_FJM_ReportItem* TFrmFJMMgr::NodeReport(TVirtualStringTree* tree, TVirtualNode* node) {
  // The node data is one untyped business object, and the cast tells whether the row is a report.
  // Category rows and rows without data give null, so callers use this as the test for a row that
  // can be filled.
  IBusinessObject** slot = tree->GetNodeData<IBusinessObject*>(node);
  return slot && *slot ? dynamic_cast<IKel_FJM_ReportItem*>(*slot) : nullptr;
}

IKel_FJM_CategoryItem* TFrmFJMMgr::NodeCategory(TVirtualStringTree* tree, TVirtualNode* node) {
  // The counterpart of NodeReport: null for report rows, which includes a category shown flat,
  // because its node stores the report.
  IBusinessObject** slot = tree->GetNodeData<IBusinessObject*>(node);
  return slot && *slot ? dynamic_cast<IKel_FJM_CategoryItem*>(*slot) : nullptr;
}

void TFrmFJMMgr::LoadIncomeGrid() {
  // Whichever grid loads first fetches the categories, and both then share them.
  if (!FCategories) FCategories = Kel_FJM_CategoryManager();
  VSTFLSDGrid->BeginUpdate();
  VSTFLSDGrid->Clear();
  // Only the number of rows is set here. The tree asks for each row's data later through
  // OnInitNode, so clearing and counting again is enough to rebuild the grid.
  VSTFLSDGrid->SetRootNodeCount(EnabledCount(FCategories->GetCategoryItems().get()));
  VSTFLSDGrid->EndUpdate();
}

void TFrmFJMMgr::HookIncomeGrid() {
  VSTFLSDGrid->OnInitNode = [this](TVirtualStringTree* tree, TVirtualNode* parent, TVirtualNode* node,
                                   TVirtualNodeInitStates& states) {
    // The slot holds a raw pointer without a reference. The categories behind FCategories must
    // keep the object alive as long as the node exists.
    IBusinessObject** slot = tree->GetNodeData<IBusinessObject*>(node);
    if (!parent) {
      const IntfPtr<IKel_FJM_CategoryItem> category =
          EnabledItem(FCategories->GetCategoryItems().get(), static_cast<int>(node->Index));
      if (!category) return;
      // The kind of object stored decides how the row behaves from here on. A flat category stores
      // its report and so gets a status, amounts and links; a group stores the category.
      if (IsFlatCategory(category.get())) {
        *slot = category->GetReportItems()->GetItem(0).get();
      } else {
        *slot = category.get();
        states |= TVirtualNodeInitStates(ivsHasChildren) | ivsExpanded;
      }
      return;
    }
    // The index counts enabled reports, matching the child count given in OnInitChildren.
    if (IKel_FJM_CategoryItem* category = NodeCategory(tree, parent))
      *slot = EnabledItem(category->GetReportItems().get(), static_cast<int>(node->Index)).get();
  };
  VSTFLSDGrid->OnInitChildren = [this](TVirtualStringTree* tree, TVirtualNode* node, unsigned& count) {
    IKel_FJM_CategoryItem* category = NodeCategory(tree, node);
    // Report rows have no category and therefore no children.
    count = category ? EnabledCount(category->GetReportItems().get()) : 0;
  };
  VSTFLSDGrid->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    IncomeGridText(node, column, text);
  };
  VSTFLSDGrid->OnPaintText = [this](TVirtualStringTree* tree, TCanvas* canvas, TVirtualNode* node, int column,
                                    TVSTTextType) {
    // Category rows keep the plain colour, as nothing in them can be clicked.
    TColor color = kTextColor;
    if (NodeReport(tree, node)) {
      if (column == 0 || column == kOperationColumn) color = kLinkColor;
      // The colour is chosen by the displayed status text, so it depends on the exact words that
      // IncomeGridText writes.
      if (column == 1) color = GetFillStatusColor(tree->Text(node, 1));
    }
    canvas->Font()->SetColor(color);
  };
  VSTFLSDGrid->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { IncomeGridMouseMove(x, y); };
  VSTFLSDGrid->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { IncomeGridMouseUp(x, y); };
}

void TFrmFJMMgr::IncomeGridText(TVirtualNode* node, int column, QString& text) {
  // Groups are dealt with first and show "--" beside their name. GetLinkWordAt knows that text as
  // a cell without links.
  if (IKel_FJM_CategoryItem* category = NodeCategory(VSTFLSDGrid, node)) {
    text = column == 0 ? category->GetName() : QStringLiteral("--");
    return;
  }
  IKel_FJM_ReportItem* report = NodeReport(VSTFLSDGrid, node);
  if (!report) return;
  const IntfPtr<IKel_FJM_TaxItemManager> manager = TaxManagerOf(report);
  // No manager counts as no persons. The columns below use the manager only when this is not 0,
  // which also guards them against null.
  const int persons = manager ? manager->GetSumSBRS() : 0;
  switch (column) {
    case 0:
      text = report->GetName();
      break;
    case 1:
      text = persons != 0 ? QStringLiteral("已填写") : QStringLiteral("未填写");
      break;
    case 2:
      text = persons != 0 ? QString::number(persons) : QString();
      break;
    case 3:
      text = persons != 0 ? Money(manager->GetSumSRE()) : QString();
      break;
    case 4:
      text = persons != 0 ? Money(manager->GetSumYNSE()) : QString();
      break;
    case 5:
      text = persons != 0 ? Money(manager->GetSumYBTSE()) : QString();
      break;
    case kOperationColumn:
      // Without data there is nothing to clear, so blanks fill the place of the second word.
      // GetLinkWordAt splits inside those blanks, and the right half trims to an empty word, which
      // is no link.
      text = persons != 0 ? QStringLiteral("填写") + kBlankPair + QStringLiteral("清除数据")
                          : QStringLiteral("填写") + QString(15, QLatin1Char(' '));
      break;
    default:
      break;
  }
}

// Finds which link word lies under x by measuring the text as if centred in the operation column.
// The result is empty where there is no link.
QString TFrmFJMMgr::GetLinkWordAt(int x, const QString& text) {
  if (text == QLatin1String("--")) return {};
  const qsizetype pair = text.indexOf(kBlankPair);
  // Text without the separator is a single link, wherever in the cell the pointer is.
  if (pair < 0) return text;
  const QString left = text.left(pair), right = text.mid(pair + kBlankPair.size());
  int edge = 0, right_ = 0;
  if (!VSTFLSDGrid->Header()->Columns()->GetColumnBounds(kOperationColumn, edge, right_)) return {};
  const int width = right_ - edge;
  TCanvas* canvas = VSTFLSDGrid->Canvas();
  // Painting changes the canvas font, so the grid's own font is set again before measuring.
  canvas->Font()->Assign(VSTFLSDGrid->Font());
  // The boundary lies in the middle of the gap between the words. For a column from 500 to 700
  // with a text of 120, a left word of 40 and a gap of 10, it is 500 + 40 + 40 + 5 = 585.
  const int boundary =
      edge + (width - canvas->TextWidth(text)) / 2 + canvas->TextWidth(left) + canvas->TextWidth(kBlankPair) / 2;
  // Blank space on either side belongs to the nearer word. In that example 501 to 584 gives the
  // left word and 585 to 699 the right one.
  if (x > edge && x < boundary) return left.trimmed();
  if (x >= boundary && x < edge + width) return right.trimmed();
  return {};
}

void TFrmFJMMgr::IncomeGridMouseMove(int x, int y) {
  const THitInfo hit = VSTFLSDGrid->GetHitTestInfoAt(x, y);
  bool hand = false;
  // Links exist on report rows alone, and the pointer has to be on the cell's text.
  if (hit.HitNode && NodeReport(VSTFLSDGrid, hit.HitNode) && (hit.HitPositions & hiOnItemLabel)) {
    if (hit.HitColumn == 0) hand = true;
    // Asks the same function as the click does, so the hand cursor shows where a word would be
    // found.
    if (hit.HitColumn == kOperationColumn)
      hand = !GetLinkWordAt(x, VSTFLSDGrid->Text(hit.HitNode, kOperationColumn)).isEmpty();
  }
  VSTFLSDGrid->SetCursor(hand ? crHandPoint : crDefault);
}

void TFrmFJMMgr::IncomeGridMouseUp(int x, int y) {
  Handled("VSTFLSDGridMouseUp", [&] {
    const THitInfo hit = VSTFLSDGrid->GetHitTestInfoAt(x, y);
    IKel_FJM_ReportItem* report = hit.HitNode ? NodeReport(VSTFLSDGrid, hit.HitNode) : nullptr;
    if (!report || (hit.HitColumn != 0 && hit.HitColumn != kOperationColumn)) return;
    if (hit.HitColumn == 0) {
      DoFillAction(report);
    } else {
      // The word is compared with the captions that IncomeGridText writes, so a caption must be
      // changed in both places. An empty word matches neither action.
      const QString word = GetLinkWordAt(x, VSTFLSDGrid->Text(hit.HitNode, kOperationColumn));
      if (word == QStringLiteral("填写")) DoFillAction(report);
      if (word == QStringLiteral("清除数据")) DoClearAction(report);
    }
    VSTFLSDGrid->InvalidateNode(hit.HitNode);
    // The schedule grid works out its texts when they are asked for, so repainting is enough to
    // show what the action changed there.
    VSTFLSDFBGrd->Invalidate();
  });
}

// --- the schedules

void TFrmFJMMgr::LoadScheduleGrid() {
  const QString month = SDYF();
  // This manager reports failure with a number other than 0, while the transfer manager below
  // returns false. A failure of either is shown, and the grid is loaded all the same.
  if (const IntfPtr<IKel_FJM_JMXXManager> reductions = Kel_FJM_JMXXManager();
      reductions && reductions->Init(month, QString()) != 0) {
    IntfPtr<IErrorInfo> errors;
    reductions->GetErrorInfo(errors);
    GetUIService()->ShowInfo(errors ? errors->GetText() : QString(), QString());
  }
  if (const IntfPtr<IFJM_GQZRFB_Manager> transfers = FJM_GQZRFB_Manager();
      transfers && !transfers->Init(QString(), GetUIService()->NewProgressView().get())) {
    IntfPtr<IErrorInfo> errors;
    transfers->GetErrorInfo(errors);
    GetUIService()->ShowInfo(errors ? errors->GetText() : QString(), QString());
  }
  if (!FCategories) FCategories = Kel_FJM_CategoryManager();
  VSTFLSDFBGrd->BeginUpdate();
  VSTFLSDFBGrd->Clear();
  // The rows are the enabled schedule categories, without a level below them.
  VSTFLSDFBGrd->SetRootNodeCount(EnabledCount(FCategories->GetFBCategoryItems().get()));
  VSTFLSDFBGrd->EndUpdate();
  UpdateScheduleHint();
}

void TFrmFJMMgr::HookScheduleGrid() {
  VSTFLSDFBGrd->OnInitNode = [this](TVirtualStringTree* tree, TVirtualNode*, TVirtualNode* node,
                                    TVirtualNodeInitStates&) {
    // Exceptions are logged and kept inside the handler, so one bad row does not break the tree's
    // own processing.
    try {
      // The row stands for the category's first report, which is what the text and click code
      // expect to find in the node.
      const IntfPtr<IKel_FJM_CategoryItem> category =
          EnabledItem(FCategories->GetFBCategoryItems().get(), static_cast<int>(node->Index));
      *tree->GetNodeData<IBusinessObject*>(node) = category ? category->GetReportItems()->GetItem(0).get() : nullptr;
    } catch (...) {
      LogMessage(FailureText(QStringLiteral("TFrmFJMMgr.VSTFLSDFBGrdInitNode"), std::current_exception()));
    }
  };
  VSTFLSDFBGrd->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    try {
      ScheduleGridText(node, column, text);
    } catch (...) {
      LogMessage(QStringLiteral("VSTFLSDFBGrdGetText[%1]异常：").arg(column) +
                 ExceptionMessage(std::current_exception()));
    }
  };
  VSTFLSDFBGrd->OnPaintText = [](TVirtualStringTree* tree, TCanvas* canvas, TVirtualNode* node, int column,
                                 TVSTTextType) {
    TColor color = kTextColor;
    if (column == 0 || column == 3) color = kLinkColor;
    // Taken from the displayed text, as in the income grid, so new status words need a colour
    // there as well.
    if (column == 1) color = GetFillStatusColor(tree->Text(node, 1));
    canvas->Font()->SetColor(color);
  };
  // The mark of a schedule that is to be completed, drawn before its name.
  VSTFLSDFBGrd->OnAfterCellPaint = [this](TVirtualStringTree* tree, TCanvas* canvas, TVirtualNode* node, int column,
                                          const TRect& cell) {
    // Depends on the status text, which ScheduleGridText gives to a reduction schedule alone. The
    // image starts 24 pixels from the right edge and is centred for a height of 16: in a cell 30
    // high it sits 7 below the top.
    if (column == 0 && tree->Text(node, 1) == QStringLiteral("待完善"))
      il1->Draw(canvas, cell.Right - 24, cell.Top + (cell.Height() - 16) / 2, 0);
  };
  VSTFLSDFBGrd->OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
    const THitInfo hit = VSTFLSDFBGrd->GetHitTestInfoAt(x, y);
    const bool hand = hit.HitNode && (hit.HitColumn == 0 || hit.HitColumn == 3);
    VSTFLSDFBGrd->SetCursor(hand ? crHandPoint : crDefault);
  };
  VSTFLSDFBGrd->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { ScheduleGridMouseUp(x, y); };
}

// Works out status and person count anew at each call, so the grid follows the managers without
// storing anything. The interface that the report's manager supports decides which schedule it is.
void TFrmFJMMgr::ScheduleGridText(TVirtualNode* node, int column, QString& text) {
  IKel_FJM_ReportItem* report = NodeReport(VSTFLSDFBGrd, node);
  if (!report) return;
  if (column == 0) {
    text = report->GetName();
    return;
  }
  const IntfPtr<IBusinessObject> manager = report->GetTaxItemManager();
  int status = 0;
  QString persons, statusText;
  if (const IntfPtr<IKel_FJM_JMXXManager> reductions = Supports<IKel_FJM_JMXXManager>(manager.get())) {
    persons = QString::number(CountReductionPersons(reductions.get()));
    status = ReductionStatus(reductions.get());
    if (status == 1 || status == 3) statusText = QStringLiteral("待完善");
  } else if (const IntfPtr<IFJM_GQZRFB_Manager> transfers = Supports<IFJM_GQZRFB_Manager>(manager.get())) {
    IntfPtr<IFJM_GQZR_Items> schedules;
    transfers->GetItems(schedules);
    persons = QString::number(schedules ? schedules->GetPersonCount() : 0);
    // No schedules means nothing to fill in, which is status 4. Otherwise the list's own fill
    // state is used, and the values 1, 2 and 3 have wordings here.
    status = !schedules || schedules->GetCount() == 0 ? 4 : schedules->GetFillState();
    if (status == 1) statusText = QStringLiteral("未填写");
    if (status == 3) statusText = QStringLiteral("部分未填写");
  } else {
    // With a manager of neither kind, the cells after the name keep the text they came with.
    return;
  }
  // Statuses 2 and 4 read the same for both schedules, while the wordings for unfinished ones are
  // set in the branches above.
  if (status == 2) statusText = QStringLiteral("已填写");
  if (status == 4) statusText = QStringLiteral("无需填写");
  if (column == 1) text = statusText;
  if (column == 2) text = persons;
  if (column == 3) text = QStringLiteral("填写");
}

void TFrmFJMMgr::ScheduleGridMouseUp(int x, int y) {
  try {
    const THitInfo hit = VSTFLSDFBGrd->GetHitTestInfoAt(x, y);
    // A click counts only on the text of the name or of the fill column; elsewhere in the row it
    // does nothing.
    if (!hit.HitNode || !(hit.HitPositions & hiOnItemLabel) || (hit.HitColumn != 0 && hit.HitColumn != 3)) return;
    IKel_FJM_ReportItem* report = NodeReport(VSTFLSDFBGrd, hit.HitNode);
    if (!report) return;
    DoFillAction(report);
    // The income grid reads its sums from the managers when painting, so a repaint brings in
    // whatever the opened view changed.
    VSTFLSDGrid->Invalidate();
    VSTFLSDFBGrd->InvalidateNode(hit.HitNode);
  } catch (...) {
    // A click comes from the user, so its failure is shown in a message, whereas the grid's init
    // and text handlers write theirs to the log.
    GetUIService()->ShowInfo(ExceptionMessage(std::current_exception()), QString());
  }
}

// --- filling and clearing a kind

void TFrmFJMMgr::DoFillAction(IKel_FJM_ReportItem* report) {
  const TLogScope scope(QStringLiteral("TFrmFJMMgr.DoFillAction"));
  Guarded(scope, nullptr, [&] {
    QString params;
    // Adds the value to params, so it has to come before the call that passes them on.
    GetBaseFuncs()->SetParamValue(params, QStringLiteral("PrevFuncCode"),
                                  MenuManager()->AddCodePrefix(QStringLiteral("300-09-01-00-00")));
    CallFunc(report->GetNbFuncCode(), params, Handle());
  });
}

void TFrmFJMMgr::DoClearAction(IKel_FJM_ReportItem* report) {
  const TLogScope scope(QStringLiteral("TFrmFJMMgr.DoClearAction"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IFJMDeclareManager> declare = DeclareManager();
    // Data of a declared month must stay as it was declared, so this test comes before the
    // question to the user. Without a declaration manager the test is passed over.
    if (declare && declare->IsDeclared()) {
      GetUIService()->ShowInfo(QStringLiteral("您本月[%1]数据已经申报，不能删除数据！").arg(declare->GetSDYF()),
                               QString());
      return;
    }
    if (!GetUIService()->Confirm(QStringLiteral("确定删除该所得项目数据吗？"), QString())) return;
    const IntfPtr<IKel_FJM_TaxItemManager> manager = TaxManagerOf(report);
    // Reports whose manager is not a tax item manager have nothing that can be cleared here.
    if (!manager) return;
    IntfPtr<IKel_FJM_TaxItems> none;
    // The list is passed on as it was made, with nothing added. The deletion is asked for through
    // the option text, not through the objects handed over.
    manager->NewTaxItems(none);
    QString option = QStringLiteral("SAVETYPE=DELFFYF;");
    // A result other than 0 is a failure: the error is shown, no change is announced and the grid
    // keeps its rows.
    if (manager->SaveObjects(none.get(), option, nullptr) != 0) {
      GetUIService()->ShowInfo(manager->GetErrorInfo()->GetText(), QString());
      return;
    }
    // Announced only after the save has succeeded, so receivers do not reload for a deletion that
    // did not happen.
    PostToWindow(Handle(), CONST_UI_MSG_FJMDataChanged, 1, 0);
    // Rebuilds the rows from the managers, so the kind's status, sums and clear link follow the
    // new state.
    LoadIncomeGrid();
  });
}
