#pragma once

// The search-as-you-type field: a one-line field that paints its text and
// opens its drop-down (f_IntelligentSearchPop) when it is focused or
// clicked, so that one of many candidate texts is picked by typing part of
// it or the pinyin initials of its Chinese characters.

#include "KelErrorHint.h"

#include "Platform/UI/Graphic.h"
#include "Platform/UI/WinControl.h"

#include <memory>

class Tfrm_IntelligentSearchPop;

using TCompleteSelectEvent = std::function<void(TObject* sender, void* aPointer)>;

class TIntelligentSearch : public TCustomControl {
 public:
  explicit TIntelligentSearch(TComponent* owner);
  ~TIntelligentSearch() override;

  void SetText(const QString& text) override;
  const QString& DefaultText() const { return FDefaultText; }
  void SetDefaultText(const QString& text);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor color);
  TBitmap* BitMap() const { return FBitMap.get(); }
  // Copies the picture.
  void SetBitMap(const TBitmap* bitmap);
  int ShowMaxCount() const { return FShowMaxCount; }
  void SetShowMaxCount(int count) { FShowMaxCount = count; }
  const QString& ExtraTag() const { return FExtraTag; }
  void SetExtraTag(const QString& tag) { FExtraTag = tag; }
  THintType CustomedHintType() const;
  void SetCustomedHintType(THintType type);
  const QString& CustomedHintText() const;
  void SetCustomedHintText(const QString& text);
  void SetEnabled(bool enabled) override;

  void AddItem(const QString& text, TObject* object);
  void AddItemEx(const QString& text, const QString& key, TObject* object);
  void ClearItems();
  // Opens the drop-down over the field.
  void ShowDropDown();
  Tfrm_IntelligentSearchPop* DropDown() const { return FPop; }

  // The kit's error colour while an error text shows, else BorderColor.
  virtual TColor GetBorderColor() const;

  TCompleteSelectEvent OnCompleteSelect;

 protected:
  void Paint() override;
  void Click() override;
  void DoEnter() override;
  void Dispatch(TMessage& message) override;

 private:
  QString FDefaultText;
  TColor FBorderColor = 0xE8E4E3;
  std::unique_ptr<TBitmap> FBitMap;
  int FShowMaxCount = 1000;
  QString FExtraTag;
  Tfrm_IntelligentSearchPop* FPop = nullptr;
};
