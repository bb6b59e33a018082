/*
 * Edits which columns of a grid are shown, in what order, and which are summed, on a working list
 * held in FItems. The constructor only builds the controls; LoadColumns has to run before the list
 * or the buttons are used, because it obtains FManager and FItems. A click on a row's image, a
 * header box or an arrow changes FItems through ColumnSetList and ends in Changed, which marks the
 * set as modified and brings the display in line. The only save is in OkClick, which then has the
 * service apply the set to FColumns. Execute runs this whole course and hands FColumns back to its
 * caller.
 */
#include "f_FrmColumnSet.h"

#include "CONTROLS/vxControls/ControlMaking.h"
#include "ColumnSetList.h"
#include "f_VSTPublic.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/Fennick/PNGObject.h"
#include "Platform/UI/Resources.h"

// The dialog's layout, the tree's drawing and clicks, and its buttons'
// messages; every rule over the list is ColumnSetList's.

namespace {

// These two are positions in the layout array of CreateComponents. Painting, hit testing and the
// header boxes all go by them, so a column added before them there means changing them here.
constexpr int kShowColumn = 2;
constexpr int kSumColumn = 3;
constexpr int kImageSize = 16;
// Positions in il1, which depend on CreateComponents adding the unchecked picture first and the
// checked one second.
constexpr int kUnchecked = 0;
constexpr int kChecked = 1;
constexpr TColor kOddRow = RGB(0xFA, 0xFA, 0xFA);
constexpr TColor kSelectedRow = RGB(0xD0, 0xEA, 0xD5);
constexpr TColor kHeaderBack = RGB(0xF5, 0xF5, 0xF5);
constexpr TColor kHeaderFrame = RGB(0xE0, 0xE0, 0xE0);
// The header boxes' captions sit to the right of the boxes.
constexpr int kBoxSize = 18;
constexpr int kBoxGap = 6;

// A picture stored with the form; one that cannot be read leaves it empty.
void LoadPng(TPNGObject& png, const char* name) {
  try {
    png.LoadFromData(ResourceData(QString::fromLatin1(name), QStringLiteral("PNG")));
  } catch (const std::exception&) {
  }
}

void Inform(const QString& text) { GetUIService()->ShowInfo(text, QStringLiteral("提示")); }
bool Ask(const QString& text) { return GetUIService()->Confirm(text, QStringLiteral("提示")); }

}  // namespace

// HookTree has to follow CreateComponents, which makes the tree whose events it sets. FItems is
// still null when this returns, which is why the handlers test for it.
Tfrm_ColumnSet::Tfrm_ColumnSet(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  SetCaption(QStringLiteral("显示列设置"));
  lblSysTitle->SetCaption(QStringLiteral("显示列设置"));
  // The label is only ever widened: a width of 120 becomes 200, one of 240 stays.
  lblSysTitle->SetWidth(std::max(lblSysTitle->Width(), 200));
  SetClientWidth(600);
  SetClientHeight(520);
  CreateComponents();
  CreateButtons();
  HookTree();
}

