/*
 * Joins two virtual trees and two separate scroll bars into one grid body and keeps the four in
 * step. UpdateScrollBars measures rows and columns, decides which bars show and pushes the bar
 * positions into the trees as negative offsets. After that a bar change moves the trees, while a
 * wheel turn or a tree's own scroll writes its offset back to a bar. The flags FUpdatingBars,
 * FWheeling and FScrolling stop these handlers from answering one another. The components must be
 * created before any other step, since the set-up code and the handlers dereference them.
 */
#include "f_frmVST.h"

#include <QCoreApplication>
#include <QFileInfo>

// The frame is built in code in the layout its form gives: components, the
// settings of both trees, then the bar arithmetic and the synchronisation of
// bars, wheel, scrolling and column widths between main tree and footer.

namespace {

constexpr TColor kLineColor = RGB(0xE0, 0xE0, 0xE0);
// Used both for the tree's own selection colours and in vstMainBeforeCellPaint, so a selected row
// looks the same with or without that hook.
constexpr TColor kSelectionColor = RGB(0xE5, 0xF7, 0xDF);
constexpr TColor kOddRowColor = RGB(0xFA, 0xFA, 0xFA);
constexpr TColor kFooterColor = RGB(0xF0, 0xFB, 0xFF);
constexpr TColor kFooterLineColor = RGB(0xEC, 0xE9, 0xD8);
// The select-all box is centred in a band this high over the header.
constexpr int kSelectAllBand = 44;

// The static is built on the first call, so the folder can be set or read before main starts. The
// reference lets SetVSTImageFolder write the same string that VSTImageFolder reads.
QString& ImageFolderSetting() {
  static QString folder;
  return folder;
}

// The owner governs lifetime and the parent governs display. The compile-time test lets a
// component that is no control, such as TImageList, be made with a null parent.
template <class T>
T* Make(TComponent* owner, TWinControl* parent, const QString& name) {
  auto* c = new T(owner);
  c->SetName(name);
  if constexpr (std::is_base_of_v<TControl, T>) c->SetParent(parent);
  return c;
}

}  // namespace

// The result must end with a slash, because LoadCheckPictures appends the file names directly.
// Setting an empty folder brings the default back.
QString VSTImageFolder() {
  if (!ImageFolderSetting().isEmpty()) return ImageFolderSetting();
  return QCoreApplication::applicationDirPath() + QStringLiteral("/Images/Tradition/");
}

void SetVSTImageFolder(const QString& folder) { ImageFolderSetting() = folder; }

TVSTFrame::TVSTFrame(TComponent* owner) : TCustomControl(owner) {
  FControlStyle |= csAcceptsControls;
  SetColor(clWhite);
  SetParentColor(false);
  CreateComponents();
  SetUpMainTree();
  SetUpFooterTree();
  HookEvents();
  // A size change can reach Resize and through it UpdateScrollBars, so this comes after both trees
  // and all bars exist.
  SetBounds(0, 0, 980, 680);
  RangeBar1->SetWidth(10);
  RangeBar2->SetHeight(10);
  // These page sizes hold only until UpdateScrollBars puts the visible areas in their place.
  RangeBar1->SetPageSize(100);
  RangeBar2->SetPageSize(100);
  LoadCheckPictures();
  VBarTopPanel->SetHeight(vstMain->Header()->Height() - 1);
  VBarBottomPanel->SetHeight(RangeBar2->Height() - 1);
  // Both bars start hidden. UpdateScrollBars reads the visibility of VBarPanel as its starting
  // point, so this state decides which branch its first run takes.
  VBarPanel->Hide();
  RangeBar2->Hide();
  VBarPanel->BringToFront();
  RangeBar2->BringToFront();
}

// --- building

