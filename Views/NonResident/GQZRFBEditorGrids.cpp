// The schedule editor's two grids: the transfer terms and the transferees of
// the work item, their columns and cell texts, the operation words "新增"
// and "删除" painted after the cell and hit-tested, the in-cell editors of
// each column, and storing an edited text into its row.

#include "f_GQZRGridEditLink.h"
#include "f_frmGQZRFBEditor.h"

#include "f_FJMPublic.h"

#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/KelRadioButton.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/Canvas.h"

namespace {

// Turns the work item's two item lists into grid rows and writes edits straight back into the
// items. InitGrid builds the columns from the tables below and hooks the callbacks; ReloadGrids
// puts the item objects into the grids, and CellText casts them back when a cell is drawn.
// PaintOperation records where the two words lie, and GridMouseUp uses those rectangles, so
// painting has to come before a click can hit a word. Any other editable cell goes from
// GridMouseUp through CreateEditor to SetTransferorText or SetTransfereeText. Column numbers are
// positions in the tables, shared by all these methods.
const QString kAdd = QStringLiteral("新增");
const QString kDelete = QStringLiteral("删除");
// The gap is part of the drawn string but of neither word's rectangle, so a click between the
// words does nothing.
const QString kBlanks = QStringLiteral("  ");
constexpr TColor kOperationColor = 0xF48542;

// The kind decides alignment and sort type in InitGrid. Operation also brings the hand cursor and
// is left out of a read-only grid.
enum class TColumnKind : uint8_t { Number, Text, Operation };

// A row's place in its table is its column number. Inserting or moving one means renumbering the
// operation constants, CellText, CreateEditor and the two setters along with it.
struct TColumnRow {
  const char16_t* Caption;
  const char* Field;
  int Width;
  TColumnKind Kind;
};

// clang-format off
const TColumnRow kTransferorColumns[] = {
    {u"序号", "XH", 40, TColumnKind::Number},
    {u"*转让合同编号", "ZRHTBH", 100, TColumnKind::Text},
    {u"*股权转让份额", "GQZRFE", 100, TColumnKind::Number},
    {u"*转让股权占企业总股份比重(%)", "ZRGQZQYZGFBZ", 180, TColumnKind::Number},
    {u"*股权转让合同(协议)价格", "GQZRHTXYJG", 150, TColumnKind::Number},
    {u"*股权原值", "GQYZ", 90, TColumnKind::Number},
    {u"*相关合理税费", "XGHLSF", 100, TColumnKind::Number},
    {u"*是否分期、递延纳税", "SFFQDYNS", 130, TColumnKind::Text},
    {u"*备案编号", "BABH", 100, TColumnKind::Text},
    {u"备注", "BZ", 140, TColumnKind::Text},
    {u"操作", "CZ", 80, TColumnKind::Operation},
};
// The operation row has to stay last: a read-only grid skips it, and the numbers of the columns
// before it must not shift when that happens.
const TColumnRow kTransfereeColumns[] = {
    {u"序号", "XH", 40, TColumnKind::Number},
    {u"*转让合同编号", "ZRHTBH", 100, TColumnKind::Text},
    {u"*受让方类型", "SRFLX", 100, TColumnKind::Text},
    {u"*纳税人识别号/社会信用代码", "KJYWRBM", 180, TColumnKind::Text},
    {u"*纳税人姓名/企业名称", "KJYWRMC", 160, TColumnKind::Text},
    {u"*与股权出让方关系", "YGQCRFGX", 120, TColumnKind::Text},
    {u"备注", "BZ", 160, TColumnKind::Text},
    {u"操作", "CZ", 80, TColumnKind::Operation},
};
// clang-format on

constexpr int kTransferorOperation = 10;
// Position of the Operation row, counted from 0: the transferee table has eight rows, so 7; the
// transferor table has eleven, so 10. Painting, hit-testing and the range of editable columns all
// depend on it.
constexpr int kTransfereeOperation = 7;

// The amount columns of a transfer term, by column.
Currency (IFJM_GQZR_TRANSFEROR_Item::*const kTermAmounts[])() = {
    &IFJM_GQZR_TRANSFEROR_Item::GetGQZRFE, &IFJM_GQZR_TRANSFEROR_Item::GetZRGQZQYZGFBZ,
    &IFJM_GQZR_TRANSFEROR_Item::GetGQZRHTXYJG, &IFJM_GQZR_TRANSFEROR_Item::GetGQYZ,
    &IFJM_GQZR_TRANSFEROR_Item::GetXGHLSF};
// Must keep the same order as the getters above, since both are indexed by column - 2. Column 4,
// for instance, reads entry 2 (GetGQZRHTXYJG) and writes entry 2 (SetGQZRHTXYJG); a mismatch would
// store an amount under another column.
void (IFJM_GQZR_TRANSFEROR_Item::*const kTermAmountSetters[])(Currency) = {
    &IFJM_GQZR_TRANSFEROR_Item::SetGQZRFE, &IFJM_GQZR_TRANSFEROR_Item::SetZRGQZQYZGFBZ,
    &IFJM_GQZR_TRANSFEROR_Item::SetGQZRHTXYJG, &IFJM_GQZR_TRANSFEROR_Item::SetGQYZ,
    &IFJM_GQZR_TRANSFEROR_Item::SetXGHLSF};

// Gives null for a null object or one of another type, which the callers treat as "no row".
IFJM_GQZR_TRANSFEROR_Item* TermOf(TObject* data) { return dynamic_cast<IFJM_GQZR_TRANSFEROR_Item*>(data); }
IFJM_GQZR_TRANSFEREE_Item* TransfereeOf(TObject* data) { return dynamic_cast<IFJM_GQZR_TRANSFEREE_Item*>(data); }

// Fixed two decimals without grouping, so 1234.5 reads "1234.50".
QString AmountText(Currency value) { return QString::asprintf("%.2f", value.ToDouble()); }

}  // namespace

