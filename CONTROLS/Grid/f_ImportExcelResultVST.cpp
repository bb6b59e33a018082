/*
 * Shows the rows of an import result in a virtual grid, a page at a time. CreateBaseVSTMgr asks
 * the list which row interface it supports and makes the manager for it; the managers differ only
 * in the TImportRowKind they hand to the shared base. BindGrid builds the columns from FColumns
 * and hooks the tree's events, so the column descriptions must be set before it, and
 * ShowCurrentPage needs both a bound viewer and a list. The tree gets only a number of nodes: each
 * event finds its row through RowOf and parses that row's JSON anew for the cell's text and its
 * error.
 */
#include "f_ImportExcelResultVST.h"

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/NsrItemIntf.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/YKYJTaxItemIntf.h"

#include "Platform/UI/Graphic.h"

#include <QFileInfo>

// One manager for the three kinds of rows; what differs is in the kind's
// table: the list's interface, the JSON's key names, and the row's texts.

namespace {

// The page size given to the pager in SetItems, and the one used where there is no pager.
constexpr int kPageSize = 1000;
constexpr TColor kErrorTint = RGB(0xF9, 0xC5, 0xCF);
const QString kTwoBlanks = QStringLiteral("  ");
// The non-resident tax items' list, asked for by its identifier (the items are read by property name).
constexpr TGUID kFJMTaxItemsIID = TGUID::Literal("{03A853D0-2860-4653-9841-2CBBC4784275}");

// The values are matched to TImportRowKind by position, so a field added or moved there must be
// added or moved in all three tables. The three booleans are, in order, WholeRowErrorFirst,
// HideOutsideText and RefreshOnLeave.
TImportRowKind PersonRows() {
  return {INsrItems::IID,
          QStringLiteral("propName"),
          QStringLiteral("rowId"),
          QStringLiteral("errorMsg"),
          QStringLiteral("colId"),
          QStringLiteral("value"),
          false,
          true,
          false,
          [](IInterface* item) { return IntfPtr<IInterface>(item).As<INsrItem>()->GetErrorMsg(); },
          [](IInterface* item) { return IntfPtr<IInterface>(item).As<INsrItem>()->GetExcelContent(); }};
}

TImportRowKind ResidentRows() {
  return {IKel_YKYJ_TaxItems::IID,
          QStringLiteral("PropName"),
          QStringLiteral("RowId"),
          QStringLiteral("ErrorMsg"),
          QStringLiteral("ColId"),
          QStringLiteral("Value"),
          true,
          false,
          false,
          [](IInterface* item) { return IntfPtr<IInterface>(item).As<IKel_YKYJ_TaxItem>()->GetErrorText(); },
          [](IInterface* item) { return IntfPtr<IInterface>(item).As<IKel_YKYJ_TaxItem>()->GetExcelContent(); }};
}

TImportRowKind NonResidentRows() {
  const auto property = [](const QString& name) {
    // The inner function keeps its own copy of the name, so it stays valid in FKind after this
    // function has returned.
    return [name](IInterface* item) { return IntfPtr<IInterface>(item).As<IBusinessObject>()->GetValue(name); };
  };
  return {kFJMTaxItemsIID,
          QStringLiteral("PropName"),
          QStringLiteral("RowId"),
          QStringLiteral("ErrorMsg"),
          QStringLiteral("ColId"),
          QStringLiteral("Value"),
          true,
          false,
          true,
          property(QStringLiteral("ErrorMsg")),
          property(QStringLiteral("ExcelContent"))};
}

// Set before the text is drawn and again before AfterCellPaint measures the two blanks, so that
// the measured width belongs to the font the text was drawn in.
void UseCellFont(TCanvas* canvas) {
  canvas->Font()->SetName(QStringLiteral("微软雅黑"));
  canvas->Font()->SetSize(9);
  canvas->Font()->SetCharset(DEFAULT_CHARSET);
}

}  // namespace

TNsrVSTMgr::TNsrVSTMgr() : TBaseVSTMgr(PersonRows()) { const TLogScope scope(QStringLiteral("TNsrVSTMgr.Create")); }
TTaxVSTMgr::TTaxVSTMgr() : TBaseVSTMgr(ResidentRows()) {}
TFJMTaxVSTMgr::TFJMTaxVSTMgr() : TBaseVSTMgr(NonResidentRows()) {}

