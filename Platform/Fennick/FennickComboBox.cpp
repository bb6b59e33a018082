#include "FennickComboBox.h"

#include "Platform/UI/Graphic.h"

#include <algorithm>

TFennickComboBox::TFennickComboBox(TComponent* owner) : TCustomComboBox(owner) {}

void TFennickComboBox::AdjustDropDownWidth() {
  // The widest item in the box's font, with room for the list's margins and bar.
  TBitmap measure(1, 1);
  measure.Canvas()->SetFont(Font());
  int widest = 0;
  for (int i = 0; i < Items()->Count(); ++i)
    widest = std::max(widest, measure.Canvas()->TextWidth(Items()->Strings(i)));
  SetDroppedWidth(std::max(Width(), widest + 30));
}