// --- building

void Tfrm_GQZRFBEditor::InitGrid(TVSTGridViewer* grid, bool transferors) {
  TVstUtils::InitVst(grid, false, false);
  grid->SetEditable(false);
  // Sorting stays off because DeleteRow takes the node's index as the index in the work item's
  // list. A sorted grid would delete a different row from the one clicked.
  grid->FuncOptions()->SetSortable(false);
  // The handlers capture this and read the form's members at call time, so the form has to outlive
  // their use by the grid.
  grid->Events()->SetOnGetText([this, transferors](TObject*, TObject* data, QString& text, int column, int) {
    CellText(transferors, data, column, text);
  });
  grid->Events()->SetOnCreateEditor([this, transferors](TObject*, int column, IntfPtr<IVTEditLink>& link) {
    CreateEditor(transferors, column, link);
  });
  for (const TColumnRow& row : transferors ? std::span<const TColumnRow>(kTransferorColumns)
                                           : std::span<const TColumnRow>(kTransfereeColumns)) {
    // ReadOnlyMode is read while the columns are built, so it must be set before InitGrid runs;
    // changing it later neither adds nor removes this column.
    if (row.Kind == TColumnKind::Operation && ReadOnlyMode) continue;
    TVSTColumn* column = grid->Columns()->Add();
    column->SetCaption(QString::fromUtf16(row.Caption));
    column->SetFieldName(QString::fromLatin1(row.Field));
    column->SetWidth(row.Width);
    column->SetAlignment(row.Kind == TColumnKind::Operation ? 2 : row.Kind == TColumnKind::Number ? 1 : 0);
    column->SetSortType(row.Kind == TColumnKind::Number ? 1 : 0);
    column->SetVisible(true);
    column->SetFixed(false);
    if (row.Kind == TColumnKind::Operation) column->SetCursor(crHandPoint);
  }
  grid->InitColumns();
  TVirtualStringTree* tree = grid->MainTree();
  // The viewer has its own paint handler on the tree. It is kept and called first, because the
  // assignment below replaces it and its drawing would otherwise be lost.
  const TVTAfterCellPaintEvent viewerPaint = tree->OnAfterCellPaint;
  tree->OnAfterCellPaint = [this, transferors, viewerPaint](TVirtualStringTree* sender, TCanvas* canvas,
                                                            TVirtualNode* node, int column, const TRect& cell) {
    if (viewerPaint) viewerPaint(sender, canvas, node, column, cell);
    if (!ReadOnlyMode && column == (transferors ? kTransferorOperation : kTransfereeOperation))
      PaintOperation(transferors, canvas, cell);
  };
  // Chained like the paint handler: the viewer handles the click first, then a left click is
  // interpreted here.
  const TMouseEvent viewerUp = tree->OnMouseUp;
  tree->OnMouseUp = [this, grid, transferors, viewerUp](TObject* sender, TMouseButton button, TShiftState shift, int x,
                                                        int y) {
    if (viewerUp) viewerUp(sender, button, shift, x, y);
    if (button == mbLeft) GridMouseUp(grid, transferors, x, y);
  };
}