void TVSTFrame::CreateComponents() {
  VBarPanel = Make<TVandlePanel>(this, this, QStringLiteral("VBarPanel"));
  VBarPanel->SetAlign(alRight);
  VBarPanel->SetWidth(12);
  VBarPanel->SetColor(clWhite);
  VBarPanel->SetBorderSides(TVandleSides(sdTop) | sdRight | sdBottom);
  VBarPanel->SetBorderColor(kLineColor);
  VBarTopPanel = Make<TVandlePanel>(this, VBarPanel, QStringLiteral("VBarTopPanel"));
  VBarTopPanel->SetAlign(alTop);
  VBarTopPanel->SetColor(clWhite);
  VBarBottomPanel = Make<TVandlePanel>(this, VBarPanel, QStringLiteral("VBarBottomPanel"));
  VBarBottomPanel->SetAlign(alBottom);
  VBarBottomPanel->SetColor(clWhite);
  VBarBottomPanel->Hide();
  RangeBar1 = Make<TFennickScrollBar>(this, VBarPanel, QStringLiteral("RangeBar1"));
  RangeBar1->SetKind(sbVertical);
  RangeBar1->SetAlign(alLeft);

  VandlePanel4 = Make<TVandlePanel>(this, this, QStringLiteral("VandlePanel4"));
  VandlePanel4->SetAlign(alClient);
  VandlePanel4->SetColor(clWhite);
  // The bar is a sibling of VandlePanel1, which fills the rest of VandlePanel4. Hiding the bar
  // therefore gives its height back to the trees.
  RangeBar2 = Make<TFennickScrollBar>(this, VandlePanel4, QStringLiteral("RangeBar2"));
  RangeBar2->SetKind(sbHorizontal);
  RangeBar2->SetAlign(alBottom);
  VandlePanel1 = Make<TVandlePanel>(this, VandlePanel4, QStringLiteral("VandlePanel1"));
  VandlePanel1->SetAlign(alClient);
  VandlePanel1->SetColor(clWhite);
  VandlePanel1->SetBorderSides(AllVandleSides);
  VandlePanel1->SetBorderColor(kLineColor);

  vstFooter = Make<TVirtualStringTree>(this, VandlePanel1, QStringLiteral("vstFooter"));
  vstFooter->SetAlign(alBottom);
  pnl1 = Make<TVandlePanel>(this, VandlePanel1, QStringLiteral("pnl1"));
  pnl1->SetAlign(alBottom);
  pnl1->SetHeight(5);
  pnl1->SetColor(clWhite);
  pnl1->SetBorderSides(sdBottom);
  pnl1->SetBorderColor(kLineColor);
  vstMain = Make<TVirtualStringTree>(this, VandlePanel1, QStringLiteral("vstMain"));
  vstMain->SetAlign(alClient);
  // The box is a child of the main tree, so it lies over the header instead of taking layout
  // space. At 14 pixels high its top is (44 - 14) / 2 = 15.
  chkSelectAll = Make<TFennickCheckBox>(this, vstMain, QStringLiteral("chkSelectAll"));
  chkSelectAll->SetBounds(6, (kSelectAllBand - 14) / 2, 14, 14);
  chkSelectAll->Hide();

  Image1 = Make<TImage>(this, this, QStringLiteral("Image1"));
  Image1->Hide();
  ilTreeImages = Make<TImageList>(this, nullptr, QStringLiteral("ilTreeImages"));
  ImageList1 = Make<TImageList>(this, nullptr, QStringLiteral("ImageList1"));
}

