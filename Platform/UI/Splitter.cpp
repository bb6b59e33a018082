/*
 * Resizes a neighbouring control by dragging. A press records the pointer and the neighbour's
 * size, each move derives a new size from those starting values, and the release ends the drag and
 * fires OnMoved. The code sets only the neighbour's size; the splitter follows through its
 * alignment.
 */
#include "Splitter.h"

#include "Canvas.h"

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
  SetAlign(alLeft);
  SetBounds(Left(), Top(), 3, 100);
  SetCursor(crSizeWE);
}

TControl* TSplitter::ResizedControl() const {
  const TWinControl* parent = Parent();
  if (!parent || Align() == alNone || Align() == alClient) return nullptr;
  // Edges must meet exactly: for alLeft, a control at 0 with width 100 matches a splitter at 100,
  // not at 101. The first match in the parent's order wins.
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    const bool touches = (Align() == alBottom && c->Top() == Top() + Height()) ||
                         (Align() == alTop && c->Top() + c->Height() == Top()) ||
                         (Align() == alLeft && c->Left() + c->Width() == Left()) ||
                         (Align() == alRight && c->Left() == Left() + Width());
    if (touches) return c;
  }
  return nullptr;
}

void TSplitter::Paint() {
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(ClientRect());
}

int TSplitter::SizeFor(int delta) const {
  // Dragging towards the resized control makes it smaller.
  const bool grows = Align() == alBottom || Align() == alRight;
  // From size 100, a move of 15 gives 115 for a left splitter and 85 for a right one; the result
  // never drops below FMinSize.
  return std::max(FMinSize, FDownSize + (grows ? -delta : delta));
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  TControl* resized = ResizedControl();
  if (button != mbLeft || !resized) return;
  FDragging = true;
  // Parent coordinates are needed because the splitter itself moves during the drag, which would
  // shift a local x or y.
  FDownAt = Vertical() ? Left() + x : Top() + y;
  FDownSize = Vertical() ? resized->Width() : resized->Height();
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  // Looked up afresh on each move, so a neighbour that was hidden or realigned meanwhile is left
  // alone.
  TControl* resized = FDragging ? ResizedControl() : nullptr;
  if (!resized) return;
  const int size = SizeFor((Vertical() ? Left() + x : Top() + y) - FDownAt);
  if (Vertical())
    resized->SetWidth(size);
  else
    resized->SetHeight(size);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseUp(button, shift, x, y);
  // The flag is cleared before OnMoved runs, so a handler already sees the drag as over.
  if (!std::exchange(FDragging, false)) return;
  if (OnMoved) OnMoved(this);
}