void Tfrm_ColumnSet::CreateComponents() {
  il1 = new TImageList(this);
  il1->SetName(QStringLiteral("il1"));
  il1->SetWidth(kImageSize);
  il1->SetHeight(kImageSize);
  for (const char* name : {"COLUMNUNCHECKED", "COLUMNCHECKED"}) {
    TPNGObject png;
    LoadPng(png, name);
    il1->Add(&png);
  }

  pnl_client = new TVandlePanel(this);
  pnl_client->SetName(QStringLiteral("pnl_client"));
  pnl_client->SetParent(this);
  pnl_client->SetAlign(alClient);
  pnl_client->SetBevelOuter(bvNone);
  pnl_client->SetColor(clWhite);
  pnl_client->SetBorderLineWidth(0);

  pnlvandlepnl1 = MakeControl<TVandlePanel>(this, pnl_client, QStringLiteral("pnlvandlepnl1"), 20, 16, 502, 390);
  pnlvandlepnl1->SetBevelOuter(bvNone);
  pnlvandlepnl1->SetColor(clWhite);
  pnlvandlepnl1->SetBorderSides(AllVandleSides);
  pnlvandlepnl1->SetBorderColor(kHeaderFrame);

  VSTColumnSet = new TVirtualStringTree(this);
  VSTColumnSet->SetName(QStringLiteral("VSTColumnSet"));
  VSTColumnSet->SetParent(pnlvandlepnl1);
  VSTColumnSet->SetAlign(alClient);
  TVirtualTreeColumns* columns = VSTColumnSet->Header()->Columns();
  // The widths add up to 500, two less than the panel around the tree. The last two texts are
  // empty because OnHeaderDraw writes those captions next to the boxes. The columns are made
  // unresizable below; the boxes are placed once per load and would not follow a dragged column
  // edge.
  const std::pair<const char16_t*, int> layout[] = {{u"序号", 60}, {u"可选信息", 258}, {u"", 91}, {u"", 91}};
  for (const auto& [text, width] : layout) {
    TVirtualTreeColumn* column = columns->Add();
    column->SetText(QString::fromUtf16(text));
    column->SetWidth(width);
    column->SetOptions(column->Options() & ~coResizable);
  }
  columns->Items(0)->SetAlignment(taCenter);
  VSTColumnSet->Header()->SetOptions(VSTColumnSet->Header()->Options() | hoVisible);
  VSTColumnSet->SetDefaultNodeHeight(34);
  VSTColumnSet->SetPaintOptions(VSTColumnSet->PaintOptions() & ~(toShowButtons | toShowRoot | toShowTreeLines));
  VSTColumnSet->SetSelectionOptions(TVTSelectionOptions(toFullRowSelect) | toSimpleDrawSelection);
  VSTColumnSet->SetShowHint(true);

  // The boxes over the header, hidden until the tree is filled.
  chkSFXS = MakeControl<TKelCheckBox>(this, pnlvandlepnl1, QStringLiteral("chkSFXS"), 0, 0, kBoxSize, kBoxSize);
  chkSFHJ = MakeControl<TKelCheckBox>(this, pnlvandlepnl1, QStringLiteral("chkSFHJ"), 0, 0, kBoxSize, kBoxSize);
  for (TKelCheckBox* box : {chkSFXS, chkSFHJ}) {
    box->SetColor(kHeaderBack);
    box->SetVisible(false);
  }
  // The click goes to the whole list, and Changed then sets the box again from the items, so it
  // ends up showing what the list holds and not merely what was clicked.
  chkSFXS->OnClick = [this](TObject*) {
    if (FRefreshingBoxes || !FItems) return;
    ColumnSetList::ShowAll(FItems.get(), chkSFXS->Checked());
    Changed();
  };
  chkSFHJ->OnClick = [this](TObject*) {
    if (FRefreshingBoxes || !FItems) return;
    ColumnSetList::SumAll(FItems.get(), chkSFHJ->Checked());
    Changed();
  };

  BtnUP = MakeControl<TPNGImageButton>(this, pnl_client, QStringLiteral("BtnUP"), 540, 150, 32, 32);
  BtnDown = MakeControl<TPNGImageButton>(this, pnl_client, QStringLiteral("BtnDown"), 540, 200, 32, 32);
  const std::pair<TPNGImageButton*, const char*> arrows[] = {{BtnUP, "COLUMNUP"}, {BtnDown, "COLUMNDOWN"}};
  // The hover picture's resource name is the normal one with HOVER appended, for example
  // COLUMNUPHOVER.
  for (const auto& [button, name] : arrows) {
    TPNGObject png;
    LoadPng(png, name);
    button->SetPngImg(&png);
    LoadPng(png, (QByteArray(name) + "HOVER").constData());
    button->SetPngOver(&png);
    button->SetCursor(crHandPoint);
  }
  BtnUP->SetHint(QStringLiteral("上移"));
  BtnDown->SetHint(QStringLiteral("下移"));
  BtnUP->OnClick = [this](TObject*) { Move(-1); };
  BtnDown->OnClick = [this](TObject*) { Move(1); };
}

// --- the tree

IntfPtr<IColumnSetItem> Tfrm_ColumnSet::ItemOf(TVirtualNode* node) const {
  // ReloadTree makes one root node per item, so a node's index is also the item's place in FItems.
  // A null node or a missing list gives a null item, which the callers have to test.
  return node && FItems ? FItems->GetColumnSetItem(static_cast<int>(node->Index)) : IntfPtr<IColumnSetItem>();
}

