#pragma once

// The drop-down list of the forms: items drawn in the house font and
// spacing, codes kept parallel to the items (RelateItems), a tool-tip for
// items too wide for the box, an open list that can widen itself to its
// longest item, the house frame and a drawn arrow by state, the error
// balloon (following the box) and Enter moving to the next control; the
// parts it shares with the extended box are in KelCustomComboBox.

#include "KelCustomComboBox.h"
#include "KelErrorHint.h"

class TKelComboBox : public TKelCustomComboBox {
 public:
  explicit TKelComboBox(TComponent* owner);
  ~TKelComboBox() override;
  void BeforeDestruction() override;

  THintType CustomedHintType() const { return FError.Type(); }
  void SetCustomedHintType(THintType type);
  const QString& CustomedHintText() const { return FError.Text(); }
  void SetCustomedHintText(const QString& text);
  const QString& ExtraTag() const { return FExtraTag; }
  void SetExtraTag(const QString& tag) { FExtraTag = tag; }
  void SetEnabled(bool enabled) override;

  bool InError() const { return Enabled() && FError.InError(); }
  TControlMsgHint* Balloon() const { return FError.Current(); }

 protected:
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
  void DropDown() override;
  void MouseEnter() override;
  void MouseLeave() override;
  void HotChanged() override { ApplyTextColor(); }
  void Dispatch(TMessage& message) override;
  void PaintFrame(TCanvas* canvas);

 private:
  void ShowBalloon();
  void ReleaseBalloon();
  void ApplyTextColor();

  TKelErrorHint FError;
  QString FExtraTag;
};
