#pragma once

// The combo box of the toolkit: an edit with a drop-down list (or a list
// only, or a list shown all the time), its items with objects, the owner
// drawing of the items through the class library's canvas, and the
// notifications of selecting, changing, opening and closing.

#include "Strings.h"
#include "WinControl.h"

#include <memory>

class QComboBox;

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
using enum TComboBoxStyle;

enum TOwnerDrawStateFlag {
  odSelected = 0x1,
  odGrayed = 0x2,
  odDisabled = 0x4,
  odFocused = 0x10,
  odComboBoxEdit = 0x1000
};
Q_DECLARE_FLAGS(TOwnerDrawState, TOwnerDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOwnerDrawState)

class TCustomComboBox;
using TDrawItemEvent = std::function<void(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state)>;
using TMeasureItemEvent = std::function<void(TWinControl* control, int index, int& height)>;

class PLATFORM_API TCustomComboBox : public TWinControl {
 public:
  explicit TCustomComboBox(TComponent* owner);
  ~TCustomComboBox() override;

  TComboBoxStyle Style() const { return FStyle; }
  // Changing the style re-creates the window.
  void SetStyle(TComboBoxStyle style);
  TStrings* Items() const { return FItems.get(); }
  void SetItems(const TStrings* items) { FItems->Assign(items); }
  int ItemIndex() const;
  void SetItemIndex(int index);
  QString GetText() const override;
  void SetText(const QString& text) override;
  bool Sorted() const { return FItems->Sorted(); }
  void SetSorted(bool sorted) { FItems->SetSorted(sorted); }
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int count);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height);
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int length);
  bool DroppedDown() const;
  void SetDroppedDown(bool down);
  // The open list's width; 0: the box's own width.
  int DroppedWidth() const { return FDroppedWidth; }
  void SetDroppedWidth(int width);
  // The first item the open list shows.
  int TopIndex() const;
  // Where the editable styles' edit lies in the box (an empty rectangle: where the toolkit puts it).
  void SetEditRect(const TRect& rect);
  bool Editable() const { return FStyle == csDropDown || FStyle == csSimple; }
  bool OwnerDrawn() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
  // The canvas an item is drawn on while it is drawn (an item-sized picture).
  TCanvas* Canvas() const { return FCanvas.get(); }

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

  // For the toolkit side: an item to draw on the canvas, a height to measure, the list opening and closing.
  void PaintItem(int index, const TRect& rect, TOwnerDrawState state);
  int ItemHeightOf(int index);
  void ListOpening();
  void ListClosed();

 protected:
  QWidget* CreateWindowWidget(const TCreateParams& params, QWidget* parentWidget) override;
  void CreateWindowDone() override;
  LRESULT DialogCode() override;
  void Dispatch(TMessage& message) override;
  // The item's look: OnDrawItem when set, else its background and text.
  virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
  virtual void MeasureItem(int index, int& height);
  virtual void Change();
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();
  QComboBox* ComboWidget() const;

 private:
  void ApplyToWidget();
  void ApplyItems();
  void PaintFace(HDC dc);

  TComboBoxStyle FStyle = csDropDown;
  std::unique_ptr<TStringList> FItems;
  std::unique_ptr<TCanvas> FCanvas;
  int FItemIndex = -1;
  int FDropDownCount = 8;
  int FItemHeight = 16;
  int FMaxLength = 0;
  int FDroppedWidth = 0;
  TRect FEditRect;
  bool FApplying = false;
};

class PLATFORM_API TComboBox : public TCustomComboBox {
 public:
  using TCustomComboBox::TCustomComboBox;
};