void Tfrm_GQZRFBEditor::ReloadGrids() {
  IntfPtr<IFJM_GQZR_TRANSFEROR_Items> terms;
  IntfPtr<IFJM_GQZR_TRANSFEREE_Items> transferees;
  WorkItem->GetTransferorItems(terms);
  WorkItem->GetTransfereeItems(transferees);
  // Rows go in by list order, which keeps the node index equal to the list index. A null list
  // leaves its grid empty.
  const auto load = [](TVSTGridViewer* grid, auto* items) {
    grid->BeginUpdate();
    grid->DataList()->Clear();
    for (int i = 0; items && i < items->GetCount(); ++i) grid->DataList()->Add(items->GetItem(i)->GetObject());
    grid->ShowData();
    grid->EndUpdate();
  };
  load(TransferorGrid.get(), terms.get());
  load(TransfereeGrid.get(), transferees.get());
}

// --- cells

void Tfrm_GQZRFBEditor::CellText(bool transferors, TObject* data, int column, QString& text) {
  TVSTGridViewer* grid = transferors ? TransferorGrid.get() : TransfereeGrid.get();
  if (column == 0) {
    // The number comes from the row's place in the grid, not from the item: the third row shows 3,
    // and the numbers close up after a deletion.
    text = QString::number(grid->DataList()->IndexOf(data) + 1);
    return;
  }
  if (transferors) {
    IFJM_GQZR_TRANSFEROR_Item* term = TermOf(data);
    if (!term) return;
    if (column == 1) text = term->GetZRHTBH();
    // Columns 2 to 6 map to entries 0 to 4 of the getter table.
    if (column >= 2 && column <= 6) text = AmountText((term->*kTermAmounts[column - 2])());
    if (column == 7) text = term->GetSFFQDYNS() ? QStringLiteral("是") : QStringLiteral("否");
    if (column == 8) text = term->GetBABH();
    if (column == 9) text = term->GetBZ();
    return;
  }
  IFJM_GQZR_TRANSFEREE_Item* transferee = TransfereeOf(data);
  if (!transferee) return;
  switch (column) {
    case 1:
      text = transferee->GetZRHTBH();
      break;
    case 2:
      // Any type other than 1 reads as an organisation, an unset one included.
      text = transferee->GetSRFLX() == 1 ? QStringLiteral("自然人") : QStringLiteral("组织");
      break;
    case 3:
      text = transferee->GetKJYWRBM();
      break;
    case 4:
      text = transferee->GetKJYWRMC();
      break;
    case 5:
      text = transferee->GetYGQCRFGX() == 1 ? QStringLiteral("直系亲属") : QStringLiteral("非直系亲属");
      break;
    case 6:
      text = transferee->GetBZ();
      break;
    default:
      break;
  }
}