void TVSTFrame::SetUpMainTree() {
  TVirtualStringTree* t = vstMain;
  // Each node carries room for one pointer. The size has to be set before nodes exist, as node
  // memory is allocated with it.
  t->SetNodeDataSize(sizeof(void*));
  t->Header()->SetHeight(36);
  t->Header()->SetOptions(TVTHeaderOptions(hoOwnerDraw) | hoColumnResize | hoDblClickResize | hoShowSortGlyphs |
                          hoVisible);
  t->SetDefaultNodeHeight(20);
  t->Font()->SetName(QStringLiteral("宋体"));
  // A negative height means the character height in pixels, without the leading, so the text does
  // not depend on a point size.
  t->Font()->SetHeight(-12);
  t->Font()->SetCharset(GB2312_CHARSET);
  // Assign copies the font as it is now, so it must follow the three settings above.
  t->Header()->Font()->Assign(t->Font());
  t->SetMiscOptions(TVTMiscOptions(toCheckSupport) | toFullRepaintOnResize | toInitOnSave | toToggleOnDblClick |
                    toWheelPanning);
  t->SetPaintOptions(TVTPaintOptions(toShowDropmark) | toShowHorzGridLines | toShowVertGridLines | toThemeAware);
  t->SetSelectionOptions(TVTSelectionOptions(toExtendedFocus) | toFullRowSelect | toMultiSelect | toRightClickSelect |
                         toSiblingSelectConstraint | toSimpleDrawSelection);
  TVTColors& colors = t->Colors();
  colors.FocusedSelectionColor = kSelectionColor;
  colors.UnfocusedSelectionColor = kSelectionColor;
  colors.GridLineColor = kLineColor;
  colors.HeaderHotColor = kLineColor;
  t->SetEditDelay(200);
  t->SetIncrementalSearch(isAll);
  t->SetImages(ilTreeImages);
}

void TVSTFrame::SetUpFooterTree() {
  TVirtualStringTree* t = vstFooter;
  t->SetNodeDataSize(sizeof(void*));
  // The single summary row is created here, after the data size is known.
  t->SetRootNodeCount(1);
  t->Header()->SetHeight(25);
  // Only the visible flag is removed. The hidden header still owns the columns, and
  // MainColumnResize stores the copied widths in them.
  t->Header()->SetOptions(t->Header()->Options() & ~TVTHeaderOptions(hoVisible));
  t->SetDefaultNodeHeight(36);
  // Equal to the node height above, so the one row fills the tree exactly.
  t->SetHeight(36);
  t->SetColor(kFooterColor);
  TVTColors& colors = t->Colors();
  // Selection and focus take the background colour, so clicking the summary row shows no
  // highlight.
  colors.FocusedSelectionColor = colors.UnfocusedSelectionColor = kFooterColor;
  colors.FocusedSelectionBorderColor = colors.UnfocusedSelectionBorderColor = kFooterColor;
  colors.GridLineColor = kFooterLineColor;
  t->SetLineStyle(lsSolid);
  t->SetPaintOptions(TVTPaintOptions(toShowHorzGridLines) | toShowVertGridLines);
  t->SetMargin(0);
}

void TVSTFrame::HookEvents() {
  RangeBar1->OnChange = [this](TObject* sender) { RangeBar1Change(sender); };
  RangeBar2->OnChange = [this](TObject* sender) { RangeBar2Change(sender); };
  vstMain->OnMouseWheel = [this](TObject*, TShiftState shift, int delta, TPoint, bool& handled) {
    MainMouseWheel(shift, delta, handled);
  };
  vstFooter->OnMouseWheel = [this](TObject*, TShiftState, int, TPoint, bool& handled) { FooterMouseWheel(handled); };
  vstMain->OnScroll = [this](TVirtualStringTree*, int, int) { MainScroll(); };
  vstFooter->OnScroll = [this](TVirtualStringTree*, int, int) { FooterScroll(); };
  vstMain->OnColumnResize = [this](TVTHeader*, int column) { MainColumnResize(column); };
  // Expanding or collapsing changes the total height of the rows, so the bars need a new range.
  vstMain->OnExpanded = [this](TVirtualStringTree*, TVirtualNode*) { UpdateScrollBars(); };
  vstMain->OnCollapsed = [this](TVirtualStringTree*, TVirtualNode*) { UpdateScrollBars(); };
  chkSelectAll->OnClick = [this](TObject* sender) { SelectAllClick(sender); };
}

void TVSTFrame::LoadCheckPictures() {
  // Missing files leave the box its own look.
  const QString folder = VSTImageFolder();
  const QString unchecked = folder + QStringLiteral("MulSelect1.png");
  const QString checked = folder + QStringLiteral("MulSelect2.png");
  // A missing file skips only its own picture, but a load that throws clears both, even if the
  // first had already loaded.
  try {
    if (QFileInfo::exists(unchecked)) chkSelectAll->PicUnchecked()->LoadFromFile(unchecked);
    if (QFileInfo::exists(checked)) chkSelectAll->PicChecked()->LoadFromFile(checked);
  } catch (const Exception&) {
    chkSelectAll->PicUnchecked()->Clear();
    chkSelectAll->PicChecked()->Clear();
  }
}

