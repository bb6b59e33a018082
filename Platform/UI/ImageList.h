#pragma once

// The image list: pictures of one size, drawn by index (tree and button images).

#include "Graphic.h"

#include <QList>

class PLATFORM_API TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* owner);
  ~TImageList() override;

  int Width() const { return FWidth; }
  void SetWidth(int width);
  int Height() const { return FHeight; }
  void SetHeight(int height);
  int Count() const { return static_cast<int>(FImages.size()); }

  // Adds a copy of the graphic, scaled to the list's size when drawn; returns its index.
  int Add(const TGraphic* graphic);
  void Delete(int index);
  void Clear();
  // Draws image index with its top-left corner at (x, y); nothing for an index out of range.
  void Draw(TCanvas* canvas, int x, int y, int index) const;

  TNotifyEvent OnChange;

 private:
  void Changed();

  int FWidth = 16;
  int FHeight = 16;
  QList<TPicture*> FImages;
};