// Centres the two words and records their rectangles relative to the cell's corner. For example,
// in an 80 by 24 cell with words 24 by 14 and a gap of 6, left is (80 - 24 - 24 - 6) / 2 = 13 and
// top is (24 - 14) / 2 = 5, so Add spans 13 to 37 and Delete 43 to 67 across.
void Tfrm_GQZRFBEditor::PaintOperation(bool transferors, TCanvas* canvas, const TRect& cell) {
  canvas->Font()->SetColor(kOperationColor);
  canvas->Brush()->SetStyle(bsClear);
  const int addWidth = canvas->TextWidth(kAdd), deleteWidth = canvas->TextWidth(kDelete);
  const int blanks = canvas->TextWidth(kBlanks);
  const int addHeight = canvas->TextHeight(kAdd), deleteHeight = canvas->TextHeight(kDelete);
  const int width = cell.Right - cell.Left, height = cell.Bottom - cell.Top;
  const int left = (width - addWidth - deleteWidth - blanks) / 2;
  const int top = (height - (addHeight + deleteHeight) / 2) / 2;
  canvas->TextOut(cell.Left + left, cell.Top + top, kAdd + kBlanks + kDelete);
  // One pair of rectangles serves a whole grid and is overwritten by each painted cell, which
  // relies on the operation cells being of equal size.
  TOperationWords& words = transferors ? FTransferorWords : FTransfereeWords;
  words.Add = TRect(left, top, left + addWidth, top + addHeight);
  words.Delete = TRect(left + addWidth + blanks, top, left + addWidth + blanks + deleteWidth, top + deleteHeight);
}

// Sorts a click by column: the operation column adds or deletes, columns from 1 up to it open an
// editor, and the number column 0 does nothing.
void Tfrm_GQZRFBEditor::GridMouseUp(TVSTGridViewer* grid, bool transferors, int x, int y) {
  // Asked afresh: a month may have been declared since the editor opened.
  if (ReadOnlyMode || FJMMonthDeclared()) return;
  TVirtualStringTree* tree = grid->MainTree();
  const THitInfo hit = tree->GetHitTestInfoAt(x, y);
  if (!hit.HitNode) return;
  const int operation = transferors ? kTransferorOperation : kTransfereeOperation;
  if (hit.HitColumn == operation) {
    const TRect cell = tree->GetDisplayRect(hit.HitNode, hit.HitColumn, false);
    // The click is in tree coordinates but the words are stored relative to their cell. With the
    // cell starting at 900, a click at x = 950 becomes 50.
    const TPoint p{x - cell.Left, y - cell.Top};
    const TOperationWords& words = transferors ? FTransferorWords : FTransfereeWords;
    if (words.Add.Contains(p))
      AddRow(transferors, true);
    else if (words.Delete.Contains(p))
      DeleteRow(transferors, static_cast<int>(hit.HitNode->Index));
    // Adding or deleting can reload the grid, so hit.HitNode must not be used after either call.
    return;
  }
  if (hit.HitColumn >= 1 && hit.HitColumn < operation) {
    // Editing starts only here: the tree's own switch stays off.
    grid->SetEditable(true);
    tree->EditNode(hit.HitNode, hit.HitColumn);
    grid->SetEditable(false);
  }
}