// --- operations

void TVSTFrame::ClearState() {
  vstMain->Clear();
  chkSelectAll->SetCheckedSilently(false);
}

void TVSTFrame::SetSelectAllVisible(bool visible, TColor color) {
  chkSelectAll->SetVisible(visible);
  if (!visible) return;
  // The null test covers a header without columns. Hiding the box returns earlier and leaves the
  // column's alignment as it was.
  if (TVirtualTreeColumn* first = vstMain->Header()->Columns()->Items(0)) first->SetAlignment(taCenter);
  chkSelectAll->SetColor(color);
  PlaceSelectAll();
  chkSelectAll->BringToFront();
}

void TVSTFrame::PlaceSelectAll() { chkSelectAll->SetTop((kSelectAllBand - chkSelectAll->Height()) / 2); }

void TVSTFrame::vstMainBeforeCellPaint(TVirtualStringTree* sender, TCanvas* canvas, TVirtualNode* node, int,
                                       const TRect& cellRect, TRect&) {
  canvas->Brush()->SetStyle(bsSolid);
  // Only the first selected row gets the highlight; with several rows selected, the others keep
  // their stripe colour.
  if (node == sender->GetFirstSelected()) {
    canvas->Brush()->SetColor(kSelectionColor);
    canvas->FillRect(cellRect);
    canvas->FrameRect(cellRect);
    return;
  }
  // Index counts from 0 among siblings, so the first row is white and the striping starts afresh
  // under each parent.
  canvas->Brush()->SetColor(node->Index % 2 == 1 ? kOddRowColor : clWhite);
  canvas->FillRect(cellRect);
}

// --- the bars