TBaseVSTMgr::TBaseVSTMgr(TImportRowKind kind) : FKind(std::move(kind)), FErrorImage(std::make_unique<TPicture>()) {
  const TLogScope scope(QStringLiteral("TBaseVSTMgr.Create"));
  NewPageInfo(FPager);
  // Goes to the pager along with the full list in SetItems. The rows on screen are read from
  // FItems by index, not from this list.
  FPageItems = IntfPtr<IItems>(new TItems());
  // A picture that is missing or cannot be read leaves the errors to the tint and the text.
  try {
    const QString image = GetSubAppInfo()->GetImagePath() + QStringLiteral("imgError.bmp");
    if (QFileInfo::exists(image)) FErrorImage->LoadFromFile(image);
  } catch (const std::exception&) {
    // Leaves the picture empty, which AfterCellPaint tests before it draws anything.
    FErrorImage->Clear();
  }
}

TBaseVSTMgr::~TBaseVSTMgr() { ReleaseHint(); }

void TBaseVSTMgr::ReleaseHint() {
  // FHint is emptied before the balloon is freed, so a second call does nothing and no handler run
  // during the freeing can find the dying pointer. MouseMove makes a new balloon when it needs
  // one.
  if (TControlMsgHint* hint = std::exchange(FHint, nullptr)) FreeObject(hint);
}

// --- the list and its pages

void TBaseVSTMgr::SetItems(IItems* items) {
  FItems = IntfPtr<IItems>(items);
  // Binding shows nothing by itself; the tree keeps its nodes until ShowCurrentPage is called.
  if (FPager) FPager->Bind(items, FPageItems.get(), kPageSize);
}

void TBaseVSTMgr::ShowCurrentPage() {
  if (!FViewer || !FItems) return;
  TVirtualStringTree* tree = FViewer->MainTree();
  const int size = FPager ? FPager->GetPageSize() : kPageSize;
  const int page = FPager ? FPager->GetCurrentPage() : 1;
  int count = FItems->GetCount();
  // The rows left from this page on. With 2500 rows and pages of 1000, page 3 gets 2500 - 2000 =
  // 500 nodes, while page 4 would get -500, which the clamp below turns into 0.
  if (page > 0) count -= size * (page - 1);
  tree->Clear();
  tree->BeginUpdate();
  tree->SetRootNodeCount(static_cast<unsigned>(std::clamp(count, 0, size)));
  tree->EndUpdate();
}

IntfPtr<IInterface> TBaseVSTMgr::RowOf(TVirtualNode* node) const {
  if (!node || !FItems) return nullptr;
  const int size = FPager ? FPager->GetPageSize() : kPageSize;
  const int page = FPager ? std::max(1, FPager->GetCurrentPage()) : 1;
  IntfPtr<IInterface> item;
  // The node's index counts within the page, so the earlier pages are added to it: index 4 on page
  // 3 with pages of 1000 is item 2004 of the full list. A page number below 1 is read as page 1.
  FItems->GetItem(size * (page - 1) + static_cast<int>(node->Index), item);
  return item;
}

// --- the rows' texts

std::unique_ptr<TJsonValue> TBaseVSTMgr::FindError(IInterface* row, const QString& fieldName, bool firstOnly) const {
  if (!row) return nullptr;
  try {
    const QString text = FKind.ErrorText(row);
    if (text.trimmed().isEmpty()) return nullptr;
    TJsonValue errors;
    QString failure;
    // A text that does not parse, or is not an array, counts as a row without errors; the parser's
    // message is dropped.
    if (!TJsonValue::TryParse(text, errors, failure) || !errors.IsArray()) return nullptr;
    for (int i = 0; i < errors.Count(); ++i) {
      const TJsonValue& error = errors.At(i);
      const QString prop = error.TextAt(FKind.PropName);
      // Three cases. For a field, the entry must name that field, and an empty field name finds an
      // entry that names none. For the row's own error, persons take the first entry whatever it
      // names, while the tax items take the first that names no field. With entries for "A" and
      // then for "", persons get the first and tax items the second. The entry is copied because
      // the parsed array ends with this call.
      if (firstOnly ? (!FKind.WholeRowErrorFirst || prop.isEmpty()) : prop == fieldName)
        return std::make_unique<TJsonValue>(error);
    }
  } catch (const std::exception&) {
  }
  // Exceptions from reading or parsing end here as "no error", so they do not break into the
  // tree's text and paint events.
  return nullptr;
}

QString TBaseVSTMgr::CellText(IInterface* row, int column) const {
  if (!row) return {};
  try {
    TJsonValue cells;
    QString failure;
    if (!TJsonValue::TryParse(FKind.CellTexts(row), cells, failure) || !cells.IsArray()) return {};
    // Cells are matched by the id they carry, not by their place in the array, so cells may be
    // left out or come in another order. An entry without a usable id reads as -1, which matches
    // no column, as GetText asks for 0 and up.
    for (int i = 0; i < cells.Count(); ++i)
      if (const TJsonValue* id = cells.At(i).Find(FKind.ColId); id && id->ToInt(-1) == column)
        return cells.At(i).TextAt(FKind.Value);
  } catch (const std::exception&) {
  }
  return {};
}

