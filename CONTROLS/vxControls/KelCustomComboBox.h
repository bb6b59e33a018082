#pragma once

// What the kit's two combo boxes share: the items with codes kept parallel
// to them (RelateItems), the tool-tip for items too wide for the box, an
// open list that can widen itself to its longest item, Enter moving to the
// next control, the hot state with its mouse events, and the border and
// button colours by state.

#include "Platform/UI/ComboBox.h"
#include "Platform/UI/HintWindow.h"

// The longest item by its GBK bytes (the first of the longest); empty for none.
QString LongestItemByBytes(const TStrings* items);

class TKelCustomComboBox : public TCustomComboBox {
 public:
  explicit TKelCustomComboBox(TComponent* owner);
  ~TKelCustomComboBox() override;
  void BeforeDestruction() override;

  TStrings* RelateItems() const { return FRelateItems.get(); }
  void SetRelateItems(const TStrings* items) { FRelateItems->Assign(items); }
  bool ShowRelateItems() const { return FShowRelateItems; }
  void SetShowRelateItems(bool on) { FShowRelateItems = on; }
  const QString& ItemsHeaderWord() const { return FItemsHeaderWord; }
  void SetItemsHeaderWord(const QString& word) { FItemsHeaderWord = word; }
  const QString& RelateItemsHeaderWord() const { return FRelateItemsHeaderWord; }
  void SetRelateItemsHeaderWord(const QString& word) { FRelateItemsHeaderWord = word; }
  bool ActiveHintWhenHidden() const { return FActiveHintWhenHidden; }
  void SetActiveHintWhenHidden(bool on) { FActiveHintWhenHidden = on; }
  TColor HintBackGroundColor() const { return FHintBackGroundColor; }
  void SetHintBackGroundColor(TColor color) { FHintBackGroundColor = color; }
  bool AutoCalDropArrayWidth() const { return FAutoCalDropArrayWidth; }
  // On (without ActiveHintWhenHidden): the open list is as wide as the longest item + the scroll bar + 5.
  void SetAutoCalDropArrayWidth(bool on);
  bool TabOnEnter() const { return FTabOnEnter; }
  void SetTabOnEnter(bool on) { FTabOnEnter = on; }

  // Border and button colours by state.
  TColor SelectButtonColor() const { return FSelectButtonColor; }
  void SetSelectButtonColor(TColor color) { StoreColor(FSelectButtonColor, color); }
  TColor SelectBorderColor() const { return FSelectBorderColor; }
  void SetSelectBorderColor(TColor color) { StoreColor(FSelectBorderColor, color); }
  TColor UnSelectButtonColor() const { return FUnSelectButtonColor; }
  void SetUnSelectButtonColor(TColor color) { StoreColor(FUnSelectButtonColor, color); }
  TColor UnSelectBorderColor() const { return FUnSelectBorderColor; }
  void SetUnSelectBorderColor(TColor color) { StoreColor(FUnSelectBorderColor, color); }
  TColor OutBackGroudColor() const { return FOutBackGroudColor; }
  void SetOutBackGroudColor(TColor color) { StoreColor(FOutBackGroudColor, color); }
  TColor DisableColor() const { return FDisableColor; }
  void SetDisableColor(TColor color) { StoreColor(FDisableColor, color); }

  bool Hot() const { return FHot; }
  bool Open() const { return FOpen; }
  // The tool-tip's text of an item: the item, or with ShowRelateItems the item and its related entry.
  QString ToolTipText(int index) const;
  THintWindow* ToolTip() const { return FToolTip; }
  // The box's width less the arrow's: what an item may take before it needs the tool-tip.
  int VisibleTextWidth() const { return FVisibleTextWidth; }

  TNotifyEvent OnMouseMoveIn;
  TNotifyEvent OnMouseMoveOut;

 protected:
  void DropDown() override;
  void CloseUp() override;
  void Change() override;
  void Loaded() override;
  void Click() override;
  void KeyPress(QChar& key) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& message) override;

  void StoreColor(TColor& field, TColor color);
  void SetHot(bool hot);
  // After the hot state changed.
  virtual void HotChanged() {}
  void HideToolTip();
  // Called from the drawing of the selected item: shows the tool-tip of an
  // item wider than the box while the list is open (with ActiveHintWhenHidden).
  void ShowItemToolTip(TCanvas* canvas, int index, const QString& item);
  void ReapplyAutoWidth() { SetAutoCalDropArrayWidth(FAutoCalDropArrayWidth && !FActiveHintWhenHidden); }

 private:
  std::unique_ptr<TStringList> FRelateItems;
  bool FShowRelateItems = false;
  QString FItemsHeaderWord;
  QString FRelateItemsHeaderWord;
  bool FActiveHintWhenHidden = false;
  TColor FHintBackGroundColor = 0xFF000018;
  bool FAutoCalDropArrayWidth = false;
  bool FTabOnEnter = true;
  TColor FSelectButtonColor = 0xC78D8D;
  TColor FSelectBorderColor = 0x800000;
  TColor FUnSelectButtonColor = 0xDEBCBC;
  TColor FUnSelectBorderColor = 0x800000;
  TColor FOutBackGroudColor = 0xFF000016;
  TColor FDisableColor = 0x808080;
  bool FHot = false;
  bool FOpen = false;
  int FVisibleTextWidth = 0;
  THintWindow* FToolTip = nullptr;
};