void TVSTFrame::UpdateScrollBars() {
  FUpdatingBars = true;
  // The spacers keep the bar beside the rows, whatever height a style gave the header.
  VBarTopPanel->SetHeight(vstMain->Header()->Height() - 1);
  VBarBottomPanel->SetHeight(RangeBar2->Height() - 1);
  // The rows' real height: the tree's vertical range.
  FRowsHeight = vstMain->RangeY();
  FColumnsWidth = vstMain->Header()->Columns()->TotalWidth() + 1;

  // Horizontal bar first, from the vertical bar as it stands.
  bool horizontal = false;
  if (VBarPanel->Visible()) {
    // With a client width of 980 and the 12 pixel panel showing, 968 remain. Columns totalling 967
    // give 968 and still fit; one pixel more brings the bar.
    horizontal = ClientWidth() - VBarPanel->Width() < FColumnsWidth;
    // A tree drops the edge that a bar adjoins: the right edge beside the vertical bar, and the
    // footer's bottom edge above the horizontal one.
    vstMain->SetBevelEdges(TBevelEdges(beLeft) | beTop | beBottom);
    vstFooter->SetBevelEdges(horizontal ? TBevelEdges(beLeft) : TBevelEdges(beLeft) | beBottom);
  } else {
    horizontal = ClientWidth() < FColumnsWidth;
    if (horizontal) RangeBar2->SetPageSize(vstMain->Width());
    vstMain->SetBevelEdges(AllBevelEdges);
    vstFooter->SetBevelEdges(horizontal ? TBevelEdges(beLeft) | beRight : TBevelEdges(beLeft) | beRight | beBottom);
  }
  RangeBar2->SetVisible(horizontal);
  // The bottom spacer shortens the vertical bar at the corner, which is needed only when both bars
  // show.
  VBarBottomPanel->SetVisible(horizontal && VBarPanel->Visible());
  if (horizontal) {
    RangeBar2->SetMax(FColumnsWidth);
    RangeBar2->SetPosition(0);
  }
  RangeBar1->SetMax(FRowsHeight);
  RangeBar1->SetPosition(0);
  RangeBar1->SetPageSize(vstMain->ClientAreaHeight());
  RangeBar1->SetSmallChange(vstMain->DefaultNodeHeight());
  // A range of 2000 with 20 pixel rows gives steps of 20 and 200. A range of 100 would give a
  // large step of 10, so it is raised to 20.
  RangeBar1->SetLargeChange(std::max(RangeBar1->SmallChange(), FRowsHeight / 10));

  // Vertical bar second.
  const int available = ClientHeight() - vstMain->Header()->Height() - vstFooter->Height() -
                        (RangeBar2->Visible() ? RangeBar2->Height() : 0);
  if (available < FRowsHeight) {
    VBarPanel->Show();
    vstMain->SetBevelEdges(TBevelEdges(beLeft) | beTop | beBottom);
    vstFooter->SetBevelEdges(RangeBar2->Visible() ? TBevelEdges(beLeft) : TBevelEdges(beLeft) | beBottom);
    VBarBottomPanel->SetVisible(RangeBar2->Visible());
  } else {
    VBarPanel->Hide();
    vstMain->SetBevelEdges(AllBevelEdges);
    vstFooter->SetBevelEdges(RangeBar2->Visible() ? TBevelEdges(beLeft) | beRight
                                                  : TBevelEdges(beLeft) | beRight | beBottom);
  }
  RangeBar2->SetPosition(0);
  RangeBar2->SetPageSize(vstMain->ClientAreaWidth());
  const int columns = vstMain->Header()->Columns()->Count();
  // Guards the division when there are no columns. A small step is the average share of a column:
  // 960 visible pixels over 8 columns give 120.
  if (columns > 0) {
    RangeBar2->SetSmallChange(vstMain->ClientAreaWidth() / columns);
    RangeBar2->SetLargeChange(std::max(RangeBar2->SmallChange(), RangeBar2->Max() / 10));
  }
  // The page of the vertical bar follows the rows' area as the layout now stands.
  RangeBar1->SetPageSize(vstMain->ClientAreaHeight());
  FUpdatingBars = false;
  // Tree offsets are the negated bar positions: position 120 means offset -120. The trees are
  // moved once here, after the bar handlers were muted during the calculation.
  vstMain->SetOffsetXY(-RangeBar2->Position(), -RangeBar1->Position());
  vstFooter->SetOffsetX(-RangeBar2->Position());
}

void TVSTFrame::RangeBar1Change(TObject*) {
  if (FUpdatingBars || FWheeling || FScrolling) return;
  // While set, MainScroll and FooterScroll return at once, so the tree's answer to the new offset
  // does not write back to the bar being moved.
  FScrolling = true;
  vstMain->BeginUpdate();
  vstMain->SetOffsetXY(-RangeBar2->Position(), -RangeBar1->Position());
  vstMain->EndUpdate();
  if (vstMain->IsEditing()) {
    // The open editor is closed with its text accepted, since its cell has just moved. The focus
    // then returns to the tree if it can take it.
    vstMain->EndEditNode();
    if (vstMain->CanFocus()) vstMain->SetFocus();
  }
  vstMain->Invalidate();
  FScrolling = false;
}

void TVSTFrame::RangeBar2Change(TObject*) {
  if (FUpdatingBars || FWheeling || FScrolling) return;
  FScrolling = true;
  vstMain->BeginUpdate();
  vstMain->SetOffsetX(-RangeBar2->Position());
  vstMain->EndUpdate();
  if (vstMain->IsEditing()) {
    vstMain->EndEditNode();
    if (vstMain->CanFocus()) vstMain->SetFocus();
  }
  vstMain->Invalidate();
  // The footer gets the same offset as the rows so that summary cells stay under their columns; a
  // hidden footer is skipped.
  if (vstFooter->Visible()) {
    vstFooter->SetOffsetX(-RangeBar2->Position());
    vstFooter->Invalidate();
  }
  FScrolling = false;
}