void Tfrm_ColumnSet::HookTree() {
  // Only the number and the caption are text. The two image columns leave the text untouched and
  // are drawn in OnAfterCellPaint.
  VSTColumnSet->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    const IntfPtr<IColumnSetItem> item = ItemOf(node);
    if (!item) return;
    if (column == 0) text = QString::number(item->GetXH());
    if (column == 1) text = item->GetCaption();
  };
  VSTColumnSet->OnGetHint = [this](TVirtualStringTree*, TVirtualNode* node, int column, QString& hint) {
    if (const IntfPtr<IColumnSetItem> item = ItemOf(node); item && column == 1) hint = item->GetCaption();
  };
  VSTColumnSet->OnBeforeCellPaint = [this](TVirtualStringTree* tree, TCanvas* canvas, TVirtualNode* node, int,
                                           const TRect& cell, TRect&) {
    const bool selected = node == tree->GetFirstSelected();
    canvas->Brush()->SetStyle(bsSolid);
    // The selection colour wins over the striping. Index 0 is white, index 1 is shaded, index 2 is
    // white again.
    canvas->Brush()->SetColor(selected ? kSelectedRow : (node->Index % 2 == 1 ? kOddRow : clWhite));
    canvas->FillRect(cell);
  };
  VSTColumnSet->OnAfterCellPaint = [this](TVirtualStringTree*, TCanvas* canvas, TVirtualNode* node, int column,
                                          const TRect& cell) {
    const IntfPtr<IColumnSetItem> item = ItemOf(node);
    if (!item || (column != kShowColumn && column != kSumColumn)) return;
    // -1 means that nothing is drawn. A sum state of -1 takes this way, so such an item has no box
    // at all in the sum column, while 1 draws a ticked box and other values an empty one.
    int image = -1;
    if (column == kShowColumn) image = item->GetIsVisible() ? kChecked : kUnchecked;
    if (column == kSumColumn && item->GetIsSum() != -1) image = item->GetIsSum() == 1 ? kChecked : kUnchecked;
    if (image < 0) return;
    // The same centring as in ImageRect. The two must stay alike, or clicks would be tested
    // against a place other than the one where the image is seen.
    il1->Draw(canvas, cell.Left + (cell.Width() - kImageSize) / 2, cell.Top + (cell.Height() - kImageSize) / 2, image);
  };
  VSTColumnSet->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button == mbLeft) TreeMouseUp(x, y);
  };
}

void Tfrm_ColumnSet::ReloadTree(bool keepOffsets) {
  // The tree is given only a row count; texts and images are fetched from FItems through the
  // events. Whenever the number or order of the items changes, this has to run again.
  VSTColumnSet->Reload(FItems ? static_cast<unsigned>(FItems->GetCount()) : 0, keepOffsets);
}

bool Tfrm_ColumnSet::SumColumnShown() const { return VSTColumnSet->Header()->Columns()->Items(kSumColumn)->Visible(); }

TRect Tfrm_ColumnSet::ImageRect(int row, int column) {
  // In a cell 91 wide and 34 high the image starts (91 - 16) / 2 = 37 pixels from the left and (34
  // - 16) / 2 = 9 from the top. A cell without a display rectangle gives an empty result.
  const TRect cell = VSTColumnSet->GetDisplayRect(VSTColumnSet->RootNode(static_cast<unsigned>(row)), column, false);
  if (cell.IsEmpty()) return {};
  return Bounds(cell.Left + (cell.Width() - kImageSize) / 2, cell.Top + (cell.Height() - kImageSize) / 2, kImageSize,
                kImageSize);
}

// A click counts only on the image itself, not on the rest of its cell. A toggle that returns
// false changes nothing here, so the set is not marked as modified.
void Tfrm_ColumnSet::TreeMouseUp(int x, int y) {
  if (!FItems) return;
  const THitInfo hit = VSTColumnSet->GetHitTestInfoAt(x, y);
  if (!hit.HitNode || (hit.HitColumn != kShowColumn && hit.HitColumn != kSumColumn)) return;
  const int row = static_cast<int>(hit.HitNode->Index);
  if (!ImageRect(row, hit.HitColumn).Contains({x, y})) return;
  const bool changed = hit.HitColumn == kShowColumn ? ColumnSetList::ToggleVisible(FItems.get(), row)
                                                    : ColumnSetList::ToggleSum(FItems.get(), row);
  if (changed) Changed();
}

// --- the header boxes

void Tfrm_ColumnSet::PlaceHeaderBoxes() {
  // Each box is centred in its header cell with its caption beside it.
  TVirtualTreeColumns* columns = VSTColumnSet->Header()->Columns();
  // One measurement serves both captions, since each consists of four full-width characters.
  const int captionWidth = Canvas()->TextWidth(QStringLiteral("是否显示"));
  const int top = VSTColumnSet->Top() + (VSTColumnSet->Header()->Height() - kBoxSize) / 2;
  // The boxes are children of the panel and not of the tree, so the sum starts at the tree's own
  // left edge. Hidden columns are skipped because they take up no width.
  int left = VSTColumnSet->Left();
  for (int i = 0; i < columns->Count(); ++i) {
    TVirtualTreeColumn* column = columns->Items(i);
    if (!column->Visible()) continue;
    // Box, gap and caption are centred as one group. With a caption 48 wide in a column of 91, the
    // box starts (91 - 18 - 6 - 48) / 2 = 9 pixels into the cell.
    const int boxLeft = left + (column->Width() - kBoxSize - kBoxGap - captionWidth) / 2;
    if (i == kShowColumn) chkSFXS->SetBounds(boxLeft, top, kBoxSize, kBoxSize);
    if (i == kSumColumn) chkSFHJ->SetBounds(boxLeft, top, kBoxSize, kBoxSize);
    left += column->Width();
  }
  chkSFXS->SetVisible(true);
  chkSFHJ->SetVisible(SumColumnShown());
  // The tree fills the same panel and would otherwise be able to cover the boxes.
  chkSFXS->BringToFront();
  chkSFHJ->BringToFront();
}