QString TBaseVSTMgr::FieldOf(int column) const {
  // Column 0 holds the row number, so grid column 1 belongs to description 0. The empty name
  // returned for column 0 makes FindError look for an error of the whole row, which is how the
  // number cell gets its tint, image and balloon.
  if (column < 1 || !FColumns) return {};
  IntfPtr<IColumnInfo> info;
  FColumns->GetItem(column - 1, info);
  return info ? info->GetFieldName() : QString();
}

// --- the grid

void TBaseVSTMgr::BindGrid(TVSTGridViewer* viewer) {
  FViewer = viewer;
  viewer->SetGridStyle(4);
  viewer->FuncOptions()->SetShowFooter(false);
  viewer->FooterTree()->SetVisible(false);
  viewer->SetFooterHeight(0);
  viewer->FuncOptions()->SetSortable(false);
  TVSTColumns* columns = viewer->Columns();
  // Makes a second BindGrid replace the columns instead of adding to them.
  columns->Clear();
  TVSTColumn* number = columns->Add();
  number->SetCaption(QStringLiteral("序号"));
  number->SetFixed(true);
  number->SetWidth(50);
  number->SetAlignment(0);  // left
  // Without column descriptions the grid has the number column alone.
  for (int i = 0; FColumns && i < FColumns->GetCount(); ++i) {
    IntfPtr<IColumnInfo> info;
    FColumns->GetItem(i, info);
    if (!info) continue;
    TVSTColumn* column = columns->Add();
    column->SetCode(info->GetCode());
    column->SetCaption(info->GetCaption());
    column->SetFieldName(info->GetFieldName());
    column->SetFixed(info->GetFlag(TColumnFlag::Fixed));
    column->SetWidth(info->GetWidth());
    column->SetVisible(true);
    const int type = info->GetDataType();
    column->SetAlignment(type == 3 || type == 10 ? 1 : 0);  // right for amounts and percentages, else left
  }
  viewer->InitColumns();
  TVirtualStringTree* tree = viewer->MainTree();
  // Nodes need no data of their own, as their index is enough for RowOf.
  tree->OnInitNode = nullptr;
  // The handlers hold a bare pointer to this manager, so it must live for as long as the tree can
  // raise these events.
  tree->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    GetText(node, column, text);
  };
  tree->OnBeforeCellPaint = [this](TVirtualStringTree*, TCanvas* canvas, TVirtualNode* node, int column,
                                   const TRect& cell, TRect&) { BeforeCellPaint(canvas, node, column, cell); };
  tree->OnAfterCellPaint = [this](TVirtualStringTree*, TCanvas* canvas, TVirtualNode* node, int column,
                                  const TRect& cell) { AfterCellPaint(canvas, node, column, cell); };
  tree->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { MouseMove(x, y); };
  tree->OnExit = [this](TObject*) { HideHint(); };
  if (FKind.RefreshOnLeave) {
    // The balloon is placed in screen coordinates, so after a scroll it would stand beside a
    // different row.
    tree->OnScroll = [this](TVirtualStringTree*, int, int) { ReleaseHint(); };
  }
}

void TBaseVSTMgr::GetText(TVirtualNode* node, int column, QString& text) {
  const IntfPtr<IInterface> row = RowOf(node);
  if (!row) return;
  if (column == 0) {
    const std::unique_ptr<TJsonValue> error = FindError(row.get(), QString(), true);
    if (!error) {
      // Counts from 1 on each page, as the index is that of the node within the page.
      text = QString::number(node->Index + 1);
      return;
    }
    const QString number = error->TextAt(FKind.RowId);
    // The blanks make room for the error image, which is drawn in this cell when an entry names no
    // field. An error of a single field gives the bare row id here.
    text = error->TextAt(FKind.PropName).isEmpty() ? kTwoBlanks + number : number;
    return;
  }
  // Grid columns are one ahead of the ids in the cell texts: grid column 3 shows the cell with id
  // 2.
  const QString cell = CellText(row.get(), column - 1);
  text = FindError(row.get(), FieldOf(column), false) ? kTwoBlanks + cell : cell;
}

void TBaseVSTMgr::BeforeCellPaint(TCanvas* canvas, TVirtualNode* node, int column, const TRect& cell) {
  UseCellFont(canvas);
  // RowOf's result lives until the whole condition has been evaluated, so the bare pointer is
  // valid inside FindError, which also accepts the null of a node without a row.
  if (!FindError(RowOf(node).get(), FieldOf(column), false)) return;
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(kErrorTint);
  canvas->FillRect(cell);
}