// Appends a new item at the end of the list, wherever the click was, and rebuilds the grids. The
// Add word asks for prefilling; refilling an emptied list does not.
void Tfrm_GQZRFBEditor::AddRow(bool transferors, bool prefill) {
  const IntfPtr<IFJM_GQZRFB_Manager> manager = FJM_GQZRFB_Manager();
  if (transferors) {
    IntfPtr<IFJM_GQZR_TRANSFEROR_Items> terms;
    WorkItem->GetTransferorItems(terms);
    IntfPtr<IFJM_GQZR_TRANSFEROR_Item> term;
    manager->NewTransferorItem(term);
    terms->Add(term.get());
  } else {
    IntfPtr<IFJM_GQZR_TRANSFEREE_Items> transferees;
    WorkItem->GetTransfereeItems(transferees);
    IntfPtr<IFJM_GQZR_TRANSFEREE_Item> transferee;
    manager->NewTransfereeItem(transferee);
    // With this button checked, CreateEditor offers no editor for columns 2 to 4, so type, number
    // and name are filled in here. Without a current agent, number and name stay empty.
    if (prefill && rbKJYWRSB_GQZRGRSDSSBLX->Checked()) {
      const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
      transferee->SetSRFLX(2);
      transferee->SetKJYWRBM(agent ? agent->GetNSRSBH() : QString());
      transferee->SetKJYWRMC(agent ? agent->GetNSRMC() : QString());
    }
    transferees->Add(transferee.get());
  }
  ReloadGrids();
}

void Tfrm_GQZRFBEditor::DeleteRow(bool transferors, int index) {
  if (!GetUIService()->Confirm(QStringLiteral("是否删除当前数据？"), QString())) return;
  IntfPtr<IFJM_GQZR_TRANSFEROR_Items> terms;
  IntfPtr<IFJM_GQZR_TRANSFEREE_Items> transferees;
  WorkItem->GetTransferorItems(terms);
  WorkItem->GetTransfereeItems(transferees);
  // A borrowed pointer: terms and transferees above hold the references that keep the list alive
  // until the end of the method.
  IItems* list = transferors ? static_cast<IItems*>(terms.get()) : static_cast<IItems*>(transferees.get());
  // The index comes from a grid node, so it is checked against the list's present count before
  // deleting.
  if (index < list->GetCount()) list->Delete(index);
  // An emptied list keeps one blank row, not prefilled.
  if (list->GetCount() == 0)
    AddRow(transferors, false);
  else
    ReloadGrids();
}

// --- in-cell editing

void Tfrm_GQZRFBEditor::CreateEditor(bool transferors, int column, IntfPtr<IVTEditLink>& link) {
  if (ReadOnlyMode) return;
  using K = TGQZRGridEditLink;
  // Choices are passed as one text separated by line breaks. The callback's result tells the link
  // whether the text was accepted, and false refuses it.
  const auto make = [&](uint8_t kind, const QString& items, int decimals, int maxLength, uint8_t input) {
    link = new TGQZRGridEditLink(kind, items, decimals, maxLength, input,
                                 [this, transferors](TVirtualNode* node, int c, TObject*, const QString& text) {
                                   return transferors ? SetTransferorText(node, c, text)
                                                      : SetTransfereeText(node, c, text);
                                 });
  };
  if (transferors) {
    if (column == 1) {
      // Ends any edit in the other grid first, as its contract number choices are built from the
      // terms being changed here.
      TransfereeGrid->EndEdit();
      make(K::ekText, QString(), 0, 20, 0);
    } else if (column >= 2 && column <= 6) {
      make(K::ekText, QString(), 2, 18, 1);
    } else if (column == 7) {
      // The choices must match the words that CellText shows and SetTransferorText compares with,
      // since the text alone carries the value back.
      make(K::ekSearch, QStringLiteral("否\n是"), 0, 0, 0);
    } else if (column == 8 || column == 9) {
      make(K::ekText, QString(), 0, 0, 0);
    }
    return;
  }
  // The withholding agent itself is the transferee while it declares.
  if (rbKJYWRSB_GQZRGRSDSSBLX->Checked() && column >= 2 && column <= 4) return;
  switch (column) {
    case 1: {
      // Any edit in the terms grid is ended before the contract numbers are read from the terms
      // below.
      TransferorGrid->EndEdit();
      IntfPtr<IFJM_GQZR_TRANSFEROR_Items> terms;
      WorkItem->GetTransferorItems(terms);
      QStringList numbers;
      // Numbers are offered in row order; blank and repeated ones are kept.
      for (int i = 0; terms && i < terms->GetCount(); ++i) numbers << terms->GetItem(i)->GetZRHTBH();
      make(K::ekCombo, numbers.join(QLatin1Char('\n')), 0, 0, 0);
      break;
    }
    case 2:
      make(K::ekSearch, QStringLiteral("自然人\n组织"), 0, 0, 0);
      break;
    case 3:
      make(K::ekText, QString(), 0, 20, 0);
      break;
    case 4:
    case 6:
      make(K::ekText, QString(), 0, 200, 0);
      break;
    case 5:
      make(K::ekSearch, QStringLiteral("直系亲属\n非直系亲属"), 0, 0, 0);
      break;
    default:
      break;
  }
}

