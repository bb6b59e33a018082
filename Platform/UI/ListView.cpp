/*
 * Draws a column of equally high rows, each with an optional image, a caption and its sub-items
 * joined into one cell. The item list owns the items and tells its view when one is added or all
 * are cleared; the view then pulls its first shown row back into range and repaints. Setters of an
 * item only store, so a changed caption shows at the next repaint.
 */
#include "ListView.h"

#include "Canvas.h"

#include <algorithm>

namespace {
constexpr int kCaptionWidth = 170;
}

TListItem* TListItems::Add() {
  FItems.push_back(std::make_unique<TListItem>());
  FOwner->ItemsChanged();
  return FItems.back().get();
}

TListItem* TListItems::Item(int index) const {
  return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].get() : nullptr;
}

void TListItems::Clear() {
  FItems.clear();
  FOwner->ItemsChanged();
}

TListView::TListView(TComponent* owner) : TCustomControl(owner), FItems(std::make_unique<TListItems>(this)) {
  SetBounds(Left(), Top(), 250, 150);
  SetColor(clWhite);
}

TListView::~TListView() = default;

void TListView::SetSmallImages(TImageList* images) {
  FSmallImages = images;
  Invalidate();
}

void TListView::ScrollRows(int count) {
  // As far as the last row shows at the bottom, not further.
  const int visible = std::max(1, (ClientHeight() - 2) / RowHeight);
  // With 10 items and a client height of 150, 148 / 20 gives 7 rows and the top stays within 0 to
  // 3. The inner max keeps the upper bound at 0 when all items fit.
  FTopIndex = std::clamp(FTopIndex + count, 0, std::max(0, FItems->Count() - visible));
  Invalidate();
}

void TListView::ItemsChanged() {
  // Looser than in ScrollRows: the position moves only when the top row no longer exists.
  FTopIndex = std::clamp(FTopIndex, 0, std::max(0, FItems->Count() - 1));
  Invalidate();
}

void TListView::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(Color());
  canvas->Pen()->SetColor(0xB9B9B9);
  canvas->Rectangle(ClientRect());
  canvas->SetFont(Font());
  for (int index = FTopIndex, y = 2; index < FItems->Count() && y < ClientHeight(); ++index, y += RowHeight) {
    const TListItem* item = FItems->Item(index);
    int x = 4;
    if (FSmallImages && item->ImageIndex() >= 0 && item->ImageIndex() < FSmallImages->Count()) {
      FSmallImages->Draw(canvas, x, y + (RowHeight - FSmallImages->Height()) / 2, item->ImageIndex());
      x += FSmallImages->Width() + 4;
    }
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(x, y + (RowHeight - canvas->TextHeight(QStringLiteral("Ag"))) / 2, item->Caption());
    if (!item->SubItems().isEmpty()) {
      // Starts at 178 whether or not the row has an image, so the cells line up.
      TRect cell{kCaptionWidth + 8, y, ClientWidth() - 4, y + RowHeight};
      canvas->DrawText(item->SubItems().join(QStringLiteral("  ")), cell,
                       DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
  }
}
