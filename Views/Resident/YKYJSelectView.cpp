// The selection views' shared form: the title, the tree grid of rows, its
// texts and colours, and the click that opens a row's fill view.

#include "YKYJSelectView.h"

#include "YKYJViewParts.h"
#include "f_YKYJViewManager.h"

#include "CONTROLS/Grid/f_VSTPublic.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

namespace Wendle {

namespace {

// Builds the title and the tree grid that the selection views share, and turns a click on a link
// cell into a dispatcher call. Rows live in FItems, and the tree's nodes hold bare pointers to
// them, so the tree is emptied before the rows are dropped. InitNodeItems has the derived view
// build the rows, then RefreshUI creates the nodes; both run on every show and on
// RefreshSelectViews. Texts, colours and mouse handling all read a row through its node's pointer.
constexpr TColor kLinkColor = 16024898;
// Red sits in the lowest byte and blue in the third: 252 + 85 * 256 + 65 * 65536 = 4281852.
constexpr TColor kWarningColor = 4281852;  // RGB(252, 85, 65)
constexpr TColor kFilledColor = 8176433;   // RGB(49, 195, 124)
constexpr TColor kTextColor = 0x333333;
// These positions must agree with the cases in GridText and with the order of the columns a
// derived view passes in.
constexpr int kNameColumn = 0, kStateColumn = 3, kActionColumn = 4;
constexpr int kRowHeight = 36;

}  // namespace

// Handed out by reference so that a view can keep it as FInstance and clear it when it goes.
TCustomForm*& SelectSDXMInstance() {
  static TCustomForm* instance = nullptr;
  return instance;
}

TCustomForm*& SelectFuBInstance() {
  static TCustomForm* instance = nullptr;
  return instance;
}

void RefreshSelectViews() {
  for (TCustomForm* form : {SelectSDXMInstance(), SelectFuBInstance()}) {
    // The cast also yields null for an empty reference, so a view that does not exist is skipped
    // here too.
    auto* view = dynamic_cast<TYKYJSelectView*>(form);
    if (!view) continue;
    // InitNodeItems leaves the tree empty; without the RefreshUI after it the new rows would not
    // show.
    view->InitNodeItems();
    view->RefreshUI();
  }
}

// Keeps the instance reference without setting it, so whoever creates the view stores it there. No
// rows are built here, since BuildItems is pure virtual and the derived part does not exist yet;
// FormShow does that.
TYKYJSelectView::TYKYJSelectView(TComponent* owner, const char* className, const QString& title,
                                 const TSelectColumn* columns, int columnCount, TCustomForm*& instance)
    : Tfrm_CustomedViewer(owner), FClassName(QString::fromLatin1(className)), FInstance(instance) {
  SetName(QString::fromLatin1(className).mid(1));
  SetColor(clWhite);
  SetBorderStyle(bsNone);
  pnlTitle = MakePanel(this, this, "pnlTitle", alTop);
  pnlTitle->SetHeight(56);
  auto* bar = MakePanel(this, pnlTitle, "", alNone);
  bar->SetColor(kLinkColor);
  bar->SetBounds(0, 19, 4, 18);
  lblSDYF = MakeLabel(this, pnlTitle, "lblSDYF", 16, kTextColor, true);
  lblSDYF->SetBounds(12, 17, 0, 0);
  lblTitle = MakeLabel(this, pnlTitle, "lblTitle", 16, kTextColor, true);
  lblTitle->SetCaption(title);
  lblTitle->SetBounds(130, 17, 0, 0);

  vstMain = Make<TVirtualStringTree>(this, this, "vstMain");
  vstMain->SetAlign(alClient);
  for (int c = 0; c < columnCount; ++c) {
    TVirtualTreeColumn* column = vstMain->Header()->Columns()->Add();
    column->SetText(QString::fromUtf16(columns[c].Caption));
    column->SetWidth(columns[c].Width);
    column->SetAlignment(columns[c].Right ? taRightJustify : taLeftJustify);
  }
  vstMain->Header()->SetOptions(vstMain->Header()->Options() | hoVisible);
  TVstUtils::InitVstStyle(vstMain, kRowHeight);
  vstMain->SetSelectionOptions(vstMain->SelectionOptions() | toFullRowSelect);
  // A node stores only a pointer; the row itself belongs to FItems, or is FEmptyItem.
  vstMain->SetNodeDataSize(sizeof(TShowItem*));

  vstMain->OnInitNode = [this](TVirtualStringTree* tree, TVirtualNode* parent, TVirtualNode* node,
                               TVirtualNodeInitStates& states) {
    TShowItem** slot = tree->GetNodeData<TShowItem*>(node);
    // A node with a parent is a child row. They all share FEmptyItem, whose address is what the
    // other methods compare with to recognise a child row.
    if (parent) {
      *slot = &FEmptyItem;
      return;
    }
    *slot = node->Index < FItems.size() ? FItems[node->Index].get() : nullptr;
    // ivsHasChildren makes the tree ask OnInitChildren for the count, and ivsExpanded shows the
    // child row at once.
    if (*slot && HasChildRow(**slot)) states |= TVirtualNodeInitStates(ivsHasChildren) | ivsExpanded;
  };
  vstMain->OnInitChildren = [this](TVirtualStringTree*, TVirtualNode* node, unsigned& count) {
    const TShowItem* item = NodeItem(node);
    // FEmptyItem is ruled out before HasChildRow is asked, so a child row gets no children of its
    // own and the nesting ends at one level.
    count = item && item != &FEmptyItem && HasChildRow(*item) ? 1 : 0;
  };
  vstMain->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    GridText(node, column, text);
  };
  vstMain->OnPaintText = [this](TVirtualStringTree* tree, TCanvas* canvas, TVirtualNode* node, int column,
                                TVSTTextType) {
    TColor color = kTextColor;
    if (column == kNameColumn || column == kActionColumn) color = kLinkColor;
    if (column == kStateColumn) {
      const QString state = tree->Text(node, column);
      if (state == QStringLiteral("已填写")) color = kFilledColor;
      // Tested last, so the warning colour wins when a derived view counts the filled state among
      // its warnings.
      if (IsWarningState(state)) color = kWarningColor;
    }
    canvas->Font()->SetColor(color);
  };
  vstMain->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { GridMouseMove(x, y); };
  vstMain->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { GridMouseUp(x, y); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

TYKYJSelectView::~TYKYJSelectView() {
  // The comparison keeps a reference that already names another view from being cleared.
  if (FInstance == this) FInstance = nullptr;
}

void TYKYJSelectView::BeforeDestruction() {
  // The tree lets go of its rows before they go.
  vstMain->Clear();
  FItems.clear();
  if (FInstance == this) FInstance = nullptr;
  Tfrm_CustomedViewer::BeforeDestruction();
}

QString TYKYJSelectView::SDYF() {
  const IntfPtr<IKel_DeclareManager> declare = Kel_YKYJ_CategoryManager()->GetDeclareManager();
  return declare ? declare->GetSDYF() : QString();
}

HWND TYKYJSelectView::MainViewHandle() const {
  TCustomForm* main = Parent() ? GetParentForm(Parent()) : nullptr;
  return main ? main->Handle() : 0;
}

void TYKYJSelectView::FormShow(TObject*) {
  lblSDYF->SetCaption(GetBaseFuncs()->FormatDate(SDYF(), QStringLiteral("yyyy年MM月")));
  InitNodeItems();
  RefreshUI();
}

void TYKYJSelectView::InitNodeItems() {
  Guarded(TFailureSite(FClassName + QStringLiteral(".InitNodeItems")), nullptr, [&] {
    // The nodes point into FItems, so they must go before the rows do; the reverse order would
    // leave them dangling while the rows are rebuilt.
    vstMain->Clear();
    FItems.clear();
    BuildItems();
  });
}

void TYKYJSelectView::RefreshUI() {
  const TLogScope scope(FClassName + QStringLiteral(".RefreshUI"));
  Guarded(scope, nullptr, [&] {
    // Clearing first makes every node initialise again. With an unchanged row count, setting the
    // count alone could keep nodes that were bound earlier.
    vstMain->Clear();
    vstMain->SetRootNodeCount(static_cast<unsigned>(FItems.size()));
  });
}

bool TYKYJSelectView::IsWarningState(const QString& state) const { return state == QStringLiteral("未填写"); }

// Null when the pointer is over no row or the node has no row; a child row gives &FEmptyItem,
// which callers have to test for separately.
TShowItem* TYKYJSelectView::NodeItem(TVirtualNode* node) {
  if (!node) return nullptr;
  TShowItem** slot = vstMain->GetNodeData<TShowItem*>(node);
  return slot ? *slot : nullptr;
}

void TYKYJSelectView::GridText(TVirtualNode* node, int column, QString& text) {
  const TShowItem* item = NodeItem(node);
  // The salary kind's child row is an empty record: it shows no texts.
  if (!item || item == &FEmptyItem) {
    text.clear();
    return;
  }
  switch (column) {
    case 0:
      text = item->Name;
      break;
    case 1:
      text = QString::number(item->Persons);
      break;
    case 2:
      text = item->Amount.ToFixed(2);
      break;
    case 3:
      text = item->State;
      break;
    case 4:
      text = QStringLiteral("填写");
      break;
    default:
      text.clear();
  }
}

void TYKYJSelectView::GridMouseMove(int x, int y) {
  const THitInfo hit = vstMain->GetHitTestInfoAt(x, y);
  const TShowItem* item = NodeItem(hit.HitNode);
  // The same condition as in GridMouseUp: the hand must appear exactly where a click opens
  // something, so change both together.
  const bool link = item && item != &FEmptyItem && (hit.HitColumn == kNameColumn || hit.HitColumn == kActionColumn);
  vstMain->SetCursor(link ? crHandPoint : crDefault);
}

void TYKYJSelectView::GridMouseUp(int x, int y) {
  const THitInfo hit = vstMain->GetHitTestInfoAt(x, y);
  const TShowItem* item = NodeItem(hit.HitNode);
  // A child row passes this test: it opens nothing, but is still repainted below.
  if (!item) return;
  // The parameter text is made from the row before the call starts. The item must not be read
  // afterwards, because a rebuild during the call, such as RefreshSelectViews, frees it.
  if (item != &FEmptyItem && (hit.HitColumn == kNameColumn || hit.HitColumn == kActionColumn))
    ShowYKYJFunction(FHostArgument, Parent(), ClickParams(*item));
  // The host may have replaced the tree's rows meanwhile: the node is looked up again.
  if (TVirtualNode* node = vstMain->GetNodeAt(x, y)) vstMain->InvalidateNode(node);
}

}  // namespace Wendle