// Stores an edited text into the term behind the node. It returns false, leaving the term
// unchanged, when the node has no term or an amount cannot be read.
bool Tfrm_GQZRFBEditor::SetTransferorText(TVirtualNode* node, int column, const QString& text) {
  IFJM_GQZR_TRANSFEROR_Item* term = TermOf(TransferorGrid->MainViewer()->RowData(node));
  if (!term) return false;
  if (column == 1) term->SetZRHTBH(text);
  if (column >= 2 && column <= 6) {
    // A text that is no number is refused, and the editor stays with it.
    const std::optional<Currency> amount = GQZRAmountOfText(text.isEmpty() ? QStringLiteral("0") : text);
    // Returning before the setter keeps the old amount. An emptied cell was turned into "0" above,
    // so it is stored as zero and shown as 0.00.
    if (!amount) return false;
    (term->*kTermAmountSetters[column - 2])(*amount);
  }
  if (column == 7) term->SetSFFQDYNS(text.compare(QStringLiteral("是"), Qt::CaseInsensitive) == 0);
  if (column == 8) term->SetBABH(text);
  if (column == 9) term->SetBZ(text);
  // Repainting is enough, because CellText reads the item again; the rows themselves have not
  // changed.
  TransferorGrid->MainTree()->Invalidate();
  return true;
}

// Unlike the terms, no text is refused here: false means the node has no transferee, and an
// unknown choice falls back to 2.
bool Tfrm_GQZRFBEditor::SetTransfereeText(TVirtualNode* node, int column, const QString& text) {
  IFJM_GQZR_TRANSFEREE_Item* row = TransfereeOf(TransfereeGrid->MainViewer()->RowData(node));
  if (!row) return false;
  switch (column) {
    case 1:
      row->SetZRHTBH(text);
      break;
    case 2: {
      const int32_t type = text.compare(QStringLiteral("自然人"), Qt::CaseInsensitive) == 0 ? 1 : 2;
      // Choosing the same type again must stop here, or the number and name already entered would
      // be wiped below.
      if (type == row->GetSRFLX()) break;
      row->SetSRFLX(type);
      const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
      // The old number and name belonged to the other type, so they are replaced: by the agent's
      // own for an organisation while the button is checked and an agent exists, otherwise by
      // empty texts.
      const bool agentItself = type == 2 && rbKJYWRSB_GQZRGRSDSSBLX->Checked() && agent;
      row->SetKJYWRBM(agentItself ? agent->GetNSRSBH() : QString());
      row->SetKJYWRMC(agentItself ? agent->GetNSRMC() : QString());
      break;
    }
    // Any difference is stored, letter case included: a corrected code is no longer lost.
    case 3:
      if (text != row->GetKJYWRBM()) row->SetKJYWRBM(text);
      break;
    case 4:
      if (text != row->GetKJYWRMC()) row->SetKJYWRMC(text);
      break;
    case 5:
      row->SetYGQCRFGX(text.compare(QStringLiteral("直系亲属"), Qt::CaseInsensitive) == 0 ? 1 : 2);
      break;
    case 6:
      row->SetBZ(text);
      break;
    default:
      break;
  }
  TransfereeGrid->MainTree()->Invalidate();
  return true;
}