void TVSTFrame::MainMouseWheel(TShiftState, int, bool& handled) {
  // An open cell editor keeps the rows where they are.
  if (vstMain->IsEditing()) {
    handled = true;
    return;
  }
  if (FScrolling) return;
  // The tree's offsets are the source here. The flag keeps the bar changes below from setting
  // those offsets again, and handled is left as it came so the tree does its own wheel scrolling.
  FWheeling = true;
  RangeBar1->SetPosition(-vstMain->OffsetY());
  if (vstFooter->Visible()) {
    RangeBar2->SetPosition(-vstMain->OffsetX());
    vstFooter->SetOffsetX(vstMain->OffsetX());
  }
  FWheeling = false;
}

void TVSTFrame::FooterMouseWheel(bool& handled) {
  // The footer's offset goes to the bar first, and both trees then take the position read back
  // from it. They end up equal whether or not the bar reports a change.
  RangeBar2->SetPosition(-vstFooter->OffsetX());
  vstMain->SetOffsetX(-RangeBar2->Position());
  vstFooter->SetOffsetX(-RangeBar2->Position());
  handled = true;
}

void TVSTFrame::MainScroll() {
  if (FScrolling) return;
  // Makes RangeBar1Change return when the position below changes, which would otherwise move the
  // tree again from inside its own scroll event.
  FScrolling = true;
  RangeBar1->SetPosition(-vstMain->OffsetY());
  FScrolling = false;
}

void TVSTFrame::FooterScroll() {
  if (FScrolling) return;
  FScrolling = true;
  RangeBar2->SetPosition(-vstFooter->OffsetX());
  vstMain->Invalidate();
  vstFooter->Invalidate();
  FScrolling = false;
}

void TVSTFrame::MainColumnResize(int column) {
  TVirtualTreeColumns* footer = vstFooter->Header()->Columns();
  // Columns are paired by index. A column the footer lacks is skipped, but the bars are still
  // recomputed because the total width has changed.
  if (footer->IsValidColumn(column)) {
    vstMain->BeginUpdate();
    vstFooter->BeginUpdate();
    footer->Items(column)->SetWidth(vstMain->Header()->Columns()->Items(column)->Width());
    vstFooter->EndUpdate();
    vstMain->EndUpdate();
  }
  UpdateScrollBars();
  vstMain->Invalidate();
  vstFooter->Invalidate();
}

// --- select all

void TVSTFrame::SelectAllClick(TObject* sender) {
  // With no rows neither event is raised.
  if (vstMain->RootNodeCount() == 0) {
    // Nothing to select: the box stays as the rows are.
    chkSelectAll->SetCheckedSilently(false);
    return;
  }
  if (OnBeforeSelectAll) OnBeforeSelectAll(sender);
  // The box is read after OnBeforeSelectAll, so a handler that changes it also changes the state
  // applied to the rows.
  const TCheckState state = chkSelectAll->Checked() ? csCheckedNormal : csUncheckedNormal;
  vstMain->BeginUpdate();
  // The walk visits top-level rows only, without descending into children. The surrounding update
  // block leaves one repaint for the whole pass.
  for (TVirtualNode* n = vstMain->GetFirst(); n; n = vstMain->GetNextSibling(n)) vstMain->SetCheckState(n, state);
  vstMain->EndUpdate();
  if (OnAfterSelectAll) OnAfterSelectAll(sender);
}

// --- messages

void TVSTFrame::Resize() {
  TCustomControl::Resize();
  // The base class goes first, so the bars are measured against the new size.
  UpdateScrollBars();
  if (chkSelectAll->Visible()) PlaceSelectAll();
}

void TVSTFrame::WMVstEditCell(TMessage& message) {
  // The row is an index among the top-level nodes. If no node is found for it, the message has no
  // effect.
  TVirtualNode* node = vstMain->RootNode(static_cast<unsigned>(message.WParam));
  if (node) vstMain->EditNode(node, static_cast<int>(message.LParam));
}

void TVSTFrame::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_VST_EDITCELL:
      WMVstEditCell(message);
      return;
    default:
      // Other messages must reach the base class, or the control would lose its ordinary painting,
      // sizing and input handling.
      TCustomControl::Dispatch(message);
  }
}
