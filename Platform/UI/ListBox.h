#pragma once

// The list box: a column of text items, each with an object beside it, one
// of them selected (ItemIndex), scrolled by the wheel, the keys and a thin
// scroll bar of its own at the right edge when the items do not fit. Items
// are all ItemHeight pixels high; an owner-drawn box draws each through
// OnDrawItem on its canvas. The box draws itself: it makes no toolkit call.

#include "ComboBox.h"
#include "Strings.h"
#include "WinControl.h"

#include <memory>

enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed };
using enum TListBoxStyle;

class PLATFORM_API TCustomListBox : public TCustomControl {
 public:
  explicit TCustomListBox(TComponent* owner);
  ~TCustomListBox() override;

  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle style);
  TStrings* Items() const { return FItems.get(); }
  void SetItems(const TStrings* items) { FItems->Assign(items); }
  int Count() const { return FItems->Count(); }
  void Clear() { FItems->Clear(); }
  // The selected item, -1 for none; setting it scrolls it into view.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height);
  // The first item shown.
  int TopIndex() const { return FTopIndex; }
  void SetTopIndex(int index);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle style);
  // The item at a client point, or -1.
  int ItemAtPos(const TPoint& pos) const;
  // Where an item lies in the client area (above or below it when scrolled away).
  TRect ItemRect(int index) const;
  // How many whole items the box shows at once.
  int VisibleItemCount() const;

  // OnClick fires when the user selects an item (mouse or keys), OnDblClick on a double click on one.
  TDrawItemEvent OnDrawItem;

 protected:
  void Paint() override;
  // The item's look: OnDrawItem for an owner-drawn box, else its background and text.
  virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  LRESULT DialogCode() override;
  void Dispatch(TMessage& message) override;

 private:
  void ItemsChanged();
  // Selects an item as the user did: scrolls it into view and fires OnClick.
  void UserSelect(int index);
  void ScrollBy(int items);
  int Border() const { return FBorderStyle == bsNone ? 0 : 1; }
  TRect ListRect() const;
  bool HasScrollBar() const;
  TRect ScrollTrack() const;
  TRect ScrollThumb() const;
  int MaxTopIndex() const;
  void DragThumb(int y);

  TListBoxStyle FStyle = lbStandard;
  std::unique_ptr<TStringList> FItems;
  int FItemIndex = -1;
  int FItemHeight = 16;
  int FTopIndex = 0;
  TBorderStyle FBorderStyle = bsSingle;
  // While the thumb is dragged: the pointer's offset from the thumb's top; -1 otherwise.
  int FThumbGrip = -1;
};

class PLATFORM_API TListBox : public TCustomListBox {
 public:
  using TCustomListBox::TCustomListBox;
};
