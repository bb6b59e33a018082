#pragma once

// The drop-down list of the forms: items drawn in the house font and
// spacing, codes kept parallel to the items (RelateItems), a tool-tip for
// items too wide for the box, an open list that can widen itself to its
// longest item, the house frame and a drawn arrow by state, the error
// balloon (following the box) and Enter moving to the next control.

#include "KelErrorHint.h"

#include "Platform/UI/ComboBox.h"
#include "Platform/UI/HintWindow.h"

// The longest item by its GBK bytes (the first of the longest); empty for none.
QString LongestItemByBytes(const TStrings* items);

class TKelComboBox : public TCustomComboBox {
 public:
  explicit TKelComboBox(TComponent* owner);
  ~TKelComboBox() override;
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
  THintType CustomedHintType() const { return FError.Type(); }
  void SetCustomedHintType(THintType type);
  const QString& CustomedHintText() const { return FError.Text(); }
  void SetCustomedHintText(const QString& text);
  const QString& ExtraTag() const { return FExtraTag; }
  void SetExtraTag(const QString& tag) { FExtraTag = tag; }
  void SetEnabled(bool enabled) override;

  // Colours that are stored and read back only.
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
  bool InError() const { return Enabled() && FError.InError(); }
  // The tool-tip's text of an item: the item, or with ShowRelateItems the item and its related entry.
  QString ToolTipText(int index) const;
  TControlMsgHint* Balloon() const { return FError.Current(); }
  THintWindow* ToolTip() const { return FToolTip; }
  // The box's width less the arrow's: what an item may take before it needs the tool-tip.
  int VisibleTextWidth() const { return FVisibleTextWidth; }

  TNotifyEvent OnMouseMoveIn;
  TNotifyEvent OnMouseMoveOut;

 protected:
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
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
  void PaintFrame(TCanvas* canvas);

 private:
  void StoreColor(TColor& field, TColor color);
  void SetHot(bool hot);
  void ReapplyAutoWidth() { SetAutoCalDropArrayWidth(FAutoCalDropArrayWidth && !FActiveHintWhenHidden); }
  void ShowBalloon();
  void ReleaseBalloon();
  void HideToolTip();
  void ApplyTextColor();

  std::unique_ptr<TStringList> FRelateItems;
  bool FShowRelateItems = false;
  QString FItemsHeaderWord;
  QString FRelateItemsHeaderWord;
  bool FActiveHintWhenHidden = false;
  TColor FHintBackGroundColor = 0xFF000018;
  bool FAutoCalDropArrayWidth = false;
  bool FTabOnEnter = true;
  TKelErrorHint FError;
  QString FExtraTag;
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
