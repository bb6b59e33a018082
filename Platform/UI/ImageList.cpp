/*
 * Keeps an owned list of pictures and draws them by index at the list's common size. Scaling
 * happens in Draw, so a new width or height applies to pictures already added.
 */
#include "ImageList.h"

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}

TImageList::~TImageList() { Clear(); }

void TImageList::SetWidth(int width) {
  // At least 1, so a drawn image never has an empty rectangle.
  FWidth = std::max(1, width);
  Changed();
}

void TImageList::SetHeight(int height) {
  FHeight = std::max(1, height);
  Changed();
}

int TImageList::Add(const TGraphic* graphic) {
  auto* picture = new TPicture;
  picture->SetGraphic(graphic);
  FImages.append(picture);
  Changed();
  return Count() - 1;
}

void TImageList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  // Later images move down one index.
  delete FImages.takeAt(index);
  Changed();
}

void TImageList::Clear() {
  // Frees the pictures before dropping their pointers. OnChange isn't called, so destruction
  // doesn't call back.
  qDeleteAll(FImages);
  FImages.clear();
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index) const {
  if (index < 0 || index >= Count() || FImages[index]->Empty()) return;
  FImages[index]->Graphic()->Draw(canvas, Bounds(x, y, FWidth, FHeight));
}

void TImageList::Changed() {
  if (OnChange) OnChange(this);
}