void Tfrm_ColumnSet::RefreshBoxes() {
  if (!FItems) return;
  // Setting a box from code can raise its OnClick as well. Without the flag, hiding one column of
  // five would untick the show box, and that event would then run ShowAll with false and hide the
  // other four.
  FRefreshingBoxes = true;
  chkSFXS->SetChecked(ColumnSetList::AllVisible(FItems.get()));
  chkSFHJ->SetChecked(ColumnSetList::AllSummed(FItems.get()));
  FRefreshingBoxes = false;
}

void Tfrm_ColumnSet::Changed() {
  FModified = true;
  RefreshBoxes();
  VSTColumnSet->Invalidate();
}

// --- loading

void Tfrm_ColumnSet::LoadColumns(IntfPtr<IColumnInfos>& columns, const QString& gridName, IColumnInfos* defaultColumns,
                                 bool showSum) {
  // FColumns is kept for ApplyColumnSet after a save, FDefaultColumns for ResetClick.
  FColumns = columns;
  FDefaultColumns = IntfPtr<IColumnInfos>(defaultColumns);
  FManager = ColumnSetManager();
  // Both failures leave by exception before the tree is touched, so the code below can rely on
  // FManager and FItems.
  if (!FManager) throw Exception(QStringLiteral("创建列设置管理接口失败！"));
  FManager->LoadColumnSet(gridName, columns.get(), FItems);
  if (!FItems) throw Exception(QStringLiteral("没有读到列设置"));
  // This has to come before AnySummable and RefreshBoxes, which read the sum states of the items.
  // ResetClick repeats this step and the sorting for its new list.
  ColumnSetList::MakeFixedUnsummable(FItems.get());
  ColumnSetList::SortByXH(FItems.get());
  FGridName = gridName;
  FShowSum = showSum;

  chkSFXS->SetVisible(false);
  chkSFHJ->SetVisible(false);
  TVstUtils::InitVstStyle(VSTColumnSet, 0);
  // The tree's own selection gets the colour that OnBeforeCellPaint uses. It is set after
  // InitVstStyle so that this value is the one that stays.
  VSTColumnSet->Colors().FocusedSelectionColor = VSTColumnSet->Colors().UnfocusedSelectionColor = kSelectedRow;
  VSTColumnSet->OnHeaderDraw = [this](TVTHeader*, TVTHeaderPaintInfo& info, bool& defaultDraw) {
    defaultDraw = false;
    TCanvas* canvas = info.TargetCanvas;
    const TRect& r = info.PaintRectangle;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(kHeaderBack);
    canvas->FillRect(r);
    canvas->Pen()->SetStyle(TPenStyle::psSolid);
    canvas->Pen()->SetColor(kHeaderFrame);
    // The rectangle's bottom and right edges lie just outside it, so the lines are drawn one pixel
    // further in.
    canvas->MoveTo(r.Left, r.Bottom - 1);
    canvas->LineTo(r.Right, r.Bottom - 1);
    // The stretch of header that belongs to no column gets the fill and the bottom line, but no
    // divider and no caption.
    if (info.Column == NoColumn) return;
    canvas->MoveTo(r.Right - 1, r.Top);
    canvas->LineTo(r.Right - 1, r.Bottom);
    // The tree writes the columns' own texts; the two image columns get theirs beside the boxes.
    if (info.Column != kShowColumn && info.Column != kSumColumn) return;
    canvas->Font()->SetName(QStringLiteral("微软雅黑"));
    canvas->Font()->SetSize(9);
    canvas->Font()->SetColor(RGB(0x33, 0x33, 0x33));
    canvas->Brush()->SetStyle(bsClear);
    const TKelCheckBox* check = info.Column == kShowColumn ? chkSFXS : chkSFHJ;
    TRect box = r;
    // Turns the box's place in the panel into one in the header and steps over box and gap. With
    // the box at 328, the tree at 1 and no scrolling, the caption starts at 328 - 1 + 18 + 6 =
    // 351.
    box.Left = check->Left() - VSTColumnSet->Left() + kBoxSize + kBoxGap - VSTColumnSet->OffsetX();
    canvas->DrawText(info.Column == kShowColumn ? QStringLiteral("是否显示") : QStringLiteral("是否合计"), box,
                     DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
  };
  TVirtualTreeColumn* sum = VSTColumnSet->Header()->Columns()->Items(kSumColumn);
  // The column needs both the caller's consent and at least one item that can be summed. It is
  // settled before PlaceHeaderBoxes, which reads the visibility to place the boxes and to show or
  // hide the sum box.
  const bool sumShown = FShowSum && ColumnSetList::AnySummable(FItems.get());
  TVTColumnOptions options = sum->Options();
  options.setFlag(coVisible, sumShown);
  options.setFlag(coEnabled, sumShown);
  sum->SetOptions(options);
  ReloadTree(false);
  PlaceHeaderBoxes();
  RefreshBoxes();
  // Cleared last, so that a dialog opened and confirmed without a change saves nothing.
  FModified = false;
}

// --- moving

void Tfrm_ColumnSet::Move(int step) {
  TVirtualNode* node = VSTColumnSet->GetFirstSelected();
  if (!node) {
    Inform(step < 0 ? QStringLiteral("请选择需要上移的可选信息") : QStringLiteral("请选择需要下移的可选信息"));
    return;
  }
  int index = static_cast<int>(node->Index);
  // After the call, index is taken as the item's new row. A false result leaves the tree, the
  // selection and FModified as they were.
  if (!ColumnSetList::Move(FItems.get(), index, step)) return;
  ReloadTree(true);
  // The node is looked up again by row, because the pointer taken before the reload may no longer
  // belong to this item.
  TVirtualNode* moved = VSTColumnSet->RootNode(static_cast<unsigned>(index));
  VSTColumnSet->SetSelected(moved, true);
  VSTColumnSet->SetFocusedNode(moved);
  VSTColumnSet->ScrollIntoView(moved);
  Changed();
}

// --- the buttons

void Tfrm_ColumnSet::ResetClick() {
  // A reset stays within the dialog until OK: it replaces the working list and counts as a change,
  // so Cancel will still ask about it.
  if (!Ask(QStringLiteral("确定重置显示列设定吗？"))) return;
  FItems->Clear();
  IntfPtr<IColumnSetItems> defaults;
  FManager->GetDefaultColumnSet(FDefaultColumns.get(), defaults);
  FItems = defaults;
  ColumnSetList::MakeFixedUnsummable(FItems.get());
  ColumnSetList::SortByXH(FItems.get());
  ReloadTree(false);
  Changed();
}

void Tfrm_ColumnSet::OkClick() {
  // With nothing changed, OK closes like Cancel, and Execute returns false.
  if (!FModified) {
    SetModalResult(mrCancel);
    return;
  }
  // The service reports success with 0, and only then is the saved set applied to FColumns.
  if (FManager->SaveColumnSetItems(FGridName, FItems.get()) != 0) {
    Inform(QStringLiteral("显示列设定保存失败。"));
  } else {
    Inform(QStringLiteral("显示列设定保存成功。"));
    FManager->ApplyColumnSet(FGridName, FColumns);
  }
  FModified = false;
  SetModalResult(mrOk);
}

void Tfrm_ColumnSet::CancelClick() {
  // The question is put only when there is a change. Yes goes the full way of OkClick, no drops
  // the working list.
  if (FModified && Ask(QStringLiteral("是否保存当前修改？"))) {
    OkClick();
    return;
  }
  SetModalResult(mrCancel);
}

// --- the entry

bool Tfrm_ColumnSet::Execute(IntfPtr<IColumnInfos>& columns, const QString& gridName, IColumnInfos* defaultColumns,
                             bool showSum) {
  auto* dialog = CreateForm<Tfrm_ColumnSet>(nullptr);
  const bool ok = Guarded(QStringLiteral("Tfrm_ColumnSet.Execute"), nullptr, false, [&] {
    dialog->LoadColumns(columns, gridName, defaultColumns, showSum);
    const bool closedWithOk = dialog->ShowModal() == mrOk;
    // Written back however the dialog was closed. Without a save, FColumns is still the list that
    // LoadColumns was given.
    columns = dialog->FColumns;
    return closedWithOk;
  });
  // Closing lets go of the lists.
  dialog->FItems = nullptr;
  dialog->FManager = nullptr;
  // The form was created without an owner, so it has to be freed here.
  FreeObject(dialog);
  return ok;
}