void TBaseVSTMgr::AfterCellPaint(TCanvas* canvas, TVirtualNode* node, int column, const TRect& cell) {
  if (FErrorImage->Empty() || !FindError(RowOf(node).get(), FieldOf(column), false)) return;
  // The image keeps to the room the two blanks leave before the text, so it never covers the file's text.
  UseCellFont(canvas);
  const int room = FViewer->MainTree()->TextMargin() + canvas->TextWidth(kTwoBlanks);
  // The largest square that fits. A 16 by 16 image with a margin of 4, blanks 8 wide and a cell 40
  // high gives min(16, 16, 12, 40) = 12, so it is shrunk to 12 by 12 and drawn (40 - 12) / 2 = 14
  // below the cell's top.
  const int side = std::min({FErrorImage->Width(), FErrorImage->Height(), room, cell.Height()});
  if (side == FErrorImage->Width() && side == FErrorImage->Height()) {
    canvas->Draw(cell.Left, cell.Top + (cell.Height() - side) / 2, FErrorImage->Graphic());
    return;
  }
  canvas->StretchDraw(Bounds(cell.Left, cell.Top + (cell.Height() - side) / 2, side, side), FErrorImage->Graphic());
}

void TBaseVSTMgr::MouseMove(int x, int y) {
  TVirtualStringTree* tree = FViewer->MainTree();
  const THitInfo hit = tree->GetHitTestInfoAt(x, y);
  const IntfPtr<IInterface> row = RowOf(hit.HitNode);
  if (!row) {
    if (FKind.RefreshOnLeave) {
      ReleaseHint();
      FViewer->RefreshView();
    }
    return;
  }
  const std::unique_ptr<TJsonValue> error = FindError(row.get(), FieldOf(hit.HitColumn), false);
  if (!error) {
    ReleaseHint();
    if (FKind.RefreshOnLeave) FViewer->RefreshView();
    return;
  }
  // With the focus in the tree, OnExit is raised once the focus goes elsewhere, and HideHint then
  // removes the balloon.
  if (tree->CanFocus() && !tree->Focused()) tree->SetFocus();
  if (!FHint) {
    // Made without an owner, so ReleaseHint has to free it. The same balloon serves while the
    // mouse goes from one cell in error to another.
    FHint = new TControlMsgHint(nullptr);
    FHint->SetBKColor(RGB(0x38, 0x7B, 0xF3));
    FHint->SetFontColor(clWhite);
    FHint->SetFoneSize(12);
  }
  const TRect text = tree->GetDisplayRect(hit.HitNode, hit.HitColumn, true);
  if (text.Contains({x, y})) {
    // The text's rectangle is relative to the tree, while the balloon is placed on the screen.
    const TPoint topLeft = tree->ClientToScreen({text.Left, text.Top});
    FHint->ShowAtRect(Bounds(topLeft.X, topLeft.Y, text.Width(), text.Height()), error->TextAt(FKind.ErrorMsg), 0, 0);
  } else if (FKind.HideOutsideText) {
    // For the other kinds the balloon stays while the mouse is in the cell but beside its text.
    ReleaseHint();
  }
}

void TBaseVSTMgr::HideHint() {
  ReleaseHint();
  if (FViewer) FViewer->RefreshView();
}

// --- making a manager

void TBaseVSTMgrClass::CreateBaseVSTMgr(IItems* items, IColumnInfos* columns, IntfPtr<IBaseVSTMgr>& manager) {
  const TLogScope scope(QStringLiteral("TBaseVSTMgrClass.CreateBaseVSTMgr"));
  // Cleared first, so the caller is left with none for a missing list or one of an unknown kind.
  manager = nullptr;
  if (!items) return;
  const auto supports = [items](const TGUID& iid) {
    void* typed = nullptr;
    if (items->QueryInterface(iid, &typed) != 0 || !typed) return false;
    // A successful query adds a reference. Only the answer is wanted here, so the reference is
    // given back at once.
    static_cast<IInterface*>(typed)->_Release();
    return true;
  };
  IntfPtr<TBaseVSTMgr> made;
  // The first match wins, so a list that supports several of these interfaces is treated as the
  // earliest kind in this order.
  if (supports(INsrItems::IID))
    made = new TNsrVSTMgr();
  else if (supports(IKel_YKYJ_TaxItems::IID))
    made = new TTaxVSTMgr();
  else if (supports(kFJMTaxItemsIID))
    made = new TFJMTaxVSTMgr();
  if (!made) return;
  made->SetItems(items);
  // Set before the manager is handed out, so that the caller's BindGrid finds the columns.
  made->SetColumnInfos(columns);
  // The local pointer keeps the object alive until the caller's pointer has taken its own
  // reference.
  manager = IntfPtr<IBaseVSTMgr>(made.get());
}
