#pragma once

// The list view in report style: items with a caption, sub-items and an
// image of the small image list, one row each, scrolled by rows. It draws
// itself.

#include "ImageList.h"
#include "WinControl.h"

#include <QStringList>

#include <memory>
#include <vector>

class PLATFORM_API TListItem {
 public:
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption) { FCaption = caption; }
  QStringList& SubItems() { return FSubItems; }
  const QStringList& SubItems() const { return FSubItems; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int index) { FImageIndex = index; }

 private:
  QString FCaption;
  QStringList FSubItems;
  int FImageIndex = -1;
};

class TListView;

class PLATFORM_API TListItems {
 public:
  explicit TListItems(TListView* owner) : FOwner(owner) {}
  // Appends an empty item; the list keeps it.
  TListItem* Add();
  int Count() const { return static_cast<int>(FItems.size()); }
  TListItem* Item(int index) const;
  void Clear();

 private:
  TListView* FOwner;
  std::vector<std::unique_ptr<TListItem>> FItems;
};

class PLATFORM_API TListView : public TCustomControl {
 public:
  explicit TListView(TComponent* owner);
  ~TListView() override;

  TListItems* Items() const { return FItems.get(); }
  TImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TImageList* images);
  // The first row shown; scrolling moves it by rows.
  int TopIndex() const { return FTopIndex; }
  void ScrollRows(int count);
  // The items changed (the list calls it).
  void ItemsChanged();

  static constexpr int RowHeight = 20;

 protected:
  void Paint() override;

 private:
  std::unique_ptr<TListItems> FItems;
  TImageList* FSmallImages = nullptr;
  int FTopIndex = 0;
};
