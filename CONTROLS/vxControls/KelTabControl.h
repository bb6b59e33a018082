#pragma once

// A tab header drawn as a caption with a line under it. Tabs of one Group
// on the same parent exclude each other; the active one shows its caption
// and line in the active colour. A click does not activate a tab: forms set
// Active in their OnClick handlers.

#include "Platform/UI/WinControl.h"

class TKelTabControl : public TCustomControl {
 public:
  explicit TKelTabControl(TComponent* owner);
  ~TKelTabControl() override;

  bool Active() const { return FActive; }
  // Activating a tab of a group above 0 deactivates the other active tabs of
  // its class and group on the same parent; deactivating activates none.
  void SetActive(bool active);
  TColor ActiveColor() const { return FActiveColor; }
  void SetActiveColor(TColor color);
  int Group() const { return FGroup; }
  void SetGroup(int group);
  int LineOffsetHorz() const { return FLineOffsetHorz; }
  void SetLineOffsetHorz(int offset);
  int LineOffsetVert() const { return FLineOffsetVert; }
  void SetLineOffsetVert(int offset);
  int LineSize() const { return FLineSize; }
  void SetLineSize(int size);
  // The kit font as it was when the tab was made, in ActiveColor.
  TFont* ActiveFont() const { return FActiveFont.get(); }

 protected:
  void Paint() override;
  void Dispatch(TMessage& message) override;

 private:
  template <class T>
  void Store(T& field, const T& value);

  std::unique_ptr<TFont> FActiveFont;
  bool FActive = false;
  TColor FActiveColor = 0xF48542;
  int FGroup = 0;
  int FLineOffsetHorz = 6;
  int FLineOffsetVert = 6;
  int FLineSize = 2;
};
